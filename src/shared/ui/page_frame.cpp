#include "shared/ui/page_frame.h"
#include "core/app_assets.h"
#include "shared/ui/app_bar_layout.h"
#include "shared/ui/bundled_image.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "router/ui/navigator.h"
#include "shared/bundled_font.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/app_version_text.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QBoxLayout>
#include <QFile>
#include <QFuture>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>

namespace {

struct BannerEntry {
    AppBanners::IsVisibleFor isVisibleFor;
    AppBanners::Factory factory;
};

QList<BannerEntry>& bannerRegistry() {
    static QList<BannerEntry> entries;
    return entries;
}

std::function<QWidget*(QWidget*)>& sideMenuFactory() {
    static std::function<QWidget*(QWidget*)> factory;
    return factory;
}

std::function<QWidget*(QWidget*)>& drawerFactory() {
    static std::function<QWidget*(QWidget*)> factory;
    return factory;
}

std::function<bool(const QWidget*)>& drawerBadgeRule() {
    static std::function<bool(const QWidget*)> rule;
    return rule;
}

PageSessionFollower& sessionFollower() {
    static PageSessionFollower follower;
    return follower;
}

void followSession(QWidget* page, std::function<void()> changed) {
    if (sessionFollower()) {
        sessionFollower()(page, std::move(changed));
    }
}

// The picture beside the unauthenticated pages: the application's background picture, or a calm gradient in
// the theme's colours where the picture is not shipped. The picture is decoded straight at the size and crop
// it is shown at, and kept for that size only. Decoding runs on a worker thread: the first one starts when
// the picture is first given its size, while the page beside it is still being built; and Qt scales and
// converts an image on the GUI thread with a pool of threads of its own, each with its stack and memory
// arena, where on a worker thread it does so on that thread alone.
class AccountsPicture : public QWidget {
public:
    explicit AccountsPicture(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("accounts_picture"));
        setProperty(SnackBarMessenger::besidePageArea, true);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (!pending_.isValid() && cover_.isNull() && !size().isEmpty()) {
            startDecoding(size());
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (coverSize_ != size()) {
            cover_ = QImage();  // not held on to while the next one is decoded
            coverSize_ = size();
            if (pendingSize_ != size()) {
                startDecoding(size());
            }
            // Painted now, as it would be if decoded here; the worker has usually finished by this time.
            cover_ = pending_.result();
            pending_ = {};
            pendingSize_ = QSize();
        }
        if (!cover_.isNull()) {
            painter.drawImage(0, 0, cover_);
            return;
        }
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, themeColor(ColorRole::onPrimaryContainer));
        gradient.setColorAt(1, themeColor(ColorRole::secondary));
        painter.fillRect(rect(), gradient);
    }

private:
    void startDecoding(const QSize& area) {
        registerAppAssets();
        pendingSize_ = area;
        pending_ = QtConcurrent::run(loadCover, area);
    }

    // The picture scaled to cover the whole area, keeping its proportions, and cut to its centre.
    static QImage loadCover(const QSize& area) {
        return readBundledImageCovering(QStringLiteral(":/assets/images/accounts-bg.jpg"), "jpg", area);
    }

    QSize coverSize_;
    QImage cover_;
    QSize pendingSize_;
    QFuture<QImage> pending_;
};

// A dimmed layer under the open drawer; a click on it closes the drawer.
class Scrim : public QWidget {
public:
    Scrim(QWidget* parent, std::function<void()> onClick) : QWidget(parent), onClick_(std::move(onClick)) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 110);"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        onClick_();
    }

private:
    std::function<void()> onClick_;
};

// The green dot on the drawer button while the getting-started checklist wants attention.
class BadgeDot : public QWidget {
public:
    explicit BadgeDot(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("drawer_badge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(12, 12);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(themeColor(ColorRole::surface), 1.5));
        painter.setBrush(QColor(0x4C, 0xAF, 0x50));
        painter.drawEllipse(QRectF(1, 1, 10, 10));
    }
};

QImage readScaledLogo() {
    const QImage picture = readBundledImage(QStringLiteral(":/assets/images/logo-black.png"), "png");
    if (picture.isNull()) {
        return {};
    }
    // Scaled as a pixmap scales: its premultiplied pixels, smoothly.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaledToWidth(127, Qt::SmoothTransformation);
}

// The logo being read on a worker thread, then the logo itself: the scaffold is built again on every change
// of language. Used from the interface's thread only.
struct LogoStore {
    QFuture<QImage> pending;
    std::optional<QImage> image;
};

LogoStore& logoStore() {
    static LogoStore store;
    return store;
}

QWidget* logo(QWidget* parent) {
    auto* label = plainLabel({}, parent);
    label->setObjectName(QStringLiteral("unauthenticated_logo"));
    label->setAlignment(Qt::AlignCenter);
    const QImage picture = UnauthenticatedScaffold::logoImage();
    if (!picture.isNull()) {
        label->setPixmap(QPixmap::fromImage(picture));
    } else {
        label->setText(QStringLiteral("Dovrel"));
        label->setFont(themeFont(TextRole::headlineMedium));
    }
    return label;
}

}  // namespace

void setPageSessionFollower(PageSessionFollower follower) {
    sessionFollower() = std::move(follower);
}

AppBanners::AppBanners(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("app_banners"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void AppBanners::registerBanner(IsVisibleFor isVisibleFor, Factory factory) {
    bannerRegistry().append({std::move(isVisibleFor), std::move(factory)});
}

bool AppBanners::isVisibleFor(const QWidget* area) {
    const auto& entries = bannerRegistry();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const BannerEntry& entry) { return entry.isVisibleFor(area); });
}

void AppBanners::refresh() {
    while (QLayoutItem* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const BannerEntry& entry : bannerRegistry()) {
        if (entry.isVisibleFor(this)) {
            layout()->addWidget(entry.factory(this));
        }
    }
    setVisible(layout()->count() > 0);
}

AppLayout::AppLayout(QWidget* page, QWidget* parent)
    : QWidget(parent), banners_(new AppBanners(this)), page_(page) {
    setObjectName(QStringLiteral("app_layout"));
    // Guests' names and the property's data may be written in any script.
    addBundledScriptFonts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(banners_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (sideMenuFactory()) {
        sideMenu_ = sideMenuFactory()(this);
        row->addWidget(sideMenu_);
    }
    // The page fills its room; content that cannot be narrower or shorter than the room scrolls inside it, so
    // no page or tab ever widens the window or raises its minimum size.
    auto* room = new QScrollArea(this);
    room->setObjectName(QStringLiteral("app_layout_page_room"));
    room->setFrameShape(QFrame::NoFrame);
    room->setFocusPolicy(Qt::NoFocus);
    room->setWidgetResizable(true);
    room->viewport()->setAutoFillBackground(false);
    room->setWidget(page_);
    row->addWidget(room, 1);
    column->addLayout(row, 1);
    followSession(this, [this] { refreshBanners(); });
    refreshBanners();
    updateForWidth();
}

void AppLayout::setSideMenuFactory(std::function<QWidget*(QWidget*)> factory) {
    sideMenuFactory() = std::move(factory);
}

bool AppLayout::isWide() const {
    return width() >= kWideWindowWidth;
}

void AppLayout::refreshBanners() {
    banners_->refresh();
}

void AppLayout::updateForWidth() {
    if (sideMenu_) {
        sideMenu_->setVisible(isWide());
    }
}

void AppLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateForWidth();
}

void AppLayout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateForWidth();
}

UnauthenticatedAppLayout::UnauthenticatedAppLayout(QWidget* framed, QWidget* parent)
    : QWidget(parent), picture_(new AccountsPicture(this)), framed_(framed) {
    setObjectName(QStringLiteral("unauthenticated_layout"));
    framed_->setParent(this);
    // The row is placed by hand: a box layout shares the width by the pages' size hints, so the picture would
    // change width (and be decoded again) when the loading page gives way to a form.
    framed_->installEventFilter(this);
    picture_->setVisible(false);
}

QSize UnauthenticatedAppLayout::sizeHint() const {
    return framed_->sizeHint();
}

QSize UnauthenticatedAppLayout::minimumSizeHint() const {
    return framed_->minimumSizeHint();
}

void UnauthenticatedAppLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRow();
}

bool UnauthenticatedAppLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == framed_ && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeRow();
    }
    return QWidget::eventFilter(watched, event);
}

void UnauthenticatedAppLayout::placeRow() {
    // Four ninths of a wide window, unless the page beside it would not fit.
    const int pictureWidth =
        width() >= kWideWindowWidth
            ? std::max(0, std::min(width() * 4 / 9, width() - framed_->minimumSizeHint().width()))
            : 0;
    picture_->setGeometry(0, 0, pictureWidth, height());
    picture_->setVisible(pictureWidth > 0);
    framed_->setGeometry(pictureWidth, 0, width() - pictureWidth, height());
}

UnauthenticatedScaffold::UnauthenticatedScaffold(QWidget* page, QLabel* version, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("unauthenticated_scaffold"));
    auto* framed = new QWidget;
    framed->setAttribute(Qt::WA_StyledBackground);
    // Its background comes from the application's style sheet (Theme::styleSheet()), like the colours of the
    // product line and the version below.
    framed->setObjectName(QStringLiteral("unauthenticated_page"));
    auto* column = new QVBoxLayout(framed);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(framed);
    header->setFixedHeight(140);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 16, 16, 8);
    headerColumn->setSpacing(0);
    headerColumn->addStretch(1);
    headerColumn->addWidget(logo(header), 0, Qt::AlignHCenter);
    headerColumn->addSpacing(16);
    auto* productLine = plainLabel(QStringLiteral("Property Management System"), header);
    productLine->setAlignment(Qt::AlignCenter);
    productLine->setObjectName(QStringLiteral("unauthenticated_product_line"));
    productLine->setFont(themeFont(TextRole::bodyMedium));
    headerColumn->addWidget(productLine);
    if (version) {
        version->setParent(header);
        version->setAlignment(Qt::AlignCenter);
        version->setFont(themeFont(TextRole::bodySmall));
        headerColumn->addWidget(version);
    }
    column->addWidget(header);
    column->addWidget(page, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new UnauthenticatedAppLayout(framed, this));
}

void UnauthenticatedScaffold::prepareLogo() {
    LogoStore& store = logoStore();
    if (store.image || store.pending.isValid()) {
        return;
    }
    registerAppAssets();
    store.pending = QtConcurrent::run(readScaledLogo);
}

QImage UnauthenticatedScaffold::logoImage() {
    LogoStore& store = logoStore();
    if (!store.image) {
        store.image = store.pending.isValid() ? store.pending.result() : readScaledLogo();
        store.pending = {};
    }
    return *store.image;
}

AppScaffold::AppScaffold(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("app_scaffold"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#app_scaffold { background: %1; }")
            .arg(cssColor(options_.background.value_or(themeColor(ColorRole::surfaceContainerHighest)))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options_.showAppBar) {
        appBar_ = new QFrame(this);
        appBar_->setObjectName(QStringLiteral("app_bar"));
        appBar_->setStyleSheet(
            QStringLiteral("#app_bar { background: %1; border-bottom: 1px solid %2; }")
                .arg(themeColorName(ColorRole::surface), themeColorName(ColorRole::outlineVariant)));
        // One 56-pixel line; on a narrow page the actions wrap below the title instead of widening the page.
        auto* bar = new AppBarLayout(appBar_, 56);
        barLayout_ = bar;
        bar->setContentsMargins(12, 0, 12, 0);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        bar->setLead(row);
        leading_ = new QToolButton(appBar_);
        leading_->setObjectName(QStringLiteral("app_bar_leading"));
        leading_->setAutoRaise(true);
        leading_->setIconSize(QSize(24, 24));
        leading_->setFixedSize(40, 40);
        connect(leading_, &QToolButton::clicked, this, [this] {
            if (canGoBack()) {
                if (Navigator* navigator = Navigator::of(this)) {
                    navigator->pop();
                }
            } else {
                openDrawer();
            }
        });
        row->addWidget(leading_);
        badge_ = new BadgeDot(leading_);
        badge_->move(24, 5);
        title_ = plainLabel(options_.title, appBar_);
        title_->setObjectName(QStringLiteral("app_bar_title"));
        title_->setFont(themeFont(TextRole::titleLarge));
        // Titles carry names ("Update " and a stock item's name): a long one is cut, never the bar widened.
        elideLabel(title_);
        if (options_.titleWidget) {
            title_->hide();
            row->addWidget(options_.titleWidget, 1);
        } else {
            row->addWidget(title_, 1);
        }
        for (QWidget* action : options_.actions) {
            bar->addAction(action);
        }
        column->addWidget(appBar_);
    }
    if (options_.body) {
        column->addWidget(options_.body, 1);
    } else {
        column->addStretch(1);
    }
    if (options_.bottomBar) {
        column->addWidget(options_.bottomBar);
    }
    if (options_.floating) {
        options_.floating->setParent(this);
        options_.floating->raise();
    }
    followSession(this, [this] { updateLeading(); });
    updateLeading();
}

void AppScaffold::setDrawerFactory(std::function<QWidget*(QWidget*)> factory) {
    drawerFactory() = std::move(factory);
}

void AppScaffold::setDrawerBadgeRule(std::function<bool(const QWidget*)> rule) {
    drawerBadgeRule() = std::move(rule);
}

bool isOnPushedPage(const QWidget* widget) {
    const QWidget* page = widget;
    while (page->parentWidget() && !qobject_cast<const Navigator*>(page->parentWidget())) {
        page = page->parentWidget();
    }
    const auto* navigator = qobject_cast<const Navigator*>(page->parentWidget());
    return navigator && navigator->basePage() != page && navigator->canPop();
}

bool isUnderFrameAppBar(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up && !qobject_cast<const Navigator*>(up);
         up = up->parentWidget()) {
        if (const auto* frame = qobject_cast<const AppScaffold*>(up); frame && frame->hasAppBar()) {
            return true;
        }
    }
    return false;
}

namespace {

// Shows or hides an own title bar's back button as its owner is shown on a pushed page or not.
class OwnBackFollower : public QObject {
public:
    OwnBackFollower(QWidget* owner, QToolButton* button) : QObject(button), owner_(owner), button_(button) {
        owner->installEventFilter(this);
        button->installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == owner_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) ||
            (watched == button_ && event->type() == QEvent::ParentChange)) {
            update();
        }
        return false;
    }

private:
    void update() {
        // Shown before it sits in its title row, the button would open as a window of its own.
        if (owner_ && button_ && button_->parentWidget()) {
            button_->setVisible(isOnPushedPage(owner_) && !isUnderFrameAppBar(owner_));
        }
    }

    QPointer<QWidget> owner_;
    QPointer<QToolButton> button_;
};

}  // namespace

QToolButton* ownTitleBarBackButton(QWidget* owner, const QString& objectName) {
    auto* back = new QToolButton;
    back->setObjectName(objectName);
    back->setAutoRaise(true);
    back->setIconSize(QSize(24, 24));
    back->setFixedSize(40, 40);
    back->setIcon(frameIcon(FrameIcon::arrowBack, themeColor(ColorRole::onSurface)));
    back->setToolTip(AppLocalizations::of(owner).commonBack());
    back->hide();
    QObject::connect(back, &QToolButton::clicked, owner, [owner] {
        if (Navigator* navigator = Navigator::of(owner); navigator && isOnPushedPage(owner)) {
            navigator->pop();
        }
    });
    new OwnBackFollower(owner, back);
    return back;
}

bool AppScaffold::canGoBack() const {
    // A page pushed on a navigation stack goes back to the page below it.
    return isOnPushedPage(this);
}

bool AppScaffold::hasDrawer() const {
    return !options_.hideDrawer && !canGoBack() && !isWideWindow(this) &&
           static_cast<bool>(drawerFactory()) && !insideAnotherAppBar();
}

void AppScaffold::setHideDrawer(bool hide) {
    options_.hideDrawer = hide;
    updateLeading();
}

void AppScaffold::addAction(QWidget* action) {
    if (barLayout_) {
        options_.actions.append(action);
        barLayout_->addAction(action);
    }
}

bool AppScaffold::insideAnotherAppBar() const {
    return isUnderFrameAppBar(this);
}

bool AppScaffold::drawerBadgeShown() const {
    return badge_ && badge_->isVisibleTo(leading_) && leading_->isVisibleTo(appBar_);
}

void AppScaffold::updateLeading() {
    if (!leading_) {
        return;
    }
    const QColor iconColor = themeColor(ColorRole::onSurface);
    const bool goesBack = canGoBack() && !insideAnotherAppBar();
    if (options_.appBarOnlyToGoBack) {
        appBar_->setVisible(goesBack);
    }
    if (goesBack) {
        leading_->setIcon(frameIcon(FrameIcon::arrowBack, iconColor));
        leading_->setToolTip(AppLocalizations::current().commonBack());
        leading_->setVisible(true);
        badge_->setVisible(false);
        return;
    }
    leading_->setIcon(frameIcon(FrameIcon::menu, iconColor));
    leading_->setToolTip(QString());
    leading_->setVisible(hasDrawer());
    badge_->setVisible(drawerBadgeRule() && drawerBadgeRule()(this));
}

void AppScaffold::openDrawer() {
    if (!hasDrawer() || isDrawerOpen()) {
        return;
    }
    scrim_ = new Scrim(this, [this] { closeDrawer(); });
    scrim_->setGeometry(rect());
    scrim_->show();
    drawer_ = drawerFactory()(this);
    drawer_->setObjectName(QStringLiteral("app_drawer_panel"));
    drawer_->setGeometry(0, 0, std::min(304, width() - 56), height());
    drawer_->show();
    drawer_->raise();
}

void AppScaffold::closeDrawer() {
    if (drawer_) {
        drawer_->deleteLater();
    }
    if (scrim_) {
        scrim_->deleteLater();
    }
}

void AppScaffold::placeFloating() {
    if (options_.floating) {
        // A button's size hint leaves out its minimum height.
        const QSize hint = options_.floating->sizeHint().expandedTo(options_.floating->minimumSize());
        options_.floating->setGeometry(width() - hint.width() - 16, height() - hint.height() - 16,
                                       hint.width(), hint.height());
        options_.floating->raise();
    }
}

void AppScaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isWideWindow(this)) {
        closeDrawer();
    }
    if (scrim_) {
        scrim_->setGeometry(rect());
    }
    if (drawer_) {
        drawer_->setGeometry(0, 0, std::min(304, width() - 56), height());
    }
    placeFloating();
    updateLeading();
}

void AppScaffold::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateLeading();
    placeFloating();
}
