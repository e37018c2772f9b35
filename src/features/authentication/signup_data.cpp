/*
 * Keeps key and value pairs in a list, searched from the front, and writes them out as JSON in
 * that order. A list is used because QJsonObject sorts its keys.
 */
#include "features/authentication/signup_data.h"

#include <QJsonArray>
#include <QJsonDocument>

void SignupData::set(const QString& key, const QJsonValue& value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries_.append({key, value});
}

QJsonValue SignupData::value(const QString& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    // Undefined means "not set" and differs from a stored null, which contains() reports as
    // present.
    return QJsonValue(QJsonValue::Undefined);
}

bool SignupData::contains(const QString& key) const {
    return !value(key).isUndefined();
}

QStringList SignupData::keys() const {
    QStringList keys;
    for (const auto& entry : entries_) {
        keys.append(entry.first);
    }
    return keys;
}

namespace {

// One value as JSON text: Qt writes only whole documents, so the value travels inside a one-item array.
QByteArray valueText(const QJsonValue& value) {
    // The text "abc" becomes ["abc"], and cutting the first and last character leaves "abc" with
    // its quotes. Keys pass through here too, so they are escaped properly.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

}  // namespace

QByteArray SignupData::toJson() const {
    QByteArray text("{");
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (i > 0) {
            text.append(',');
        }
        text.append(valueText(entries_[i].first));
        text.append(':');
        text.append(valueText(entries_[i].second));
    }
    text.append('}');
    return text;
}

QJsonObject SignupData::toObject() const {
    QJsonObject object;
    // The insertion order is lost here; toJson() is the one that keeps it.
    for (const auto& entry : entries_) {
        object.insert(entry.first, entry.second);
    }
    return object;
}
