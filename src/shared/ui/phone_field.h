#pragma once

#include "shared/models/party.h"

#include <QWidget>

#include <optional>

class FormState;
class FormTextField;

// A phone number in two fields on one row: the calling code ("ISD", three tenths) and the number (seven
// tenths). The form receives both as whole numbers under "contactNumberCountryCode" and "contactNumber",
// each preceded by the prefix when one is given.
class PhoneField : public QWidget {
    Q_OBJECT
public:
    // The calling code starts from the party being edited (none for a new party), else from the property's
    // country (orgCountry; none when the session holds no configuration, which starts with "1").
    PhoneField(FormState* form, const Party* party, const std::optional<QString>& orgCountry,
               const QString& prefix = {}, QWidget* parent = nullptr);

    FormTextField* countryCodeField() const { return countryCode_; }
    FormTextField* numberField() const { return number_; }

    static QString initialCallingCode(const Party* party, const std::optional<QString>& orgCountry);

private:
    FormTextField* countryCode_;
    FormTextField* number_;
};
