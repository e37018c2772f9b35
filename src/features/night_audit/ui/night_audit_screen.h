#pragma once

#include "features/night_audit/night_audit_models.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <exception>

#include <functional>
#include <optional>

class FullScreenTransparentProgress;
class NightAuditFrame;

// Opens a loaded folio on the given tab (0 rates, 3 room invoice) and completes when it is closed. The folio
// screen replaces the default, which shows the folio's bookings page; none restores the default.
using NightAuditFolioOpener =
    std::function<QCoro::Task<>(QWidget* context, FolioDetailRead folio, FolioBalance balance, int tab)>;
void setNightAuditFolioOpener(NightAuditFolioOpener opener);

// The night audit of one business day: what is still open (arrivals, departures, folios, invoices, missing
// prices), the bookings, folios and invoices behind each line, no-shows, the close with its notes and, for
// the property admin, the reopen.
class NightAuditScreen : public QWidget {
    Q_OBJECT
public:
    explicit NightAuditScreen(QWidget* parent = nullptr);

    QDate businessDate() const { return date_; }
    QCoro::Task<> fetchChecklist(QDate date, bool quiet);

private:
    // An error snack bar for a failed write; one of unknown outcome reloads the day first. Ends busy.
    QCoro::Task<> endFailedWrite(std::exception_ptr failure);
    enum Section { arrivals, departures, folios, invoices, prices };

    void render();
    void setBusy(bool busy);
    QWidget* content();
    QWidget* banner();
    QWidget* card(Section section);
    QWidget* reservationTile(const ReservationRow& row, std::function<void()> onTap, bool selectable);
    QWidget* folioTile(const UnfinishedFolioRow& row);
    QWidget* invoiceTile(const UnsettledInvoiceRow& row);
    QWidget* bottomAction();
    QStringList leftoverLines() const;

    QCoro::Task<> selectDate();
    void jumpToPreviousDay();
    void toggleMultiSelect();
    void multiselectTapped(qint64 id);
    QCoro::Task<> markNoShow();
    void openReservation(const ReservationRow& row);
    void openInvoice(qint64 invoiceId);
    QCoro::Task<> openFolio(qint64 folioId, int tab);
    QCoro::Task<> openHistory();
    QCoro::Task<> openSnapshot(NightAuditRecord record);
    QCoro::Task<> closeDay();
    QCoro::Task<> reopenDay();

    NightAuditFrame* frame_ = nullptr;
    FullScreenTransparentProgress* overlay_ = nullptr;
    QDate date_;
    bool allowed_ = false;
    bool canReopen_ = false;
    bool loading_ = true;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<NightAuditChecklist> checklist_;
    std::optional<NightAuditRecord> record_;
    bool multiSelect_ = false;
    QList<qint64> selected_;
    QSet<int> expanded_;
    int generation_ = 0;
};
