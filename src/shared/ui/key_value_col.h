#pragma once

#include <QWidget>

// A small secondary-coloured label above its value, left-aligned.
class KeyValueCol : public QWidget {
    Q_OBJECT
public:
    KeyValueCol(const QString& label, const QString& value, QWidget* parent = nullptr);
};
