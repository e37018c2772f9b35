/*
 * Turns trees of ordered objects, ordered lists and plain Qt values into compact JSON text or into
 * Qt's own JSON types. Writing recurses through one output buffer: objects and lists append their
 * punctuation and hand each child to its own write, until a plain value ends the descent in
 * writePlain. The conversion to Qt types walks the same tree, but loses the insertion order of the
 * keys.
 */
#include "core/ordered_json.h"

#include <QJsonDocument>

namespace {

// Qt's own text for a single value: numbers, texts and escapes exactly as QJsonDocument writes them.
void writePlain(const QJsonValue& value, QByteArray& out) {
    if (value.isObject()) {
        out += QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        return;
    }
    if (value.isArray()) {
        out += QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        return;
    }
    // QJsonDocument takes only an object or a list at its top, so a single value is wrapped in a
    // one-element list and the brackets are cut off again: true becomes [true], then true.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out += wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace

// The object is copied to the heap, so later changes to the caller's object don't reach this
// value, while copies of the value share one constant object.
OrderedJsonValue::OrderedJsonValue(const OrderedJsonObject& object)
    : object_(std::make_shared<const OrderedJsonObject>(object)) {}

OrderedJsonValue::OrderedJsonValue(const OrderedJsonArray& array)
    : array_(std::make_shared<const OrderedJsonArray>(array)) {}

QJsonValue OrderedJsonValue::toJsonValue() const {
    if (object_) {
        return object_->toObject();
    }
    if (array_) {
        return array_->toArray();
    }
    return plain_;
}

void OrderedJsonValue::write(QByteArray& out) const {
    if (object_) {
        object_->write(out);
    } else if (array_) {
        array_->write(out);
    } else {
        writePlain(plain_, out);
    }
}

OrderedJsonObject::OrderedJsonObject(std::initializer_list<std::pair<QString, OrderedJsonValue>> members) {
    // Going through insert settles repeated keys: a=1, b=2, a=3 gives a=3, b=2.
    for (const auto& [key, value] : members) {
        insert(key, value);
    }
}

void OrderedJsonObject::insert(const QString& key, const OrderedJsonValue& value) {
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = value;
            return;
        }
    }
    members_.append({key, value});
}

QStringList OrderedJsonObject::keys() const {
    QStringList keys;
    for (const auto& member : members_) {
        keys.append(member.first);
    }
    return keys;
}

bool OrderedJsonObject::contains(const QString& key) const {
    return keys().contains(key);
}

QJsonValue OrderedJsonObject::value(const QString& key) const {
    for (const auto& member : members_) {
        if (member.first == key) {
            return member.second.toJsonValue();
        }
    }
    // Undefined tells an absent key from one whose value is null.
    return QJsonValue(QJsonValue::Undefined);
}

QJsonObject OrderedJsonObject::toObject() const {
    QJsonObject object;
    for (const auto& [key, value] : members_) {
        object.insert(key, value.toJsonValue());
    }
    return object;
}

QByteArray OrderedJsonObject::toJson() const {
    QByteArray out;
    write(out);
    return out;
}

void OrderedJsonObject::write(QByteArray& out) const {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : members_) {
        if (!first) {
            out += ',';
        }
        first = false;
        // The key goes through writePlain so that quotes and control characters in it are escaped.
        writePlain(QJsonValue(key), out);
        out += ':';
        value.write(out);
    }
    out += '}';
}

QJsonArray OrderedJsonArray::toArray() const {
    QJsonArray array;
    for (const OrderedJsonValue& element : elements_) {
        array.append(element.toJsonValue());
    }
    return array;
}

void OrderedJsonArray::write(QByteArray& out) const {
    out += '[';
    for (qsizetype i = 0; i < elements_.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        elements_.at(i).write(out);
    }
    out += ']';
}
