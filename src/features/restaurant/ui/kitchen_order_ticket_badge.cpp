/*
 * Shows one kitchen ticket as a coloured button and changes its status through a sheet of chips. A
 * chip click goes to changeKotStatus, which starts sendStatus and returns without waiting, so the
 * sheet closes while the request may still be running. The badge does not update its own ticket or
 * colour: showing the new status is left to the refresh callback.
 */
#include "features/restaurant/ui/kitchen_order_ticket_badge.h"

#include "core/http_client.h"
#include "features/restaurant/kot_status.h"
#include "features/restaurant/restaurant_service.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/choice_chip.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/scrollable_bottom_sheet.h"

#include <QDebug>
#include <QDialog>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

KitchenOrderTicketBadge::KitchenOrderTicketBadge(KitchenOrderTicket ticket, std::function<void()> refresh,
                                                 QWidget* parent)
    : QToolButton(parent), ticket_(std::move(ticket)), refresh_(std::move(refresh)) {
    setObjectName(QStringLiteral("kot_badge_%1").arg(ticket_.id));
    setText(QStringLiteral("  %1  \u25BE").arg(ticket_.displayId));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;border:none;border-radius:4px;"
                                 "padding:3px 8px;font-weight:bold;}")
                      .arg(kotStatusColor(ticket_.status).name(QColor::HexArgb)));
    connect(this, &QToolButton::clicked, this, &KitchenOrderTicketBadge::onKotButtonPressed);
}

void KitchenOrderTicketBadge::onKotButtonPressed() {
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("kot_status_chips"));
    auto* flow = new FlowLayout(chips, 16, 16);
    QDialog* sheet = ScrollableBottomSheet::sheet(window(), chips);
    sheet->setObjectName(QStringLiteral("kot_status_sheet"));
    // Each click on the badge builds a new sheet, so a closed one must delete itself or they would
    // pile up under the window.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Stays null when the ticket's status is not in kotStatuses; then no chip is checked and the
    // focus is not set.
    QToolButton* current = nullptr;
    for (const KotStatus& status : kotStatuses) {
        QToolButton* chip = makeChoiceChip(QString::fromLatin1(status.label),
                                           QStringLiteral("kot_status_%1").arg(status.code), true);
        chip->setChecked(status.code == ticket_.status);
        if (chip->isChecked()) {
            current = chip;
        }
        const qint64 code = status.code;
        // The sheet is the connection's context, so the connection ends with the sheet.
        connect(chip, &QToolButton::clicked, sheet, [this, sheet, chip, code] {
            // The chosen chip stays the ticket's status until the backend has the new one.
            chip->setChecked(code == ticket_.status);
            if (changeKotStatus(code)) {
                sheet->close();
            }
        });
        flow->addWidget(chip);
    }
    sheet->open();
    // The keyboard starts on the ticket's own status, so no other chip is marked when the sheet opens.
    if (current) {
        current->setFocus(Qt::OtherFocusReason);
    }
}

bool KitchenOrderTicketBadge::changeKotStatus(qint64 status) {
    if (status == ticket_.status) {
        return false;
    }
    // The task object ends here, but the QCoro coroutine runs on by itself.
    auto sending = sendStatus(status);
    return true;
}

QCoro::Task<> KitchenOrderTicketBadge::sendStatus(qint64 status) {
    // Callback and id are copied before the first wait, because a reload can destroy the badge
    // during it. Code after the co_await must use these locals, not the members.
    const std::function<void()> refresh = refresh_;
    const qint64 id = ticket_.id;
    // The window shows the failure even when a reload has replaced the badge meanwhile.
    const QPointer<QWidget> host(window());
    try {
        QCoro::Task<KitchenOrderTicket> sending =
            RestaurantService::updateKitchenOrderTicketStatus(id, status);
        co_await sending;
    } catch (...) {
        qDebug() << "KOT status update error";
        const std::exception_ptr failure = std::current_exception();
        // Without a window the message is dropped, but the refresh below can still run.
        if (host) {
            showSnackBar(host, backendWriteError(failure), MessageType::error);
        }
        // A change whose answer was lost may have been made: the tickets show which.
        if (refresh && isUnknownWriteOutcome(failure)) {
            refresh();
        }
        // Leaves before the refresh at the end: a refused change does not reload, and one with an
        // unknown outcome reloads once, not twice.
        co_return;
    }
    if (refresh) {
        refresh();
    }
}
