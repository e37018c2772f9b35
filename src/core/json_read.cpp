#include "core/json_read.h"

#include <cmath>

JsonReadError::JsonReadError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString JsonReadError::message() const {
    return QString::fromStdString(what());
}

namespace json {
namespace {

[[noreturn]] void fail(const QString& key, const QString& problem) {
    throw JsonReadError(QStringLiteral("%1: %2").arg(key, problem));
}

bool absent(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    return it == object.constEnd() || it->isNull() || it->isUndefined();
}

QJsonValue requirePresent(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isUndefined()) {
        fail(key, QStringLiteral("missing"));
    }
    return *it;
}

QJsonValue requireNonNull(const QJsonObject& object, const QString& key) {
    const QJsonValue value = requirePresent(object, key);
    if (value.isNull()) {
        fail(key, QStringLiteral("null where a value is required"));
    }
    return value;
}

qint64 integerOf(const QJsonValue& value, const QString& key) {
    if (!value.isDouble()) {
        fail(key, QStringLiteral("expected an integer"));
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number) {
        fail(key, QStringLiteral("expected an integer, got a real number"));
    }
    return value.toInteger();
}

qint64 truncatedOf(const QJsonValue& value, const QString& key) {
    if (!value.isDouble()) {
        fail(key, QStringLiteral("expected a number"));
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        fail(key, QStringLiteral("expected a finite number"));
    }
    // toInteger() keeps 64-bit precision for whole numbers; only reals are truncated.
    const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
    return whole != std::numeric_limits<qint64>::min() ? whole : static_cast<qint64>(std::trunc(number));
}

double decimalOf(const QJsonValue& value, const QString& key) {
    if (!value.isString()) {
        fail(key, QStringLiteral("expected a decimal text"));
    }
    return parseDecimal(value.toString(), key);
}

}  // namespace

QJsonValue require(const QJsonObject& object, const QString& key) {
    return requirePresent(object, key);
}

QString requireString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = requireNonNull(object, key);
    if (!value.isString()) {
        fail(key, QStringLiteral("expected a text"));
    }
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireString(object, key);
}

qint64 requireInteger(const QJsonObject& object, const QString& key) {
    return integerOf(requireNonNull(object, key), key);
}

std::optional<qint64> optionalInteger(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireInteger(object, key);
}

qint64 requireTruncatedInt(const QJsonObject& object, const QString& key) {
    return truncatedOf(requireNonNull(object, key), key);
}

std::optional<qint64> optionalTruncatedInt(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireTruncatedInt(object, key);
}

double requireNumber(const QJsonObject& object, const QString& key) {
    const QJsonValue value = requireNonNull(object, key);
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        fail(key, QStringLiteral("expected a number"));
    }
    return value.toDouble();
}

std::optional<double> optionalNumber(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireNumber(object, key);
}

bool requireBool(const QJsonObject& object, const QString& key) {
    const QJsonValue value = requireNonNull(object, key);
    if (!value.isBool()) {
        fail(key, QStringLiteral("expected true or false"));
    }
    return value.toBool();
}

std::optional<bool> optionalBool(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireBool(object, key);
}

double parseDecimal(const QString& text, const QString& key) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        fail(key, QStringLiteral("\"%1\" is not a decimal amount").arg(text));
    }
    return value;
}

double requireDecimal(const QJsonObject& object, const QString& key) {
    return decimalOf(requireNonNull(object, key), key);
}

std::optional<double> optionalDecimal(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireDecimal(object, key);
}

Money requireDecimalMoney(const QJsonObject& object, const QString& key) {
    const QJsonValue value = requireNonNull(object, key);
    if (!value.isString()) {
        fail(key, QStringLiteral("expected a decimal text"));
    }
    return Money::fromJson(value, key);
}

std::optional<Money> optionalDecimalMoney(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireDecimalMoney(object, key);
}

QJsonObject requireObject(const QJsonObject& object, const QString& key) {
    const QJsonValue value = requireNonNull(object, key);
    if (!value.isObject()) {
        fail(key, QStringLiteral("expected an object"));
    }
    return value.toObject();
}

std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireObject(object, key);
}

QJsonArray requireArray(const QJsonObject& object, const QString& key) {
    const QJsonValue value = requireNonNull(object, key);
    if (!value.isArray()) {
        fail(key, QStringLiteral("expected a list"));
    }
    return value.toArray();
}

std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireArray(object, key);
}

QDate parseDate(const QString& text, const QString& key) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) {
        fail(key, QStringLiteral("\"%1\" is not a date").arg(text));
    }
    return date;
}

QDate requireDate(const QJsonObject& object, const QString& key) {
    return parseDate(requireString(object, key), key);
}

std::optional<QDate> optionalDate(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireDate(object, key);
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

QDateTime requireDateTime(const QJsonObject& object, const QString& key) {
    return parseDateTime(requireString(object, key), key);
}

std::optional<QDateTime> optionalDateTime(const QJsonObject& object, const QString& key) {
    if (absent(object, key)) {
        return std::nullopt;
    }
    return requireDateTime(object, key);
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
