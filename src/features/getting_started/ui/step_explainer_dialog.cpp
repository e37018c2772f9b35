/*
 * Builds the dialog that explains one getting-started step and turns the user's choice into the
 * dialog result. The constructor does the whole job once: picture, title, body and the optional
 * booking page part go into one column of fixed width, which sits in a scroll area, while the
 * buttons stay below it and do not scroll. The picture part starts with the network image and
 * changes to the step's icon when loading fails. The explainer is read during construction and not
 * kept, so later changes to it do not reach an open dialog.
 */
#include "features/getting_started/ui/step_explainer_dialog.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/need_help_whatsapp.h"
#include "shared/ui/network_image.h"
#include "shared/ui/tap_area.h"
#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"
#include "shared/ui/mnemonic_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// A fixed colour rather than a theme role, so the box behind the illustration looks the same under
// every theme.
const QColor kIllustrationBackground(0xF4, 0xF2, 0xEE);

// A height of 0 leaves the block free to fill the space its layout gives it, as the fallback page
// in explainerHero() needs; a positive height fixes it.
QWidget* iconBlock(AppIcon icon, int height) {
    auto* block = plainLabel();
    block->setObjectName(QStringLiteral("explainer_icon_block"));
    block->setAlignment(Qt::AlignCenter);
    block->setAutoFillBackground(true);
    // Selecting by object name keeps the background on this block; a bare "background" rule would
    // also reach child widgets and tool tips.
    block->setStyleSheet(QStringLiteral("#explainer_icon_block { background: %1; }")
                             .arg(themeColorName(ColorRole::primaryContainer)));
    block->setPixmap(appIconPixmap(icon, themeColor(ColorRole::onPrimaryContainer), 44));
    if (height > 0) {
        block->setFixedHeight(height);
    }
    return block;
}

// The picture at the top: the illustration in a 3:2 box while it loads and once it has loaded, otherwise the
// step's icon on the primary container colour.
QWidget* explainerHero(const std::optional<QUrl>& imageUrl, AppIcon icon) {
    // Without an address there is nothing to wait for, so the icon gets a strip of 96 pixels
    // instead of the full picture box.
    if (!imageUrl) {
        return iconBlock(icon, 96);
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("explainer_hero"));
    // The multiplication comes first because this is integer arithmetic: 420 * 2 / 3 gives 280,
    // while 2 / 3 on its own would be 0.
    const QSize room(StepExplainerDialog::kContentWidth, StepExplainerDialog::kContentWidth * 2 / 3);
    box->setFixedHeight(room.height());
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#explainer_hero { background: %1; }").arg(cssColor(kIllustrationBackground)));
    auto* stack = new QStackedLayout(box);
    auto* picture = new NetworkImage(*imageUrl, room);
    picture->setObjectName(QStringLiteral("explainer_illustration"));
    QWidget* fallback = iconBlock(icon, 0);
    // The first widget added to a stacked layout becomes the current one, so the picture is on
    // show while it loads. The order of these two calls matters.
    stack->addWidget(picture);
    stack->addWidget(fallback);
    // The fallback is the context object, so the connection ends with it and the lambda does not
    // run on a deleted widget.
    QObject::connect(picture, &NetworkImage::stateChanged, fallback,
                     [stack, fallback](NetworkImage::State state) {
                         if (state == NetworkImage::State::failed) {
                             stack->setCurrentWidget(fallback);
                         }
                     });
    // The signal reports only changes made after the connection. A picture that had already failed
    // by then would stay on show, so the state is read once here as well.
    if (picture->state() == NetworkImage::State::failed) {
        stack->setCurrentWidget(fallback);
    }
    return box;
}

// An empty address means that the page does not exist yet: the result is then a plain hint row
// that cannot be clicked. Otherwise it is a clickable panel with the address.
QWidget* bookingPageLink(const QString& url) {
    const QColor muted = themeColor(ColorRole::onSurfaceVariant);
    if (url.isEmpty()) {
        auto* pending = new QWidget;
        pending->setObjectName(QStringLiteral("getting_started_booking_page_pending"));
        auto* row = new QHBoxLayout(pending);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* clock = plainLabel();
        clock->setPixmap(appIconPixmap(AppIcon::schedule, muted, 18));
        row->addWidget(clock, 0, Qt::AlignTop);
        auto* text = plainLabel(AppLocalizations::current().getStartedBookingPagePending());
        text->setWordWrap(true);
        text->setFont(themeFont(TextRole::bodySmall));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(muted)));
        row->addWidget(text, 1);
        return pending;
    }
    QColor highlight = themeColor(ColorRole::primary);
    highlight.setAlphaF(0.08);
    auto* panel = new TapArea(highlight, 10);
    panel->setObjectName(QStringLiteral("getting_started_booking_page_link"));
    panel->setBackground(themeColor(ColorRole::surfaceContainerHighest));
    // The visible address may be shortened below, so the tool tip carries all of it.
    panel->setToolTip(plainToolTip(url));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* globe = plainLabel();
    globe->setPixmap(appIconPixmap(AppIcon::language, themeColor(ColorRole::primary), 20));
    row->addWidget(globe);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* label = plainLabel(AppLocalizations::current().getStartedBookingPageLabel());
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(muted)));
    texts->addWidget(label);
    auto* address = plainLabel();
    address->setObjectName(QStringLiteral("getting_started_booking_page_url"));
    QFont addressFont = themeFont(TextRole::bodyMedium);
    addressFont.setWeight(QFont::DemiBold);
    address->setFont(addressFont);
    address->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::primary)));
    // The width left for the address is 420 - 24 - 48 - 40 - 20 = 288 pixels. The panel's margins
    // (12 + 12), the text column's margins (24 + 24), the two icons (20 + 18) and the two gaps (10
    // + 10) take 130 of the 132 subtracted. Change this sum together with those sizes, as the text
    // is cut once and not again on a resize.
    const int room = StepExplainerDialog::kContentWidth - 24 - 48 - 40 - 20;
    address->setText(QFontMetrics(addressFont).elidedText(url, Qt::ElideRight, room));
    texts->addWidget(address);
    row->addLayout(texts, 1);
    auto* open = plainLabel();
    open->setPixmap(appIconPixmap(AppIcon::openInNew, muted, 18));
    row->addWidget(open);
    // The address is captured by value because the click comes long after the reference parameter
    // has gone.
    QObject::connect(panel, &QAbstractButton::clicked, panel, [url] { launchDataLink(QUrl(url)); });
    return panel;
}

}  // namespace

StepExplainerDialog::StepExplainerDialog(const StepExplainer& explainer, AppIcon icon,
                                         const QString& bookingPageUrl, QWidget* parent)
    : QDialog(parent) {
    // The style sheet at the end of the constructor selects the dialog by this name; keep the two
    // equal.
    setObjectName(QStringLiteral("getting_started_explainer"));
    setWindowTitle(explainer.title);
    const AppLocalizations& l10n = AppLocalizations::current();

    auto* content = new QWidget;
    content->setFixedWidth(kContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(explainerHero(explainer.imageUrl, icon));

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(24, 20, 24, 8);
    texts->setSpacing(12);
    auto* title = plainLabel(explainer.title);
    title->setObjectName(QStringLiteral("getting_started_explainer_title"));
    title->setWordWrap(true);
    title->setFont(themeFont(TextRole::titleLarge));
    texts->addWidget(title);
    // The line height needs rich text, so the body is wrapped in a paragraph. Escaping it first
    // makes characters such as "<" and "&" appear as written instead of being read as markup.
    auto* body = plainLabel(
        QStringLiteral("<p style=\"line-height: 140%\">%1</p>").arg(explainer.body.toHtmlEscaped()));
    body->setObjectName(QStringLiteral("getting_started_explainer_body"));
    body->setTextFormat(Qt::RichText);
    body->setWordWrap(true);
    body->setFont(themeFont(TextRole::bodyMedium));
    body->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    texts->addWidget(body);
    if (explainer.showBookingPageLink) {
        texts->addWidget(bookingPageLink(bookingPageUrl));
    }
    column->addLayout(texts);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setFixedWidth(kContentWidth);
    // The second selector matches the content widget, a child of the viewport. Both are made
    // transparent so that the dialog's own background shows through.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Word-wrapped texts only know their height for a given width.
    const int contentHeight = content->layout()->hasHeightForWidth()
                                  ? content->layout()->totalHeightForWidth(kContentWidth)
                                  : content->sizeHint().height();
    // The scroll area does not resize its widget by default, so this minimum is what makes the
    // content tall enough for its wrapped texts. The layout must be complete before the height is
    // measured.
    content->setMinimumHeight(contentHeight);
    // The visible part is at least as high as the content up to 560 pixels: content of 400 asks
    // for 400, content of 700 asks for 560 and may have to scroll.
    scroll->setMinimumHeight(std::min(contentHeight, 560));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 8, 24, 20);
    buttons->setSpacing(8);
    buttons->addStretch();
    auto* cancel = new QPushButton(l10n.commonCancel());
    cancel->setObjectName(QStringLiteral("getting_started_explainer_cancel"));
    styleTextButton(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    if (explainer.showWhatsApp) {
        auto* whatsApp = new QPushButton(l10n.getStartedContactWhatsApp());
        whatsApp->setObjectName(QStringLiteral("getting_started_explainer_whatsapp"));
        styleOutlinedButton(whatsApp);
        // Asking for help is not consent to the step, so the dialog closes as rejected before the
        // chat is opened.
        connect(whatsApp, &QPushButton::clicked, this, [this] {
            reject();
            launchUrl(NeedHelpWhatsapp::supportChatUrl());
        });
        buttons->addWidget(whatsApp);
    }
    // The label comes from the explainer, and a button would read a single "&" in it as a shortcut
    // mark; escaping keeps it visible.
    auto* action =
        new QPushButton(escapeMnemonic(explainer.actionLabel));
    action->setObjectName(QStringLiteral("getting_started_explainer_action"));
    styleFilledButton(action);
    // Enter triggers the step's action, not Cancel.
    action->setDefault(true);
    connect(action, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(action);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
    layout->addLayout(buttons);
    setStyleSheet(QStringLiteral("QDialog#getting_started_explainer { background: %1; }")
                      .arg(themeColorName(ColorRole::surfaceContainerHigh)));
}
