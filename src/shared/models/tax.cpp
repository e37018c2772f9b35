/*
 * Converts a tax reference to and from JSON; both the id and the title are required on reading.
 */
#include "shared/models/tax.h"

#include "core/json_read.h"

Tax Tax::fromJson(const QJsonObject& object) {
    Tax tax;
    tax.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    tax.title = json::requireString(object, QStringLiteral("title"));
    return tax;
}

QJsonObject Tax::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}
