#pragma once

#include "shared/message_type.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>

#include <optional>

class QLabel;

// A coloured box inside a page for lasting warnings and explanations. With a title it folds to its heading
// line and opens and closes on a click.
class MessageBubble : public QFrame {
    Q_OBJECT
public:
    struct Options {
        MessageType type = MessageType::info;
        QWidget* child = nullptr;
        QString title;                  // empty: no heading, not foldable
        std::optional<QPixmap> icon;    // replaces the kind's icon
        std::optional<QColor> bgColor;  // replaces the kind's background
        int bottomMargin = 0;
        int radius = 8;
    };

    explicit MessageBubble(Options options, QWidget* parent = nullptr);

    // The height of a folded bubble: its heading line.
    static constexpr int kFoldedHeight = 22;

    bool isOpen() const { return open_; }
    bool isFoldable() const { return foldable_; }
    void setOpen(bool open);

    static QColor backgroundColor(MessageType type);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateArrow();

    bool foldable_;
    bool open_ = false;
    class FoldClip* clip_ = nullptr;
    QLabel* arrow_ = nullptr;
};

// The bubble shown on bookings that can no longer be changed.
class BookingLockedMessageBubble : public MessageBubble {
    Q_OBJECT
public:
    explicit BookingLockedMessageBubble(QWidget* parent = nullptr);
};

// The notes of a booking, folio or hall booking, shown as an announcement.
class AnnouncementBubble : public MessageBubble {
    Q_OBJECT
public:
    explicit AnnouncementBubble(const QString& text, QWidget* parent = nullptr);
};
