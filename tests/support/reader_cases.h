#pragma once

#include "core/json_read.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Test helpers for reader tables: change one value deep inside a JSON example, addressed like the readers'
// error paths ("pricing.nightly_prices[0].price"). An undefined value removes the key.
namespace json_edit {

inline const QJsonValue remove = QJsonValue(QJsonValue::Undefined);

inline QJsonValue editedValue(const QJsonValue& node, QStringList parts, const QJsonValue& value) {
    static const QRegularExpression indexed(QStringLiteral("^(.*)\\[(\\d+)\\]$"));
    const QString part = parts.takeFirst();
    const QRegularExpressionMatch match = indexed.match(part);
    const QString key = match.hasMatch() ? match.captured(1) : part;
    QJsonObject object = node.toObject();
    // A new key may be set at the end of the path; every step on the way must exist.
    if (!object.contains(key) && (match.hasMatch() || !parts.isEmpty())) {
        throw std::invalid_argument(QString(QStringLiteral("no key ") + key).toStdString());
    }
    QJsonValue child = object.value(key);
    if (match.hasMatch()) {
        QJsonArray array = child.toArray();
        const qsizetype index = match.captured(2).toLongLong();
        array[index] = parts.isEmpty() ? value : editedValue(array.at(index), parts, value);
        child = array;
    } else {
        child = parts.isEmpty() ? value : editedValue(child, parts, value);
    }
    if (child.isUndefined()) {
        object.remove(key);
    } else {
        object.insert(key, child);
    }
    return object;
}

inline QJsonObject edited(const QJsonObject& root, const QString& path, const QJsonValue& value) {
    return editedValue(root, path.split(QLatin1Char('.')), value).toObject();
}

inline QJsonValue parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// One way of spoiling a valid example: the value at path is replaced (or removed); the reader must refuse it
// with an error that starts with that path.
struct RefusedCase {
    QString path;
    QJsonValue value;
};

template <typename Read>
void expectRefused(const QJsonObject& example, const Read& read, std::initializer_list<RefusedCase> cases) {
    for (const RefusedCase& c : cases) {
        const QString shown =
            c.path + " = " +
            (c.value.isUndefined()
                 ? QStringLiteral("(removed)")
                 : QString::fromUtf8(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact)));
        try {
            read(edited(example, c.path, c.value));
            ADD_FAILURE() << "read accepted " << shown.toStdString();
        } catch (const JsonReadError& error) {
            EXPECT_TRUE(error.message().startsWith(c.path + ":"))
                << shown.toStdString() << " gave: " << error.message().toStdString();
        }
    }
}

}  // namespace json_edit
