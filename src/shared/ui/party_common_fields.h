#pragma once

#include "shared/ui/party_field_values.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class FormState;
class QWidget;

// A country of the configuration's list: code and name.
using CountryEntry = QPair<QString, QString>;

// The fields that the guest, company and vendor forms place after their own name field: the phone field,
// "email", "taxNumber" and the "Address" group ("address", "cityDistrictTown", "pincode", "state" and the
// required "country", whose value is the chosen (code, name) pair). Text values are "" when left empty.
// The group starts open when a party is being edited.
QList<QWidget*> partyCommonFields(FormState* form, const std::optional<PartyFieldValues>& party,
                                  const QList<CountryEntry>& countries, const QString& orgCountry);
