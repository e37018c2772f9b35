#pragma once

#include "shared/models/booking_next_action.h"
#include "shared/ui/app_icons.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;

// How a next step reads wherever it is offered: the booking screen's bar and the day list's buttons.
struct BookingActionLabel {
    QString title;
    std::optional<QString> subtitle;
    AppIcon icon = AppIcon::payments;

    static BookingActionLabel of(const BookingNextAction& next, const AppLocalizations& l10n,
                                 qint64 folioDisplayId, const std::function<QString(Money)>& formatMoney);
};

// The booking screen's full-width next-step button, or a locked panel saying why the step has to wait.
// Nothing at all for the step none.
class BookingActionBar : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<QCoro::Task<>()>;
    struct Callbacks {
        Callback onConfirmPayment;
        Callback onAutoAssign;
        Callback onCheckIn;
        Callback onCheckOut;
        Callback onBill;
    };

    BookingActionBar(const BookingNextAction& next, qint64 folioDisplayId, const QString& country,
                     Callbacks callbacks, QWidget* parent = nullptr);

    // The key of a step's button or panel.
    static QString keyFor(BookingAction action);

private:
    void run();

    BookingNextAction next_;
    Callbacks callbacks_;
};
