#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class BaseProgressIndicator;
class PinDots;

// The six-digit keypad of the staff dialogs. It checks nothing beyond the count of six: once the sixth digit
// is typed it empties its dots and hands the digits to its owner through completed(). The owner tells it
// whether it is busy and what went wrong. Digits and Backspace can be typed on the keyboard as well.
class PinKeypad : public QWidget {
    Q_OBJECT
public:
    explicit PinKeypad(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setErrorText(const QString& error);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    int digitCount() const { return static_cast<int>(digits_.size()); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void completed(const QString& pin);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void enterDigit(QChar digit);
    void removeDigit();
    void refresh();
    QPushButton* makeKey(const QString& text, const QString& objectName);

    QString digits_;
    bool busy_ = false;
    QLabel* title_;
    QLabel* subtitle_;
    PinDots* dots_;
    QLabel* error_;
    BaseProgressIndicator* progress_;
    QList<QPushButton*> keys_;
};
