#include "core/json_read.h"

#include <cmath>
#include <limits>

JsonReadError::JsonReadError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString JsonReadError::message() const {
    return QString::fromStdString(what());
}

namespace json {
namespace {

[[noreturn]] void fail(QAnyStringView key, const QString& problem) {
    throw JsonReadError(QStringLiteral("%1: %2").arg(key.toString(), problem));
}

ValueKind kindOfQJson(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return ValueKind::null;
        case QJsonValue::Bool:
            return ValueKind::boolean;
        case QJsonValue::Double:
            return ValueKind::number;
        case QJsonValue::String:
            return ValueKind::text;
        case QJsonValue::Array:
            return ValueKind::array;
        case QJsonValue::Object:
            return ValueKind::object;
        case QJsonValue::Undefined:
            break;
    }
    return ValueKind::missing;
}

void requireNotMissing(ValueKind kind, QAnyStringView key) {
    if (kind == ValueKind::missing) {
        fail(key, QStringLiteral("missing"));
    }
}

void requireNotNull(ValueKind kind, QAnyStringView key) {
    requireNotMissing(kind, key);
    if (kind == ValueKind::null) {
        fail(key, QStringLiteral("null where a value is required"));
    }
}

// The one place that words a wrong kind of value, for texts, flags, objects and lists.
void requireKind(ValueKind kind, ValueKind expected, QAnyStringView key) {
    requireNotNull(kind, key);
    if (kind == expected) {
        return;
    }
    switch (expected) {
        case ValueKind::text:
            fail(key, QStringLiteral("expected a text"));
        case ValueKind::boolean:
            fail(key, QStringLiteral("expected true or false"));
        case ValueKind::object:
            fail(key, QStringLiteral("expected an object"));
        case ValueKind::array:
            fail(key, QStringLiteral("expected a list"));
        default:
            fail(key, QStringLiteral("expected a number"));
    }
}

Value requireNonNullValue(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    requireNotNull(value.kind, key);
    return value;
}

Value requireValueOfKind(const ObjectReader& object, QAnyStringView key, ValueKind expected) {
    Value value = object.value(key);
    requireKind(value.kind, expected, key);
    return value;
}

// Within [-2^63, 2^63) a number converts to a 64-bit integer exactly; outside it has no integer to give.
bool inIntegerRange(double number) {
    return number >= -9223372036854775808.0 && number < 9223372036854775808.0;
}

}  // namespace

qint64 integerOf(const Value& value, QAnyStringView key) {
    if (value.kind != ValueKind::number) {
        fail(key, QStringLiteral("expected an integer"));
    }
    if (!std::isfinite(value.number) || std::trunc(value.number) != value.number) {
        fail(key, QStringLiteral("expected an integer, got a real number"));
    }
    if (!value.whole) {
        fail(key, QStringLiteral("an integer beyond 64 bits"));
    }
    return *value.whole;
}

qint64 truncatedOf(const Value& value, QAnyStringView key) {
    if (value.kind != ValueKind::number) {
        fail(key, QStringLiteral("expected a number"));
    }
    if (!std::isfinite(value.number)) {
        fail(key, QStringLiteral("expected a finite number"));
    }
    // The whole form keeps 64-bit precision; only reals are truncated, and only those an integer can hold.
    if (value.whole) {
        return *value.whole;
    }
    if (!inIntegerRange(value.number)) {
        fail(key, QStringLiteral("a number beyond 64 bits"));
    }
    return static_cast<qint64>(std::trunc(value.number));
}

namespace {

// Reads an optional key: absent and null give none, anything else goes through the required rule.
template <typename Require>
auto optionalOf(const ObjectReader& object, QAnyStringView key, Require require)
    -> std::optional<decltype(require(object, key))> {
    if (object.value(key).isAbsent()) {
        return std::nullopt;
    }
    return require(object, key);
}

bool absentInQJson(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    return it == object.constEnd() || it->isNull() || it->isUndefined();
}

QJsonValue requireNonNullQJson(const QJsonObject& object, const QString& key, ValueKind expected) {
    const auto it = object.constFind(key);
    const QJsonValue value = it == object.constEnd() ? QJsonValue(QJsonValue::Undefined) : *it;
    requireKind(kindOfQJson(value), expected, key);
    return value;
}

}  // namespace

QString requireString(const ObjectReader& object, QAnyStringView key) {
    return requireValueOfKind(object, key, ValueKind::text).text;
}

std::optional<QString> optionalString(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    requireKind(value.kind, ValueKind::text, key);
    return std::move(value.text);
}

qint64 requireInteger(const ObjectReader& object, QAnyStringView key) {
    return integerOf(requireNonNullValue(object, key), key);
}

std::optional<qint64> optionalInteger(const ObjectReader& object, QAnyStringView key) {
    const Value value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    return integerOf(value, key);
}

qint64 requireTruncatedInt(const ObjectReader& object, QAnyStringView key) {
    return truncatedOf(requireNonNullValue(object, key), key);
}

std::optional<qint64> optionalTruncatedInt(const ObjectReader& object, QAnyStringView key) {
    const Value value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    return truncatedOf(value, key);
}

double requireNumber(const ObjectReader& object, QAnyStringView key) {
    const Value value = requireNonNullValue(object, key);
    if (value.kind != ValueKind::number || !std::isfinite(value.number)) {
        fail(key, QStringLiteral("expected a number"));
    }
    return value.number;
}

std::optional<double> optionalNumber(const ObjectReader& object, QAnyStringView key) {
    return optionalOf(object, key,
                      [](const ObjectReader& o, QAnyStringView k) { return requireNumber(o, k); });
}

bool requireBool(const ObjectReader& object, QAnyStringView key) {
    return requireValueOfKind(object, key, ValueKind::boolean).boolean;
}

std::optional<bool> optionalBool(const ObjectReader& object, QAnyStringView key) {
    const Value value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    requireKind(value.kind, ValueKind::boolean, key);
    return value.boolean;
}

double parseDecimal(const QString& text, const QString& key) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        fail(key, QStringLiteral("\"%1\" is not a decimal amount").arg(text));
    }
    return value;
}

double requireDecimal(const ObjectReader& object, QAnyStringView key) {
    const Value value = requireNonNullValue(object, key);
    if (value.kind != ValueKind::text) {
        fail(key, QStringLiteral("expected a decimal text"));
    }
    return parseDecimal(value.text, key.toString());
}

std::optional<double> optionalDecimal(const ObjectReader& object, QAnyStringView key) {
    return optionalOf(object, key,
                      [](const ObjectReader& o, QAnyStringView k) { return requireDecimal(o, k); });
}

double requireDecimalOrNumber(const ObjectReader& object, QAnyStringView key) {
    const Value value = requireNonNullValue(object, key);
    if (value.kind == ValueKind::number) {
        return value.number;
    }
    return requireDecimal(object, key);
}

Money moneyOf(const Value& value, QAnyStringView key) {
    std::optional<Money> money;
    if (value.kind == ValueKind::number) {
        money = Money::fromDouble(value.number);
    } else if (value.kind == ValueKind::text) {
        money = Money::parse(value.text);
    }
    if (!money) {
        fail(key, QStringLiteral("not an amount"));
    }
    return *money;
}

Money requireMoney(const ObjectReader& object, QAnyStringView key) {
    return moneyOf(requireNonNullValue(object, key), key);
}

std::optional<Money> optionalMoney(const ObjectReader& object, QAnyStringView key) {
    const Value value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    return moneyOf(value, key);
}

QDate parseDate(const QString& text, const QString& key) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) {
        fail(key, QStringLiteral("\"%1\" is not a date").arg(text));
    }
    return date;
}

QDate requireDate(const ObjectReader& object, QAnyStringView key) {
    return parseDate(requireString(object, key), key.toString());
}

std::optional<QDate> optionalDate(const ObjectReader& object, QAnyStringView key) {
    const std::optional<QString> text = optionalString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return parseDate(*text, key.toString());
}

QDateTime parseDateTime(const QString& text, const QString& key) {
    // Qt reads a text without an offset as local time and keeps the offset of one that has it.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        moment = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) {
            moment = date.startOfDay();
        }
    }
    if (!moment.isValid()) {
        fail(key, QStringLiteral("\"%1\" is not a date and time").arg(text));
    }
    return moment;
}

QDateTime requireDateTime(const ObjectReader& object, QAnyStringView key) {
    return parseDateTime(requireString(object, key), key.toString());
}

std::optional<QDateTime> optionalDateTime(const ObjectReader& object, QAnyStringView key) {
    const std::optional<QString> text = optionalString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return parseDateTime(*text, key.toString());
}

std::shared_ptr<const ObjectReader> requireObject(const ObjectReader& object, QAnyStringView key) {
    return requireValueOfKind(object, key, ValueKind::object).object;
}

std::shared_ptr<const ObjectReader> optionalObject(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    if (value.isAbsent()) {
        return nullptr;
    }
    requireKind(value.kind, ValueKind::object, key);
    return std::move(value.object);
}

std::shared_ptr<const ArrayReader> requireArray(const ObjectReader& object, QAnyStringView key) {
    return requireValueOfKind(object, key, ValueKind::array).array;
}

std::shared_ptr<const ArrayReader> optionalArray(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    if (value.isAbsent()) {
        return nullptr;
    }
    requireKind(value.kind, ValueKind::array, key);
    return std::move(value.array);
}

QList<qint64> requireTruncatedIntList(const ObjectReader& object, QAnyStringView key) {
    const std::shared_ptr<const ArrayReader> array = requireArray(object, key);
    const qsizetype count = array->size();
    QList<qint64> result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const Value element = array->at(i);
        if (element.kind == ValueKind::number && element.whole) {
            result.append(*element.whole);
            continue;
        }
        // The element is named like a key and read by the same rule, which refuses it with its error.
        const QString where = QStringLiteral("%1[%2]").arg(key.toString()).arg(i);
        requireNotNull(element.kind, where);
        result.append(truncatedOf(element, where));
    }
    return result;
}

// The forms over Qt's documents read through the rules above.

QJsonValue require(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isUndefined()) {
        fail(key, QStringLiteral("missing"));
    }
    return *it;
}

QString requireString(const QJsonObject& object, const QString& key) {
    return requireString(QJsonObjectReader(object), key);
}

std::optional<QString> optionalString(const QJsonObject& object, const QString& key) {
    return optionalString(QJsonObjectReader(object), key);
}

qint64 requireInteger(const QJsonObject& object, const QString& key) {
    return requireInteger(QJsonObjectReader(object), key);
}

std::optional<qint64> optionalInteger(const QJsonObject& object, const QString& key) {
    return optionalInteger(QJsonObjectReader(object), key);
}

qint64 requireTruncatedInt(const QJsonObject& object, const QString& key) {
    return requireTruncatedInt(QJsonObjectReader(object), key);
}

std::optional<qint64> optionalTruncatedInt(const QJsonObject& object, const QString& key) {
    return optionalTruncatedInt(QJsonObjectReader(object), key);
}

double requireNumber(const QJsonObject& object, const QString& key) {
    return requireNumber(QJsonObjectReader(object), key);
}

std::optional<double> optionalNumber(const QJsonObject& object, const QString& key) {
    return optionalNumber(QJsonObjectReader(object), key);
}

bool requireBool(const QJsonObject& object, const QString& key) {
    return requireBool(QJsonObjectReader(object), key);
}

std::optional<bool> optionalBool(const QJsonObject& object, const QString& key) {
    return optionalBool(QJsonObjectReader(object), key);
}

double requireDecimal(const QJsonObject& object, const QString& key) {
    return requireDecimal(QJsonObjectReader(object), key);
}

std::optional<double> optionalDecimal(const QJsonObject& object, const QString& key) {
    return optionalDecimal(QJsonObjectReader(object), key);
}

double requireDecimalOrNumber(const QJsonObject& object, const QString& key) {
    return requireDecimalOrNumber(QJsonObjectReader(object), key);
}

Money requireMoney(const QJsonObject& object, const QString& key) {
    return requireMoney(QJsonObjectReader(object), key);
}

std::optional<Money> optionalMoney(const QJsonObject& object, const QString& key) {
    return optionalMoney(QJsonObjectReader(object), key);
}

QDate requireDate(const QJsonObject& object, const QString& key) {
    return requireDate(QJsonObjectReader(object), key);
}

std::optional<QDate> optionalDate(const QJsonObject& object, const QString& key) {
    return optionalDate(QJsonObjectReader(object), key);
}

QDateTime requireDateTime(const QJsonObject& object, const QString& key) {
    return requireDateTime(QJsonObjectReader(object), key);
}

std::optional<QDateTime> optionalDateTime(const QJsonObject& object, const QString& key) {
    return optionalDateTime(QJsonObjectReader(object), key);
}

QJsonObject requireObject(const QJsonObject& object, const QString& key) {
    return requireNonNullQJson(object, key, ValueKind::object).toObject();
}

std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key) {
    if (absentInQJson(object, key)) {
        return std::nullopt;
    }
    return requireObject(object, key);
}

QJsonArray requireArray(const QJsonObject& object, const QString& key) {
    return requireNonNullQJson(object, key, ValueKind::array).toArray();
}

std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key) {
    if (absentInQJson(object, key)) {
        return std::nullopt;
    }
    return requireArray(object, key);
}

QJsonObject asObject(const QJsonValue& value, const QString& what) {
    if (!value.isObject()) {
        throw JsonReadError(QStringLiteral("%1: expected an object").arg(what));
    }
    return value.toObject();
}

QJsonArray asArray(const QJsonValue& value, const QString& what) {
    if (!value.isArray()) {
        throw JsonReadError(QStringLiteral("%1: expected a list").arg(what));
    }
    return value.toArray();
}

}  // namespace json
