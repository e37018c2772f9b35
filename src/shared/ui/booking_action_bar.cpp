/*
 * Turns a booking's next action into one large button with a title, an optional subtitle and an
 * icon. BookingActionLabel::of picks the words and icon, keyFor the object name, and the
 * constructor the colours and the locked look. A blocker leaves the button in view but
 * unconnected; otherwise a click reaches run(), which picks the callback by the action kept from
 * construction. The action none gives an empty, hidden bar.
 */
#include "shared/ui/booking_action_bar.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "router/ui/navigator.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kStepHeight = 56;

// The step's button lays out its own icon, title and wrapped subtitle: it is as tall as they need, at least
// the step's height, whatever height the application's style sheet gives plain buttons.
class StepButton : public QPushButton {
public:
    QSize sizeHint() const override { return withContent(QPushButton::sizeHint()); }
    QSize minimumSizeHint() const override { return withContent(QPushButton::minimumSizeHint()); }
    // True once the layout holds something whose height depends on its width, here the wrapped
    // subtitle; the parent layout then asks heightForWidth().
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        // Without a layout the step's height alone counts.
        return std::max(kStepHeight, layout() ? layout()->totalHeightForWidth(width) : 0);
    }

private:
    QSize withContent(QSize own) const {
        // Takes the larger value in each direction. A button hint of 120 x 30 with content of 200
        // x 48 gives 200 x 48, and the last step lifts that to 200 x 56. The invalid QSize used
        // without a layout is -1 x -1 and changes nothing.
        const QSize content = layout() ? layout()->totalSizeHint() : QSize();
        return own.expandedTo(content).expandedTo(QSize(0, kStepHeight));
    }
};

// Returns the sentence that explains the blocker, or nothing when the step is free. A missing
// claimed amount is written as a default Money.
std::optional<QString> blockedReason(const BookingNextAction& next, const AppLocalizations& l10n,
                                     const std::function<QString(Money)>& money, bool noDeposit) {
    switch (next.blocker) {
        case BookingActionBlocker::none:
            return std::nullopt;
        case BookingActionBlocker::needsAccountant:
            return noDeposit
                       ? l10n.folioConfirmBookingNoDepositAccountantOnly()
                       : l10n.folioVerifyPaymentAccountantOnly(money(next.claimedAmount.value_or(Money())));
        case BookingActionBlocker::siblingsInHouse:
            return l10n.folioCheckOutOthersFirst(next.siblingsInHouse);
        case BookingActionBlocker::balanceUnknown:
            return l10n.folioBalanceUnknown();
    }
    return std::nullopt;
}

}  // namespace

// Chooses the wording from the action, the number of rooms and the claimed amount. In the payment
// confirmation and the billing steps a blocking reason takes the place of the usual subtitle.
BookingActionLabel BookingActionLabel::of(const BookingNextAction& next, const AppLocalizations& l10n,
                                          qint64 folioDisplayId,
                                          const std::function<QString(Money)>& formatMoney) {
    const QString folioNumber = QString::number(folioDisplayId);
    const bool severalRooms = next.totalRooms > 1;
    // An amount that rounds to zero cents counts as no deposit. An absent amount does not: it
    // takes the payment wording, with a default Money as the sum.
    const bool noDeposit = next.claimedAmount && belowHalfCent(*next.claimedAmount);
    const std::optional<QString> reason = blockedReason(next, l10n, formatMoney, noDeposit);
    // Shared by the two steps that generate an invoice. With 3 rooms it says how many rooms the
    // invoice covers, with 1 room it gives the amount due.
    const auto billingSubtitle = [&]() -> QString {
        if (reason) {
            return *reason;
        }
        return severalRooms ? l10n.folioInvoiceCoversRooms(next.totalRooms)
                            : l10n.folioAmountDue(formatMoney(next.due));
    };
    switch (next.action) {
        case BookingAction::confirmPayment:
            return {noDeposit ? l10n.folioConfirmBookingTitle() : l10n.folioVerifyPaymentTitle(),
                    reason ? *reason
                           : (noDeposit ? l10n.folioConfirmBookingNoDeposit()
                                        : l10n.folioVerifyPaymentGuestClaim(
                                              formatMoney(next.claimedAmount.value_or(Money())))),
                    AppIcon::premiumBadge};
        case BookingAction::assignRoom:
            return {l10n.folioAutoAssignRoom(), std::nullopt, AppIcon::meetingRoom};
        case BookingAction::checkIn:
            return {l10n.folioCheckIn(), std::nullopt, AppIcon::login};
        case BookingAction::checkOut:
            return {l10n.folioCheckOut(), std::nullopt, AppIcon::logout};
        case BookingAction::generateRoomInvoice:
            return {
                severalRooms ? l10n.folioGenerateInvoiceForFolio(folioNumber) : l10n.folioGenerateInvoice(),
                billingSubtitle(), AppIcon::receiptLong};
        case BookingAction::generateFoodInvoice:
            return {severalRooms ? l10n.folioGenerateFoodInvoiceForFolio(folioNumber)
                                 : l10n.folioGenerateFoodInvoice(),
                    billingSubtitle(), AppIcon::restaurant};
        case BookingAction::settleInvoice:
            // The folio number is named here whatever the number of rooms.
            return {l10n.folioSettleInvoice(),
                    reason ? *reason : l10n.folioAmountDueOnFolio(formatMoney(next.due), folioNumber),
                    AppIcon::payments};
        case BookingAction::none:
            break;
    }
    // Reached for the action none; the constructor returns before asking for a label in that case.
    return {l10n.folioManageFolio(), std::nullopt, AppIcon::payments};
}

QString BookingActionBar::keyFor(BookingAction action) {
    switch (action) {
        case BookingAction::confirmPayment:
            return QStringLiteral("booking_verify_payment");
        case BookingAction::assignRoom:
            return QStringLiteral("booking_assign_room");
        case BookingAction::checkIn:
            return QStringLiteral("booking_check_in");
        case BookingAction::checkOut:
            return QStringLiteral("booking_check_out");
        // The three billing steps share one name, just as run() sends them all to onBill. Code
        // that looks the button up by name cannot tell them apart.
        case BookingAction::generateRoomInvoice:
        case BookingAction::generateFoodInvoice:
        case BookingAction::settleInvoice:
            return QStringLiteral("booking_bill");
        case BookingAction::none:
            break;
    }
    return {};
}

BookingActionBar::BookingActionBar(const BookingNextAction& next, qint64 folioDisplayId,
                                   const QString& country, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), next_(next), callbacks_(std::move(callbacks)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The bar is left without a button and takes no room. The return has to come before the label
    // and colours are worked out, as those assume a real action.
    if (next.action == BookingAction::none) {
        setFixedSize(0, 0);
        hide();
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const BookingActionLabel label =
        BookingActionLabel::of(next, l10n, folioDisplayId,
                               [country](Money amount) { return formatCurrency(country, true, 2, amount); });
    // Any blocker locks the step, whichever action it belongs to.
    const bool locked = next.blocker != BookingActionBlocker::none;

    QColor background = themeColor(ColorRole::primary);
    QColor foreground = themeColor(ColorRole::onPrimary);
    if (next.action == BookingAction::confirmPayment) {
        // fromRgba reads the bytes as alpha, red, green, blue, so the leading FF makes the colour
        // opaque.
        background = QColor::fromRgba(0xFFD50E7D);
        foreground = Qt::white;
    } else if (next.isFolioScoped()) {
        background = themeColor(ColorRole::tertiary);
        foreground = QColor(Qt::white);
    }
    // Comes after the colours of the action, so that a locked step looks grey whatever its kind.
    if (locked) {
        background = themeColor(ColorRole::surfaceContainerHighest);
        foreground = themeColor(ColorRole::onSurfaceVariant);
    }

    auto* button = new StepButton;
    button->setObjectName(keyFor(next.action));
    button->setMinimumHeight(kStepHeight);
    // A locked button is not disabled in Qt's sense. It loses the hand cursor, keyboard focus and,
    // further down, its click connection, while the "locked" property lets other code read the
    // state.
    button->setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    button->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    button->setProperty("locked", locked);
    // The unlocked border is drawn in the fill's own colour at the same 2 pixels as the focus
    // border, so gaining focus changes only the colour and does not shift the content.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: %2; border-radius: %3px; text-align: left;"
                       " min-height: %4px; outline: none; }"
                       "QPushButton:focus { border: 2px solid %5; }")
            .arg(cssColor(background),
                 locked ? QStringLiteral("1px solid %1").arg(cssColor(themeColor(ColorRole::outlineVariant)))
                        : QStringLiteral("2px solid %1").arg(cssColor(background)),
                 QString::number(locked ? 8 : 6), QString::number(kStepHeight),
                 cssColor(focusRingColor(background))));
    // Only a step that can be carried out is marked for the navigator.
    if (!locked) {
        Navigator::markNextStep(button);
    }
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(locked ? AppIcon::lock : label.icon, foreground, 26));
    // The labels cover the button, so each lets the mouse through and the press lands on the
    // button itself.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(label.title);
    title->setObjectName(QStringLiteral("booking_action_title"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold; font-size: 15px;").arg(cssColor(foreground)));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    // Steps without a subtitle get no second label, and the title stands alone.
    if (label.subtitle) {
        QColor faded = foreground;
        faded.setAlphaF(0.85);
        auto* subtitle = new QLabel(*label.subtitle);
        subtitle->setObjectName(QStringLiteral("booking_action_subtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        // Wrapping makes the layout's height depend on its width, which StepButton passes on;
        // without that a long reason could be cut off.
        subtitle->setWordWrap(true);
        subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(faded)));
        subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    if (!locked) {
        connect(button, &QPushButton::clicked, this, &BookingActionBar::run);
    }
    column->addWidget(button);

    if (next.action == BookingAction::checkIn) {
        // The step that follows check-in, shown but not yet possible.
        auto* following = new QPushButton(l10n.folioCheckOut());
        // Carries the same name that keyFor gives the real check-out step. A lookup finds this
        // disabled button during check-in and the working one when check-out is next.
        following->setObjectName(QStringLiteral("booking_check_out"));
        following->setMinimumHeight(44);
        following->setEnabled(false);
        following->setStyleSheet(
            QStringLiteral("QPushButton:disabled { background: %1; color: %2; border: none; "
                           "border-radius: 6px; }")
                .arg(cssColor(themeColor(ColorRole::surfaceContainerHighest)),
                     cssColor(themeColor(ColorRole::onSurfaceVariant))));
        column->addWidget(following);
    }
}

// Connected only for an unlocked step, so no blocker is tested here.
void BookingActionBar::run() {
    // The chosen callback is copied into a local, so it lives until its call returns even if the
    // call destroys the bar.
    Callback callback;
    switch (next_.action) {
        case BookingAction::confirmPayment:
            callback = callbacks_.onConfirmPayment;
            break;
        case BookingAction::assignRoom:
            callback = callbacks_.onAutoAssign;
            break;
        case BookingAction::checkIn:
            callback = callbacks_.onCheckIn;
            break;
        case BookingAction::checkOut:
            callback = callbacks_.onCheckOut;
            break;
        case BookingAction::generateRoomInvoice:
        case BookingAction::generateFoodInvoice:
        case BookingAction::settleInvoice:
            // The callback is not told which of the three billing steps was pressed.
            callback = callbacks_.onBill;
            break;
        case BookingAction::none:
            break;
    }
    // A step whose callback was left empty still shows its button, but pressing it does nothing.
    if (callback) {
        callback();
    }
}
