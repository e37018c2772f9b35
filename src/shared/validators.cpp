#include "shared/validators.h"

#include "app_localizations.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

QString textOf(const QVariant& value) {
    return value.toString().trimmed();
}

// Decimal notation only: "nan" and "inf" are not numbers a user means to type.
std::optional<double> parseNumber(const QString& text) {
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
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

}  // namespace

bool Validators::isEmpty(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        return value.toString().trimmed().isEmpty();
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        return value.toList().isEmpty();
    }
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
        return messageOr(message, [](const AppLocalizations& l10n) { return l10n.formValidatorNumeric(); });
    };
}

Validator Validators::integer(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?\\d+$"));
        if (isEmpty(value) || wholeNumber.match(textOf(value)).hasMatch()) {
            return QString();
        }
        return messageOr(message, [](const AppLocalizations& l10n) { return l10n.formValidatorInteger(); });
    };
}

Validator Validators::min(double minimum, QString message) {
    return [minimum, message = std::move(message)](const QVariant& value) {
        if (isEmpty(value)) {
            return QString();
        }
        const auto number = parseNumber(textOf(value));
        if (number && *number >= minimum) {
            return QString();
        }
        return message.isEmpty()
                   ? AppLocalizations::current().formValidatorMin(QString::number(minimum, 'g', 15))
                   : message;
    };
}

Validator Validators::email(QString message) {
    return [message = std::move(message)](const QVariant& value) {
        if (isEmpty(value)) {
            return QString();
        }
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
            const QString message = validator(value);
            if (!message.isEmpty()) {
                return message;
            }
        }
        return QString();
    };
}
