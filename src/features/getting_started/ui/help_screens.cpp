/*
 * Provides the full-page screens that appear when something basic is still to be created, such as
 * rooms, menu categories or tables. HelpScreen lays out icon, title, subtitle, content and help
 * link in a scrolling page, and the concrete screens pass ready-made content to its constructor.
 * That content is either buttons above a strip of preview pictures or a sentence that shows the
 * way through the settings. The sentence measures and paints its own text document, and the strip
 * sizes its cards from the window it is shown in.
 */
#include "features/getting_started/ui/help_screens.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "features/getting_started/ui/quick_start_room_setup.h"
#include "router/ui/app_router.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/need_help_whatsapp.h"
#include "shared/ui/network_image.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/window_width.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kIconSize = 56;
constexpr int kSpacing = 16;
constexpr int kFinalGap = 56;
// This QColor constructor ignores the alpha byte, so the colour is opaque although the number
// carries none.
const QColor kIconGreen(0x4CAF50);
const QColor kRowLineColor(0xE0E0E0);

constexpr int kHelpArrowSize = 16;
constexpr int kArrowMargin = 8;
// Serves both as the key under which a document stores the arrow and as the image name in its
// text; the two must match for the arrow to be found.
const QUrl kArrowResource(QStringLiteral("dovrel-path-arrow"));

QLabel* helpIconLabel(AppIcon icon) {
    auto* label = plainLabel();
    label->setPixmap(appIconPixmap(icon, kIconGreen, kIconSize));
    label->setFixedSize(kIconSize, kIconSize);
    return label;
}

QLabel* centredText(const QString& text, TextRole role, const QString& name) {
    auto* label = plainLabel(text);
    label->setObjectName(name);
    // Markup in a text is shown as it is written, not interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(themeFont(role));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// Stacks the children in the order given and takes them over as child widgets.
QWidget* column(const QList<QWidget*>& children) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    for (QWidget* child : children) {
        // The preview strip gets no alignment, which makes it fill the width and scroll inside it;
        // buttons are centred at their own size.
        const bool fullWidth = qobject_cast<PromisedLandNoRoomTypeRow*>(child) != nullptr;
        layout->addWidget(child, 0, fullWidth ? Qt::Alignment() : Qt::AlignHCenter);
    }
    return widget;
}

QPushButton* goButton(const QString& label, const QString& name, const QString& location, bool filled) {
    auto* button = new QPushButton(label);
    button->setObjectName(name);
    if (filled) {
        styleFilledButton(button);
    } else {
        styleTextButton(button);
    }
    // The location is copied into the handler, and the button is its own context object, so the
    // handler goes when the button does. Without a router a click has no effect.
    QObject::connect(button, &QPushButton::clicked, button, [location] {
        if (AppRouter* router = AppRouter::instance()) {
            router->go(location);
        }
    });
    return button;
}

// The steps of the path lead through the settings menu, so they read exactly like its entries.
QWidget* pathContent(const QString& sentence, const QString& lastTab) {
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* path = new PathRichText(sentence, QStringLiteral("."),
                                  {l10n.drawerSettings(), l10n.settingsNavRestaurant(), lastTab});
    path->setObjectName(QStringLiteral("help_screen_path"));
    auto* bounded = withMaxWidth(path, kMaxContentWidth);
    // Keeps the text off the window edges when the window is narrower than the maximum content
    // width.
    bounded->layout()->setContentsMargins(kSpacing, 0, kSpacing, 0);
    return bounded;
}

QWidget* noRoomTypeContent(PropertyType type) {
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* setUp = new QPushButton(l10n.getStartedSetUpMyRooms());
    // The click is not connected here: the NoRoomTypeHelpScreen constructor finds the button by
    // this name, so both places must change together.
    setUp->setObjectName(QStringLiteral("get_started_setup_rooms"));
    setUp->setIcon(appIcon(AppIcon::add, themeColor(ColorRole::onPrimary), 18));
    setUp->setIconSize(QSize(18, 18));
    styleFilledButton(setUp);
    auto* inSettings =
        goButton(l10n.getStartedDoItInSettings(), QStringLiteral("get_started_do_it_in_settings"),
                 QStringLiteral("/settings/rooms?tab=1"), false);
    return column({setUp, inSettings, new PromisedLandNoRoomTypeRow(type)});
}

QWidget* noRoomContent() {
    auto* create =
        goButton(AppLocalizations::current().getStartedCreateRoomsButton(),
                 QStringLiteral("get_started_create_rooms"), QStringLiteral("/settings/rooms?tab=0"), true);
    return column({create, new PromisedLandNoRoomTypeRow(PropertyType::hotel)});
}

// The arrow between two steps, with its margins drawn into the picture: text images take no margins.
QImage pathArrowImage(qreal ratio) {
    // In logical units the image is 16 + 2 * 8 = 32 wide and 16 high; at ratio 2.0 that makes 64
    // by 32 pixels.
    QImage image(QSize(kHelpArrowSize + 2 * kArrowMargin, kHelpArrowSize) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so the drawing below uses logical coordinates and the arrow
    // lands 8 units from the left at either density.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(
        kArrowMargin, 0,
        appIconPixmap(AppIcon::arrowForward, themeColor(ColorRole::onSurfaceVariant), kHelpArrowSize, ratio));
    // The painter has to finish before the image it draws on is returned.
    painter.end();
    return image;
}

}  // namespace

// Icon, subtitle and content are optional: a null widget or an empty subtitle is left out together
// with its spacing. Widgets that are passed in become children of the page, so the caller must not
// delete them.
HelpScreen::HelpScreen(QWidget* icon, const QString& title, const QString& subtitle, QWidget* content,
                       DocsPage docsPage, QWidget* parent)
    : QWidget(parent), docsPage_(docsPage) {
    setObjectName(QStringLiteral("help_screen"));
    const QColor surface = themeColor(ColorRole::surface);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("help_screen_page"));
    // A plain child widget does not paint its palette background by itself; the surface colour set
    // below needs this.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, surface);
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, kSpacing, 0, 0);
    layout->setSpacing(kSpacing);
    // Together with the equal stretch at the end, this centres the content vertically while there
    // is spare height. On a low window both shrink to nothing and the page scrolls.
    layout->addStretch(1);

    if (icon) {
        // A name the icon already has is kept.
        if (icon->objectName().isEmpty()) {
            icon->setObjectName(QStringLiteral("help_screen_icon"));
        }
        layout->addWidget(icon, 0, Qt::AlignHCenter);
    }

    auto* titleLabel = centredText(title, TextRole::headlineMedium, QStringLiteral("help_screen_title"));
    titleLabel->setContentsMargins(kSpacing, 0, kSpacing, 0);
    layout->addWidget(titleLabel);

    if (!subtitle.isEmpty()) {
        auto* subtitleLabel =
            centredText(subtitle, TextRole::bodyLarge, QStringLiteral("help_screen_subtitle"));
        subtitleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* bounded = withMaxWidth(subtitleLabel, kMaxContentWidth);
        bounded->layout()->setContentsMargins(kSpacing, 0, kSpacing, 0);
        layout->addWidget(bounded);
    }

    if (content) {
        layout->addWidget(content);
    }
    layout->addWidget(new NeedHelpWhatsapp(docsPage));
    layout->addSpacing(kFinalGap);
    layout->addStretch(1);

    QScrollArea* scroll = verticalScrollArea(page);
    scroll->setObjectName(QStringLiteral("help_screen_scroll"));

    auto* scaffold = new AppScaffold({.body = scroll, .background = surface});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
}

// The base class is constructed before propertyType_, so its arguments name the hotel type
// directly instead of reading the member.
NoRoomTypeHelpScreen::NoRoomTypeHelpScreen(QWidget* parent)
    : HelpScreen(helpIconLabel(AppIcon::celebration), AppLocalizations::current().getStartedRoomsTitle(),
                 AppLocalizations::current().getStartedRoomsSubtitle(),
                 noRoomTypeContent(PropertyType::hotel), DocsPage::propertySetup, parent),
      propertyType_(PropertyType::hotel) {
    // The base constructor has already placed the content inside this screen, which is why the
    // search by name finds the button.
    auto* setUp = findChild<QPushButton*>(QStringLiteral("get_started_setup_rooms"));
    connect(setUp, &QPushButton::clicked, this, &NoRoomTypeHelpScreen::openQuickStartRoomSetup);
}

void NoRoomTypeHelpScreen::openQuickStartRoomSetup() {
    // The sheet runs on its own; the screen is replaced by the board once rooms exist.
    detach(showQuickStartRoomSetup(this, propertyType_), "showQuickStartRoomSetup");
}

NoRoomHelpScreen::NoRoomHelpScreen(QWidget* parent)
    : HelpScreen(helpIconLabel(AppIcon::check), AppLocalizations::current().getStartedNoRoomTitle(),
                 AppLocalizations::current().getStartedNoRoomSubtitle(), noRoomContent(),
                 DocsPage::propertySetup, parent) {}

NoMenuCategoryHelpScreen::NoMenuCategoryHelpScreen(QWidget* parent)
    : HelpScreen(helpIconLabel(AppIcon::info), AppLocalizations::current().restaurantHelpNoCategoryTitle(),
                 AppLocalizations::current().restaurantHelpNoCategorySubtitle(),
                 pathContent(AppLocalizations::current().restaurantHelpNoCategoryPath(),
                             AppLocalizations::current().settingsTabCategories()),
                 DocsPage::restaurant, parent) {}

NoRestaurantTableHelpScreen::NoRestaurantTableHelpScreen(QWidget* parent)
    : HelpScreen(helpIconLabel(AppIcon::info), AppLocalizations::current().restaurantHelpNoTableTitle(),
                 AppLocalizations::current().restaurantHelpNoTableSubtitle(),
                 pathContent(AppLocalizations::current().restaurantHelpNoTablePath(),
                             AppLocalizations::current().settingsTabTables()),
                 DocsPage::restaurant, parent) {}

// Writes the sentence into a document as the plain text, the bold steps with an arrow between
// neighbours, and the plain ending.
PathRichText::PathRichText(const QString& text, const QString& ending, const QStringList& steps,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("path_rich_text"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts to ask heightForWidth, because the text wraps and a narrower widget needs more
    // lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // Without a margin, the document's text width equals the widget's width.
    document_.setDocumentMargin(0);
    document_.setDefaultFont(themeFont(TextRole::bodyLarge));
    document_.addResource(QTextDocument::ImageResource, kArrowResource, pathArrowImage(2.0));

    QTextCursor cursor(&document_);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(block);
    QTextCharFormat plain;
    plain.setForeground(themeColor(ColorRole::onSurface));
    // Copied from the plain format, so the steps keep the text colour and differ in weight alone.
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextImageFormat arrow;
    arrow.setName(kArrowResource.toString());
    // Given in logical units, 32 by 16, so the arrow image with twice the pixels is drawn at its
    // intended size and stays sharp.
    arrow.setWidth(kHelpArrowSize + 2 * kArrowMargin);
    arrow.setHeight(kHelpArrowSize);
    arrow.setVerticalAlignment(QTextCharFormat::AlignBottom);

    cursor.insertText(text, plain);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Arrows stand between steps, not before the first: three steps get two arrows, and a
        // single step none.
        if (i > 0) {
            cursor.insertImage(arrow);
            ++arrowCount_;
        }
        cursor.insertText(steps.at(i), bold);
    }
    cursor.insertText(ending, plain);
}

QString PathRichText::plainText() const {
    return document_.toPlainText();
}

// Lays the document out at the asked width, reads the height and then restores the widget's own
// width, since the same document is used for painting. The cast is needed because setting a width
// changes the document. Rounding up keeps the last line from being cut: 47.2 becomes 48.
int PathRichText::heightForWidth(int width) const {
    auto& document = const_cast<QTextDocument&>(document_);
    document.setTextWidth(width);
    const int height = int(std::ceil(document.size().height()));
    document.setTextWidth(this->width());
    return height;
}

QSize PathRichText::sizeHint() const {
    auto& document = const_cast<QTextDocument&>(document_);
    // A width of -1 turns wrapping off, so the ideal width is that of the whole sentence on one
    // line; the height is then measured for that width.
    document.setTextWidth(-1);
    const int ideal = int(std::ceil(document.idealWidth()));
    document.setTextWidth(width());
    return {ideal, heightForWidth(ideal)};
}

// Allows the text to shrink to 16 * 4 = 64 pixels and asks for the height it needs when wrapped
// that narrowly.
QSize PathRichText::minimumSizeHint() const {
    return {kHelpArrowSize * 4, heightForWidth(kHelpArrowSize * 4)};
}

void PathRichText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    document_.setTextWidth(width());
}

void PathRichText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Centred lines are placed relative to the text width, which therefore has to match the widget
    // when the text is drawn.
    document_.setTextWidth(width());
    document_.drawContents(&painter, rect());
}

RowImageChild::RowImageChild(const QString& imageUrl, const QString& caption, double width, double height,
                             QWidget* parent)
    : QWidget(parent),
      imageUrl_(imageUrl),
      caption_(centredText(caption, TextRole::titleSmall, QStringLiteral("row_image_caption"))),
      image_(new NetworkImage(QUrl(imageUrl), QSize(qRound(width), qRound(height)))) {
    setObjectName(QStringLiteral("row_image_child"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(caption_);
    layout->addWidget(image_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    setImageSize(width, height);
}

// Sizes picture and caption together. The caption is fixed to the picture's rounded width, so a
// long caption wraps instead of making the card wider.
void RowImageChild::setImageSize(double width, double height) {
    const QSize box(qRound(width), qRound(height));
    image_->setBoxSize(box);
    caption_->setFixedWidth(box.width());
}

// Derives the card size and side gap from the window. A portrait window of 405 by 800 gives cards
// of 324 by 420 with a gap of 8, so one card nearly fills the view. At 1350 by 900 they are 270 by
// 350 with a gap of 32. A square window counts as landscape.
PromisedLandNoRoomTypeRow::Metrics PromisedLandNoRoomTypeRow::metricsFor(const QSizeF& windowSize) {
    const bool portrait = windowSize.width() < windowSize.height();
    const double cardWidth = windowSize.width() * (portrait ? 0.8 : 0.2);
    return {cardWidth, cardWidth * 35.0 / 27.0, portrait ? 8.0 : 32.0};
}

PromisedLandNoRoomTypeRow::PromisedLandNoRoomTypeRow(PropertyType propertyType, QWidget* parent)
    : QWidget(parent),
      propertyType_(propertyType),
      scroll_(new QScrollArea),
      row_(new QWidget),
      rowLayout_(new QHBoxLayout(row_)) {
    setObjectName(QStringLiteral("promised_land_row"));
    const AppLocalizations& l10n = AppLocalizations::current();
    const struct {
        QString url;
        QString caption;
    } previews[] = {
        {getStartedDocForType(l10n, propertyType_).calendarImageUrl, l10n.getStartedPreviewCalendar()},
        {helpPreviewImageUrl(QStringLiteral("product-screenshots.003.png")), l10n.getStartedPreviewProfit()},
        {helpPreviewImageUrl(QStringLiteral("product-screenshots.002.png")),
         l10n.getStartedPreviewBookings()},
        {helpPreviewImageUrl(QStringLiteral("product-screenshots.004.png")),
         l10n.getStartedPreviewInvoices()},
        {helpPreviewImageUrl(QStringLiteral("product-screenshots.007.png")),
         l10n.getStartedPreviewHousekeeping()},
    };

    // While the strip has no parent, window() is the strip itself, so these first sizes are
    // provisional; showEvent measures again in the real window.
    metrics_ = metricsFor(window()->size());
    rowLayout_->setSpacing(0);
    // Holds the row at the full size of its cards, so a narrow scroll area scrolls instead of
    // squeezing them.
    rowLayout_->setSizeConstraint(QLayout::SetFixedSize);
    for (const auto& preview : previews) {
        auto* card = new RowImageChild(preview.url, preview.caption, metrics_.cardWidth, metrics_.cardHeight);
        cards_.append(card);
        rowLayout_->addWidget(card, 0, Qt::AlignTop);
    }

    scroll_->setObjectName(QStringLiteral("promised_land_scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidget(row_);
    scroll_->viewport()->setAutoFillBackground(false);
    row_->setAutoFillBackground(false);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("promised_land_line"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(kRowLineColor)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll_);
    layout->addWidget(line);
    layout->addSpacing(kSpacing);
    updateSizes();
}

// The final window is known when the strip is shown, and it can differ at a later showing if the
// strip was moved. The event filter follows it: it is removed from the former window and installed
// on the new one.
void PromisedLandNoRoomTypeRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* shownIn = window();
    if (watchedWindow_ != shownIn) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = shownIn;
        // A strip that is its own window does not filter its own events.
        if (shownIn != this) {
            shownIn->installEventFilter(this);
        }
    }
    // Also needed when the window is unchanged, since showing brings no resize of the window with
    // it.
    updateSizes();
}

bool PromisedLandNoRoomTypeRow::eventFilter(QObject* watched, QEvent* event) {
    // The sizes depend on the window and not on the strip's own size, so it is the window's
    // resizing that counts. The event is then passed on to the base class, and the window still
    // handles it.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        updateSizes();
    }
    return QWidget::eventFilter(watched, event);
}

// Applies the current window size in a fixed order: margins and cards first, then the row that
// holds them, and finally the scroll area that has to fit the row.
void PromisedLandNoRoomTypeRow::updateSizes() {
    metrics_ = metricsFor(window()->size());
    const int gap = qRound(metrics_.gap);
    rowLayout_->setContentsMargins(gap, 0, gap, 0);
    for (RowImageChild* card : std::as_const(cards_)) {
        card->setImageSize(metrics_.cardWidth, metrics_.cardHeight);
    }
    // Layout changes normally wait for the event loop; activating now lets adjustSize and the
    // height below work with the new card sizes.
    rowLayout_->activate();
    row_->adjustSize();
    // Room for the horizontal bar is reserved whether or not it is showing. The vertical bar is
    // switched off, so without this room a visible horizontal bar would cover the bottom of the
    // cards.
    const int scrollBar = scroll_->horizontalScrollBar()->sizeHint().height();
    scroll_->setFixedHeight(row_->height() + scrollBar);
}
