#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the sign-up wizard sends to validate and then create a property: named values kept in the order of
// their first insertion, so the JSON body lists them in that order. Setting a key again replaces its value in
// place.
class SignupData {
public:
    void set(const QString& key, const QJsonValue& value);
    QJsonValue value(const QString& key) const;
    bool contains(const QString& key) const;
    QStringList keys() const;
    bool isEmpty() const { return entries_.isEmpty(); }

    // The JSON object text with the keys in insertion order.
    QByteArray toJson() const;
    QJsonObject toObject() const;

private:
    QList<QPair<QString, QJsonValue>> entries_;
};
