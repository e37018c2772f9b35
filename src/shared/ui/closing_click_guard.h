#pragma once

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class QMouseEvent;

// Keeps the rest of a click that closed a page or dialog away from what the closing uncovered: without it
// the second press of a double click on "Save" presses the button that lay beneath the page. Once a page or
// dialog closes, presses and double clicks on the window beneath at the spot of the click that closed it are
// dropped until the platform's double-click interval has passed since that click, or that window has gone;
// keys, presses anywhere else and presses on other windows (a dialog asked for again) pass. Time is read from
// the application clock. Dialogs without a parent window have nothing beneath them and are left alone.
class ClosingClickGuard : public QObject {
    Q_OBJECT
public:
    // Installs the guard on the application once; later calls do nothing.
    static void install();
    // A page of the window is closing; dialogs are noticed by the guard itself when they hide.
    static void pageClosing(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        QDateTime at;
        QPoint globalPosition;
    };

    explicit ClosingClickGuard(QObject* parent) : QObject(parent) {}
    void closing(QWidget* beneath);
    bool dropsPress(const QObject* receiver, const QMouseEvent* press);
    bool landsBeneath(const QObject* receiver) const;

    // The latest press, forgotten once a key is pressed: a page closed from the keyboard passes no click on.
    std::optional<Press> lastPress_;
    // The press that closed a page or dialog while its double-click interval lasts, and the window beneath.
    std::optional<Press> closingPress_;
    QPointer<QWidget> beneath_;
    // Buttons whose press was dropped: their release is dropped too.
    Qt::MouseButtons droppedButtons_;
};
