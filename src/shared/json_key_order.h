#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

// The order in which an answer wrote the keys of its objects. QJsonObject sorts its keys, so wherever that
// order matters (error texts, amounts by tax name or payment mode) it is read once from the answer's text and
// handed down next to the parsed object, nested objects and list elements included.
class JsonKeyOrder {
public:
    // Knows no order: every object keeps the order of its QJsonObject.
    JsonKeyOrder() = default;

    // The order of every object in the text; a text that is not well-formed JSON knows no order.
    static JsonKeyOrder fromText(const QByteArray& text);

    // This object's keys as the text wrote them (empty when unknown or not an object).
    QStringList keys() const;
    // The value under the key of this object, or the element at the index of this list.
    JsonKeyOrder child(const QString& key) const;
    JsonKeyOrder element(qsizetype index) const;

    // The object's keys in the text's order; keys the text does not show (an object built in code) follow in
    // the object's own order, keys the object lacks are left out.
    QStringList orderedKeys(const QJsonObject& object) const;

    struct Node;

private:
    explicit JsonKeyOrder(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

    std::shared_ptr<const Node> node_;
};
