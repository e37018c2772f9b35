#pragma once

#include "core/json_reader.h"
#include "core/money.h"
#include "core/simdjson_reader.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// Raised by a record reader when the answer does not have the shape the record needs. The message names the
// key.
class JsonReadError : public std::runtime_error {
public:
    explicit JsonReadError(const QString& message);
    QString message() const;
};

// Building blocks for strict record readers. Each record decides which of them applies to which key: some
// keys require a JSON integer, others accept any number and truncate it. For optional keys a null counts as
// absent.
namespace json {

QJsonValue require(const QJsonObject& object, const QString& key);  // present (null allowed)

QString requireString(const QJsonObject& object, const QString& key);
std::optional<QString> optionalString(const QJsonObject& object, const QString& key);

// A JSON number without a fractional part; a real such as 2.5 is refused.
qint64 requireInteger(const QJsonObject& object, const QString& key);
std::optional<qint64> optionalInteger(const QJsonObject& object, const QString& key);

// Any JSON number, truncated toward zero.
qint64 requireTruncatedInt(const QJsonObject& object, const QString& key);
std::optional<qint64> optionalTruncatedInt(const QJsonObject& object, const QString& key);

double requireNumber(const QJsonObject& object, const QString& key);
std::optional<double> optionalNumber(const QJsonObject& object, const QString& key);

bool requireBool(const QJsonObject& object, const QString& key);
std::optional<bool> optionalBool(const QJsonObject& object, const QString& key);

// Amounts arrive as decimal texts ("12.50"); "nan", "inf" and other non-finite texts are refused.
double requireDecimal(const QJsonObject& object, const QString& key);
std::optional<double> optionalDecimal(const QJsonObject& object, const QString& key);
double parseDecimal(const QString& text, const QString& key);
// A decimal text or a JSON number, for the records whose contract allows either (an invoice's rates).
double requireDecimalOrNumber(const QJsonObject& object, const QString& key);
// Amounts of money: a decimal text or a JSON number, the number read exactly through its shortest text.
Money requireMoney(const QJsonObject& object, const QString& key);
std::optional<Money> optionalMoney(const QJsonObject& object, const QString& key);

QJsonObject requireObject(const QJsonObject& object, const QString& key);
std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key);
QJsonArray requireArray(const QJsonObject& object, const QString& key);
std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key);

// "yyyy-MM-dd" (a longer ISO text is accepted and cut to its date).
QDate requireDate(const QJsonObject& object, const QString& key);
std::optional<QDate> optionalDate(const QJsonObject& object, const QString& key);
QDate parseDate(const QString& text, const QString& key);

// ISO 8601: a text without a zone is local time, one with a zone or "Z" is that instant.
QDateTime requireDateTime(const QJsonObject& object, const QString& key);
std::optional<QDateTime> optionalDateTime(const QJsonObject& object, const QString& key);
QDateTime parseDateTime(const QString& text, const QString& key);

QJsonObject asObject(const QJsonValue& value, const QString& what);
QJsonArray asArray(const QJsonValue& value, const QString& what);

// Reads every element of an array with the given reader; the error names the key and index.
template <typename T>
QList<T> readList(const QJsonArray& array, const QString& key,
                  const std::function<T(const QJsonObject&)>& read) {
    QList<T> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("%1[%2]").arg(key).arg(i);
        if (!array.at(i).isObject()) {
            throw JsonReadError(QStringLiteral("%1: expected an object").arg(where));
        }
        try {
            result.append(read(array.at(i).toObject()));
        } catch (const JsonReadError& error) {
            throw JsonReadError(QStringLiteral("%1.%2").arg(where, error.message()));
        }
    }
    return result;
}

template <typename T>
QList<T> requireList(const QJsonObject& object, const QString& key,
                     const std::function<T(const QJsonObject&)>& read) {
    return readList<T>(requireArray(object, key), key, read);
}

// The same rules over any JSON view; the forms above read through these, so both give the same result and
// the same error for the same input. The fast views' forms read an answer of the fast parser by the same
// rules without making anything the record does not keep.
QString requireString(const ObjectReader& object, QAnyStringView key);
QString requireString(const FastObject& object, QAnyStringView key);
std::optional<QString> optionalString(const ObjectReader& object, QAnyStringView key);
std::optional<QString> optionalString(const FastObject& object, QAnyStringView key);
qint64 requireInteger(const ObjectReader& object, QAnyStringView key);
qint64 requireInteger(const FastObject& object, QAnyStringView key);
std::optional<qint64> optionalInteger(const ObjectReader& object, QAnyStringView key);
std::optional<qint64> optionalInteger(const FastObject& object, QAnyStringView key);
qint64 requireTruncatedInt(const ObjectReader& object, QAnyStringView key);
qint64 requireTruncatedInt(const FastObject& object, QAnyStringView key);
std::optional<qint64> optionalTruncatedInt(const ObjectReader& object, QAnyStringView key);
std::optional<qint64> optionalTruncatedInt(const FastObject& object, QAnyStringView key);
double requireNumber(const ObjectReader& object, QAnyStringView key);
double requireNumber(const FastObject& object, QAnyStringView key);
std::optional<double> optionalNumber(const ObjectReader& object, QAnyStringView key);
std::optional<double> optionalNumber(const FastObject& object, QAnyStringView key);
bool requireBool(const ObjectReader& object, QAnyStringView key);
bool requireBool(const FastObject& object, QAnyStringView key);
std::optional<bool> optionalBool(const ObjectReader& object, QAnyStringView key);
std::optional<bool> optionalBool(const FastObject& object, QAnyStringView key);
double requireDecimal(const ObjectReader& object, QAnyStringView key);
double requireDecimal(const FastObject& object, QAnyStringView key);
std::optional<double> optionalDecimal(const ObjectReader& object, QAnyStringView key);
std::optional<double> optionalDecimal(const FastObject& object, QAnyStringView key);
double requireDecimalOrNumber(const ObjectReader& object, QAnyStringView key);
double requireDecimalOrNumber(const FastObject& object, QAnyStringView key);
// The integer rules on a single value (a list's element): a JSON integer, or any JSON number truncated toward
// zero. A number no 64-bit integer holds (1e300), NaN or infinity is a read error, never cast.
qint64 integerOf(const Value& value, QAnyStringView key);
qint64 integerOf(const FastValue& value, QAnyStringView key);
qint64 truncatedOf(const Value& value, QAnyStringView key);
qint64 truncatedOf(const FastValue& value, QAnyStringView key);
// A JSON number or a decimal text.
Money requireMoney(const ObjectReader& object, QAnyStringView key);
Money requireMoney(const FastObject& object, QAnyStringView key);
std::optional<Money> optionalMoney(const ObjectReader& object, QAnyStringView key);
std::optional<Money> optionalMoney(const FastObject& object, QAnyStringView key);
Money moneyOf(const Value& value, QAnyStringView key);
Money moneyOf(const FastValue& value, QAnyStringView key);
QDate requireDate(const ObjectReader& object, QAnyStringView key);
QDate requireDate(const FastObject& object, QAnyStringView key);
std::optional<QDate> optionalDate(const ObjectReader& object, QAnyStringView key);
std::optional<QDate> optionalDate(const FastObject& object, QAnyStringView key);
QDateTime requireDateTime(const ObjectReader& object, QAnyStringView key);
QDateTime requireDateTime(const FastObject& object, QAnyStringView key);
std::optional<QDateTime> optionalDateTime(const ObjectReader& object, QAnyStringView key);
std::optional<QDateTime> optionalDateTime(const FastObject& object, QAnyStringView key);
std::shared_ptr<const ObjectReader> requireObject(const ObjectReader& object, QAnyStringView key);
FastObject requireObject(const FastObject& object, QAnyStringView key);
std::shared_ptr<const ObjectReader> optionalObject(const ObjectReader& object, QAnyStringView key);
std::optional<FastObject> optionalObject(const FastObject& object, QAnyStringView key);
std::shared_ptr<const ArrayReader> requireArray(const ObjectReader& object, QAnyStringView key);
FastArray requireArray(const FastObject& object, QAnyStringView key);
std::shared_ptr<const ArrayReader> optionalArray(const ObjectReader& object, QAnyStringView key);
std::optional<FastArray> optionalArray(const FastObject& object, QAnyStringView key);
// A required list of ids: every element any JSON number, truncated to an integer.
QList<qint64> requireTruncatedIntList(const ObjectReader& object, QAnyStringView key);
QList<qint64> requireTruncatedIntList(const FastObject& object, QAnyStringView key);

// A nested record read by its own reader; an error inside it is reported with the key in front
// ("guest.party.name: missing").
template <typename Object, typename Read>
auto readNestedRecord(const Object& nested, QAnyStringView key, Read read) -> decltype(read(nested)) {
    try {
        return read(nested);
    } catch (const JsonReadError& error) {
        throw JsonReadError(key.toString() + QLatin1Char('.') + error.message());
    }
}

template <typename Read>
auto requireRecord(const ObjectReader& object, QAnyStringView key, Read read) -> decltype(read(object)) {
    return readNestedRecord(*requireObject(object, key), key, read);
}

template <typename Read>
auto requireRecord(const FastObject& object, QAnyStringView key, Read read) -> decltype(read(object)) {
    return readNestedRecord(requireObject(object, key), key, read);
}

namespace detail {

inline const ObjectReader& objectOf(const Value& value) {
    return *value.object;
}

inline FastObject objectOf(const FastValue& value) {
    return value.object();
}

// Every element of a list read as a record; the error names the key and index ("answer[3].id: missing").
template <typename Object, typename Array, typename Read>
auto readRecords(const Array& array, QAnyStringView key, Read read)
    -> QList<std::decay_t<decltype(read(std::declval<const Object&>()))>> {
    QList<std::decay_t<decltype(read(std::declval<const Object&>()))>> result;
    const qsizetype count = array.size();
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto element = array.at(i);
        const auto where = [&key, i]() -> QString {
            return QStringLiteral("%1[%2]").arg(key.toString()).arg(i);
        };
        if (element.kind != ValueKind::object) {
            throw JsonReadError(QStringLiteral("%1: expected an object").arg(where()));
        }
        try {
            result.append(read(objectOf(element)));
        } catch (const JsonReadError& error) {
            throw JsonReadError(QStringLiteral("%1.%2").arg(where(), error.message()));
        }
    }
    return result;
}

}  // namespace detail

template <typename Read>
auto readRecordList(const ArrayReader& array, QAnyStringView key, Read read)
    -> QList<std::decay_t<decltype(read(std::declval<const ObjectReader&>()))>> {
    return detail::readRecords<ObjectReader>(array, key, read);
}

template <typename Read>
auto readRecordList(const FastArray& array, QAnyStringView key, Read read)
    -> QList<std::decay_t<decltype(read(std::declval<const FastObject&>()))>> {
    return detail::readRecords<FastObject>(array, key, read);
}

// A list answer read with the fast parser: a body that is not a list, or is no JSON at all, fails as a list
// answer read from Qt's document does.
template <typename Read>
auto readRecordListAnswer(const QByteArray& body, Read read)
    -> QList<std::decay_t<decltype(read(std::declval<const FastObject&>()))>> {
    const FastAnswer answer(body);
    const std::optional<FastValue> root = answer.root();
    if (!root || root->kind != ValueKind::array) {
        throw JsonReadError(QStringLiteral("answer: expected a list"));
    }
    return readRecordList(root->array(), "answer", read);
}

}  // namespace json
