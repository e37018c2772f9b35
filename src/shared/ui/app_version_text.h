#pragma once

#include <QLabel>

// The running version as "v1.4.2", or "v..." when the version file names none.
class AppVersionText : public QLabel {
    Q_OBJECT
public:
    explicit AppVersionText(QWidget* parent = nullptr);

    static QString textFor(const QString& versionFileText);
};
