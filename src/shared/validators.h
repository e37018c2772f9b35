#pragma once

#include "core/money.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// A field validator: the message to show under the field, or an empty text when the value passes.
using Validator = std::function<QString(const QVariant& value)>;

// The form kit's validators. Except for required, an empty value passes: whether a field may stay empty is
// required's call alone.
struct Validators {
    static Validator required(QString message = {});
    // A real number as realOf reads it.
    static Validator numeric(QString message = {});
    // A whole number as wholeOf reads it.
    static Validator integer(QString message = {});
    static Validator min(double minimum, QString message = {});
    static Validator email(QString message = {});

    // The field rules for amounts, counts and times. `message` replaces the kit's text for a value that
    // cannot be read or held; a negative value is always refused with the kit's minimum message ("... greater
    // than or equal to 0.").
    //
    // An amount of money as moneyOf reads it. "1e30", "0.1234567" or "abc" is refused, never sent as zero,
    // null or a rounded number. Either sign.
    static Validator money(QString message = {});
    // An amount of money that is zero or more.
    static Validator nonNegativeMoney(QString message = {});
    // An amount sent as a text with a fixed count of decimals (an expense, a payment on account): one typed
    // with more is refused with the kit's numeric text rather than rounded on the way out. A value that
    // cannot be read passes: money's rules refuse it.
    static Validator atMostDecimals(int decimals, QString message = {});
    // A real number as realOf reads it (a quantity, a multiplier, a rate) that is zero or more.
    static Validator nonNegativeNumber(QString message = {});
    // A whole number that is zero or more and fits a 64-bit integer.
    static Validator nonNegativeInteger(QString message = {});
    // A 24-hour time: hour 0 to 23, a colon and minutes 00 to 59, optionally followed by ":ss" as the backend
    // writes stored times ("14:00:00"), so an unchanged stored value always passes. The kit's text for it
    // says which times are possible ("Enter a time from 00:00 to 23:59.").
    static Validator time24(QString message = {});
    // Runs the validators in order and gives the first message.
    static Validator compose(QList<Validator> validators);

    // Whether the value counts as empty: null, blank text or an empty list.
    static bool isEmpty(const QVariant& value);
    // The one rule for numbers typed into fields: a value a field cannot hold exactly is none, and every
    // numeric validator above refuses it.
    //
    // An amount of money: at most Money's six decimals, within its range, and at most 15 significant digits,
    // so that the JSON number sent is the number typed.
    static std::optional<Money> moneyOf(const QVariant& value);
    // A real number (a quantity, a par level, a multiplier, a rate, a percentage): decimal notation with at
    // most 15 significant digits and a magnitude below 10^15, so that a double holds it and writes it back as
    // typed.
    static std::optional<double> realOf(const QVariant& value);
    // A whole number: digits with an optional sign, within 64 bits.
    static std::optional<qint64> wholeOf(const QVariant& value);
};
