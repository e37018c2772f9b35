/*
 * Turns the backend's JSON answers about online payments and Google booking links into plain value
 * structs, and builds the body that connects a gateway. Each service call awaits its HTTP request,
 * passes the response through mapAnswer and hands the resulting object to a fromJson. A member of
 * an unexpected kind yields a default instead of a failure, so the tiles that use these structs
 * need no checks of the raw JSON. Nothing is kept between calls: connecting and disconnecting
 * return the complete state again, read the same way as a fetch.
 */
#include "features/settings/booking_channels.h"

#include "core/http_client.h"
#include "shared/service_support.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

namespace {

const QString onlinePaymentsPath = QStringLiteral("/api/online-payments/");

// A member "as text": strings as they are, numbers and booleans written out, anything else empty.
QString channelText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        // 17 significant digits are enough to tell any two doubles apart; 42 still comes out as
        // "42", while 0.1 becomes "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', 17);
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return {};
}

// Only a JSON true counts. The number 1, the text "true", null and a missing member all read as
// false.
bool exactlyTrue(const QJsonValue& value) {
    return value.isBool() && value.toBool();
}

// Keeps the array's order but skips elements that are not objects, so [{...}, null, {...}] gives
// two items. A value that is not an array gives an empty list.
template <typename T>
QList<T> channelObjects(const QJsonValue& value, T (*read)(const QJsonObject&)) {
    QList<T> items;
    if (!value.isArray()) {
        return items;
    }
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject()) {
            items.append(read(element.toObject()));
        }
    }
    return items;
}

}  // namespace

PaymentGatewayField PaymentGatewayField::fromJson(const QJsonObject& json) {
    PaymentGatewayField field;
    field.key = channelText(json.value(QStringLiteral("key")));
    field.label = channelText(json.value(QStringLiteral("label")));
    field.type = channelText(json.value(QStringLiteral("type")));
    field.hint = channelText(json.value(QStringLiteral("hint")));
    const QJsonValue required = json.value(QStringLiteral("required"));
    // Leans the other way from exactlyTrue: only an explicit false makes the field optional, while
    // a missing member, null or 0 leaves it required.
    field.required = !(required.isBool() && !required.toBool());
    field.prefix = channelText(json.value(QStringLiteral("prefix")));
    const QJsonValue choices = json.value(QStringLiteral("choices"));
    if (choices.isArray()) {
        for (const QJsonValue& choice : choices.toArray()) {
            // toObject() gives an empty object for an element of another kind, so such a choice is
            // kept as a pair of empty texts, not skipped as in channelObjects.
            const QJsonObject object = choice.toObject();
            field.choices.append({channelText(object.value(QStringLiteral("value"))),
                                  channelText(object.value(QStringLiteral("label")))});
        }
    }
    return field;
}

PaymentGateway PaymentGateway::fromJson(const QJsonObject& json) {
    PaymentGateway gateway;
    gateway.name = channelText(json.value(QStringLiteral("name")));
    gateway.label = channelText(json.value(QStringLiteral("label")));
    gateway.helpUrl = channelText(json.value(QStringLiteral("help_url")));
    gateway.supported = exactlyTrue(json.value(QStringLiteral("supported")));
    gateway.fields = channelObjects<PaymentGatewayField>(json.value(QStringLiteral("fields")),
                                                         &PaymentGatewayField::fromJson);
    return gateway;
}

// One field of an unlisted type, say "date", rules out the whole gateway, and offered() then drops
// it. A gateway without fields passes, because all_of is true for an empty list.
bool PaymentGateway::drawable() const {
    static const QStringList known{QStringLiteral("text"), QStringLiteral("secret"), QStringLiteral("toggle"),
                                   QStringLiteral("select")};
    return std::all_of(fields.cbegin(), fields.cend(),
                       [](const PaymentGatewayField& field) { return known.contains(field.type); });
}

OnlinePaymentsState OnlinePaymentsState::fromJson(const QJsonObject& json, const JsonKeyOrder& order) {
    OnlinePaymentsState state;
    state.currency = channelText(json.value(QStringLiteral("currency")));
    state.gateways =
        channelObjects<PaymentGateway>(json.value(QStringLiteral("gateways")), &PaymentGateway::fromJson);
    const QJsonValue accountValue = json.value(QStringLiteral("account"));
    // Without an account object, label stays unset and active stays false, so connected() is
    // false.
    if (accountValue.isObject()) {
        const QJsonObject account = accountValue.toObject();
        // Presence is what counts: a label of null becomes an empty text that is set, while a
        // missing key leaves the optional unset. connected() and the card tell the two apart.
        if (account.contains(QStringLiteral("label"))) {
            state.label = channelText(account.value(QStringLiteral("label")));
        }
        state.active = exactlyTrue(account.value(QStringLiteral("active")));
        const QJsonValue masked = account.value(QStringLiteral("masked"));
        if (masked.isObject()) {
            // The first text value, in the order the backend wrote them (the object itself sorts its keys).
            const QJsonObject maskedObject = masked.toObject();
            const JsonKeyOrder maskedOrder =
                order.child(QStringLiteral("account")).child(QStringLiteral("masked"));
            // Values that are not texts are passed over: {"n": 4, "key": "****4242"} gives
            // "****4242". Without any text value, masked stays empty.
            for (const QString& key : maskedOrder.orderedKeys(maskedObject)) {
                if (maskedObject.value(key).isString()) {
                    state.masked = maskedObject.value(key).toString();
                    break;
                }
            }
        }
        state.lastError = channelText(account.value(QStringLiteral("last_error")));
    }
    return state;
}

QString OnlinePaymentsState::accountText() const {
    // The trim removes the joining blank when one side is empty: no label and "****4242" gives
    // "****4242" without a leading blank.
    const QString text = label.value_or(QString()) + QLatin1Char(' ') + masked;
    return text.trimmed();
}

// Filters by drawable() alone. Gateways with supported false stay in the list, and the connect
// dialog shows them as disabled entries.
QList<PaymentGateway> OnlinePaymentsState::offered() const {
    QList<PaymentGateway> result;
    for (const PaymentGateway& gateway : gateways) {
        if (gateway.drawable()) {
            result.append(gateway);
        }
    }
    return result;
}

QJsonObject gatewayConnectBody(const PaymentGateway& gateway, const GatewayEnteredValues& values) {
    const QMap<QString, QVariant> entered = values.value(gateway.name);
    QJsonObject credentials;
    for (const PaymentGatewayField& field : gateway.fields) {
        const auto it = entered.constFind(field.key);
        // An entry holding an empty text is valid and is sent as "". A toggle switched on and off
        // again is sent as false, whereas an untouched one is left out.
        if (it == entered.constEnd() || !it->isValid()) {
            continue;
        }
        // Toggles must reach the backend as JSON booleans; toString() would turn them into the
        // texts "true" and "false".
        if (it->typeId() == QMetaType::Bool) {
            credentials.insert(field.key, it->toBool());
        } else {
            credentials.insert(field.key, it->toString());
        }
    }
    return QJsonObject{{QStringLiteral("gateway"), gateway.name},
                       {QStringLiteral("credentials"), credentials}};
}

GoogleLinksStatus GoogleLinksStatus::fromJson(const QJsonObject& json) {
    GoogleLinksStatus status;
    status.enabled = exactlyTrue(json.value(QStringLiteral("enabled")));
    status.active = exactlyTrue(json.value(QStringLiteral("active")));
    status.live = exactlyTrue(json.value(QStringLiteral("live")));
    const QJsonValue lastPush = json.value(QStringLiteral("last_push"));
    if (lastPush.isString()) {
        const QDateTime parsed = QDateTime::fromString(lastPush.toString(), Qt::ISODateWithMs);
        // A text that does not parse leaves lastPush unset, and the tile then shows no time. A
        // valid 10:00 UTC becomes 12:00 on a machine two hours ahead.
        if (parsed.isValid()) {
            status.lastPush = parsed.toLocalTime();
        }
    }
    const QJsonValue codes = json.value(QStringLiteral("reason_codes"));
    if (codes.isArray()) {
        for (const QJsonValue& code : codes.toArray()) {
            // A code that is neither text, number nor boolean is added as an empty text, for which
            // the tile draws no line.
            status.reasonCodes.append(channelText(code));
        }
    }
    return status;
}

QCoro::Task<OnlinePaymentsState> OnlinePaymentsService::fetchState() {
    const HttpResponse response = co_await HttpClient::instance().get(onlinePaymentsPath);
    // The raw body goes along because the key order that picks the masked value is lost once the
    // text has become a QJsonObject.
    co_return OnlinePaymentsState::fromJson(mapAnswer(response), JsonKeyOrder::fromText(response.rawBody));
}

// The body is taken by value so that it lives in the coroutine's frame and stays valid while the
// request is awaited, whatever the caller does with its own object.
QCoro::Task<OnlinePaymentsState> OnlinePaymentsService::connectGateway(QJsonObject body) {
    const HttpResponse response = co_await HttpClient::instance().post(onlinePaymentsPath, body);
    co_return OnlinePaymentsState::fromJson(mapAnswer(response), JsonKeyOrder::fromText(response.rawBody));
}

QCoro::Task<OnlinePaymentsState> OnlinePaymentsService::disconnect() {
    const HttpResponse response = co_await HttpClient::instance().del(onlinePaymentsPath);
    co_return OnlinePaymentsState::fromJson(mapAnswer(response), JsonKeyOrder::fromText(response.rawBody));
}

QCoro::Task<GoogleLinksStatus> GoogleLinksService::fetchStatus() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/google/status/"));
    // No key order is passed here, since this status does not depend on which member comes first.
    co_return GoogleLinksStatus::fromJson(mapAnswer(response));
}
