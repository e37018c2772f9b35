/*
 * Builds a scrollable page with a large icon, a message, an optional refresh button and a help
 * entry, centred as one column. The constructor paints the background and wraps the column from
 * buildColumn in a width limit and a scroll area. The message is either a widget supplied by the
 * caller or a label made from the text. loadFailedNotice fills in the options for a failed load,
 * with a TitleSubtitleMessage as that widget.
 */
#include "shared/ui/full_page_notice.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/need_help_whatsapp.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/window_width.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct NoticeIcon {
    AppIcon icon;
    QColor color;
};

// A success notice carries the warning sign, as the notices always have.
NoticeIcon noticeIconOf(MessageType type) {
    switch (type) {
        case MessageType::info:
            // A colour built from a plain RGB number is opaque, as QColor ignores the alpha part
            // here.
            return {AppIcon::lightbulbOutline, QColor(0x2196F3)};
        case MessageType::success:
            return {AppIcon::warning, QColor(0x4CAF50)};
        case MessageType::warning:
            return {AppIcon::warning, QColor(0xFFEB3B)};
        case MessageType::error:
            return {AppIcon::error, QColor(0xF44336)};
    }
    // Reached just for a value outside the listed types, so the function returns an icon in that
    // case too.
    return {AppIcon::info, QColor(0x2196F3)};
}

QLabel* centredLabel(const QString& text, TextRole role) {
    auto* label = plainLabel(text);
    label->setFont(themeFont(role));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    // Lets the user select the text with the mouse, for example to copy an error message.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

TitleSubtitleMessage::TitleSubtitleMessage(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("title_subtitle_message"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* titleLabel = centredLabel(title, TextRole::titleLarge);
    titleLabel->setObjectName(QStringLiteral("title_subtitle_title"));
    auto* subtitleLabel = centredLabel(subtitle, TextRole::bodyMedium);
    subtitleLabel->setObjectName(QStringLiteral("title_subtitle_subtitle"));
    layout->addWidget(titleLabel);
    layout->addWidget(subtitleLabel);
}

FullPageNotice::FullPageNotice(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("full_page_notice"));
    setAutoFillBackground(true);
    // The automatic background fill uses the palette's Window colour, so both settings are needed
    // for the surface colour to show.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, themeColor(ColorRole::surface));
    setPalette(palette);

    auto* page = withMaxWidth(buildColumn(options), kMaxContentWidth);
    page->layout()->setContentsMargins(16, 16, 16, 16);
    QScrollArea* scroll = verticalScrollArea(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QWidget* FullPageNotice::buildColumn(Options& options) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // This stretch and the equal one at the end share the spare height and centre the column. The
    // 48 pixels added before the last stretch count as content, so what is visible sits a little
    // above the middle.
    layout->addStretch(1);

    const NoticeIcon kind = noticeIconOf(options.type);
    auto* icon = plainLabel();
    icon->setObjectName(QStringLiteral("full_page_notice_icon"));
    icon->setPixmap(appIconPixmap(kind.icon, kind.color, 160));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    // A supplied widget wins over options.text, which is then ignored. Adding it to the layout
    // hands its ownership to the column.
    QWidget* message = options.message;
    if (!message) {
        // A text of exactly kLongTextLength characters already counts as long and gets the body
        // style instead of the title style.
        const bool isLong = options.text.size() >= kLongTextLength;
        message = centredLabel(options.text, isLong ? TextRole::bodyLarge : TextRole::titleLarge);
        message->setObjectName(QStringLiteral("full_page_notice_text"));
    }
    layout->addWidget(message);

    // An empty callback means no refresh button, and so no refresh shortcut either.
    if (options.onRefresh) {
        auto* refresh = new QPushButton(QStringLiteral("Refresh"));
        refresh->setObjectName(QStringLiteral("full_page_notice_refresh"));
        refresh->setIcon(appIcon(AppIcon::refresh, themeColor(ColorRole::onSecondaryContainer), 18));
        refresh->setIconSize(QSize(18, 18));
        styleTonalButton(refresh);
        refresh->setShortcut(QKeySequence::Refresh);
        // The callback is copied into the connection because options does not outlive the
        // constructor, while the button does.
        connect(refresh, &QPushButton::clicked, this, [action = options.onRefresh] { action(true); });
        layout->addWidget(refresh, 0, Qt::AlignHCenter);
    }

    layout->addWidget(new NeedHelpWhatsapp(options.docsPage));
    layout->addSpacing(48);
    layout->addStretch(1);
    return column;
}

FullPageNotice* loadFailedNotice(FullPageNotice::RefreshAction onRefresh, DocsPage docsPage) {
    FullPageNotice::Options options;
    options.type = MessageType::error;
    options.message =
        new TitleSubtitleMessage(AppLocalizations::current().commonErrorOccurred(), reloadAppErrorText());
    options.onRefresh = std::move(onRefresh);
    options.docsPage = docsPage;
    auto* notice = new FullPageNotice(std::move(options));
    // Replaces the name set by the constructor, so this notice is not found under
    // full_page_notice.
    notice->setObjectName(QStringLiteral("load_failed_notice"));
    return notice;
}
