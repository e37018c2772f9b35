/*
 * Builds the contact, tax and address inputs for a party, filled from an existing party or left
 * blank for a new one. The form is handed to each input as it is constructed, while the returned
 * list carries only the widgets to lay out. Address inputs sit inside an expansion tile, some of
 * them paired side by side, so the caller receives the tile and not its contents.
 */
#include "shared/ui/party_common_fields.h"

#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/phone_field.h"
#include "shared/ui/searchable_dropdown_field.h"

#include <QHBoxLayout>

namespace {

FormTextField* textField(FormState* form, const QString& name, const QString& label, const QString& initial) {
    return new FormTextField(form, name, {.label = label, .initialText = initial});
}

// Each item carries its whole country tuple as data, while selection goes by key, so initialCode
// has to be a country's key and not its label. This field has a required validator, unlike those
// from textField.
SearchableDropdownField* countryField(FormState* form, const QList<PyTupleStrStr>& countries,
                                      const QString& initialCode) {
    QList<DropdownItem> items;
    items.reserve(countries.size());
    for (const PyTupleStrStr& country : countries) {
        items.append({country.key, country.label, QVariant::fromValue(country)});
    }
    return new SearchableDropdownField(form, QStringLiteral("country"),
                                       {.label = QStringLiteral("Country"),
                                        .items = std::move(items),
                                        .initialKey = initialCode,
                                        .validator = Validators::required()});
}

}  // namespace

// Equal stretch factors share the width evenly, and top alignment keeps the two fields level when
// one grows taller. The row starts without a parent, so the caller must place it; its layout makes
// both fields its children.
QWidget* fieldHalves(QWidget* left, QWidget* right) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(left, 1, Qt::AlignTop);
    layout->addWidget(right, 1, Qt::AlignTop);
    return row;
}

QList<QWidget*> partyCommonFields(FormState* form, const Party* party, const QList<PyTupleStrStr>& countries,
                                  const QString& orgCountry) {
    const auto text = [party](QString Party::*member) { return party ? party->*member : QString(); };
    // An absent party and an unset optional both give an empty string.
    const auto optionalText = [party](std::optional<QString> Party::*member) {
        return party ? (party->*member).value_or(QString()) : QString();
    };
    auto* phone = new PhoneField(form, party, orgCountry);
    auto* email = textField(form, QStringLiteral("email"), QStringLiteral("E-mail (Optional)"),
                            optionalText(&Party::email));
    auto* taxNumber = textField(form, QStringLiteral("taxNumber"), QStringLiteral("Tax number (optional)"),
                                optionalText(&Party::taxNumber));
    auto* address =
        new FormExpansionTile(QStringLiteral("Address"), QStringLiteral("Optional"), party != nullptr);
    address->addChild(textField(form, QStringLiteral("address"),
                                QStringLiteral("House no., street, locality"), text(&Party::address)));
    address->addChild(fieldHalves(
        textField(form, QStringLiteral("cityDistrictTown"), QStringLiteral("City"),
                  text(&Party::cityDistrictTown)),
        textField(form, QStringLiteral("pincode"), QStringLiteral("Postal code"), text(&Party::pincode))));
    // The organisation's country is used only when there is no party; an existing party's country
    // is passed on even if empty.
    address->addChild(fieldHalves(
        textField(form, QStringLiteral("state"), QStringLiteral("State/Province"), text(&Party::state)),
        countryField(form, countries, party ? party->country : orgCountry)));
    return {phone, email, taxNumber, address};
}
