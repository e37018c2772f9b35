#include "shared/ui/phone_field.h"

#include "core/country_tables.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/form_text_field.h"

#include <QHBoxLayout>

namespace {

// Digits only reach the form as a number; anything else is stopped by the validators first.
QVariant toWholeNumber(const QVariant& raw) {
    bool ok = false;
    const qint64 number = raw.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}

Validator requiredNumber() {
    // A phone number is a whole number: "1.5" is refused rather than sent as nothing.
    return Validators::compose({Validators::required(), Validators::numeric(), Validators::integer()});
}

}  // namespace

QString PhoneField::initialCallingCode(const Party* party, const std::optional<QString>& orgCountry) {
    if (party) {
        return QString::number(party->contactNumberCountryCode);
    }
    if (!orgCountry) {
        return QStringLiteral("1");
    }
    // A country missing from the table leaves the code for the user to type.
    return callingCodeForCountry(*orgCountry).value_or(QString());
}

PhoneField::PhoneField(FormState* form, const Party* party, const std::optional<QString>& orgCountry,
                       const QString& prefix, QWidget* parent)
    : QWidget(parent),
      countryCode_(new FormTextField(form, prefix + QStringLiteral("contactNumberCountryCode"),
                                     {.label = QStringLiteral("ISD"),
                                      .initialText = initialCallingCode(party, orgCountry),
                                      .prefixIcon = appIcon(AppIcon::add, QColor(0, 0, 0, 97), 18),
                                      .validator = requiredNumber(),
                                      .converter = toWholeNumber})),
      number_(new FormTextField(form, prefix + QStringLiteral("contactNumber"),
                                {.label = QStringLiteral("Contact number"),
                                 .initialText = party ? QString::number(party->contactNumber) : QString(),
                                 .validator = requiredNumber(),
                                 .converter = toWholeNumber})) {
    setObjectName(prefix + QStringLiteral("phone_field"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(countryCode_, 3, Qt::AlignTop);
    layout->addWidget(number_, 7, Qt::AlignTop);
}
