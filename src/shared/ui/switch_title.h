#pragma once

#include <QLabel>

// The bold title of a switch field.
class SwitchTitle : public QLabel {
    Q_OBJECT
public:
    explicit SwitchTitle(const QString& title, QWidget* parent = nullptr);
};
