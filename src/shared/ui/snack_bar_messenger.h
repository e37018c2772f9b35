#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>

class QWidget;
class SnackBar;

// Shows the snack bars of one window, one at a time in the order they were handed over, at the bottom of the
// window above its content.
class SnackBarMessenger : public QObject {
    Q_OBJECT
public:
    // The messenger of the window that holds the widget, created on first use.
    static SnackBarMessenger* of(QWidget* widget);

    // Takes ownership of the bar and shows it once the bars before it have closed.
    void showSnackBar(SnackBar* bar);
    // Closes the bar on screen; the next waiting one follows.
    void hideCurrentSnackBar();
    SnackBar* current() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBarMessenger(QWidget* window);
    void showNext();
    void place();

    QWidget* window_;
    QPointer<SnackBar> current_;
    QQueue<QPointer<SnackBar>> waiting_;
};
