#include "core/simdjson_reader.h"

#include <simdjson.h>

#include <QDate>
#include <QHash>
#include <QTime>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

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

// Readers ask for the keys mostly in the order the backend writes them, so the search starts after the last
// key found and wraps around: a whole record is then read in one pass instead of one scan per key.
bool findKey(simdjson::dom::object object, simdjson::dom::object::iterator& cursor, std::string_view key,
             simdjson::dom::element& found) {
    const auto begin = object.begin();
    const auto end = object.end();
    for (int pass = 0; pass < 2; ++pass) {
        const auto stop = pass == 0 ? end : cursor;
        for (auto it = pass == 0 ? cursor : begin; it != stop; ++it) {
            if (it.key_equals(key)) {
                found = it.value();
                cursor = it;
                ++cursor;
                if (cursor == end) {
                    cursor = begin;
                }
                return true;
            }
        }
    }
    return false;
}

class SimdjsonObjectReader final : public ObjectReader {
public:
    SimdjsonObjectReader(simdjson::dom::object object, DocumentHandle document)
        : object_(object), document_(std::move(document)), cursor_(object.begin()) {}

    Value value(QAnyStringView key) const override {
        simdjson::dom::element found;
        const bool present = withUtf8Key(
            key, [this, &found](std::string_view utf8) { return findKey(object_, cursor_, utf8, found); });
        return present ? simdjsonValueOf(found, document_) : Value();
    }

private:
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

ValueKind kindOf(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::NULL_VALUE:
            return ValueKind::null;
        case Type::BOOL:
            return ValueKind::boolean;
        case Type::INT64:
        case Type::UINT64:
        case Type::DOUBLE:
            return ValueKind::number;
        case Type::STRING:
            return ValueKind::text;
        case Type::ARRAY:
            return ValueKind::array;
        case Type::OBJECT:
            return ValueKind::object;
    }
    return ValueKind::missing;
}

double numberOf(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::INT64:
            return static_cast<double>(element.get_int64().value_unsafe());
        case Type::UINT64:
            return static_cast<double>(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return element.get_double().value_unsafe();
        default:
            return 0;
    }
}

std::optional<qint64> wholeNumberOf(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::INT64:
            return element.get_int64().value_unsafe();
        case Type::DOUBLE:
            return wholeOf(element.get_double().value_unsafe());
        default:
            // Only integers above the signed range are unsigned; like Qt, they are kept as a real.
            return std::nullopt;
    }
}

QString textOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Value simdjsonValueOf(simdjson::dom::element element, const DocumentHandle& document) {
    Value result;
    result.kind = kindOf(element);
    switch (result.kind) {
        case ValueKind::boolean:
            result.boolean = element.get_bool().value_unsafe();
            break;
        case ValueKind::number:
            result.number = numberOf(element);
            result.whole = wholeNumberOf(element);
            break;
        case ValueKind::text:
            result.text = textOf(element.get_string().value_unsafe());
            break;
        case ValueKind::array:
            result.array =
                std::make_shared<SimdjsonArrayReader>(element.get_array().value_unsafe(), document);
            break;
        case ValueKind::object:
            result.object =
                std::make_shared<SimdjsonObjectReader>(element.get_object().value_unsafe(), document);
            break;
        default:
            break;
    }
    return result;
}

// The fast views keep simdjson's own handles (a document and a place on its tape) in opaque storage.
template <typename Handle>
FastValue::Place placeOf(Handle handle) {
    static_assert(sizeof(Handle) == sizeof(FastValue::Place) && std::is_trivially_copyable_v<Handle>);
    FastValue::Place place;
    std::memcpy(static_cast<void*>(&place), &handle, sizeof place);
    return place;
}

template <typename Handle>
Handle handleOf(const FastValue::Place& place) {
    static_assert(sizeof(Handle) == sizeof(FastValue::Place) && std::is_trivially_copyable_v<Handle>);
    Handle handle;
    std::memcpy(static_cast<void*>(&handle), &place, sizeof place);
    return handle;
}

bool isDigits(const char* text, int count) {
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

int digitsValue(const char* text, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Texts up to this length are shared across an answer: codes, cities, sources and statuses repeat from record
// to record, while names and addresses rarely do.
constexpr size_t sharedTextLength = 16;
// Beyond this many distinct short texts an answer's further ones are made one by one.
constexpr size_t sharedTextCount = 4096;

}  // namespace

// The thread's parser with what one answer shares among its records; cleared after each answer.
struct FastDocument {
    simdjson::dom::parser parser;
    bool reading = false;
    std::unordered_map<std::string_view, QString> texts;
    QHash<qint64, QDateTime> moments;
    QString emptyText = QString::fromUtf8("", 0);

    // Where each reader's key was found last, by the place of the key's text and the size of the object (the
    // same literal, "id" say, serves the readers of records of several shapes).
    struct KeyHint {
        const char* key = nullptr;
        int fields = 0;
        int field = 0;
    };
    std::array<KeyHint, 512> keyHints;  // indexed by 9 bits

    KeyHint& hintFor(const char* key, int fields) {
        // Literals lie at aligned places: their low bits alike, the slot comes from the product's high bits.
        const quint64 mixed =
            (reinterpret_cast<quintptr>(key) + static_cast<quint64>(fields)) * 0x9E3779B97F4A7C15ull;
        return keyHints[static_cast<size_t>(mixed >> 55)];
    }

    void clearShared() {
        texts.clear();
        moments.clear();
    }
};

namespace {

FastValue::Place elementPlace(simdjson::dom::element element) {
    return placeOf(element);
}

simdjson::dom::element elementAt(const FastValue::Place& place);

}  // namespace

FastValue FastValue::decoded(FastDocument* document, const Place& place) {
    using Type = simdjson::dom::element_type;
    const simdjson::dom::element element = elementAt(place);
    FastValue value;
    value.document_ = document;
    value.place_ = place;
    switch (element.type()) {
        case Type::NULL_VALUE:
            value.kind = ValueKind::null;
            break;
        case Type::BOOL:
            value.kind = ValueKind::boolean;
            value.boolean_ = element.get_bool().value_unsafe();
            break;
        case Type::INT64:
            value.kind = ValueKind::number;
            value.whole_ = element.get_int64().value_unsafe();
            value.hasWhole_ = true;
            value.number_ = static_cast<double>(value.whole_);
            break;
        case Type::UINT64:
            // Only integers above the signed range are unsigned; like Qt, they are kept as a real.
            value.kind = ValueKind::number;
            value.number_ = static_cast<double>(element.get_uint64().value_unsafe());
            break;
        case Type::DOUBLE: {
            value.kind = ValueKind::number;
            value.number_ = element.get_double().value_unsafe();
            const std::optional<qint64> whole = wholeOf(value.number_);
            value.hasWhole_ = whole.has_value();
            value.whole_ = whole.value_or(0);
            break;
        }
        case Type::STRING: {
            value.kind = ValueKind::text;
            const std::string_view text = element.get_string().value_unsafe();
            value.text_ = text.data();
            value.textSize_ = static_cast<qsizetype>(text.size());
            break;
        }
        case Type::ARRAY:
            value.kind = ValueKind::array;
            break;
        case Type::OBJECT:
            value.kind = ValueKind::object;
            break;
    }
    return value;
}

namespace {

simdjson::dom::element elementAt(const FastValue::Place& place) {
    return handleOf<simdjson::dom::element>(place);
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

QString FastValue::text() const {
    if (kind != ValueKind::text) {
        return {};
    }
    const std::string_view text(text_, static_cast<size_t>(textSize_));
    if (text.empty()) {
        return document_->emptyText;
    }
    if (text.size() > sharedTextLength) {
        return textOf(text);
    }
    auto& texts = document_->texts;
    if (const auto found = texts.find(text); found != texts.end()) {
        return found->second;
    }
    QString made = textOf(text);
    if (texts.size() < sharedTextCount) {
        // The key points into the parsed document, which outlives the table's entries.
        texts.emplace(text, made);
    }
    return made;
}

std::optional<QDateTime> FastValue::backendMoment() const {
    const QByteArrayView text = utf8();
    constexpr qsizetype length = 19;  // yyyy-MM-ddTHH:mm:ss
    if (text.size() != length) {
        return std::nullopt;
    }
    const char* c = text.data();
    if (c[4] != '-' || c[7] != '-' || c[10] != 'T' || c[13] != ':' || c[16] != ':' || !isDigits(c, 4) ||
        !isDigits(c + 5, 2) || !isDigits(c + 8, 2) || !isDigits(c + 11, 2) || !isDigits(c + 14, 2) ||
        !isDigits(c + 17, 2)) {
        return std::nullopt;
    }
    const int year = digitsValue(c, 4);
    const int month = digitsValue(c + 5, 2);
    const int day = digitsValue(c + 8, 2);
    const int hour = digitsValue(c + 11, 2);
    const int minute = digitsValue(c + 14, 2);
    const int second = digitsValue(c + 17, 2);
    // Anything Qt's reader treats in a way of its own (the 24:00 of a day's end, a leap second, no such date)
    // is left to it.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const qint64 key =
        ((((static_cast<qint64>(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 +
        second;
    auto& moments = document_->moments;
    if (const auto found = moments.constFind(key); found != moments.constEnd()) {
        return *found;
    }
    // A text without a zone is local time, as Qt's reader takes it. A time the clocks skip at a change to
    // summer time is no moment here; Qt's reader moves it on, and so it is left to that reader.
    const QDateTime moment(QDate(year, month, day), QTime(hour, minute, second));
    if (!moment.isValid()) {
        return std::nullopt;
    }
    moments.insert(key, moment);
    return moment;
}

std::optional<double> FastValue::plainDecimal() const {
    const QByteArrayView text = utf8();
    constexpr qsizetype longest = 32;
    if (text.isEmpty() || text.size() > longest) {
        return std::nullopt;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* c = begin;
    if (*c == '-') {
        ++c;
    }
    const char* digits = c;
    while (c != end && *c >= '0' && *c <= '9') {
        ++c;
    }
    if (c == digits) {
        return std::nullopt;
    }
    if (c != end) {
        if (*c != '.') {
            return std::nullopt;
        }
        const char* fraction = ++c;
        while (c != end && *c >= '0' && *c <= '9') {
            ++c;
        }
        if (c == fraction || c != end) {
            return std::nullopt;
        }
    }
    // Both round the decimal to the nearest double.
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

FastObject FastValue::object() const {
    FastObject object;
    if (kind == ValueKind::object) {
        const simdjson::dom::object found = elementAt(place_).get_object().value_unsafe();
        object.document_ = document_;
        object.place_ = placeOf(found);
        object.cursor_ = placeOf(found.begin());
    }
    return object;
}

FastArray FastValue::array() const {
    FastArray array;
    if (kind == ValueKind::array) {
        const simdjson::dom::array found = elementAt(place_).get_array().value_unsafe();
        array.document_ = document_;
        array.place_ = placeOf(found);
        array.size_ = static_cast<qsizetype>(found.size());
        array.cursor_ = placeOf(found.begin());
    }
    return array;
}

bool FastObject::indexFields() const {
    const auto object = handleOf<simdjson::dom::object>(place_);
    int count = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (count == listedFields) {
            fieldCount_ = -2;
            return false;
        }
        fields_[static_cast<size_t>(count++)] = static_cast<quint32>(placeOf(it).index);
    }
    fieldCount_ = count;
    return true;
}

FastValue FastObject::value(QAnyStringView key) const {
    FastValue result;
    if (!document_) {
        return result;
    }
    const auto keyAt = [this](int field) {
        return handleOf<simdjson::dom::object::iterator>(FastValue::Place{place_.document, fields_[field]});
    };
    simdjson::dom::element found;
    const bool present = withUtf8Key(key, [&](std::string_view utf8) {
        if (fieldCount_ == -1) {
            indexFields();
        }
        if (fieldCount_ < 0) {
            const auto object = handleOf<simdjson::dom::object>(place_);
            auto cursor = handleOf<simdjson::dom::object::iterator>(cursor_);
            const bool inObject = findKey(object, cursor, utf8, found);
            cursor_ = placeOf(cursor);
            return inObject;
        }
        // The readers' keys are literals: the place of a key's text tells which lookup this is.
        FastDocument::KeyHint& hint = document_->hintFor(utf8.data(), fieldCount_);
        if (hint.key == utf8.data() && hint.fields == fieldCount_) {
            const auto candidate = keyAt(hint.field);
            if (candidate.key_equals(utf8)) {
                found = candidate.value();
                return true;
            }
        }
        for (int field = 0; field < fieldCount_; ++field) {
            const auto candidate = keyAt(field);
            if (candidate.key_equals(utf8)) {
                hint = {utf8.data(), fieldCount_, field};
                found = candidate.value();
                return true;
            }
        }
        return false;
    });
    if (!present) {
        return result;
    }
    return FastValue::decoded(document_, elementPlace(found));
}

FastValue FastArray::at(qsizetype index) const {
    FastValue result;
    if (!document_ || index < 0 || index >= size_) {
        return result;
    }
    const auto array = handleOf<simdjson::dom::array>(place_);
    auto cursor = handleOf<simdjson::dom::array::iterator>(cursor_);
    if (index < cursorIndex_) {
        cursor = array.begin();
        cursorIndex_ = 0;
    }
    while (cursorIndex_ < index) {
        ++cursor;
        ++cursorIndex_;
    }
    cursor_ = placeOf(cursor);
    return FastValue::decoded(document_, elementPlace(*cursor));
}

FastAnswer::FastAnswer(const QByteArray& bytes) {
    // Parsing into buffers already mapped and sized by the answers before is a good part of the speed.
    thread_local std::unique_ptr<FastDocument> threadDocument;
    if (!threadDocument) {
        threadDocument = std::make_unique<FastDocument>();
    }
    if (threadDocument->reading) {
        document_ = new FastDocument;
        ownsDocument_ = true;
    } else {
        document_ = threadDocument.get();
    }
    document_->reading = true;
    simdjson::dom::element root;
    // The parser copies the bytes into a padded buffer of its own.
    if (document_->parser.parse(bytes.constData(), static_cast<size_t>(bytes.size())).get(root) !=
        simdjson::SUCCESS) {
        return;
    }
    root_ = FastValue::decoded(document_, elementPlace(root));
}

FastAnswer::~FastAnswer() {
    if (ownsDocument_) {
        delete document_;
        return;
    }
    document_->clearShared();
    document_->reading = false;
}

}  // namespace json
