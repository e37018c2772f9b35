#pragma once

#include <QWidget>

class QLabel;

// A figure on screen: the label in capitals, small and in the secondary colour, over the value in a bold
// title face. Both are plain text.
class LabelValue : public QWidget {
    Q_OBJECT
public:
    LabelValue(const QString& label, const QString& value, Qt::Alignment alignment = Qt::AlignLeft,
               QWidget* parent = nullptr);

    QString label() const;
    QString value() const;

private:
    QLabel* label_;
    QLabel* value_;
};
