#pragma once

#include <QAnyStringView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

// A read-only view of decoded JSON that the strict record readers work on, so one reader serves both Qt's
// documents and the fast parser used for large answers. Keys are looked up one at a time; each lookup hands
// back the value with its scalar already converted, and nested containers as further views.
namespace json {

enum class ValueKind { missing, null, boolean, number, text, object, array };

class ObjectReader;
class ArrayReader;

struct Value {
    ValueKind kind = ValueKind::missing;
    bool boolean = false;
    double number = 0;
    // The number as a 64-bit integer when it is a whole number in range, as written or as a real.
    std::optional<qint64> whole;
    QString text;
    std::shared_ptr<const ObjectReader> object;
    std::shared_ptr<const ArrayReader> array;

    bool isAbsent() const { return kind == ValueKind::missing || kind == ValueKind::null; }
};

class ObjectReader {
public:
    virtual ~ObjectReader() = default;
    // A key the object does not hold gives the missing kind.
    virtual Value value(QAnyStringView key) const = 0;
};

class ArrayReader {
public:
    virtual ~ArrayReader() = default;
    virtual qsizetype size() const = 0;
    // Elements are best read in order: some views walk to them.
    virtual Value at(qsizetype index) const = 0;
};

class QJsonObjectReader final : public ObjectReader {
public:
    explicit QJsonObjectReader(QJsonObject object) : object_(std::move(object)) {}
    Value value(QAnyStringView key) const override;

private:
    QJsonObject object_;
};

class QJsonArrayReader final : public ArrayReader {
public:
    explicit QJsonArrayReader(QJsonArray array) : array_(std::move(array)) {}
    qsizetype size() const override { return array_.size(); }
    Value at(qsizetype index) const override;

private:
    QJsonArray array_;
};

Value valueOf(const QJsonValue& value);

}  // namespace json
