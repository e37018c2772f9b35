/*
 * Reads typed values out of JSON by key and throws a JsonReadError, worded as key and problem,
 * when a value breaks the rule for its type. The rules are templates in the unnamed namespace,
 * written once for two sources: the reader objects, which hand out Value, and the fast views,
 * which hand out FastValue. Small overloads such as numberOf and takeText hide how each source
 * stores its content, so the public functions mostly just pick a template. The overloads for
 * QJsonObject wrap the object in a reader and join the same path, except where the result is
 * itself a Qt object or list. A lookup runs in a fixed order: absence first, then the kind, then
 * the content, because the content accessors rely on the kind having been checked.
 */
#include "core/json_read.h"

#include <cmath>
#include <limits>

JsonReadError::JsonReadError(const QString& message) : std::runtime_error(message.toStdString()) {}

// The constructor stores the text as UTF-8 and this reads it back as UTF-8, so keys and quoted
// values outside ASCII come through unchanged.
QString JsonReadError::message() const {
    return QString::fromStdString(what());
}

namespace json {
namespace {

// Being noreturn lets callers go on without a return after it, and lets the switch in requireKind
// do without breaks. The two-argument arg fills both places in one pass, so a "%1" inside a key or
// a quoted value is not replaced again. Key "price" with problem "missing" gives "price: missing".
[[noreturn]] void fail(QAnyStringView key, const QString& problem) {
    throw JsonReadError(QStringLiteral("%1: %2").arg(key.toString(), problem));
}

// Undefined is how Qt marks a key that is not there, so it becomes missing and stays distinct from
// an explicit null. The switch has no default, which lets the compiler warn if a type is left out.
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

// Missing is tested before null so the error tells a key that was left out from one sent as null.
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
    // Reached only with a present, non-null value of the wrong kind. Each branch throws, so none
    // falls into the next; the default words the remaining case as a number.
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

// Valid only after the kind was found to be an array, since the pointer is followed unchecked. The
// result refers to what the value holds, so the value must outlive it.
const ArrayReader& arrayOf(const Value& value) {
    return *value.array;
}

// Returned by value, unlike the overload above; a caller binding it to a const reference keeps the
// temporary alive for the scope of that reference.
FastArray arrayOf(const FastValue& value) {
    return value.array();
}

// What the rules read of a value, alike for Qt's documents and the fast views.
bool booleanOf(const Value& value) {
    return value.boolean;
}
bool booleanOf(const FastValue& value) {
    return value.boolean();
}
double numberOf(const Value& value) {
    return value.number;
}
double numberOf(const FastValue& value) {
    return value.number();
}
// Empty when the number has no 64-bit integer form, which the integer rules use to tell exact
// integers from the rest.
std::optional<qint64> wholeOf(const Value& value) {
    return value.whole;
}
std::optional<qint64> wholeOf(const FastValue& value) {
    return value.whole();
}
// Moves the text out, so the value must not be read for its text again. This is why the string
// templates hold their value in a non-const variable.
QString takeText(Value& value) {
    return std::move(value.text);
}
QString takeText(const FastValue& value) {
    return value.text();
}

// Within [-2^63, 2^63) a number converts to a 64-bit integer exactly; outside it has no integer to give.
bool inIntegerRange(double number) {
    // The upper bound is exclusive because 2^63 is one more than the largest qint64, while -2^63
    // is the smallest and fits. The closest double below the upper bound is 2^63 - 1024. NaN fails
    // both comparisons and so counts as outside.
    return number >= -9223372036854775808.0 && number < 9223372036854775808.0;
}

// Strict reading: 5.5 is refused as a real number, and 1e30, which has no fraction but no 64-bit
// form either, as beyond 64 bits. A null or missing value would be reported here as "expected an
// integer", so callers wanting the exact wording check for null beforehand.
template <typename V>
qint64 integerIn(const V& value, QAnyStringView key) {
    if (value.kind != ValueKind::number) {
        fail(key, QStringLiteral("expected an integer"));
    }
    const double number = numberOf(value);
    if (!std::isfinite(number) || std::trunc(number) != number) {
        fail(key, QStringLiteral("expected an integer, got a real number"));
    }
    const std::optional<qint64> whole = wholeOf(value);
    if (!whole) {
        fail(key, QStringLiteral("an integer beyond 64 bits"));
    }
    return *whole;
}

// Lenient reading that cuts toward zero: 7.9 gives 7 and -7.9 gives -7. The whole form is tried
// before the double because a double cannot hold 2^53 + 1 and would lose its last unit.
template <typename V>
qint64 truncatedIn(const V& value, QAnyStringView key) {
    if (value.kind != ValueKind::number) {
        fail(key, QStringLiteral("expected a number"));
    }
    const double number = numberOf(value);
    if (!std::isfinite(number)) {
        fail(key, QStringLiteral("expected a finite number"));
    }
    // The whole form keeps 64-bit precision; only reals are truncated, and only those an integer can hold.
    if (const std::optional<qint64> whole = wholeOf(value)) {
        return *whole;
    }
    // Must come before the cast: converting a double outside the target's range to an integer is
    // undefined behaviour in C++.
    if (!inIntegerRange(number)) {
        fail(key, QStringLiteral("a number beyond 64 bits"));
    }
    return static_cast<qint64>(std::trunc(number));
}

template <typename Object>
QString stringIn(const Object& object, QAnyStringView key) {
    auto value = object.value(key);
    requireKind(value.kind, ValueKind::text, key);
    return takeText(value);
}

// Only an absent value gives an empty result. A present value of another kind still throws, so a
// wrong type from the backend is not mistaken for a field left out.
template <typename Object>
std::optional<QString> optionalStringIn(const Object& object, QAnyStringView key) {
    auto value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    requireKind(value.kind, ValueKind::text, key);
    return takeText(value);
}

template <typename Object>
qint64 integerAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    // Without this check a missing key or a null would be reported by integerIn as "expected an
    // integer", hiding the actual cause.
    requireNotNull(value.kind, key);
    return integerIn(value, key);
}

template <typename Object>
std::optional<qint64> optionalIntegerAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    // No null check is needed here, as absence has already been dealt with; integerIn refuses
    // whatever else is not an integer.
    return integerIn(value, key);
}

template <typename Object>
qint64 truncatedAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    requireNotNull(value.kind, key);
    return truncatedIn(value, key);
}

template <typename Object>
std::optional<qint64> optionalTruncatedAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    return truncatedIn(value, key);
}

// Does its own null check, so callers can pass a looked-up value straight in. A wrong kind and a
// number that is not finite share one message.
template <typename V>
double finiteNumberIn(const V& value, QAnyStringView key) {
    requireNotNull(value.kind, key);
    if (value.kind != ValueKind::number || !std::isfinite(numberOf(value))) {
        fail(key, QStringLiteral("expected a number"));
    }
    return numberOf(value);
}

template <typename Object>
std::optional<double> optionalNumberAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    return finiteNumberIn(value, key);
}

// Only a JSON true or false is taken; 0, 1 or "true" are refused, with no conversion.
template <typename Object>
bool boolAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    requireKind(value.kind, ValueKind::boolean, key);
    return booleanOf(value);
}

template <typename Object>
std::optional<bool> optionalBoolAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    requireKind(value.kind, ValueKind::boolean, key);
    return booleanOf(value);
}

double decimalIn(const Value& value, QAnyStringView key) {
    return parseDecimal(value.text, key.toString());
}

// Tries the direct reading first and builds a QString only when that gives nothing. The fallback
// goes through parseDecimal, so the general rule decides whether the text is accepted and how an
// error is worded.
double decimalIn(const FastValue& value, QAnyStringView key) {
    if (const std::optional<double> plain = value.plainDecimal()) {
        return *plain;
    }
    return parseDecimal(value.text(), key.toString());
}

// A decimal here is a number sent as text: "12.5" gives 12.5, while a bare JSON 12.5 is refused.
// Use decimalOrNumberAt where both forms are allowed. The kind check also guards decimalIn, which
// reads the text without looking at the kind.
template <typename V>
double requiredDecimalIn(const V& value, QAnyStringView key) {
    requireNotNull(value.kind, key);
    if (value.kind != ValueKind::text) {
        fail(key, QStringLiteral("expected a decimal text"));
    }
    return decimalIn(value, key);
}

template <typename Object>
std::optional<double> optionalDecimalAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    return requiredDecimalIn(value, key);
}

// Takes both forms: 12.5 and "12.5" give the same result. Any other kind that is present falls
// through to the decimal rule and is refused there as "expected a decimal text".
template <typename Object>
double decimalOrNumberAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    requireNotNull(value.kind, key);
    if (value.kind == ValueKind::number) {
        return numberOf(value);
    }
    return requiredDecimalIn(value, key);
}

std::optional<Money> parsedMoney(const Value& value) {
    return Money::parse(value.text);
}

std::optional<Money> parsedMoney(const FastValue& value) {
    return Money::parse(value.text());
}

// Numbers and texts each have their own conversion; for any other kind the optional stays empty. A
// boolean, a null and a text that does not parse therefore all end in the same "not an amount"
// error.
template <typename V>
Money moneyIn(const V& value, QAnyStringView key) {
    std::optional<Money> money;
    if (value.kind == ValueKind::number) {
        money = Money::fromDouble(numberOf(value));
    } else if (value.kind == ValueKind::text) {
        money = parsedMoney(value);
    }
    if (!money) {
        fail(key, QStringLiteral("not an amount"));
    }
    return *money;
}

template <typename Object>
Money moneyAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    // Names a missing or null amount as such before moneyIn would report it only as "not an
    // amount".
    requireNotNull(value.kind, key);
    return moneyIn(value, key);
}

template <typename Object>
std::optional<Money> optionalMoneyAt(const Object& object, QAnyStringView key) {
    const auto value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    return moneyIn(value, key);
}

// Whole numbers take a short path that builds no element name; the name is made only for elements
// that need truncating or are refused. For key "ids", the list [3, 4.9, null] appends 3 and 4,
// then throws "ids[2]: null where a value is required". One bad element fails the whole list, and
// an empty list gives an empty result.
template <typename Object>
QList<qint64> truncatedIntListIn(const Object& object, QAnyStringView key) {
    auto value = object.value(key);
    requireKind(value.kind, ValueKind::array, key);
    // The const reference fits both sources: it refers to the array owned by the value above, or
    // extends the life of the view returned by value.
    const auto& array = arrayOf(value);
    const qsizetype count = array.size();
    QList<qint64> result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto element = array.at(i);
        if (element.kind == ValueKind::number) {
            if (const std::optional<qint64> whole = wholeOf(element)) {
                result.append(*whole);
                continue;
            }
        }
        // The element is named like a key and read by the same rule, which refuses it with its error.
        const QString where = QStringLiteral("%1[%2]").arg(key.toString()).arg(i);
        requireNotNull(element.kind, where);
        result.append(truncatedIn(element, where));
    }
    return result;
}

// A moment in the backend's own form is read directly; any other text goes through the general reader.
QDateTime momentIn(const FastValue& value, QAnyStringView key) {
    if (std::optional<QDateTime> moment = value.backendMoment()) {
        return *std::move(moment);
    }
    return parseDateTime(value.text(), key.toString());
}

// A key that is not there and a key holding null both count as absent.
bool absentInQJson(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    return it == object.constEnd() || it->isNull() || it->isUndefined();
}

// A key that is not there is stood in for by an Undefined value, which kindOfQJson maps to
// missing, so one call to requireKind words all the failures.
QJsonValue requireNonNullQJson(const QJsonObject& object, const QString& key, ValueKind expected) {
    const auto it = object.constFind(key);
    const QJsonValue value = it == object.constEnd() ? QJsonValue(QJsonValue::Undefined) : *it;
    requireKind(kindOfQJson(value), expected, key);
    return value;
}

}  // namespace

// For a value already taken out of its container; the key serves only to name it in an error.
// There is no separate null check, so null is reported as "expected an integer".
qint64 integerOf(const Value& value, QAnyStringView key) {
    return integerIn(value, key);
}

qint64 integerOf(const FastValue& value, QAnyStringView key) {
    return integerIn(value, key);
}

qint64 truncatedOf(const Value& value, QAnyStringView key) {
    return truncatedIn(value, key);
}

qint64 truncatedOf(const FastValue& value, QAnyStringView key) {
    return truncatedIn(value, key);
}

// From here the public functions come in pairs, one per source. Both halves instantiate the same
// template, so a rule changed there changes for both.
QString requireString(const ObjectReader& object, QAnyStringView key) {
    return stringIn(object, key);
}

QString requireString(const FastObject& object, QAnyStringView key) {
    return stringIn(object, key);
}

std::optional<QString> optionalString(const ObjectReader& object, QAnyStringView key) {
    return optionalStringIn(object, key);
}

std::optional<QString> optionalString(const FastObject& object, QAnyStringView key) {
    return optionalStringIn(object, key);
}

// Refuses a number with a fraction; requireTruncatedInt accepts it and drops the fraction.
qint64 requireInteger(const ObjectReader& object, QAnyStringView key) {
    return integerAt(object, key);
}

qint64 requireInteger(const FastObject& object, QAnyStringView key) {
    return integerAt(object, key);
}

std::optional<qint64> optionalInteger(const ObjectReader& object, QAnyStringView key) {
    return optionalIntegerAt(object, key);
}

std::optional<qint64> optionalInteger(const FastObject& object, QAnyStringView key) {
    return optionalIntegerAt(object, key);
}

qint64 requireTruncatedInt(const ObjectReader& object, QAnyStringView key) {
    return truncatedAt(object, key);
}

qint64 requireTruncatedInt(const FastObject& object, QAnyStringView key) {
    return truncatedAt(object, key);
}

std::optional<qint64> optionalTruncatedInt(const ObjectReader& object, QAnyStringView key) {
    return optionalTruncatedAt(object, key);
}

std::optional<qint64> optionalTruncatedInt(const FastObject& object, QAnyStringView key) {
    return optionalTruncatedAt(object, key);
}

double requireNumber(const ObjectReader& object, QAnyStringView key) {
    return finiteNumberIn(object.value(key), key);
}

double requireNumber(const FastObject& object, QAnyStringView key) {
    return finiteNumberIn(object.value(key), key);
}

std::optional<double> optionalNumber(const ObjectReader& object, QAnyStringView key) {
    return optionalNumberAt(object, key);
}

std::optional<double> optionalNumber(const FastObject& object, QAnyStringView key) {
    return optionalNumberAt(object, key);
}

bool requireBool(const ObjectReader& object, QAnyStringView key) {
    return boolAt(object, key);
}

bool requireBool(const FastObject& object, QAnyStringView key) {
    return boolAt(object, key);
}

std::optional<bool> optionalBool(const ObjectReader& object, QAnyStringView key) {
    return optionalBoolAt(object, key);
}

std::optional<bool> optionalBool(const FastObject& object, QAnyStringView key) {
    return optionalBoolAt(object, key);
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
    return requiredDecimalIn(object.value(key), key);
}

double requireDecimal(const FastObject& object, QAnyStringView key) {
    return requiredDecimalIn(object.value(key), key);
}

std::optional<double> optionalDecimal(const ObjectReader& object, QAnyStringView key) {
    return optionalDecimalAt(object, key);
}

std::optional<double> optionalDecimal(const FastObject& object, QAnyStringView key) {
    return optionalDecimalAt(object, key);
}

double requireDecimalOrNumber(const ObjectReader& object, QAnyStringView key) {
    return decimalOrNumberAt(object, key);
}

double requireDecimalOrNumber(const FastObject& object, QAnyStringView key) {
    return decimalOrNumberAt(object, key);
}

// Like integerOf, for a value already taken out: null is reported as "not an amount" instead of as
// null.
Money moneyOf(const Value& value, QAnyStringView key) {
    return moneyIn(value, key);
}

Money moneyOf(const FastValue& value, QAnyStringView key) {
    return moneyIn(value, key);
}

Money requireMoney(const ObjectReader& object, QAnyStringView key) {
    return moneyAt(object, key);
}

Money requireMoney(const FastObject& object, QAnyStringView key) {
    return moneyAt(object, key);
}

std::optional<Money> optionalMoney(const ObjectReader& object, QAnyStringView key) {
    return optionalMoneyAt(object, key);
}

std::optional<Money> optionalMoney(const FastObject& object, QAnyStringView key) {
    return optionalMoneyAt(object, key);
}

// Only the first ten characters count, so "2024-05-31T23:30:00Z" gives 31 May 2024: the day as
// written, with no shift to local time. What follows them is not checked. An impossible day such
// as "2024-02-30" is invalid and throws.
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

QDate requireDate(const FastObject& object, QAnyStringView key) {
    return parseDate(requireString(object, key), key.toString());
}

// An empty text is present, not absent, so it reaches parseDate and throws instead of giving an
// empty result.
std::optional<QDate> optionalDate(const ObjectReader& object, QAnyStringView key) {
    const std::optional<QString> text = optionalString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return parseDate(*text, key.toString());
}

std::optional<QDate> optionalDate(const FastObject& object, QAnyStringView key) {
    const std::optional<QString> text = optionalString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return parseDate(*text, key.toString());
}

// Tries the form with milliseconds, then the plain ISO form, then a date alone, and throws only
// when all three fail. The result may be in local time or carry an offset, depending on the text.
QDateTime parseDateTime(const QString& text, const QString& key) {
    // Qt reads a text without an offset as local time and keeps the offset of one that has it.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        moment = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) {
            // A date alone becomes the first moment of that day in local time; startOfDay finds it
            // even where a clock change skips midnight.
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

// Keeps the value instead of going through requireString, so that momentIn can try the direct
// reading before a QString is made. The kind is checked here because momentIn does not check it.
QDateTime requireDateTime(const FastObject& object, QAnyStringView key) {
    const FastValue value = object.value(key);
    requireKind(value.kind, ValueKind::text, key);
    return momentIn(value, key);
}

std::optional<QDateTime> optionalDateTime(const ObjectReader& object, QAnyStringView key) {
    const std::optional<QString> text = optionalString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return parseDateTime(*text, key.toString());
}

std::optional<QDateTime> optionalDateTime(const FastObject& object, QAnyStringView key) {
    const FastValue value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    requireKind(value.kind, ValueKind::text, key);
    return momentIn(value, key);
}

// The shared pointer is moved out of the local value, so the caller takes over that share of
// ownership. The kind check comes first, as only an object has a reader to hand over.
std::shared_ptr<const ObjectReader> requireObject(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    requireKind(value.kind, ValueKind::object, key);
    return std::move(value.object);
}

FastObject requireObject(const FastObject& object, QAnyStringView key) {
    const FastValue value = object.value(key);
    requireKind(value.kind, ValueKind::object, key);
    return value.object();
}

// A null pointer means the key was absent, so callers must test it before use; an object without
// members comes back as a reader.
std::shared_ptr<const ObjectReader> optionalObject(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    if (value.isAbsent()) {
        return nullptr;
    }
    requireKind(value.kind, ValueKind::object, key);
    return std::move(value.object);
}

// Says absent with an empty optional, where the reader overload uses a null pointer.
std::optional<FastObject> optionalObject(const FastObject& object, QAnyStringView key) {
    const FastValue value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    requireKind(value.kind, ValueKind::object, key);
    return value.object();
}

std::shared_ptr<const ArrayReader> requireArray(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    requireKind(value.kind, ValueKind::array, key);
    return std::move(value.array);
}

FastArray requireArray(const FastObject& object, QAnyStringView key) {
    const FastValue value = object.value(key);
    requireKind(value.kind, ValueKind::array, key);
    return value.array();
}

// Null for an absent list, which keeps it distinct from a list that is present but has no
// elements.
std::shared_ptr<const ArrayReader> optionalArray(const ObjectReader& object, QAnyStringView key) {
    Value value = object.value(key);
    if (value.isAbsent()) {
        return nullptr;
    }
    requireKind(value.kind, ValueKind::array, key);
    return std::move(value.array);
}

std::optional<FastArray> optionalArray(const FastObject& object, QAnyStringView key) {
    const FastValue value = object.value(key);
    if (value.isAbsent()) {
        return std::nullopt;
    }
    requireKind(value.kind, ValueKind::array, key);
    return value.array();
}

QList<qint64> requireTruncatedIntList(const ObjectReader& object, QAnyStringView key) {
    return truncatedIntListIn(object, key);
}

QList<qint64> requireTruncatedIntList(const FastObject& object, QAnyStringView key) {
    return truncatedIntListIn(object, key);
}

// The forms over Qt's documents read through the rules above.

QJsonValue require(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isUndefined()) {
        fail(key, QStringLiteral("missing"));
    }
    return *it;
}

// The reader is a temporary that ends with this statement. That works here and in the wrappers
// below because their results are values of their own and do not refer back to it.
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

// Reads the Qt object directly because the result is a QJsonObject, not a reader. The kind check
// is essential: toObject on a value of another kind would quietly return an empty object.
QJsonObject requireObject(const QJsonObject& object, const QString& key) {
    return requireNonNullQJson(object, key, ValueKind::object).toObject();
}

// Only absence gives an empty result; a present value of another kind goes on to requireObject and
// throws.
std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key) {
    if (absentInQJson(object, key)) {
        return std::nullopt;
    }
    return requireObject(object, key);
}

// As with objects, toArray would turn a wrong kind into an empty list, so the kind is checked
// before it is called.
QJsonArray requireArray(const QJsonObject& object, const QString& key) {
    return requireNonNullQJson(object, key, ValueKind::array).toArray();
}

std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key) {
    if (absentInQJson(object, key)) {
        return std::nullopt;
    }
    return requireArray(object, key);
}

// For a value that was not looked up by key; the second argument names it in the error. Null and
// undefined get the same "expected an object" message as any other wrong kind.
QJsonObject asObject(const QJsonValue& value, const QString& what) {
    if (!value.isObject()) {
        throw JsonReadError(QStringLiteral("%1: expected an object").arg(what));
    }
    return value.toObject();
}

// The list counterpart of asObject. An empty list passes; anything that is not a list throws
// before toArray could turn it into an empty one.
QJsonArray asArray(const QJsonValue& value, const QString& what) {
    if (!value.isArray()) {
        throw JsonReadError(QStringLiteral("%1: expected a list").arg(what));
    }
    return value.toArray();
}

}  // namespace json
