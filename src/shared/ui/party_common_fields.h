#pragma once

#include "shared/models/party.h"
#include "shared/models/py_tuple.h"

#include <QList>
#include <QString>

class FormState;
class QWidget;

// The fields that the guest, company and vendor forms place after their own name field: the phone field,
// "email", "taxNumber" and the "Address" group ("address", "cityDistrictTown", "pincode", "state" and the
// required "country", whose value is the chosen PyTupleStrStr of the configuration's country list). Text
// values are "" when left empty. The group starts open when a party is being edited (party not null).
// Two fields side by side in equal halves, 16 apart, aligned to their tops.
QWidget* fieldHalves(QWidget* left, QWidget* right);

QList<QWidget*> partyCommonFields(FormState* form, const Party* party, const QList<PyTupleStrStr>& countries,
                                  const QString& orgCountry);
