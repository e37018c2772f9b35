#pragma once

#include "features/night_audit/night_audit_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

// The backend's night audit: the checklist of a business day, the record of a closed day, the close, the
// reopen, the no-show and the closed days of a range. Days are local calendar days sent as "yyyy-MM-dd".
// Every operation throws the client's HttpError or a JsonReadError for an answer of the wrong shape.
class NightAuditService {
public:
    static QCoro::Task<NightAuditChecklist> fetchChecklist(QDate date);
    static QCoro::Task<NightAuditRecord> fetchRecord(QDate date);
    // The notes go as typed; nothing typed is the empty text, never null.
    static QCoro::Task<NightAuditRecord> closeDay(QDate date, QString notes);
    // Any success closes the matter, whatever the body.
    static QCoro::Task<> reopenDay(QDate date);
    // The ids the backend actually marked, which may be fewer than were sent.
    static QCoro::Task<QList<qint64>> markNoShow(QList<qint64> reservationIds);
    static QCoro::Task<QList<NightAuditHistoryRow>> fetchHistory(QDate start, QDate end);
};
