#include "core/simdjson_reader.h"

#include <simdjson.h>

#include <cmath>
#include <memory>
#include <string_view>

namespace json {
namespace {

// Owns the parser, and with it the tape every view of this document points into.
struct SimdjsonDocument {
    simdjson::dom::parser parser;
};

using DocumentHandle = std::shared_ptr<const SimdjsonDocument>;

Value simdjsonValueOf(simdjson::dom::element element, const DocumentHandle& document);

// Keys come as UTF-8 or Latin-1 literals from the readers; anything else is converted once.
template <typename Compare>
bool withUtf8Key(QAnyStringView key, Compare compare) {
    return key.visit([&compare](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QUtf8StringView>) {
            return compare(std::string_view(reinterpret_cast<const char*>(view.data()),
                                            static_cast<size_t>(view.size())));
        } else {
            const QByteArray utf8 = view.toString().toUtf8();
            return compare(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
        }
    });
}

class SimdjsonObjectReader final : public ObjectReader {
public:
    SimdjsonObjectReader(simdjson::dom::object object, DocumentHandle document)
        : object_(object), document_(std::move(document)), cursor_(object.begin()) {}

    Value value(QAnyStringView key) const override {
        simdjson::dom::element found;
        const bool present =
            withUtf8Key(key, [this, &found](std::string_view utf8) { return find(utf8, found); });
        return present ? simdjsonValueOf(found, document_) : Value();
    }

private:
    // Readers ask for the keys mostly in the order the backend writes them, so the search starts after the
    // last key found and wraps around: a whole record is then read in one pass instead of one scan per key.
    bool find(std::string_view key, simdjson::dom::element& found) const {
        const auto begin = object_.begin();
        const auto end = object_.end();
        for (int pass = 0; pass < 2; ++pass) {
            const auto stop = pass == 0 ? end : cursor_;
            for (auto it = pass == 0 ? cursor_ : begin; it != stop; ++it) {
                if (it.key_equals(key)) {
                    found = it.value();
                    cursor_ = it;
                    ++cursor_;
                    if (cursor_ == end) {
                        cursor_ = begin;
                    }
                    return true;
                }
            }
        }
        return false;
    }

    simdjson::dom::object object_;
    DocumentHandle document_;
    mutable simdjson::dom::object::iterator cursor_;
};

class SimdjsonArrayReader final : public ArrayReader {
public:
    SimdjsonArrayReader(simdjson::dom::array array, DocumentHandle document)
        : array_(array),
          document_(std::move(document)),
          size_(static_cast<qsizetype>(array.size())),
          cursor_(array.begin()) {}

    qsizetype size() const override { return size_; }

    // Elements are reached by walking the tape; reading in order costs one step each.
    Value at(qsizetype index) const override {
        if (index < cursorIndex_) {
            cursor_ = array_.begin();
            cursorIndex_ = 0;
        }
        while (cursorIndex_ < index) {
            ++cursor_;
            ++cursorIndex_;
        }
        return simdjsonValueOf(*cursor_, document_);
    }

private:
    simdjson::dom::array array_;
    DocumentHandle document_;
    qsizetype size_;
    mutable simdjson::dom::array::iterator cursor_;
    mutable qsizetype cursorIndex_ = 0;
};

std::optional<qint64> wholeOf(double number) {
    // Within [-2^63, 2^63) a whole double converts exactly, as Qt's toInteger() does.
    if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0 &&
        number < 9223372036854775808.0) {
        return static_cast<qint64>(number);
    }
    return std::nullopt;
}

Value simdjsonValueOf(simdjson::dom::element element, const DocumentHandle& document) {
    using Type = simdjson::dom::element_type;
    Value result;
    switch (element.type()) {
        case Type::NULL_VALUE:
            result.kind = ValueKind::null;
            break;
        case Type::BOOL:
            result.kind = ValueKind::boolean;
            result.boolean = element.get_bool().value_unsafe();
            break;
        case Type::INT64: {
            const int64_t whole = element.get_int64().value_unsafe();
            result.kind = ValueKind::number;
            result.number = static_cast<double>(whole);
            result.whole = whole;
            break;
        }
        case Type::UINT64:
            // Only integers above the signed range land here; like Qt, keep them as a real.
            result.kind = ValueKind::number;
            result.number = static_cast<double>(element.get_uint64().value_unsafe());
            break;
        case Type::DOUBLE:
            result.kind = ValueKind::number;
            result.number = element.get_double().value_unsafe();
            result.whole = wholeOf(result.number);
            break;
        case Type::STRING: {
            const std::string_view text = element.get_string().value_unsafe();
            result.kind = ValueKind::text;
            result.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            break;
        }
        case Type::ARRAY:
            result.kind = ValueKind::array;
            result.array =
                std::make_shared<SimdjsonArrayReader>(element.get_array().value_unsafe(), document);
            break;
        case Type::OBJECT:
            result.kind = ValueKind::object;
            result.object =
                std::make_shared<SimdjsonObjectReader>(element.get_object().value_unsafe(), document);
            break;
    }
    return result;
}

}  // namespace

std::optional<Value> parseWithSimdjson(const QByteArray& bytes) {
    auto document = std::make_shared<SimdjsonDocument>();
    simdjson::dom::element root;
    // The parser copies the bytes into a padded buffer of its own.
    if (document->parser.parse(bytes.constData(), static_cast<size_t>(bytes.size())).get(root) !=
        simdjson::SUCCESS) {
        return std::nullopt;
    }
    return simdjsonValueOf(root, document);
}

}  // namespace json
