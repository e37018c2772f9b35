#pragma once

#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

// The folio's open or invoiced tag: open while it has no room invoice.
class FolioStatusLabel : public QFrame {
    Q_OBJECT
public:
    explicit FolioStatusLabel(const FolioEssential& folio, QWidget* parent = nullptr);
    static QColor openColor() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor invoicedColor() { return QColor::fromRgba(0xFF673AB7); }
};

// One line of the billing totals: label on the left, the amount with two decimals (a currency's own three
// where it has them; no currency sign) on the right, after an optional leading view.
class FolioBalanceRow : public QWidget {
    Q_OBJECT
public:
    FolioBalanceRow(const QString& label, Money amount, QWidget* leading = nullptr,
                    QWidget* parent = nullptr);
};

// A folio's billing totals with the state of its room invoice; the error text with Refresh in their place
// when the balance could not be loaded, a spinner while it is unknown.
class FolioBalanceTable : public QWidget {
    Q_OBJECT
public:
    enum class StatusIcon { settled, unsettled, notGenerated };
    FolioBalanceTable(std::optional<FolioBalance> balance, std::optional<QString> error,
                      std::function<void()> onRefresh, std::function<void()> onStatusTap = {},
                      QWidget* parent = nullptr);
    static StatusIcon statusIconFor(const FolioBalance& balance);
    QAbstractButton* refreshButton() const { return refresh_; }

private:
    QWidget* statusIcon(const FolioBalance& balance, const std::function<void()>& onStatusTap);
    QAbstractButton* refresh_ = nullptr;
};

// The folio card of the booking screen: the folio's bookings as chips (the shown one filled), its balance,
// and "Manage Folio", which opens the folio screen.
class FolioQuickView : public QFrame {
    Q_OBJECT
public:
    // fdr: a folio to show as it is (only the balance is fetched again); currentRsvId: the booking to switch
    // to. balanceError: why the balance is missing; the totals then offer Refresh in their place.
    using RefreshOperation =
        std::function<QCoro::Task<>(std::optional<FolioDetailRead> fdr, std::optional<qint64> currentRsvId)>;

    FolioQuickView(FolioDetailRead folio, std::optional<FolioBalance> balance, qint64 currentReservationId,
                   std::function<void(qint64)> onSelectReservation, RefreshOperation onRefresh,
                   std::function<void()> onOpenBilling, QWidget* parent = nullptr,
                   std::optional<QString> balanceError = std::nullopt);

    QCoro::Task<> manageFolio();

private:
    FolioDetailRead folio_;
    std::optional<FolioBalance> balance_;
    RefreshOperation onRefresh_;
};
