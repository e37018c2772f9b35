#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

// The short reference to a tax definition that products and invoice lines carry. Two references are the same
// tax when their ids match, whatever their titles say.
class Tax {
public:
    qint64 id = 0;
    QString title;

    static Tax fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const Tax& a, const Tax& b) { return a.id == b.id; }
};

inline size_t qHash(const Tax& tax, size_t seed = 0) {
    return qHash(tax.id, seed);
}
