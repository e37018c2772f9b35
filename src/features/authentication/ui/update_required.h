#pragma once

#include <QWidget>

// Shown when the configuration could not be read or the running version is below the backend's minimum:
// offers the download and the release notes, and no way back.
class UpdateRequired : public QWidget {
    Q_OBJECT
public:
    explicit UpdateRequired(QWidget* parent = nullptr);
};
