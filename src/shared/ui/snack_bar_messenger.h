#pragma once

#include "shared/ui/app_snack_bar.h"

#include <QObject>
#include <QPointer>
#include <QQueue>

class QWidget;

// Shows the snack bars of one window, one at a time in the order they were handed over, at the bottom centre
// of the window's page area: beside a side panel that a widget marks with the property "besidePageArea" (the
// side menu, the sign-in picture), never across it. While a sheet or dialog opened from the window lies over
// that place, the bar shows just above it (else below it), over the dimmed page, so that a page's message
// stays readable over what the page opened. It is the only way a snack bar shows: it builds every bar it
// shows.
class SnackBarMessenger : public QObject {
    Q_OBJECT
public:
    // The messenger of the window that holds the widget, created on first use.
    static SnackBarMessenger* of(QWidget* widget);

    // Builds a snack bar and shows it once the bars before it have closed; the window owns it. The display
    // time is 7 seconds unless given.
    SnackBar* showSnackBar(const QString& text, MessageType type,
                           std::optional<int> displaySeconds = std::nullopt,
                           std::optional<SnackBarAction> action = std::nullopt);
    // Closes the bar on screen; the next waiting one follows.
    void hideCurrentSnackBar();
    SnackBar* current() const { return current_; }

    // The property that marks a panel at the window's left edge that snack bars stay clear of.
    static constexpr const char* besidePageArea = "besidePageArea";
    // The part of the window that snack bars are centred in.
    static QRect pageArea(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBarMessenger(QWidget* window);
    void showNext();
    void place();
    // Moves the bar off the dialogs of this window that cover it.
    QRect clearOfDialogs(QRect bar, const QRect& area) const;
    bool isDialogOfWindow(QObject* object) const;
    void makeRoomInDialog();

    QWidget* window_;
    QPointer<SnackBar> current_;
    int grownBy_ = 0;
    QQueue<QPointer<SnackBar>> waiting_;
};
