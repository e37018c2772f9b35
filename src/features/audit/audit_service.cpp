/*
 * Fetches the audit log's filter choices, event pages and CSV export through the shared
 * HttpClient. The page and the export build their query with auditQuery, so the same arguments
 * select by the same parameters in both. JSON answers become the audit model structs, while the
 * export skips decoding and is returned as text.
 */
#include "features/audit/audit_service.h"

#include "core/http_client.h"
#include "core/json_read.h"
#include "shared/service_support.h"

#include <QJsonArray>

#include <array>

QList<QPair<QString, QString>> auditQuery(const QVariantMap& args) {
    static const std::array<const char*, 8> known{"limit",  "offset",   "start",      "end",
                                                  "action", "staff_id", "model_name", "object_id"};
    QList<QPair<QString, QString>> query;
    // Each known key is taken out of this copy once written, so the second loop cannot send it
    // twice. {action: 12, limit: 50, zone: 3} gives limit=50, action=12, zone=3. A key holding a
    // null value is still sent, with empty text.
    QVariantMap rest = args;
    for (const char* key : known) {
        const QString name = QString::fromLatin1(key);
        if (rest.contains(name)) {
            query.append({name, rest.take(name).toString()});
        }
    }
    for (auto it = rest.cbegin(); it != rest.cend(); ++it) {
        query.append({it.key(), it.value().toString()});
    }
    return query;
}

QCoro::Task<AuditFilterOptions> AuditService::filterOptions() {
    auto request = HttpClient::instance().get(QStringLiteral("/api/audit/filters/"));
    const HttpResponse response = co_await request;
    co_return recordAnswer<AuditFilterOptions>(response, &AuditFilterOptions::fromJson);
}

QCoro::Task<CrudPage<AuditEvent>> AuditService::fetch(QVariantMap args) {
    const QueryParams query = auditQuery(args);
    auto request = HttpClient::instance().get(QStringLiteral("/api/audit/"), query);
    const HttpResponse response = co_await request;
    const QJsonObject object = response.object();
    // The parsed object has lost the written key order, so it is recovered from the raw body.
    const JsonKeyOrder order = JsonKeyOrder::fromText(response.rawBody).child(QStringLiteral("items"));
    CrudPage<AuditEvent> page;
    try {
        const QJsonArray items = json::requireArray(object, QStringLiteral("items"));
        qsizetype index = 0;
        page.items = json::readList<AuditEvent>(items, QStringLiteral("items"), [&](const QJsonObject& item) {
            // The index pairs each item with its own key order, which relies on the items being
            // read once each, from first to last.
            return AuditEvent::fromJson(item, order.element(index++));
        });
        page.total = json::requireTruncatedInt(object, QStringLiteral("count"));
    } catch (const JsonReadError& error) {
        // Puts the path of the whole answer in front, so a message starting with "items" then
        // starts with "answer.items".
        throw JsonReadError(QStringLiteral("answer.%1").arg(error.message()));
    }
    co_return page;
}

QCoro::Task<QString> AuditService::exportCsv(QVariantMap args) {
    // The file as the backend sends it: read undecoded, under the ceiling of exports.
    HttpRequest request = makeRequest(QStringLiteral("GET"), QStringLiteral("/api/audit/export/"),
                                      std::nullopt, auditQuery(args));
    // Both settings must precede the fetch, which takes the request by move.
    request.decodeJson = false;
    request.maxAnswerBytes = answer_ceiling::textExport;
    const HttpResponse response = co_await HttpClient::instance().fetch(std::move(request));
    co_return QString::fromUtf8(response.rawBody);
}
