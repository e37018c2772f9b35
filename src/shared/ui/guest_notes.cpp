/*
 * Pairs each of the guest's trimmed texts with the look of its bubble, then walks the pairs in
 * their fixed order and adds a bubble for every text that is not empty. The bubbles are made
 * without a parent and get one when the column layout takes them in.
 */
#include "shared/ui/guest_notes.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

struct NoteKind {
    const char* key;
    AppIcon icon;
    QRgb iconColor;
    const char* label;
    MessageType type;
    // Without a value, bubble() leaves the background that MessageBubble::Options starts with.
    std::optional<QRgb> background;
};

QWidget* bubble(const NoteKind& kind, const QString& text) {
    auto* content = new QLabel;
    // Rich text only to bold the fixed label; the note itself is escaped.
    content->setTextFormat(Qt::RichText);
    // Both arguments go in with one arg() call, so a "%1" typed in a note stays as it is. Escaping
    // turns "<" into "&lt;", so a note cannot bring in markup of its own.
    content->setText(
        QStringLiteral("<b>%1: </b>%2").arg(QString::fromUtf8(kind.label), text.toHtmlEscaped()));
    content->setWordWrap(true);
    content->setFont(themeFont(TextRole::bodyMedium));
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessageBubble::Options options;
    options.type = kind.type;
    options.child = content;
    options.icon = appIconPixmap(kind.icon, QColor::fromRgba(kind.iconColor), 16);
    if (kind.background) {
        options.bgColor = QColor::fromRgba(*kind.background);
    }
    auto* widget = new MessageBubble(std::move(options));
    widget->setObjectName(QString::fromLatin1(kind.key));
    return widget;
}

}  // namespace

GuestNotesBubbles::GuestNotesBubbles(const Guest& guest, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("guest_notes_bubbles"));
    // Colours are 0xAARRGGBB and are read with fromRgba(), which keeps the alpha: without the
    // leading FF an icon or background would be transparent.
    const std::array<std::pair<NoteKind, QString>, 3> notes{{
        {{"guest_bubble_food_allergies", AppIcon::noFood, 0xFFB71C1C, "Food allergies", MessageType::error,
          std::nullopt},
         guest.foodAllergies.trimmed()},
        {{"guest_bubble_special_requests", AppIcon::roomService, 0xFF1565C0, "Special requests",
          MessageType::info, std::nullopt},
         guest.specialRequests.trimmed()},
        {{"guest_bubble_notes", AppIcon::stickyNote, 0xFF08CB00, "Guest notes", MessageType::warning,
          0xFFF0FFDF},
         guest.notes.trimmed()},
    }};
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    bool any = false;
    for (const auto& [kind, text] : notes) {
        if (!text.isEmpty()) {
            column->addWidget(bubble(kind, text));
            any = true;
        }
    }
    if (!any) {
        setFixedSize(0, 0);
    }
}
