/*
 * Checks the contact and address fields that party forms share, from their starting values to what
 * the form submits. PartyForm builds the fields into a window and registers them with a FormState;
 * the tests type into the inputs, then read the results through the form's validate, value and
 * field calls. Passing no party gives a new one, prefilled from the property's country, while
 * passing a party shows its own data.
 */
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_state.h"
#include "shared/ui/party_common_fields.h"
#include "shared/ui/phone_field.h"
#include "shared/ui/searchable_dropdown_field.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The tests rely on what this list lacks: neither AS nor FR is in it, so a property there leaves
// the country unchosen.
const QList<PyTupleStrStr> kCountries{{QStringLiteral("DE"), QStringLiteral("Germany")},
                                      {QStringLiteral("IN"), QStringLiteral("India")},
                                      {QStringLiteral("TH"), QStringLiteral("Thailand")}};

// Its country, DE, and its calling code, 44, differ from those of the property in IN, so a test
// can tell which source filled a field. The phone number does not fit in 32 bits.
Party guestParty() {
    Party party;
    party.id = 3;
    party.name = QStringLiteral("Maria Fernández");
    party.contactNumberCountryCode = 44;
    party.contactNumber = 9876543210;
    party.cityDistrictTown = QStringLiteral("Leeds");
    party.country = QStringLiteral("DE");
    return party;
}

// The party fields in a window, as the guest, company and vendor forms place them.
struct PartyForm {
    // The party may be null, which stands for a new one. Adding the widgets to the layout makes
    // the window their parent, and so their owner.
    PartyForm(const Party* party, const QString& orgCountry) {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* widget : partyCommonFields(&form, party, kCountries, orgCountry)) {
            layout->addWidget(widget);
        }
        window.show();
    }
    // Inputs carry the field's name with "_input" appended; an unknown name gives null.
    QLineEdit* input(const QString& name) {
        return window.findChild<QLineEdit*>(name + QStringLiteral("_input"));
    }
    // Looked up by type alone, which works as long as the fields contain a single expansion tile.
    FormExpansionTile* addressGroup() { return window.findChild<FormExpansionTile*>(); }

    // Declared before the window, so it is destroyed after it: the field widgets go first, while
    // the form they were built with still exists.
    FormState form;
    QWidget window;
};

TEST(PhoneField, InitialCallingCode) {
    const Party party = guestParty();
    // The party's own code wins over the country: 44 although IN would give 91. Without a party
    // the country decides, and without a country the result is 1.
    EXPECT_EQ(PhoneField::initialCallingCode(&party, QStringLiteral("IN")), QStringLiteral("44"));
    EXPECT_EQ(PhoneField::initialCallingCode(nullptr, QStringLiteral("IN")), QStringLiteral("91"));
    // Some codes contain a hyphen, so the result has to be text and not a number.
    EXPECT_EQ(PhoneField::initialCallingCode(nullptr, QStringLiteral("AS")), QStringLiteral("1-684"));
    EXPECT_EQ(PhoneField::initialCallingCode(nullptr, std::nullopt), QStringLiteral("1"))
        << "no configuration";
}

TEST(PartyCommonFields, NewPartyStartsFromThePropertyAndDeliversEmptyTexts) {
    PartyForm page(nullptr, QStringLiteral("IN"));
    EXPECT_FALSE(page.addressGroup()->isExpanded());
    EXPECT_EQ(page.input(QStringLiteral("contactNumberCountryCode"))->text(), QStringLiteral("91"));
    QTest::keyClicks(page.input(QStringLiteral("contactNumber")), QStringLiteral("9876543210"));

    ASSERT_TRUE(page.form.validate());
    const QVariantMap values = page.form.values();
    // The inputs hold text, but the form delivers both phone parts as 64-bit integers.
    EXPECT_EQ(values.value("contactNumberCountryCode"), QVariant(qint64(91)));
    EXPECT_EQ(values.value("contactNumber"), QVariant(qint64(9876543210)));
    for (const char* name : {"email", "taxNumber", "address", "cityDistrictTown", "pincode", "state"}) {
        EXPECT_EQ(values.value(name), QVariant(QString())) << name;
    }
    // The closed address group still submits the property's country.
    EXPECT_EQ(values.value("country").value<PyTupleStrStr>().key, QStringLiteral("IN"));
}

TEST(PartyCommonFields, EditedPartyOpensTheAddressAndShowsItsValues) {
    const Party party = guestParty();
    PartyForm page(&party, QStringLiteral("IN"));
    EXPECT_TRUE(page.addressGroup()->isExpanded());
    EXPECT_EQ(page.input(QStringLiteral("contactNumberCountryCode"))->text(), QStringLiteral("44"));
    EXPECT_EQ(page.input(QStringLiteral("contactNumber"))->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(page.form.value("country").value<PyTupleStrStr>().label, QStringLiteral("Germany"));
}

TEST(PartyCommonFields, HyphenatedCallingCodeBlocksTheFormAndAHiddenFailureOpensItsGroup) {
    // American Samoa's code is not digits; France is not in the country list, so no country is chosen.
    PartyForm page(nullptr, QStringLiteral("AS"));
    QTest::keyClicks(page.input(QStringLiteral("contactNumber")), QStringLiteral("6845551234"));
    EXPECT_EQ(page.input(QStringLiteral("contactNumberCountryCode"))->text(), QStringLiteral("1-684"));

    // Validation does more than report: it sets the error texts read below and opens the address
    // group around the failing country.
    EXPECT_FALSE(page.form.validate());
    EXPECT_EQ(page.form.field(QStringLiteral("contactNumberCountryCode"))->errorText(),
              QStringLiteral("Value must be numeric."));
    EXPECT_EQ(page.form.field(QStringLiteral("country"))->errorText(),
              QStringLiteral("This field cannot be empty."));
    EXPECT_TRUE(page.addressGroup()->isExpanded()) << "a failing field inside the closed group is shown";
}

TEST(SearchableDropdownField, SearchNarrowsTheMenuAndEnterChooses) {
    // FR matches no entry, so nothing is chosen at first and the final value can only come from
    // the menu.
    PartyForm page(nullptr, QStringLiteral("FR"));
    auto* country = qobject_cast<SearchableDropdownField*>(page.form.field(QStringLiteral("country")));
    ASSERT_NE(country, nullptr);
    EXPECT_FALSE(page.form.value("country").isValid());

    country->openMenu();
    // Lower-case "tha" has to find "Thailand", so case is ignored; neither "Germany" nor "India"
    // contains it.
    QTest::keyClicks(country->searchBox(), QStringLiteral("tha"));
    int shown = 0;
    for (int row = 0; row < country->menuList()->count(); ++row) {
        // The search hides rows and leaves them in the list, so count() alone would still give all
        // three.
        shown += country->menuList()->item(row)->isHidden() ? 0 : 1;
    }
    EXPECT_EQ(shown, 1);
    // Enter is sent to the search box, not to the list, and takes the one row left.
    QTest::keyClick(country->searchBox(), Qt::Key_Return);
    EXPECT_FALSE(country->isMenuOpen());
    EXPECT_EQ(page.form.value("country").value<PyTupleStrStr>().key, QStringLiteral("TH"));
}

}  // namespace
