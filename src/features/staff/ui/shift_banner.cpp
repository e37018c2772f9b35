/*
 * Draws a strip that shows whether a staff member is signed in and offers the matching actions.
 * The strip keeps no copy of the sign-in state: it reads the session's configuration, and a change
 * of the session or of the server's last answer runs reschedule() and then refresh(). Clicks start
 * detached coroutines; those that sign in or out reload the configuration afterwards, so the new
 * state comes back through the same refresh. The banners share one lapse scheduler and a count of
 * living banners, and the last banner destroyed cancels the pending check.
 */
#include "features/staff/ui/shift_banner.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/staff/idle_lapse.h"
#include "features/staff/staff_services.h"
#include "features/staff/ui/staff_prompts.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace {

const QColor nobodyBackground = QColor::fromRgb(0xFF133458);
const QColor nobodyContent = QColor::fromRgb(0xFFFFE57F);
const QColor signedInBackground = QColor::fromRgb(0xFF838921);
const QColor signedInContent = Qt::white;

enum class BannerIcon { badge, personOff, cashRegister, password, logout };

// The shapes are given on a 24 by 24 grid. The caller sets scale, pen and brush beforehand, so a
// new shape needs only grid coordinates, and what lies outside 0 to 24 is cut off by the pixmap.
void drawIcon(QPainter& p, BannerIcon icon) {
    switch (icon) {
        case BannerIcon::badge:
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            p.drawEllipse(QPointF(12, 10), 2.5, 2.5);
            p.drawLine(QPointF(8, 17), QPointF(16, 17));
            break;
        case BannerIcon::personOff:
            p.drawEllipse(QPointF(12, 8), 3.5, 3.5);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
            // 180 * 16 gives the upper half of the ellipse.
            p.drawArc(QRectF(5, 14, 14, 10), 0, 180 * 16);
            p.drawLine(QPointF(3, 3), QPointF(21, 21));
            break;
        case BannerIcon::cashRegister:
            p.drawRect(QRectF(3, 11, 18, 9));
            p.drawRect(QRectF(6, 4, 12, 5));
            p.drawLine(QPointF(12, 9), QPointF(12, 11));
            p.drawLine(QPointF(7, 15), QPointF(17, 15));
            break;
        case BannerIcon::password:
            for (int i = 0; i < 3; ++i) {
                // The centres fall at x = 6, 12 and 18.
                p.drawEllipse(QPointF(6 + i * 6, 10), 1.5, 1.5);
            }
            p.drawLine(QPointF(3, 17), QPointF(21, 17));
            break;
        case BannerIcon::logout: {
            p.drawPolyline(QPolygonF({QPointF(11, 4), QPointF(4, 4), QPointF(4, 20), QPointF(11, 20)}));
            p.drawLine(QPointF(9, 12), QPointF(20, 12));
            p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
            break;
        }
    }
}

// Renders at twice the logical size so that the lines stay sharp on dense screens. For size 18 the
// pixmap holds 36 by 36 pixels while the painter works in 18 by 18 units; the scale of 18 / 24 =
// 0.75 fits the grid into them, and the pen of 2 comes out 1.5 units wide.
QPixmap iconPixmap(BannerIcon icon, const QColor& color, int size) {
    QPixmap pixmap(size * 2, size * 2);
    // Set before the painter is opened, because the painter takes its coordinate system from the
    // pixmap's ratio.
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawIcon(painter, icon);
    return pixmap;
}

// One pending lapse check for the whole application, however many page frames show a banner, so that the
// configuration is reloaded once and a check never repeats for the same last answer.
int liveBanners = 0;

// Built on the first call and kept until the program ends. The callback belongs to no single
// banner, so it looks the session up without a widget, and it does nothing when no banner is alive
// or no session is found.
IdleLapseScheduler& lapseScheduler() {
    static IdleLapseScheduler scheduler([] {
        if (liveBanners > 0) {
            if (auto* session = UserConfigInheritedWidget::maybeOf(nullptr)) {
                detach(session->getUserInfo(), "getUserInfo");
            }
        }
    });
    return scheduler;
}

}  // namespace

// A missing configuration counts as no requirement, so the strip stays hidden until one has been
// loaded.
bool ShiftBanner::isVisibleFor(const UserConfig* config) {
    return config && config->requireStaffSignin;
}

// The first function decides whether an area needs a banner, the second builds it. The decision is
// made before a banner exists, which is why isVisibleFor() is static; refresh() applies the same
// test later, so both follow one rule.
void ShiftBanner::registerInBannerArea() {
    AppBanners::registerBanner(
        [](const QWidget* area) {
            UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(area);
            return isVisibleFor(session && session->userConfig() ? &*session->userConfig() : nullptr);
        },
        [](QWidget* parent) { return new ShiftBanner(parent); });
}

// Builds the parts without icons or colours, since these depend on the sign-in state and come from
// the refresh() at the end. A null session is replaced by the one found from the parent, and if
// that fails too the banner stays hidden.
ShiftBanner::ShiftBanner(QWidget* parent, UserConfigInheritedWidget* session)
    : QWidget(parent),
      session_(session ? session : UserConfigInheritedWidget::maybeOf(parent)),
      icon_(plainLabel({}, this)),
      text_(plainLabel({}, this)),
      shiftLabel_(plainLabel({}, this)),
      progress_(new BaseProgressIndicator(14, std::nullopt, this)),
      actions_(new QWidget(this)),
      signInText_(plainLabel({}, this)) {
    ++liveBanners;
    setObjectName(QStringLiteral("staff_shift_banner"));
    setAttribute(Qt::WA_StyledBackground, false);
    const auto& texts = AppLocalizations::current();

    text_->setFont(themeFont(TextRole::bodySmall));
    text_->setTextFormat(Qt::PlainText);
    // The text's own width is ignored, so a long name cannot force the window wider; the stretch
    // of 1 in the row gives the label whatever space is left.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shiftLabel_->setObjectName(QStringLiteral("staff_open_shift_label"));
    QFont bold = themeFont(TextRole::bodySmall);
    bold.setBold(true);
    shiftLabel_->setFont(bold);
    shiftLabel_->setTextFormat(Qt::PlainText);
    signInText_->setFont(bold);
    signInText_->setText(texts.staffSignIn());

    auto* actionRow = new QHBoxLayout(actions_);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    // The order of these three calls matters: refresh() pairs the buttons with its icon list by
    // position, not by name.
    actionRow->addWidget(makeAction(QStringLiteral("staff_open_drawer"), texts.shiftTitle(), {}));
    actionRow->addWidget(makeAction(QStringLiteral("staff_change_pin"), texts.staffChangePin(), {}));
    actionRow->addWidget(makeAction(QStringLiteral("staff_sign_out"), texts.staffSignOut(), {}));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 2, 8, 2);
    row->setSpacing(8);
    row->addWidget(icon_);
    row->addWidget(text_, 1);
    row->addWidget(shiftLabel_);
    row->addWidget(progress_);
    row->addWidget(actions_);
    row->addWidget(signInText_);
    row->addSpacing(4);

    connect(actions_->findChild<QToolButton*>(QStringLiteral("staff_open_drawer")), &QToolButton::clicked,
            this, [] {
                if (AppRouter* router = AppRouter::instance()) {
                    router->go(QStringLiteral("/cashier-shift"));
                }
            });
    connect(actions_->findChild<QToolButton*>(QStringLiteral("staff_change_pin")), &QToolButton::clicked,
            this, [this] { detach(changePin(), "changePin"); });
    connect(actions_->findChild<QToolButton*>(QStringLiteral("staff_sign_out")), &QToolButton::clicked, this,
            [this] { detach(signOut(), "signOut"); });
    // With this as the context object, Qt drops the connection when the banner is destroyed, so
    // the lambda cannot run on a dead banner.
    connect(&LastSeenByServer::instance(), &LastSeenByServer::changed, this, [this] {
        reschedule();
        refresh();
    });
    if (session_) {
        connect(session_, &UserConfigInheritedWidget::changed, this, [this] {
            reschedule();
            refresh();
        });
    }
    reschedule();
    refresh();
}

ShiftBanner::~ShiftBanner() {
    // The count must drop before the test. With two banners it goes from 2 to 1 and the check
    // stays; with one it reaches 0 and the check is cancelled.
    --liveBanners;
    if (liveBanners == 0) {
        lapseScheduler().cancel();
    }
}

QToolButton* ShiftBanner::makeAction(const QString& objectName, const QString& tooltip, const QIcon& icon) {
    // The parent must be actions_, because the constructor and refresh() look for the buttons
    // among its children.
    auto* button = new QToolButton(actions_);
    button->setObjectName(objectName);
    button->setToolTip(plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(28, 22);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

bool ShiftBanner::signedIn() const {
    return session_ && session_->userConfig() && session_->userConfig()->staffSignedIn;
}

// Passes the present state to the shared scheduler even when nobody is signed in, so that it hears
// that a check is no longer wanted. The 15 only fills the argument when there is no configuration,
// and active is false in that case.
void ShiftBanner::reschedule() {
    const UserConfig* config = session_ && session_->userConfig() ? &*session_->userConfig() : nullptr;
    const bool active = config && config->requireStaffSignin && config->staffSignedIn;
    lapseScheduler().reschedule(active, config ? config->staffSessionIdleMinutes : 15,
                                LastSeenByServer::instance().value());
}

QString ShiftBanner::text() const {
    return text_->text();
}

// Brings all parts in line with the configuration and busy_. It can be called at any time and
// repeatedly; without a configuration the strip is hidden and the labels keep their last content.
void ShiftBanner::refresh() {
    const UserConfig* config = session_ && session_->userConfig() ? &*session_->userConfig() : nullptr;
    setVisible(isVisibleFor(config));
    if (!config) {
        return;
    }
    const auto& texts = AppLocalizations::current();
    const bool in = signedIn();
    const QColor content = in ? signedInContent : nobodyContent;
    icon_->setPixmap(iconPixmap(in ? BannerIcon::badge : BannerIcon::personOff, content, 18));
    const QString name = config->staffName.value_or(QString());
    // Three texts are possible: nobody signed in, signed in with the time of the lapse, or signed
    // in without a time when lapsesAt() gives none.
    if (!in) {
        text_->setText(texts.staffNobodySignedIn());
    } else if (const auto lapse =
                   lapsesAt(config->staffSessionIdleMinutes, LastSeenByServer::instance().value())) {
        text_->setText(texts.staffOnShiftUntil(name, timeFmt.format(lapse->time())));
    } else {
        text_->setText(texts.staffOnShift(name));
    }
    const QString colour = cssColor(content);
    text_->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    signInText_->setStyleSheet(text_->styleSheet());
    shiftLabel_->setText(config->openShiftLabel);
    shiftLabel_->setStyleSheet(
        QStringLiteral("color: %1; border: 1px solid %1; border-radius: 4px; padding: 1px 6px;").arg(colour));
    // An empty label would still show its border and padding, so it is hidden instead.
    shiftLabel_->setVisible(in && !config->openShiftLabel.isEmpty());
    // Exactly one of the next three parts is shown: the progress indicator while busy, otherwise
    // the actions for a signed-in member or the sign-in text for nobody.
    progress_->setVisible(busy_);
    actions_->setVisible(in && !busy_);
    signInText_->setVisible(!in && !busy_);
    const BannerIcon actionIcons[] = {BannerIcon::cashRegister, BannerIcon::password, BannerIcon::logout};
    const auto buttons = actions_->findChildren<QToolButton*>();
    // The buttons come in the order of their creation. Both bounds are checked, so a fourth button
    // would keep its icon instead of reading past the array.
    for (qsizetype i = 0; i < buttons.size() && i < 3; ++i) {
        buttons[i]->setIcon(QIcon(iconPixmap(actionIcons[i], content, 16)));
    }
    // The hand appears only when a click on the strip would start a sign-in, the same condition as
    // in mouseReleaseEvent().
    setCursor(in || busy_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The background depends on the sign-in state too, and paintEvent() reads that only when a
    // repaint is asked for.
    update();
}

void ShiftBanner::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

void ShiftBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), signedIn() ? signedInBackground : nobodyBackground);
}

void ShiftBanner::mouseReleaseEvent(QMouseEvent* event) {
    // The whole strip signs in, but only while nobody is signed in and no sign-out is running.
    if (event->button() == Qt::LeftButton && !signedIn() && !busy_) {
        detach(signIn(), "signIn");
    }
    QWidget::mouseReleaseEvent(event);
}

// The banner may be destroyed while the dialog is open, so its members are touched only through
// the guarded pointer after the wait. A cancelled dialog returns false and causes no reload.
QCoro::Task<> ShiftBanner::signIn() {
    QPointer<ShiftBanner> self(this);
    const bool signedInNow = co_await promptStaffSignIn(window());
    if (signedInNow && self && self->session_) {
        co_await self->session_->getUserInfo();
    }
}

QCoro::Task<> ShiftBanner::changePin() {
    QPointer<ShiftBanner> self(this);
    const bool changed = co_await promptChangePin(window());
    // No reload is needed here, since the strip shows nothing that depends on the PIN.
    if (changed && self) {
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(self)) {
            messenger->showSnackBar(AppLocalizations::current().staffPinChanged(), MessageType::success);
        }
    }
}

QCoro::Task<> ShiftBanner::signOut() {
    QPointer<ShiftBanner> self(this);
    // The strip stays busy through the request and the reload. Otherwise its old state would offer
    // the actions again before the outcome is known.
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await StaffService::signOut();
    } catch (...) {
        // Not reported: the reload below shows whether the backend still has the member signed in.
        failure = std::current_exception();
    }
    // Only a sign-out whose answer was lost is told, with its note: the user may see it done after the
    // reload.
    if (self && isUnknownWriteOutcome(failure)) {
        showSnackBar(self, backendWriteError(failure), MessageType::error);
    }
    // The reload runs after a failure as well, so the strip shows the backend's state and not an
    // assumed one.
    if (self && self->session_) {
        co_await self->session_->getUserInfo();
    }
    if (self) {
        self->setBusy(false);
    }
}
