#pragma once

#include "shared/message_type.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class SnackBar;

// A button on a snack bar that acts on its message; pressing it also closes the bar.
struct SnackBarAction {
    QString label;
    std::function<void()> onPressed;
};

inline constexpr std::chrono::seconds kDefaultSnackBarTime{7};

// Shows a message in a snack bar through the messenger of the window that holds the context (of the window
// beneath, when the context's dialog has closed already); see SnackBarMessenger::showSnackBar.
SnackBar* showSnackBar(QWidget* context, const QString& text, MessageType type,
                       std::optional<int> displaySeconds = std::nullopt,
                       std::optional<SnackBarAction> action = std::nullopt);

// A short message at the bottom of the window, coloured by its kind, that closes by itself when its display
// time is over; only the messenger builds one. It takes no clicks: they reach the page beneath as if the bar
// were not there, except on its action, a button of the window kept over the bar's place for it.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    ~SnackBar() override;

    MessageType type() const { return type_; }
    std::chrono::seconds displayTime() const { return displayTime_; }
    QString text() const;
    // The action's button ("snack_bar_action"), or null for a bar without one.
    QPushButton* actionButton() const { return action_; }
    static QColor backgroundColor(MessageType type);
    // The colour of its text, icon and action on that background: 4.5:1 or more for every kind.
    static QColor textColor(MessageType type);

    // Closes at once.
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool event(QEvent* event) override;

private:
    friend class SnackBarMessenger;

    SnackBar(const QString& text, MessageType type, std::chrono::seconds displayTime,
             std::optional<SnackBarAction> action);
    // Starts the display time on the injectable clock; called by the messenger when the bar appears.
    void start();
    void placeAction();

    MessageType type_;
    std::chrono::seconds displayTime_;
    std::shared_ptr<ClockTimer> timer_;
    QWidget* actionPlace_ = nullptr;
    QPointer<QPushButton> action_;
    bool closed_ = false;
};
