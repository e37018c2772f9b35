/*
 * Draws the app's side menu and runs what its entries do, either as a full list beside the page or
 * in a drawer, or as a narrow rail of icons. The frame, the header and the search field are built
 * once, while rebuild() throws the entry list away and makes it anew from the session's config
 * when the session, the language, the route or the width class changes. A click on an entry goes
 * through _navigate(), which opens a route or a dialog. The open or folded state is read from
 * QSettings before the first build and written back by the toggles. The drawer is a thin wrapper
 * round the same menu, and installSideMenu() hands both to the page frame as factories.
 */
#include "app/app_drawer.h"
#include "core/detached_task.h"
#include "shared/ui/bundled_image.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "features/app_menu/ui/menu_dialogs.h"
#include "features/feedback/ui/app_feedback_form.h"
#include "features/getting_started/ui/getting_started_tile.h"
#include "router/ui/app_router.h"
#include "session/ui/language_selector.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/window_width.h"
#include "shared/url_launcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

// Shared by the folding boxes and the turning chevrons, so that a heading and the entries under it
// move in step.
constexpr int animationMs = 200;
// The digits are alpha, red, green, blue. fromRgba() keeps the alpha, here FF for fully opaque,
// where the plain QColor constructor would ignore it.
const QColor badgeColor = QColor::fromRgba(0xFFE80F88);

// Asked of the theme at each call, while a palette or a style sheet keeps the colour it was given
// when it was set.
QColor menuBackground() {
    return themeColor(ColorRole::onSecondaryFixed);
}

QColor menuText() {
    return themeColor(ColorRole::onPrimary);
}

// Replaces the alpha instead of multiplying it, so dimming a colour twice leaves just the second
// opacity. The colour comes in by value and the caller's own stays as it was.
QColor dimmed(QColor color, double opacity) {
    color.setAlphaF(opacity);
    return color;
}

// There is no default case, so a compiler that checks switches over enums can point at an icon
// added without a match here. The return after the switch serves a value outside the listed ones.
AppIcon entryIconOf(MenuIcon icon) {
    switch (icon) {
        case MenuIcon::bookings:
            return AppIcon::hotel;
        case MenuIcon::onlineOrders:
            return AppIcon::inbox;
        case MenuIcon::restaurant:
            return AppIcon::restaurant;
        case MenuIcon::housekeeping:
            return AppIcon::cleaningServices;
        case MenuIcon::hallBookings:
            return AppIcon::deck;
        case MenuIcon::guests:
            return AppIcon::people;
        case MenuIcon::channelManager:
            return AppIcon::hub;
        case MenuIcon::invoices:
            return AppIcon::documentScanner;
        case MenuIcon::onlineServices:
            return AppIcon::qrCode;
        case MenuIcon::reports:
            return AppIcon::analytics;
        case MenuIcon::credit:
            return AppIcon::business;
        case MenuIcon::nightAudit:
            return AppIcon::nightlight;
        case MenuIcon::inventory:
            return AppIcon::shelves;
        case MenuIcon::expenses:
            return AppIcon::receiptLong;
        case MenuIcon::shiftReport:
            return AppIcon::summarize;
        case MenuIcon::audit:
            return AppIcon::history;
        case MenuIcon::settings:
            return AppIcon::settings;
        case MenuIcon::multiProperty:
            return AppIcon::swapHoriz;
        case MenuIcon::language:
            return AppIcon::language;
        case MenuIcon::feedback:
            return AppIcon::feedback;
        case MenuIcon::userManual:
            return AppIcon::menuBook;
        case MenuIcon::support:
            return AppIcon::supportAgent;
        case MenuIcon::about:
            return AppIcon::info;
        case MenuIcon::logout:
            return AppIcon::logout;
    }
    return AppIcon::info;
}

// Without a router the path is empty, and the entries are then tested for selection against an
// empty path.
QString currentPath() {
    AppRouter* router = AppRouter::instance();
    return router ? router->currentLocation().path : QString();
}

// Runs a 200 ms animation from one value to another, calling step with each value; the animation belongs to
// the widget and dies with it.
void animate(QWidget* owner, double from, double to, std::function<void(double)> step,
             std::function<void()> done = {}) {
    // The owner is both the animation's parent and the context of its connections, so neither
    // callback runs once the owner is destroyed.
    auto* animation = new QVariantAnimation(owner);
    animation->setDuration(animationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [step = std::move(step)](const QVariant& value) { step(value.toDouble()); });
    // Calling an empty std::function throws, so the finished signal is connected only when there
    // is something to run.
    if (done) {
        QObject::connect(animation, &QAbstractAnimation::finished, owner, std::move(done));
    }
    // Frees the animation after its run. Otherwise each fold or turn would leave one more child on
    // a widget that may live as long as the menu.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Shows or hides a box by animating its height, or at once while it is not on screen.
void foldBox(QWidget* box, bool open) {
    // isVisible() is also false for a box under a hidden parent, so a close asked for there takes
    // effect at once and leaves the state the animated close ends in: height 0 and hidden.
    if (!box->isVisible() && !open) {
        box->setMaximumHeight(0);
        box->hide();
        return;
    }
    // The height the box's layout asks for, which is the target when opening. height() cannot
    // serve, since the cap set below holds it down while the box is folded.
    const int full = box->sizeHint().height();
    if (!box->window()->isVisible()) {
        box->setMaximumHeight(open ? QWIDGETSIZE_MAX : 0);
        box->setVisible(open);
        return;
    }
    // A visible box starts from the height it has now, a hidden one from 0. The cap has to be set
    // before show(), or the box would appear at its full height for a moment before it starts to
    // grow.
    const int from = box->isVisible() ? box->height() : 0;
    box->setMaximumHeight(from);
    box->show();
    QPointer<QWidget> guard(box);
    animate(
        box, from, open ? full : 0,
        [guard](double value) {
            if (guard) {
                guard->setMaximumHeight(qRound(value));
            }
        },
        [guard, open] {
            if (guard) {
                // Once open, the cap is lifted altogether, so the box can still grow if its
                // content does later. Once closed, the box is hidden as well, because entries
                // squeezed to height 0 would still take the keyboard focus.
                guard->setMaximumHeight(open ? QWIDGETSIZE_MAX : 0);
                guard->setVisible(open);
            }
        });
}

// The painter is moved to the centre before it is turned, so the 20 px icon, drawn from -10, -10,
// spins about its own middle. Degrees run clockwise: -90 is a quarter turn to the left, 180 a half
// turn. save() and restore() keep the turn away from what the caller draws next.
void drawChevron(QPainter& painter, const QPointF& centre, double degrees, const QColor& color) {
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    painter.drawPixmap(QPointF(-10, -10),
                       appIconPixmap(AppIcon::expandMore, color, 20, painter.device()->devicePixelRatioF()));
    painter.restore();
}

// A focusable, flat button of the menu: Return and Enter press it like Space does.
class MenuButton : public QAbstractButton {
public:
    // WA_Hover makes Qt repaint the button when the pointer enters or leaves. paintFrame() relies
    // on that, since it reads underMouse() only while painting.
    explicit MenuButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    // The key is accepted so that it does not travel on to the parents. click() may run a handler
    // that takes this button out of the menu, so nothing of the button is touched after it.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    // The hover and focus marks every menu button shares, over the given fill.
    void paintFrame(QPainter& painter, const QRectF& box, const std::optional<QColor>& fill) const {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (fill) {
            painter.setBrush(*fill);
            painter.drawRoundedRect(box, 8, 8);
        }
        // This wash lies over the fill and under the focus ring, so the fill of the current entry
        // still shows through it. A pressed button gets the stronger one, 0.16 against 0.08, even
        // with the pointer on it.
        if (isDown() || underMouse()) {
            painter.setBrush(dimmed(menuText(), isDown() ? 0.16 : 0.08));
            painter.drawRoundedRect(box, 8, 8);
        }
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(dimmed(menuText(), 0.7), 1.5));
            // A pen draws half its width on either side of the path. Moving the path in by 0.75,
            // half of 1.5, keeps the whole ring inside the button, where it is not clipped.
            painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        }
    }
};

// A full entry: icon, label, and the count when there is one.
class EntryTile : public MenuButton {
public:
    EntryTile(const RootMenu& entry, bool current, QWidget* parent)
        : MenuButton(parent), entry_(entry), current_(current), badge_(menuBadgeText(entry.badge)) {
        // The name is built from the entry's path, so it is the same after a rebuild. rebuild()
        // uses it to give the keyboard focus back to the entry that had it.
        setObjectName(QStringLiteral("menu_entry:") + entry.path);
        setAccessibleName(entry.label);
        // The current mark and the count are only painted, and these properties make them readable
        // from outside the tile.
        setProperty("current", current);
        setProperty("badgeText", badge_);
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {200, 44}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box = QRectF(rect());
        paintFrame(painter, box, current_ ? std::optional(themeColor(ColorRole::primary)) : std::nullopt);
        const QColor text = menuText();
        painter.drawPixmap(QPointF(14, (height() - 22) / 2.0),
                           appIconPixmap(entryIconOf(entry_.icon), text, 22, devicePixelRatioF()));
        QFont font = themeFont(TextRole::bodyMedium);
        font.setWeight(current_ ? QFont::Bold : QFont::Medium);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int labelLeft = 50;
        // The label may use what lies between its left edge at 50 and a margin of 12. In a tile
        // 240 wide that is 178, and a count 30 wide takes another 38 with its gap, which leaves
        // 140.
        int labelRoom = width() - labelLeft - 12;
        QFont badgeFont = themeFont(TextRole::bodySmall);
        badgeFont.setWeight(QFont::Bold);
        const QFontMetrics badgeMetrics(badgeFont);
        // The count gets 6 px of air on each side but never less than the pill's height of 22. A
        // digit 8 wide would give 20 and is raised to 22, which makes a circle, while a text 20
        // wide gives a pill of 32.
        const int badgeWidth =
            badge_.isEmpty() ? 0 : std::max(22, badgeMetrics.horizontalAdvance(badge_) + 12);
        if (badgeWidth > 0) {
            labelRoom -= badgeWidth + 8;
        }
        // In a very narrow tile the room can fall below zero, so it is held at 0 for the eliding.
        const QString label = metrics.elidedText(entry_.label, Qt::ElideRight, std::max(0, labelRoom));
        // A label cut short by a narrow menu keeps its whole text as the tooltip.
        const QString tip = label == entry_.label ? QString() : entry_.label;
        // Painting happens often and setToolTip() sends an event each time, so it is called only
        // when the text really differs, that is when the label starts or stops being cut.
        if (toolTip() != tip) {
            setToolTip(tip);
        }
        painter.setPen(text);
        painter.drawText(QRect(labelLeft, 0, labelRoom, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
        if (badgeWidth > 0) {
            // The pill follows the end of the label as drawn, cut or not, and does not stick to
            // the right edge. Its room was taken off the label's beforehand, so it still fits when
            // the label is elided.
            const QRectF pill(labelLeft + metrics.horizontalAdvance(label) + 8, (height() - 22) / 2.0,
                              badgeWidth, 22);
            painter.setPen(Qt::NoPen);
            painter.setBrush(badgeColor);
            painter.drawRoundedRect(pill, 11, 11);
            painter.setFont(badgeFont);
            painter.setPen(Qt::white);
            painter.drawText(pill, Qt::AlignCenter, badge_);
        }
    }

private:
    // A copy, not a reference: rebuild() replaces the list of sections while the old tiles are
    // still waiting to be deleted.
    RootMenu entry_;
    bool current_;
    QString badge_;
};

// An entry of the icon rail: the icon alone, a dot when there is a count, the label as tooltip.
class IconTile : public MenuButton {
public:
    IconTile(const RootMenu& entry, bool current, QWidget* parent)
        : MenuButton(parent), entry_(entry), current_(current) {
        // The same name as the full tile of this entry, so the focus finds its way back when the
        // menu changes between rail and full list. Only one of the two forms is in the menu at a
        // time.
        setObjectName(QStringLiteral("menu_entry:") + entry.path);
        setAccessibleName(entry.label);
        setToolTip(menuRailToolTip(entry));
        setProperty("current", current);
        setProperty("badgeText", menuBadgeText(entry.badge));
        setFixedSize(56, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFrame(painter, QRectF(rect()),
                   current_ ? std::optional(themeColor(ColorRole::primary)) : std::nullopt);
        const QPointF iconTopLeft((width() - 24) / 2.0, (height() - 24) / 2.0);
        painter.drawPixmap(iconTopLeft,
                           appIconPixmap(entryIconOf(entry_.icon), menuText(), 24, devicePixelRatioF()));
        if (entry_.badge > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(badgeColor);
            // The dot sits on the icon's upper right corner. In the 56 by 44 tile the icon starts
            // at 16, 10, which puts the centre of the dot at 40, 12.
            painter.drawEllipse(QPointF(iconTopLeft.x() + 24, iconTopLeft.y() + 2), 4.5, 4.5);
        }
    }

private:
    RootMenu entry_;
    bool current_;
};

// The heading of a collapsible section: the title in spaced capitals and a chevron that turns aside while the
// section is folded.
class SectionHeading : public MenuButton {
public:
    // The angle starts at its final value, so a heading made by a rebuild stands right from the
    // first paint and does not turn.
    SectionHeading(const MenuSection& section, bool collapsed, QWidget* parent)
        : MenuButton(parent), title_(section.title.toUpper()), angle_(collapsed ? -90 : 0) {
        setObjectName(QStringLiteral("menu_section:") + section.id);
        setAccessibleName(section.title);
        setFixedHeight(32);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Turns the chevron only, starting from the angle it has now. The entries below are folded by
    // toggleSection(), which calls both.
    void turnTo(bool collapsed) {
        QPointer<SectionHeading> guard(this);
        animate(this, angle_, collapsed ? -90 : 0, [guard](double value) {
            if (guard) {
                guard->angle_ = value;
                guard->update();
            }
        });
    }

    QSize sizeHint() const override { return {200, 32}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFrame(painter, QRectF(rect()), std::nullopt);
        QFont font = themeFont(TextRole::bodySmall);
        font.setPixelSize(11);
        font.setWeight(QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        painter.setFont(font);
        painter.setPen(dimmed(menuText(), 0.6));
        // The chevron is 20 wide and centred 22 before the right edge, so it covers the stretch
        // from 32 to 12 before it. Ending the title 40 before the edge keeps 8 px between them.
        painter.drawText(rect().adjusted(14, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, title_);
        drawChevron(painter, QPointF(width() - 22, height() / 2.0), angle_, dimmed(menuText(), 0.6));
    }

private:
    QString title_;
    double angle_;
};

// The property card of the header: avatar, name and the chevron of the account panel.
class PropertyCard : public MenuButton {
public:
    explicit PropertyCard(QWidget* parent) : MenuButton(parent) {
        setObjectName(QStringLiteral("menu_property_card"));
        setFixedHeight(56);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The name is painted by hand, so it also has to be set as the accessible name and a repaint
    // has to be asked for.
    void setName(const QString& name) {
        name_ = name;
        setAccessibleName(name);
        update();
    }

    void turnTo(bool open) {
        QPointer<PropertyCard> guard(this);
        animate(this, angle_, open ? 180 : 0, [guard](double value) {
            if (guard) {
                guard->angle_ = value;
                guard->update();
            }
        });
    }

    QSize sizeHint() const override { return {200, 56}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFrame(painter, QRectF(rect()), dimmed(menuText(), 0.06));
        const QRectF avatar(10, (height() - 36) / 2.0, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColor(ColorRole::primary));
        painter.drawEllipse(avatar);
        // The avatar's letter skips leading blanks: \" sea view\" gives S. A name that is empty or
        // only blanks gives a question mark.
        const QString trimmed = name_.trimmed();
        const QString letter = trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
        QFont letterFont = themeFont(TextRole::titleMedium);
        painter.setFont(letterFont);
        painter.setPen(menuText());
        painter.drawText(avatar, Qt::AlignCenter, letter);
        QFont font = themeFont(TextRole::bodyLarge);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        // The name starts 10 px after the avatar, which runs from 10 to 46, and stops 40 before
        // the right edge to leave the chevron its room. A longer name is elided to this box.
        const QRect nameBox(56, 0, width() - 56 - 40, height());
        painter.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(name_, Qt::ElideRight, nameBox.width()));
        drawChevron(painter, QPointF(width() - 22, height() / 2.0), angle_, menuText());
    }

private:
    QString name_;
    double angle_ = 0;
};

// The spacer comes without a parent and is owned by nobody until the caller adds it to a layout.
QWidget* gap(int height) {
    auto* spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}

// A radius of 16 on a fixed size of 32 makes the button a circle. The style sheet takes the
// theme's colours as they are now, with the background at 1.6 times the menu's brightness so that
// the button stands out from it.
QToolButton* roundButton(AppIcon icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, menuText(), 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 16px; }"
                       "QToolButton:hover { background: %3; }"
                       "QToolButton:focus { border: 2px solid %4; }")
            .arg(cssColor(menuBackground().lighter(160)), cssColor(dimmed(menuText(), 0.2)),
                 cssColor(themeColor(ColorRole::primary)), cssColor(dimmed(menuText(), 0.8))));
    return button;
}

// Hands the scroll position from a menu about to be replaced to the one built in its place, which
// is why it lives outside both. -1 means there is none, since 0 is a real position.
int& carriedScroll() {
    static int value = -1;
    return value;
}

// Some QSettings backends give a stored bool back as text, so both forms are read. toBool() alone
// would take nearly any other text for true. Here a missing key or an unknown text gives the
// fallback.
bool readBool(const QVariant& value, bool fallback) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    const QString text = value.toString();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return fallback;
}

}  // namespace

// Builds the parts that stay for the menu's whole life: palette, scroll area, header, search field
// and connections. The entries are left to rebuild() at the end, so text typed in the search field
// and an open account panel survive a change of route.
RootAppMenu::RootAppMenu(QWidget* parent)
    : QWidget(parent),
      searchForm_(new FormState(this)),
      scroll_(new QScrollArea(this)),
      content_(new QWidget),
      contentLayout_(new QVBoxLayout(content_)),
      collapseButton_(roundButton(AppIcon::doubleArrowLeft, QStringLiteral("menu_collapse"), this)) {
    setObjectName(QStringLiteral("root_app_menu"));
    // The dark menu colours reach every child that paints a window or base background (the scroll area's
    // viewport among them).
    QPalette menuPalette = palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
        menuPalette.setColor(role, menuBackground());
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        menuPalette.setColor(role, menuText());
    }
    setPalette(menuPalette);
    // Has to come before the first rebuild(), which lays the menu out by these values.
    readPreferences();

    setProperty(SnackBarMessenger::besidePageArea, true);
    keepKeyboardInView(scroll_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll_, 1);
    // The collapse button has a row of its own under the entries, so it never sits on a section's chevron.
    auto* collapseRow = new QHBoxLayout;
    collapseRow->setContentsMargins(8, 4, 8, 8);
    collapseRow->addStretch(1);
    collapseRow->addWidget(collapseButton_);
    outer->addLayout(collapseRow);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, and with no horizontal bar a narrow menu makes the
    // labels shorter instead of scrolling sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QScrollBar* bar = scroll_->verticalScrollBar();
    // The second half of restoreScroll(): a position that did not fit is tried again when the
    // range changes, but only once the maximum reaches it, so smaller steps on the way do not move
    // the menu.
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (pendingScroll_ >= 0 && maximum >= pendingScroll_) {
            restoreScroll(pendingScroll_);
        }
    });
    bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; }"
                                      "QScrollBar::handle:vertical { background: %1; border-radius: 4px;"
                                      " min-height: 24px; }"
                                      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
                           .arg(cssColor(dimmed(menuText(), 0.3))));
    scroll_->viewport()->setAutoFillBackground(false);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(0);
    scroll_->setWidget(content_);
    // QScrollArea::setWidget() turns this on for the widget it is given, so it has to be turned
    // off after that call. The menu's own paintEvent() then supplies the background.
    content_->setAutoFillBackground(false);

    header_ = new QWidget(content_);
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(12, 16, 12, 0);
    headerColumn->setSpacing(8);
    auto* logo = plainLabel({}, header_);
    logo->setObjectName(QStringLiteral("menu_logo"));
    const QPixmap picture = bundledPixmap(QStringLiteral(":/assets/images/logo-white.png"), "png");
    if (!picture.isNull()) {
        logo->setPixmap(picture.scaledToWidth(120, Qt::SmoothTransformation));
    } else {
        logo->setText(QStringLiteral("Dovrel"));
        logo->setFont(themeFont(TextRole::headlineSmall));
        logo->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(menuText())));
    }
    headerColumn->addWidget(logo);
    auto* version = plainLabel({}, header_);
    // The text is left empty here and filled in by updateHeader(), because the version comes from
    // the session.
    versionLabel_ = version;
    version->setObjectName(QStringLiteral("menu_version"));
    version->setFont(themeFont(TextRole::bodySmall));
    version->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(dimmed(menuText(), 0.6))));
    headerColumn->addWidget(version);
    headerColumn->addSpacing(4);
    auto* card = new PropertyCard(header_);
    propertyCard_ = card;
    connect(card, &QAbstractButton::clicked, this, &RootAppMenu::toggleAccountPanel);
    headerColumn->addWidget(card);
    accountPanelBox_ = new QWidget(header_);
    auto* panelColumn = new QVBoxLayout(accountPanelBox_);
    panelColumn->setContentsMargins(0, 4, 0, 4);
    panelColumn->addWidget(new AccountPanel(menuText(), accountPanelBox_));
    // The closed state as foldBox() leaves it, so the first opening grows from 0.
    accountPanelBox_->setMaximumHeight(0);
    accountPanelBox_->hide();
    headerColumn->addWidget(accountPanelBox_);

    searchField_ = new FormTextField(searchForm_, QStringLiteral("query"), {}, header_);
    QLineEdit* edit = searchField_->lineEdit();
    // The border grows from 1 to 2 px on focus and the padding shrinks by as much: 1 + 6 equals 2
    // + 5, and 1 + 14 equals 2 + 13. The text therefore stays in place when the field gets the
    // focus.
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: %1; border: 1px solid %2;"
                       " border-radius: 20px; padding: 6px 14px; selection-background-color: %3; }"
                       "QLineEdit:focus { border: 2px solid %1; padding: 5px 13px; }")
            .arg(cssColor(menuText()), cssColor(dimmed(menuText(), 0.45)),
                 themeColorName(ColorRole::primary)));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText, dimmed(menuText(), 0.6));
    edit->setPalette(palette);
    QAction* searchAction =
        edit->addAction(appIcon(AppIcon::search, menuText(), 20), QLineEdit::TrailingPosition);
    searchAction->setObjectName(QStringLiteral("query_search"));
    connect(searchAction, &QAction::triggered, this, [this] { _submitSearch(searchField_->text()); });
    connect(searchForm_, &FormState::submitRequested, this, [this] { _submitSearch(searchField_->text()); });
    headerColumn->addWidget(searchField_);
    contentLayout_->addWidget(header_);

    collapseButton_->setToolTip(AppLocalizations::current().drawerCollapseMenu());
    connect(collapseButton_, &QToolButton::clicked, this, &RootAppMenu::toggleDrawerState);
    // A shortcut's default context is the window, so it also works while the focus is in the page
    // beside the menu.
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setObjectName(QStringLiteral("menu_find_shortcut"));
    connect(find, &QShortcut::activated, this, &RootAppMenu::focusSearch);

    if (auto* session = UserConfigInheritedWidget::maybeOf(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, &RootAppMenu::rebuild);
        connect(session, &UserConfigInheritedWidget::localeChanged, this, [this] {
            // A change of language may rebuild the page and its menu: the new menu takes the position over.
            carriedScroll() = scroll_->verticalScrollBar()->value();
            // Cleared on the next turn of the event loop, so that only a menu built during this
            // change picks the position up. The timer hangs on the application because this menu
            // may be gone by then.
            QTimer::singleShot(0, qApp, [] { carriedScroll() = -1; });
            rebuild();
        });
    }
    if (AppRouter* router = AppRouter::instance()) {
        connect(router, &AppRouter::locationChanged, this, &RootAppMenu::rebuild);
    }
    const int carried = carriedScroll();
    rebuild();
    // After rebuild(), because that ends by setting the position of this menu's own, still fresh
    // scroll bar and would undo an earlier call.
    if (carried >= 0) {
        restoreScroll(carried);
    }
}

// The rail exists only in a wide window. In a narrow one the stored choice is passed over and the
// menu is shown in full.
bool RootAppMenu::isRail() const {
    return isWideWindow(this) && !expanded_;
}

void RootAppMenu::readPreferences() {
    QSettings settings;
    expanded_ = readBool(settings.value(preferredDrawerStateKey), true);
    const QVariant collapsed = settings.value(collapsedSectionsKey);
    collapsedSections_.clear();
    // A missing key gives an invalid value, which does not convert and leaves the sections open. A
    // list of one may come back as a plain text, and toStringList() makes a list of it again.
    if (collapsed.canConvert<QStringList>()) {
        for (const QString& id : collapsed.toStringList()) {
            // Ids are kept once only. toggleSection() removes a single occurrence, so a section
            // listed twice would still count as folded after being opened.
            if (!collapsedSections_.contains(id)) {
                collapsedSections_.append(id);
            }
        }
    }
    gettingStartedCollapseSetByUser_ = readBool(settings.value(gettingStartedSetByUserKey), false);
}

// The rail and the full list are made of different tiles, so switching takes a rebuild and not
// just another width.
void RootAppMenu::toggleDrawerState() {
    expanded_ = !expanded_;
    rebuild();
    QSettings().setValue(preferredDrawerStateKey, expanded_);
}

void RootAppMenu::toggleSection(const QString& id) {
    QStringList next = collapsedSections_;
    // removeOne() tells both things at once: true means the id was listed and the section now
    // opens, false means it was open and its id is to be added.
    const bool collapsing = !next.removeOne(id);
    if (collapsing) {
        next.append(id);
    }
    collapsedSections_ = next;
    // The section folds in place with its animation; the rest of the menu does not change.
    if (body_) {
        if (auto* heading = body_->findChild<QWidget*>(QStringLiteral("menu_section:") + id)) {
            // The cast holds because only SectionHeading objects carry a name with this prefix.
            // Another kind of widget must not be named this way. In the rail there are no
            // headings, and the lookup finds nothing.
            static_cast<SectionHeading*>(heading)->turnTo(collapsing);
        }
        if (auto* entries = body_->findChild<QWidget*>(QStringLiteral("menu_section_entries:") + id)) {
            foldBox(entries, !collapsing);
        }
    }
    QSettings().setValue(collapsedSectionsKey, collapsedSections_);
}

// Takes the state the tile was drawn in, because the list alone does not tell it: a tile folded by
// default has no id in the list. Flipping the list would then add the id and leave the tile
// folded, while this removes it and opens the tile.
void RootAppMenu::toggleGettingStarted(bool currentlyCollapsed) {
    QStringList next = collapsedSections_;
    if (currentlyCollapsed) {
        next.removeAll(menu_ids::gettingStarted);
    } else if (!next.contains(menu_ids::gettingStarted)) {
        next.append(menu_ids::gettingStarted);
    }
    collapsedSections_ = next;
    // From here on the list decides whether the tile is folded, and the default no longer applies.
    // It has to be set before rebuild(), where buildBody() reads it.
    gettingStartedCollapseSetByUser_ = true;
    rebuild();
    QSettings settings;
    settings.setValue(collapsedSectionsKey, collapsedSections_);
    settings.setValue(gettingStartedSetByUserKey, true);
}

// The state is not saved. The header outlives rebuilds, so the flag and the panel stay in step
// while the menu exists.
void RootAppMenu::toggleAccountPanel() {
    accountPanelOpen_ = !accountPanelOpen_;
    static_cast<PropertyCard*>(propertyCard_)->turnTo(accountPanelOpen_);
    foldBox(accountPanelBox_, accountPanelOpen_);
}

// The header is built once, so rebuild() calls this to bring a new name, version or language into
// it. Without a config the old texts stay, which does not show because rebuild() hides the header
// then.
void RootAppMenu::updateHeader() {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (!session || !session->userConfig()) {
        return;
    }
    const auto& version = session->appVersion();
    versionLabel_->setText(QStringLiteral("v") +
                           (version ? version->toString() : runningAppVersion().toString()));
    static_cast<PropertyCard*>(propertyCard_)->setName(session->userConfig()->orgNameHotel);
    searchField_->lineEdit()->setPlaceholderText(AppLocalizations::current().searchDrawerHint());
    collapseButton_->setToolTip(AppLocalizations::current().drawerCollapseMenu());
}

// Runs in a fixed order: note the focus and the scroll position, drop the old entries, build the
// new ones, lay them out, then put position and focus back. It can be called at any time, also
// from the click handler of an entry it replaces.
void RootAppMenu::rebuild() {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const bool hasConfig = session && session->userConfig();
    const bool wide = isWideWindow(this);
    // Noted before the early return below, since the resize filter and showEvent() compare against
    // the width class of the last rebuild, whether or not it had entries to show.
    lastWide_ = wide;
    const bool rail = wide && !expanded_;

    // Keep the keyboard focus and the scroll position across the rebuild.
    QString focusedName;
    // Only focus inside the entry list needs saving. The header and the search field are not
    // replaced.
    if (QWidget* focused = QApplication::focusWidget(); focused && body_ && body_->isAncestorOf(focused)) {
        focusedName = focused->objectName();
    }
    // After two rebuilds in quick succession the bar may still stand at a cut-off value, say 120
    // when 300 was wanted. The pending value is the true one then and is carried on.
    const int scrollValue = pendingScroll_ >= 0 ? pendingScroll_ : scroll_->verticalScrollBar()->value();
    if (body_) {
        // The old entries leave the menu now but die later: a click handler of theirs may still be running.
        body_->hide();
        contentLayout_->removeWidget(body_);
        body_->setParent(nullptr);
        body_->deleteLater();
    }

    sections_ = hasConfig ? buildMenuSections(*session->userConfig(), session->onlineOrdersWaiting())
                          : QList<MenuSection>();
    // Without a config the menu shrinks to nothing and leaves its room to the page. The session's
    // changed signal runs this again, and the branches below give the width back.
    if (!hasConfig) {
        header_->hide();
        collapseButton_->hide();
        setFixedWidth(0);
        return;
    }
    if (wide) {
        setFixedWidth(rail ? railWidth : fullWidth);
    } else {
        // Undoes the fixed width of an earlier pass, which had set the minimum and the maximum
        // alike. The drawer can then size the menu freely.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    header_->setVisible(!rail);
    updateHeader();
    body_ = buildBody(rail);
    contentLayout_->addWidget(body_, 1);
    // Only a full menu in a wide window can be collapsed. The rail brings an expand button of its
    // own, and a narrow window has no rail to go to.
    collapseButton_->setVisible(wide && !rail);
    // The collapse button sits below the entries, so the keyboard reaches it after the last one.
    const QList<QAbstractButton*> buttons = body_->findChildren<QAbstractButton*>();
    if (!buttons.isEmpty()) {
        QWidget::setTabOrder(buttons.last(), collapseButton_);
    }

    // Shown now rather than by the layout's queued show, and the scroll area fitted to them now rather than
    // on a later event: until then the entries would be laid out in the old height, squeezed over each other,
    // for a frame or a screenshot.
    body_->show();
    content_->layout()->activate();
    // sendEvent() delivers at once and does not take ownership, so the event can live on the
    // stack.
    QEvent fit(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(scroll_, &fit);
    // Comes after the layout steps above, because a scroll bar cuts a value down to the range it
    // has at that moment.
    restoreScroll(scrollValue);
    if (!focusedName.isEmpty()) {
        // The entry may have no counterpart in the new list: a section heading, for instance, is
        // missing from the rail. The focus is then not set again.
        if (auto* again = body_->findChild<QWidget*>(focusedName)) {
            again->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Lays out one column from the top: checklist tile, sections, free space, account section and, in
// the rail, the expand button. It needs a session, which rebuild() has made sure of before it
// calls this.
QWidget* RootAppMenu::buildBody(bool rail) {
    auto* body = new QWidget(content_);
    body->setObjectName(rail ? QStringLiteral("menu_rail") : QStringLiteral("menu_full"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(gap(8));

    UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    const ChecklistProgress checklist(session.checklist());
    if (!rail && checklist.needsAttention()) {
        // Until the user has folded or opened the tile once, the default for this checklist and
        // window width applies. After that only the saved list counts.
        const bool collapsed =
            gettingStartedCollapseSetByUser_
                ? collapsedSections_.contains(menu_ids::gettingStarted)
                : GettingStartedTile::collapsedByDefault(session.checklist(), isWideWindow(this));
        QPointer<RootAppMenu> guard(this);
        auto* tile = new GettingStartedTile(
            menuText(), collapsed,
            [guard, collapsed] {
                if (guard) {
                    guard->toggleGettingStarted(collapsed);
                }
            },
            [guard](const QString& path) {
                if (guard) {
                    guard->_navigate(path);
                }
            },
            body);
        auto* tileRow = new QHBoxLayout;
        tileRow->setContentsMargins(8, 0, 8, 8);
        tileRow->addWidget(tile);
        column->addLayout(tileRow);
    }

    // Taken from the whole menu, not one section, so that the selection test of an entry gets the
    // entries of the other sections too.
    const QList<RootMenu> navigation = navigationEntries(sections_);
    const MenuSection* account = nullptr;
    for (const MenuSection& section : sections_) {
        if (section.id == menu_ids::account) {
            // Points into sections_, which must not change before the account section is built
            // below. The section is held back so that it comes last whatever its place in the
            // list.
            account = &section;
            continue;
        }
        column->addWidget(buildSection(section, navigation, !rail));
    }
    // Takes up the spare height, which pushes the account section to the bottom of a tall menu.
    // When the entries fill the menu it shrinks to nothing.
    column->addStretch(1);
    if (!rail) {
        auto* divider = new QFrame(body);
        divider->setObjectName(QStringLiteral("menu_divider"));
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(dimmed(menuText(), 0.12))));
        auto* dividerRow = new QHBoxLayout;
        dividerRow->setContentsMargins(16, 4, 16, 4);
        dividerRow->addWidget(divider);
        column->addLayout(dividerRow);
    }
    if (account) {
        column->addWidget(buildSection(*account, navigation, !rail));
    }
    if (rail) {
        auto* expand = roundButton(AppIcon::doubleArrowRight, QStringLiteral("menu_expand"), body);
        connect(expand, &QToolButton::clicked, this, &RootAppMenu::toggleDrawerState);
        column->addSpacing(8);
        column->addWidget(expand, 0, Qt::AlignHCenter);
        column->addSpacing(16);
    } else {
        column->addWidget(gap(24));
    }
    return body;
}

// Returns a box without a parent, which the caller's layout takes over. The rail gets bare icons
// with no heading, so a section the user has folded still shows its entries there.
QWidget* RootAppMenu::buildSection(const MenuSection& section, const QList<RootMenu>& navigation,
                                   bool collapsible) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("menu_section_box:") + section.id);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(2);
    // Read once per build. The current mark stays right because a change of location rebuilds the
    // menu.
    const QString path = currentPath();
    const auto tap = [this](const QString& target) { _navigate(target); };
    if (!collapsible) {
        for (const RootMenu& entry : section.entries) {
            auto* tile = new IconTile(entry, menuIsSelected(entry, navigation, path), box);
            // The path is copied into the handler. A click can lead to a rebuild that replaces the
            // list this entry refers to while the handler is still running.
            connect(tile, &QAbstractButton::clicked, this, [tap, target = entry.path] { tap(target); });
            column->addWidget(tile, 0, Qt::AlignHCenter);
        }
        column->addSpacing(8);
        return box;
    }
    const bool collapsed = collapsedSections_.contains(section.id);
    auto* heading = new SectionHeading(section, collapsed, box);
    const QString id = section.id;
    connect(heading, &QAbstractButton::clicked, this, [this, id] { toggleSection(id); });
    column->addWidget(heading);
    auto* entries = new QWidget(box);
    entries->setObjectName(QStringLiteral("menu_section_entries:") + section.id);
    auto* entryColumn = new QVBoxLayout(entries);
    entryColumn->setContentsMargins(0, 0, 0, 0);
    entryColumn->setSpacing(2);
    for (const RootMenu& entry : section.entries) {
        auto* tile = new EntryTile(entry, menuIsSelected(entry, navigation, path), entries);
        connect(tile, &QAbstractButton::clicked, this, [tap, target = entry.path] { tap(target); });
        entryColumn->addWidget(tile);
    }
    // Built folded without an animation, in the state foldBox() ends in, so that a rebuild does
    // not replay the folding.
    if (collapsed) {
        entries->setMaximumHeight(0);
        entries->hide();
    }
    column->addWidget(entries);
    column->addSpacing(8);
    return box;
}

void RootAppMenu::_navigate(const QString& path) {
    const std::optional<QString> action = menuAction(path);
    // A path that stands for no action is a route and goes to the router. Without a router such a
    // click does nothing.
    if (!action) {
        if (AppRouter* router = AppRouter::instance()) {
            router->go(path);
        }
        return;
    }
    // An action that matches none of these names is passed over silently, so a new one needs a
    // branch here as well as its entry in the menu.
    if (*action == QLatin1String("switch-org")) {
        detach(showSwitchOrgDialog(this), "showSwitchOrgDialog");
    } else if (*action == QLatin1String("public-links")) {
        detach(showPublicLinksDialog(this), "showPublicLinksDialog");
    } else if (*action == QLatin1String("language")) {
        detach(showLanguageDialog(this), "showLanguageDialog");
    } else if (*action == QLatin1String("feedback")) {
        detach(FeedbackService::showFromSideMenu(this), "showFromSideMenu");
    } else if (*action == QLatin1String("user-manual")) {
        launchUrl(QUrl(QString::fromUtf8(dovrel::build::docsBaseUrl)));
    } else if (*action == QLatin1String("support")) {
        detach(showCustomerSupportDialog(this), "showCustomerSupportDialog");
    } else if (*action == QLatin1String("about")) {
        detach(showAboutBox(this), "showAboutBox");
    }
}

void RootAppMenu::_submitSearch(const QString& text) {
    // Worked out before the field is emptied, so it does not matter whether the text passed in is
    // a copy or the field's own. The field is cleared even when there is no router to go to.
    const QString location = menuSearchLocation(text);
    searchField_->setRawValue(QString());
    if (AppRouter* router = AppRouter::instance()) {
        router->go(location);
    }
}

// The new content may not be laid out yet: the position is applied again once the range allows it.
void RootAppMenu::restoreScroll(int value) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    bar->setValue(value);
    // setValue() cuts the value to the range, so reading it back shows whether it fitted. With a
    // maximum of 180 a wish for 300 leaves the bar at 180 and 300 pending. When the maximum grows
    // to 420 the position is set and pending goes back to -1.
    pendingScroll_ = bar->value() == value ? -1 : value;
}

void RootAppMenu::focusSearch() {
    if (!isVisible()) {
        return;
    }
    // The rail hides the header and the search field with it, so the menu is opened first. This
    // goes through the normal toggle and is saved as the user's choice too.
    if (isRail()) {
        toggleDrawerState();
    }
    // Checked again, since without a config the header stays hidden even after the toggle.
    if (header_->isVisible()) {
        searchField_->lineEdit()->setFocus(Qt::ShortcutFocusReason);
        searchField_->lineEdit()->selectAll();
    }
}

// The layout depends on the width of the window, and a menu of fixed width gets no resize of its
// own when the window changes. So it listens to the window's events, and moves the filter over
// when it has been put into another window.
void RootAppMenu::watchWindow() {
    QWidget* current = window();
    // Showing the menu again in the same window must not install the filter anew. A menu that is
    // itself the window has no other to watch.
    if (current == watchedWindow_ || current == this) {
        return;
    }
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = current;
    current->installEventFilter(this);
}

bool RootAppMenu::eventFilter(QObject* watched, QEvent* event) {
    // Rebuilds only when the window crosses between wide and narrow. Dragging its edge sends many
    // resizes, and most need no new entries. The event is passed on in either case.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize && isWideWindow(this) != lastWide_) {
        rebuild();
    }
    return QWidget::eventFilter(watched, event);
}

void RootAppMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), menuBackground());
}

void RootAppMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchWindow();
    // The entries were built when no filter was watching the window yet, or for another window, so
    // the width class is compared once more on showing.
    if (isWideWindow(this) != lastWide_) {
        rebuild();
    }
    // The requests below are made once per menu object; hiding and showing it again does not
    // repeat them.
    if (!shownOnce_) {
        shownOnce_ = true;
        // After the first frame: the session decides whether the checklist and the count are due.
        QPointer<RootAppMenu> guard(this);
        QTimer::singleShot(0, this, [guard] {
            if (!guard) {
                return;
            }
            if (auto* session = UserConfigInheritedWidget::maybeOf(guard)) {
                detach(session->maybeRefreshChecklist(), "maybeRefreshChecklist");
                detach(session->maybeRefreshOnlineOrdersWaiting(), "maybeRefreshOnlineOrdersWaiting");
            }
        });
    }
}

AppDrawer::AppDrawer(QWidget* parent) : QWidget(parent), menu_(new RootAppMenu(this)) {
    setObjectName(QStringLiteral("app_drawer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(menu_);
}

void AppDrawer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Looks for the nearest scaffold above the drawer. The key gets here only when the focused
        // child has not used it. The function returns right after closing, and without a scaffold
        // the key takes its normal way.
        for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto* scaffold = qobject_cast<AppScaffold*>(ancestor)) {
                scaffold->closeDrawer();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void AppDrawer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Puts the keyboard into the drawer as it opens, on the first control of the header. Tab then
    // goes through the menu, and Escape reaches keyPressEvent() above.
    if (auto* card = menu_->findChild<QWidget*>(QStringLiteral("menu_property_card"))) {
        card->setFocus(Qt::PopupFocusReason);
    }
}

// Registers three hooks with the page frame: the menu beside the page, the drawer, and the dot on
// the drawer's button. Both factories give the new widget the parent they are handed, which then
// owns it.
void installSideMenu() {
    AppLayout::setSideMenuFactory([](QWidget* parent) { return new RootAppMenu(parent); });
    // Opening the drawer shows the getting-started checklist: it is read again unless it was just read.
    AppScaffold::setDrawerFactory([](QWidget* parent) {
        auto* drawer = new AppDrawer(parent);
        if (auto* session = UserConfigInheritedWidget::maybeOf(parent)) {
            detach(session->maybeRefreshChecklist(), "maybeRefreshChecklist");
        }
        return drawer;
    });
    // The dot on the drawer button while the getting-started checklist wants attention.
    AppScaffold::setDrawerBadgeRule([](const QWidget* page) {
        UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(page);
        // The same test that decides about the checklist tile in buildBody(), so the dot leads to
        // a tile that is really there. Without a session there is no dot.
        return session && ChecklistProgress(session->checklist()).needsAttention();
    });
}

// Clears the three hooks that installSideMenu() sets. A hook added there needs its counterpart
// here.
void uninstallSideMenu() {
    AppLayout::setSideMenuFactory({});
    AppScaffold::setDrawerFactory({});
    AppScaffold::setDrawerBadgeRule({});
}
