/*
 * Turns Qt's JSON values into the neutral Value that the strict record readers work on. Both views
 * pass what they find through valueOf, which converts a scalar at once and wraps a nested array or
 * object in a further view, so a document is unfolded one level per lookup. Each view holds its
 * own Qt container and a Value shares ownership of its nested view, so a nested view can outlive
 * its parent.
 */
#include "core/json_reader.h"

#include <cmath>
#include <limits>

namespace json {
namespace {

// Latin-1 and UTF-8 agree only below 0x80. The cast is needed because a signed char would make the
// higher bytes negative and let them pass.
bool isAsciiKey(QUtf8StringView key) {
    for (const auto byte : key) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return false;
        }
    }
    return true;
}

QJsonObject::const_iterator findQJsonKey(const QJsonObject& object, QAnyStringView key) {
    return key.visit([&object](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QUtf8StringView>) {
            // Keys written in the code are ASCII literals: they look up as Latin-1 without a conversion.
            if (isAsciiKey(view)) {
                return object.constFind(
                    QLatin1StringView(reinterpret_cast<const char*>(view.data()), view.size()));
            }
            return object.constFind(view.toString());
        } else {
            return object.constFind(view);
        }
    });
}

}  // namespace

Value valueOf(const QJsonValue& value) {
    Value result;
    switch (value.type()) {
        case QJsonValue::Null:
            result.kind = ValueKind::null;
            break;
        case QJsonValue::Bool:
            result.kind = ValueKind::boolean;
            result.boolean = value.toBool();
            break;
        case QJsonValue::Double: {
            result.kind = ValueKind::number;
            result.number = value.toDouble();
            // toInteger() keeps 64-bit precision for whole numbers and gives the default for anything else.
            constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
            const qint64 whole = value.toInteger(notWhole);
            // 2.5 leaves whole empty and shows in number alone, while 3.0 fills both.
            if (whole != notWhole) {
                result.whole = whole;
            }
            break;
        }
        case QJsonValue::String:
            result.kind = ValueKind::text;
            result.text = value.toString();
            break;
        case QJsonValue::Array:
            result.kind = ValueKind::array;
            result.array = std::make_shared<QJsonArrayReader>(value.toArray());
            break;
        case QJsonValue::Object:
            result.kind = ValueKind::object;
            result.object = std::make_shared<QJsonObjectReader>(value.toObject());
            break;
        // The kind stays missing, which isAbsent() treats like null.
        case QJsonValue::Undefined:
            break;
    }
    return result;
}

Value QJsonObjectReader::value(QAnyStringView key) const {
    const auto it = findQJsonKey(object_, key);
    return it == object_.constEnd() ? Value() : valueOf(*it);
}

Value QJsonArrayReader::at(qsizetype index) const {
    return valueOf(array_.at(index));
}

}  // namespace json
