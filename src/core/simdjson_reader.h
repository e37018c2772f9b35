#pragma once

#include "core/json_reader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <array>
#include <optional>

namespace json {

// Parses a whole JSON text with simdjson, several times faster than Qt's parser on large answers, and gives
// its top value as a view for the strict readers. The views keep the parsed document alive. None when the
// bytes are not one well-formed JSON value.
std::optional<Value> parseWithSimdjson(const QByteArray& bytes);

class FastAnswer;
class FastArray;
class FastObject;
struct FastDocument;

// The views of an answer read through FastAnswer: a place in the parsed document whose scalar is decoded when
// a record asks for its key, so that nothing is made between the parser and the record's own members. They
// are valid while their FastAnswer lives.
class FastValue {
public:
    ValueKind kind = ValueKind::missing;

    bool isAbsent() const { return kind == ValueKind::missing || kind == ValueKind::null; }
    bool boolean() const { return boolean_; }
    double number() const { return number_; }
    // The number as a 64-bit integer when it is a whole number in range, as written or as a real.
    std::optional<qint64> whole() const { return hasWhole_ ? std::optional<qint64>(whole_) : std::nullopt; }
    // A text as the record keeps it; short ones (codes, cities, sources) are made once per answer and shared.
    QString text() const;
    // The text's UTF-8 bytes inside the parsed document.
    QByteArrayView utf8() const { return QByteArrayView(text_, textSize_); }
    // A text in the backend's own form of a local moment, "yyyy-MM-ddTHH:mm:ss", made once per answer for
    // each distinct text; none for any other text.
    std::optional<QDateTime> backendMoment() const;
    // A text that is a plain decimal ("-12.50"), read as Qt's number reader reads it; none for any other.
    std::optional<double> plainDecimal() const;
    FastObject object() const;
    FastArray array() const;

    // A simdjson element, kept opaque so that the parser's header stays out of the readers.
    struct Place {
        const void* document = nullptr;
        size_t index = 0;
    };

private:
    friend class FastObject;
    friend class FastArray;
    friend class FastAnswer;
    // The view of the element at a place, its scalar decoded.
    static FastValue decoded(FastDocument* document, const Place& place);

    FastDocument* document_ = nullptr;
    Place place_;
    bool boolean_ = false;
    bool hasWhole_ = false;
    double number_ = 0;
    qint64 whole_ = 0;
    const char* text_ = nullptr;
    qsizetype textSize_ = 0;
};

class FastObject {
public:
    // A key the object does not hold gives the missing kind.
    FastValue value(QAnyStringView key) const;

private:
    friend class FastValue;
    bool indexFields() const;

    FastDocument* document_ = nullptr;
    FastValue::Place place_;
    // The places of the object's keys, listed on the first lookup: a key is then found where the same key of
    // the reader's last object of this shape was, whatever order the keys were written in.
    static constexpr int listedFields = 40;
    mutable int fieldCount_ = -1;  // -1: not listed yet; -2: too many to list, searched in order
    mutable std::array<quint32, listedFields> fields_;
    // Where the last key was found, for objects too large to list.
    mutable FastValue::Place cursor_;
};

class FastArray {
public:
    qsizetype size() const { return size_; }
    // Elements are reached by walking the document; reading in order costs one step each.
    FastValue at(qsizetype index) const;

private:
    friend class FastValue;
    FastDocument* document_ = nullptr;
    FastValue::Place place_;
    qsizetype size_ = 0;
    mutable FastValue::Place cursor_;
    mutable qsizetype cursorIndex_ = 0;
};

// One answer parsed by the thread's own parser, whose buffers, shared texts and moments are reused from
// answer to answer (a second answer parsed while one is read gets a parser of its own).
class FastAnswer {
public:
    explicit FastAnswer(const QByteArray& bytes);
    ~FastAnswer();
    FastAnswer(const FastAnswer&) = delete;
    FastAnswer& operator=(const FastAnswer&) = delete;

    // The top value; none when the bytes are not one well-formed JSON value.
    std::optional<FastValue> root() const { return root_; }

private:
    FastDocument* document_ = nullptr;
    bool ownsDocument_ = false;
    std::optional<FastValue> root_;
};

}  // namespace json
