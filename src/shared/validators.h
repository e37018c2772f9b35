#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// A field validator: the message to show under the field, or an empty text when the value passes.
using Validator = std::function<QString(const QVariant& value)>;

// The form kit's validators. Except for required, an empty value passes: whether a field may stay empty is
// required's call alone.
struct Validators {
    static Validator required(QString message = {});
    static Validator numeric(QString message = {});
    static Validator integer(QString message = {});
    static Validator min(double minimum, QString message = {});
    static Validator email(QString message = {});
    // Runs the validators in order and gives the first message.
    static Validator compose(QList<Validator> validators);

    // Whether the value counts as empty: null, blank text or an empty list.
    static bool isEmpty(const QVariant& value);
};
