#include "shared/validators.h"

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

QString orDefault(const QString& message, const QString& fallback) {
    return message.isEmpty() ? fallback : message;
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
    return [message = orDefault(message, QStringLiteral("This field cannot be empty."))](
               const QVariant& value) { return isEmpty(value) ? message : QString(); };
}

Validator Validators::numeric(QString message) {
    return [message = orDefault(message, QStringLiteral("Value must be numeric."))](const QVariant& value) {
        if (isEmpty(value)) {
            return QString();
        }
        return parseNumber(textOf(value)) ? QString() : message;
    };
}

Validator Validators::integer(QString message) {
    return
        [message = orDefault(message, QStringLiteral("Value must be an integer."))](const QVariant& value) {
            if (isEmpty(value)) {
                return QString();
            }
            static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?\\d+$"));
            return wholeNumber.match(textOf(value)).hasMatch() ? QString() : message;
        };
}

Validator Validators::min(double minimum, QString message) {
    const QString fallback =
        QStringLiteral("Value must be greater than or equal to %1.").arg(QString::number(minimum, 'g', 15));
    return [minimum, message = orDefault(message, fallback)](const QVariant& value) {
        if (isEmpty(value)) {
            return QString();
        }
        const auto number = parseNumber(textOf(value));
        return number && *number >= minimum ? QString() : message;
    };
}

Validator Validators::email(QString message) {
    return [message = orDefault(message, QStringLiteral("This field requires a valid email address."))](
               const QVariant& value) {
        if (isEmpty(value)) {
            return QString();
        }
        static const QRegularExpression address(
            QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                           "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}$"));
        return address.match(textOf(value)).hasMatch() ? QString() : message;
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
