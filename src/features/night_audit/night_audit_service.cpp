/*
 * Turns each night audit operation into one HTTP request and its answer into the models. A method
 * builds its path, query or body, awaits the shared HttpClient and passes the response to a
 * reader. Answers that hold a closed day's record need the raw body as well as the parsed object,
 * so fetching and closing a day share one helper for that.
 */
#include "features/night_audit/night_audit_service.h"

#include "core/http_client.h"
#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/service_support.h"

#include <QJsonArray>

#include <cmath>

namespace {

// One path serves two operations: GET reads the day's record and DELETE reopens the day.
QString nightAuditDayPath(QDate date) {
    return QStringLiteral("/api/night-audit/") + pythonDateFmt.format(date);
}

// The record of a day, its revenue breakdowns in the order the answer wrote them.
NightAuditRecord nightAuditRecordAnswer(const HttpResponse& response) {
    const QJsonObject object = response.object();
    try {
        // The key order has to come from the raw text, because the parsed QJsonObject has already
        // sorted its keys.
        return NightAuditRecord::fromJson(object, JsonKeyOrder::fromText(response.rawBody));
    } catch (const JsonReadError& error) {
        throw JsonReadError(QStringLiteral("answer.%1").arg(error.message()));
    }
}

}  // namespace

QCoro::Task<NightAuditChecklist> NightAuditService::fetchChecklist(QDate date) {
    const QueryParams query{{QStringLiteral("date"), pythonDateFmt.format(date)}};
    auto request = HttpClient::instance().get(QStringLiteral("/api/night-audit/checklist"), query);
    const HttpResponse response = co_await request;
    co_return recordAnswer<NightAuditChecklist>(response, &NightAuditChecklist::fromJson);
}

QCoro::Task<NightAuditRecord> NightAuditService::fetchRecord(QDate date) {
    auto request = HttpClient::instance().get(nightAuditDayPath(date));
    const HttpResponse response = co_await request;
    co_return nightAuditRecordAnswer(response);
}

QCoro::Task<NightAuditRecord> NightAuditService::closeDay(QDate date, QString notes) {
    const QJsonObject body{{QStringLiteral("date"), pythonDateFmt.format(date)},
                           {QStringLiteral("notes"), notes.isNull() ? QStringLiteral("") : notes}};
    auto request = HttpClient::instance().post(QStringLiteral("/api/night-audit/close"), QJsonValue(body));
    const HttpResponse response = co_await request;
    co_return nightAuditRecordAnswer(response);
}

QCoro::Task<> NightAuditService::reopenDay(QDate date) {
    auto request = HttpClient::instance().del(nightAuditDayPath(date));
    // Awaited for its completion and its exceptions alone; the response is not read.
    co_await request;
}

// The ids are sent as given, duplicates included, and an empty list is still posted as an empty
// array.
QCoro::Task<QList<qint64>> NightAuditService::markNoShow(QList<qint64> reservationIds) {
    QJsonArray ids;
    for (qint64 id : reservationIds) {
        ids.append(id);
    }
    const QJsonObject body{{QStringLiteral("reservation_ids"), ids}};
    auto request = HttpClient::instance().post(QStringLiteral("/api/night-audit/no-show"), QJsonValue(body));
    const HttpResponse response = co_await request;
    const QJsonArray updated = json::requireArray(response.object(), QStringLiteral("updated"));
    QList<qint64> result;
    for (qsizetype i = 0; i < updated.size(); ++i) {
        // The index goes into the error, so a bad third id is reported at "answer.updated[2]". One
        // unreadable id fails the call, and no partial list is returned.
        result.append(
            json::integerOf(json::valueOf(updated.at(i)), QStringLiteral("answer.updated[%1]").arg(i)));
    }
    co_return result;
}

// Neither the order of the two dates nor the length of the range is checked here; limiting the
// range is up to the caller.
QCoro::Task<QList<NightAuditHistoryRow>> NightAuditService::fetchHistory(QDate start, QDate end) {
    const QueryParams query{{QStringLiteral("start"), pythonDateFmt.format(start)},
                            {QStringLiteral("end"), pythonDateFmt.format(end)}};
    auto request = HttpClient::instance().get(QStringLiteral("/api/night-audit/"), query);
    const HttpResponse response = co_await request;
    co_return listAnswer<NightAuditHistoryRow>(response, &NightAuditHistoryRow::fromJson);
}
