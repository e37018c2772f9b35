/*
 * Builds the dialog that asks staff to confirm an online booking, in one of two wordings chosen by
 * whether there is a deposit worth a cent. The constructor taking a session unpacks it and
 * delegates to the other one, so the widgets are built in one place. Back rejects the dialog
 * directly, while Confirm hands the dialog and the reservation id to the caller's action and
 * leaves the rest to it.
 */
#include "shared/ui/booking_engine_payment_dialog.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "shared/models/booking_next_action.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

bool BookingEnginePaymentDialog::withoutDeposit(Money advanceDeposit) {
    return belowHalfCent(advanceDeposit);
}

BookingEnginePaymentDialog::BookingEnginePaymentDialog(QString guestName, Money advanceDeposit,
                                                       QDateTime created, qint64 reservationId,
                                                       ConfirmAction onConfirm, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("booking_engine_payment_dialog"));
    useDialogSurface(this);
    // Without a parent the texts are looked up through the dialog itself.
    const AppLocalizations& l10n = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const bool noDeposit = withoutDeposit(advanceDeposit);
    const QString amount = propertyAmountText(advanceDeposit);
    setWindowTitle(noDeposit ? l10n.folioConfirmBookingTitle() : l10n.invoiceReceivedAmount(amount));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(AppIcon::warning, QColor::fromRgba(0xFFFF5722), 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    // The heading reuses the window title, so the choice between the two wordings is made once.
    auto* title = new QLabel(windowTitle());
    title->setObjectName(QStringLiteral("payment_dialog_title"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(themeFont(TextRole::headlineSmall));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* body = new QLabel(
        noDeposit ? l10n.folioBeNoDepositBody(guestName)
                  : l10n.folioBePaymentBody(guestName, amount, dateTimeFmt.format(created.toLocalTime())));
    body->setObjectName(QStringLiteral("payment_dialog_body"));
    // The body contains the guest's name; with Qt's automatic format detection, tags in a name
    // would be rendered as rich text.
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setMaximumWidth(700);
    body->setMinimumWidth(420);
    column->addWidget(body);

    auto* buttons = new QDialogButtonBox;
    auto* back = buttons->addButton(l10n.commonBack(), QDialogButtonBox::RejectRole);
    back->setObjectName(QStringLiteral("payment_dialog_back"));
    auto* confirm = buttons->addButton(l10n.commonConfirm(), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("payment_dialog_confirm"));
    // Enter triggers Confirm, not Back.
    confirm->setDefault(true);
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; "
                                          "padding: 6px 16px; }")
                               .arg(cssColor(themeColor(ColorRole::primary))));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing connects to accept(), so the click alone does not close the dialog; the action gets
    // the pointer to do so. With an empty action the click has no effect.
    connect(confirm, &QPushButton::clicked, this, [this, onConfirm = std::move(onConfirm), reservationId] {
        if (onConfirm) {
            onConfirm(this, reservationId);
        }
    });
    column->addWidget(buttons);
}

// The session is only read during construction: its fields go into by-value parameters, so it need
// not outlive the call.
BookingEnginePaymentDialog::BookingEnginePaymentDialog(ConfirmAction onConfirm,
                                                       const BookingEngineSession& session, QWidget* parent)
    : BookingEnginePaymentDialog(session.guestName, session.advanceDeposit, session.created,
                                 session.reservation, std::move(onConfirm), parent) {}
