#pragma once

#include "core/ordered_json.h"

#include "features/cashier_shift/cashier_shift_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Who sends a shift request. The open-shift prompt marks its own requests so that a refusal of one of them
// is shown inside the prompt instead of waiting on the very prompt that sent it.
enum class ShiftRequestOrigin { screen, shiftPrompt };

// The shift API. Amounts go out as two-decimal texts without grouping ("12.00"); bodies keep their keys in
// the order the backend documents.
class CashierShiftService {
public:
    static QCoro::Task<CurrentShift> current(ShiftRequestOrigin origin = ShiftRequestOrigin::screen);
    static QCoro::Task<CashierShift> open(QString label, Money openingFloat,
                                          ShiftRequestOrigin origin = ShiftRequestOrigin::screen);
    static QCoro::Task<CashierShift> close(Money declaredCash, std::optional<Money> closingFloat,
                                           QString notes, QString handoverNotes);
    static QCoro::Task<CashierShift> forceClose(qint64 shiftId, Money declaredCash,
                                                std::optional<Money> closingFloat, QString notes,
                                                QString handoverNotes);
    static QCoro::Task<CashierShift> relabel(QString label);
    static QCoro::Task<QList<CashierShift>> list(QDate start, QDate end, bool varianceOnly);
    static QCoro::Task<ShiftDetail> fetch(qint64 shiftId);
    static QCoro::Task<ShiftReport> report(QDate date, QString label);

    // The body of open: the float as a text with exactly two decimals (a currency's own three where it has
    // them), the label, empty notes.
    static OrderedJsonObject openPayload(const QString& label, Money openingFloat);
    // The body shared by close and force-close; closing_float is left out (not null) without a float.
    static OrderedJsonObject closePayload(Money declaredCash, std::optional<Money> closingFloat,
                                          const QString& notes, const QString& handoverNotes);
};
