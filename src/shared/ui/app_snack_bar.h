#pragma once

#include "shared/message_type.h"

#include <QFrame>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class ClockTimer;

// A short message at the bottom of the window, coloured by its kind, that closes by itself when its display
// time is over. It shows nothing until a SnackBarMessenger shows it.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    SnackBar(QWidget* content, MessageType type, std::chrono::seconds displayTime, QWidget* parent = nullptr);

    MessageType type() const { return type_; }
    std::chrono::seconds displayTime() const { return displayTime_; }
    static QColor backgroundColor(MessageType type);

    // Starts the display time on the injectable clock; called by the messenger when the bar appears.
    void start();
    // Closes at once (a click on the bar does the same).
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    MessageType type_;
    std::chrono::seconds displayTime_;
    std::shared_ptr<ClockTimer> timer_;
    bool closed_ = false;
};

inline constexpr std::chrono::seconds kDefaultSnackBarTime{7};

// A snack bar of the given kind; the display time is 7 seconds unless given.
SnackBar* appSnackBar(const QString& content, MessageType type,
                      std::optional<int> displaySeconds = std::nullopt);
SnackBar* appSnackBar(QWidget* content, MessageType type, std::optional<int> displaySeconds = std::nullopt);
