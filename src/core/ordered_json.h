#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

class OrderedJsonArray;
class OrderedJsonObject;

// A JSON value for writing: a plain Qt value, or an object or list built in order. QJsonObject sorts its
// keys, so a body whose key order matters (a record's keys in its table's order, a breakdown in the order the
// backend gave it) is built from these and written as text with toJson.
class OrderedJsonValue {
public:
    OrderedJsonValue() = default;  // null
    OrderedJsonValue(const QJsonValue& value) : plain_(value) {}
    OrderedJsonValue(const QJsonObject& value) : plain_(value) {}
    OrderedJsonValue(const QJsonArray& value) : plain_(value) {}
    OrderedJsonValue(const QString& text) : plain_(text) {}
    OrderedJsonValue(const char* text) : plain_(QString::fromUtf8(text)) {}
    OrderedJsonValue(bool flag) : plain_(flag) {}
    OrderedJsonValue(int number) : plain_(number) {}
    OrderedJsonValue(qint64 number) : plain_(number) {}
    OrderedJsonValue(long number) : plain_(qint64(number)) {}
    OrderedJsonValue(double number) : plain_(number) {}
    OrderedJsonValue(const OrderedJsonObject& object);
    OrderedJsonValue(const OrderedJsonArray& array);

    // The Qt value (objects inside then sort their keys).
    QJsonValue toJsonValue() const;
    void write(QByteArray& out) const;

private:
    QJsonValue plain_;
    std::shared_ptr<const OrderedJsonObject> object_;
    std::shared_ptr<const OrderedJsonArray> array_;
};

// A JSON object that keeps its keys in the order they were inserted.
class OrderedJsonObject {
public:
    OrderedJsonObject() = default;
    OrderedJsonObject(std::initializer_list<std::pair<QString, OrderedJsonValue>> members);

    // Replaces the value of a key already present in its place, else appends the key.
    void insert(const QString& key, const OrderedJsonValue& value);
    QStringList keys() const;
    qsizetype size() const { return members_.size(); }
    bool contains(const QString& key) const;
    QJsonValue value(const QString& key) const;

    QJsonObject toObject() const;
    // For readers of single values; writing through it loses the order.
    operator QJsonObject() const { return toObject(); }
    operator QJsonValue() const { return toObject(); }
    // Compact JSON text with every object's keys in their order.
    QByteArray toJson() const;
    void write(QByteArray& out) const;

    friend bool operator==(const OrderedJsonObject& ordered, const QJsonObject& object) {
        return ordered.toObject() == object;
    }

private:
    QList<std::pair<QString, OrderedJsonValue>> members_;
};

// A JSON list whose elements may be ordered objects.
class OrderedJsonArray {
public:
    OrderedJsonArray() = default;

    void append(const OrderedJsonValue& value) { elements_.append(value); }
    qsizetype size() const { return elements_.size(); }
    QJsonArray toArray() const;
    void write(QByteArray& out) const;

private:
    QList<OrderedJsonValue> elements_;
};

// Each record of the list written by its own toJson, in the list's order.
template <typename T>
OrderedJsonArray orderedRecordList(const QList<T>& records) {
    OrderedJsonArray array;
    for (const T& record : records) {
        array.append(record.toJson());
    }
    return array;
}
