#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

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
// The same decimal texts as exact amounts; a JSON number is refused like above.
Money requireDecimalMoney(const QJsonObject& object, const QString& key);
std::optional<Money> optionalDecimalMoney(const QJsonObject& object, const QString& key);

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

}  // namespace json
