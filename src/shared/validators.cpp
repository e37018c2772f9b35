/*
 * Builds the checks that run on a form field's value and reads numbers out of such values. Each
 * factory returns a closure that owns its parameters and answers with an empty text when the value
 * passes. The number rules and the public moneyOf, realOf and wholeOf share the same parsing, so a
 * number that a rule accepts is one the form can read. Default messages are looked up when a check
 * runs, not when the rule is built.
 */
#include "shared/validators.h"

#include "app_localizations.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

QString textOf(const QVariant& value) {
    return value.toString().trimmed();
}

// The significant digits of a decimal mantissa: from its first non-zero digit to its last digit, less the
// zeros that end a fraction ("0.0500" has one, "1200" four).
int significantDigitsOf(QStringView mantissa) {
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    qsizetype end = mantissa.size();
    if (point >= 0) {
        // Zeros that end a fraction add no precision: "0.0500" is cut to "0.05" and "12.00" to
        // "12.". Without a point nothing is cut, so the zeros of "1200" count.
        while (end > point + 1 && mantissa[end - 1] == QLatin1Char('0')) {
            --end;
        }
    }
    int count = 0;
    bool started = false;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = mantissa[i];
        if (!c.isDigit()) {
            continue;
        }
        // Zeros are passed over until the first non-zero digit, after which they count too:
        // "0.0305" has three digits.
        started = started || c != QLatin1Char('0');
        count += started ? 1 : 0;
    }
    return count;
}

// Decimal notation only ("nan", "inf" and grouping are not numbers a user means to type), with no more
// digits than a double keeps and a magnitude a backend's decimal column can take.
std::optional<double> parseNumber(const QString& text) {
    // Takes "5.", ".5" and "1e3" but not "." or "1,000": a digit is needed on at least one side of
    // the point.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d{1,4})?$"));
    const QRegularExpressionMatch match = decimal.match(text);
    // A double keeps up to 15 significant decimal digits through a round trip. The exponent is not
    // counted, so "1e14" has one digit.
    if (!match.hasMatch() || significantDigitsOf(match.capturedView(1)) > 15) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Few digits can still make too large a number: "1e15" has one significant digit yet is
    // refused here.
    if (!ok || !std::isfinite(number) || std::abs(number) >= 1e15) {
        return std::nullopt;
    }
    return number;
}

// The kit's own message is read from the catalogue when the value is checked, so a form built before a change
// of language still speaks the new one.
using DefaultMessage = QString (*)(const AppLocalizations&);

QString messageOr(const QString& message, DefaultMessage fallback) {
    return message.isEmpty() ? fallback(AppLocalizations::current()) : message;
}

QString numericMessage(const AppLocalizations& l10n) {
    return l10n.formValidatorNumeric();
}

QString integerMessage(const AppLocalizations& l10n) {
    return l10n.formValidatorInteger();
}

QString timeMessage(const AppLocalizations& l10n) {
    return l10n.formValidatorTime();
}

QString minimumMessage(double minimum) {
    return AppLocalizations::current().formValidatorMin(QString::number(minimum, 'g', 15));
}

// Digits with an optional sign that fit a 64-bit integer: a longer run would be read as something else.
std::optional<qint64> parseWhole(const QString& text) {
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?\\d+$"));
    if (!wholeNumber.match(text).hasMatch()) {
        return std::nullopt;
    }
    // The pattern sets no limit on length; "9223372036854775808", one past the largest qint64,
    // fails here.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// A read value, or the message of a value that cannot be read, then the sign check shared by the
// non-negative rules.
template <typename Number>
QString nonNegativeCheck(const std::optional<Number>& number, const QString& unreadable) {
    if (!number) {
        return unreadable;
    }
    // A negative value gets the minimum text even when the rule was given its own message, which
    // covers unreadable values only.
    return *number < Number() ? minimumMessage(0) : QString();
}

}  // namespace

bool Validators::isEmpty(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return true;
    }
    // Blank text counts as empty, so a lone space passes the other rules and is stopped by
    // required.
    if (value.typeId() == QMetaType::QString) {
        return value.toString().trimmed().isEmpty();
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        return value.toList().isEmpty();
    }
    // Numbers and booleans are values even when they are 0 or false.
    return false;
}

Validator Validators::required(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        return isEmpty(value)
                   ? messageOr(message,
                               [](const AppLocalizations& l10n) { return l10n.formValidatorRequired(); })
                   : QString();
    };
}

Validator Validators::numeric(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        if (isEmpty(value) || parseNumber(textOf(value))) {
            return QString();
        }
        return messageOr(message, numericMessage);
    };
}

Validator Validators::integer(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        if (isEmpty(value) || parseWhole(textOf(value))) {
            return QString();
        }
        return messageOr(message, integerMessage);
    };
}

// A value that parseNumber cannot read is refused with the same text as one that is too small; the
// rule has no separate message for it.
Validator Validators::min(double minimum, QString message) {
    return [minimum, message = std::move(message)](const QVariant& value) {
        if (isEmpty(value)) {
            return QString();
        }
        const auto number = parseNumber(textOf(value));
        if (number && *number >= minimum) {
            return QString();
        }
        return message.isEmpty() ? minimumMessage(minimum) : message;
    };
}

std::optional<Money> Validators::moneyOf(const QVariant& value) {
    const std::optional<Money> amount = Money::parseExact(textOf(value));
    // An exact parse is not enough: the amount must also keep within the digits allowed for a JSON
    // number.
    if (!amount || amount->significantDigits() > Money::maxJsonNumberDigits) {
        return std::nullopt;
    }
    return amount;
}

std::optional<double> Validators::realOf(const QVariant& value) {
    return parseNumber(textOf(value));
}

std::optional<qint64> Validators::wholeOf(const QVariant& value) {
    return parseWhole(textOf(value));
}

Validator Validators::money(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        if (isEmpty(value) || moneyOf(value)) {
            return QString();
        }
        return messageOr(message, numericMessage);
    };
}

Validator Validators::nonNegativeMoney(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        return isEmpty(value) ? QString()
                              : nonNegativeCheck(moneyOf(value), messageOr(message, numericMessage));
    };
}

Validator Validators::atMostDecimals(int decimals, QString message) {
    return [decimals, message = std::move(message)](const QVariant& value) {
        // An unreadable value becomes none and passes, so text such as "abc" needs a money rule
        // beside this one. With decimals 2, "1.005" has three places and is refused.
        const std::optional<Money> amount = isEmpty(value) ? std::nullopt : moneyOf(value);
        return amount && amount->decimalPlaces() > decimals ? messageOr(message, numericMessage) : QString();
    };
}

Validator Validators::nonNegativeNumber(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        return isEmpty(value)
                   ? QString()
                   : nonNegativeCheck(parseNumber(textOf(value)), messageOr(message, numericMessage));
    };
}

Validator Validators::nonNegativeInteger(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        return isEmpty(value)
                   ? QString()
                   : nonNegativeCheck(parseWhole(textOf(value)), messageOr(message, integerMessage));
    };
}

Validator Validators::time24(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        // "9:05", "23:59" and "14:00:00" pass; "24:00" and "9:5" do not. The pattern is compiled
        // once and shared by the closures made here.
        static const QRegularExpression time(
            QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?$"));
        if (isEmpty(value) || time.match(textOf(value)).hasMatch()) {
            return QString();
        }
        return messageOr(message, timeMessage);
    };
}

Validator Validators::email(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        if (isEmpty(value)) {
            return QString();
        }
        // The domain needs a dot and a last part of at least two letters, so "desk@hotel" is
        // refused. The parts before it may hold hyphens but not start or end with one.
        static const QRegularExpression address(
            QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                           "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}$"));
        if (address.match(textOf(value)).hasMatch()) {
            return QString();
        }
        return messageOr(message, [](const AppLocalizations& l10n) { return l10n.formValidatorEmail(); });
    };
}

Validator Validators::compose(QList<Validator> validators) {
    return [validators = std::move(validators)](const QVariant& value) {
        for (const Validator& validator : validators) {
            // Order decides which text the user sees, as later validators do not run after a
            // failure. An empty list passes everything, and each entry must hold a function, since
            // calling an empty std::function throws.
            const QString message = validator(value);
            if (!message.isEmpty()) {
                return message;
            }
        }
        return QString();
    };
}
