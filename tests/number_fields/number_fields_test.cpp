// Every numeric field of the client refuses a number it cannot hold: 40 digits and 1e30 are refused under the
// field, with the field's numeric message, and the submit sends nothing. One table over the forms; each
// form's numeric fields are found by what they refuse, and the table names those that must be among them.
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "../invoices/invoice_fixtures.h"
#include "core/currency.h"
#include "features/booking_money/security_deposit_close.h"
#include "features/booking_money/ui/advance_payment_form.h"
#include "features/booking_money/ui/reservation_addon_form.h"
#include "features/booking_money/ui/security_deposit_form.h"
#include "features/bookings/ui/room_reservation_form.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "features/credit/ui/company_form.h"
#include "features/credit/ui/record_payment_dialog.h"
#include "features/expense/ui/expense_form.h"
#include "features/folios/folio_service.h"
#include "features/folios/ui/folio_update_form.h"
#include "features/getting_started/ui/quick_start_room_setup.h"
#include "features/guests/ui/guest_form.h"
#include "features/hall_reservations/hall_service.h"
#include "features/hall_reservations/ui/cash_payment_form.h"
#include "features/hall_reservations/ui/hall_configurations.h"
#include "features/hall_reservations/ui/hall_reservation_form.h"
#include "features/inventory/ui/inventory_transaction_form.h"
#include "features/inventory/ui/stock_item_form.h"
#include "features/invoices/ui/invoice_settle_form.h"
#include "features/invoices/ui/modify_invoice.h"
#include "features/pricing/price_calendar_rules.h"
#include "features/pricing/rate_plan_rules.h"
#include "features/pricing/ui/rate_plans_page.h"
#include "features/pricing/ui/seasonal_overrides_list.h"
#include "features/pricing/ui/weekday_price_modifier_form.h"
#include "features/restaurant/ui/restaurant_settings.h"
#include "features/rooms_setup/ui/restriction_form.h"
#include "features/rooms_setup/ui/room_addons_page.h"
#include "features/rooms_setup/ui/room_types_page.h"
#include "features/settings/ui/org_settings_form.h"
#include "features/settings/ui/tax_admin_page.h"
#include "features/staff/ui/staff_settings_page.h"
#include "form_typing.h"
#include "router/ui/navigator.h"
#include "screen_rest.h"
#include "shared/ui/form_text_field.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace form_typing;

namespace {

const QStringList kCannotBeHeld{QStringLiteral("1234567890123456789012345678901234567890"),
                                QStringLiteral("1e30")};

struct FormRow {
    const char* name;
    std::function<QWidget*()> make;
    // The numeric fields that must be among those found.
    QStringList numeric;
    // Presses the form's submit as a user does; the kit's submit button unless the form has its own.
    std::function<void(QWidget*)> submit = [](QWidget* page) { pressSubmit(page); };
};

class NumberFieldsTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        backend.on("GET", "/api/staff/manage/", ScriptedReply::json(200, QJsonArray{}));
        watchRequestsOf(client.get());
    }
    void TearDown() override {
        navigator.reset();
        watchRequestsOf(nullptr);
        SessionBackendTest::TearDown();
    }

    QWidget* open(const std::function<QWidget*()>& make) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase(make);
        navigator->resize(1000, 720);
        navigator->show();
        // Pages that load a list first show their fields once it is in.
        EXPECT_TRUE(screenAtRest());
        return navigator->basePage();
    }

    std::unique_ptr<Navigator> navigator;
};

// The fields whose rule refuses "abc", with the message they refuse it with: the form's numeric fields (and
// any other field whose rule a word cannot pass, which must refuse these numbers too). Each field checks
// itself, so nothing is submitted while the fields are sought.
QList<std::pair<FormTextField*, QString>> refusingAWord(QWidget* page) {
    QList<std::pair<FormTextField*, QString>> found;
    for (FormTextField* field : page->findChildren<FormTextField*>()) {
        const QString before = field->lineEdit()->text();
        field->lineEdit()->setText(QStringLiteral("abc"));
        if (!field->validate()) {
            found.append({field, field->errorText()});
        }
        field->lineEdit()->setText(before);
        field->validate();
    }
    return found;
}

TEST_F(NumberFieldsTest, NumbersNoFieldCanHoldAreRefusedUnderTheFieldAndNothingIsSent) {
    const AdvancePaymentOperations prepayments{{},
                                               {},
                                               [](AdvancePayment payment, qint64 folio) {
                                                   return FolioService::createAdvancePayment(payment, folio);
                                               },
                                               {}};
    const SecurityDepositOperations deposits{{},
                                             {},
                                             [](SecurityDeposit deposit, qint64 folio) {
                                                 return FolioService::createSecurityDeposit(deposit, folio);
                                             },
                                             {},
                                             {}};
    const AddOnOperations extras{{},
                                 {},
                                 [](AddOn addOn, qint64 booking) {
                                     return FolioService::createRoomReservationAddon(1, addOn, booking);
                                 },
                                 {},
                                 {}};
    const FolioDetailRead folio = FolioDetailRead::fromJson(fixtures::folioDetailJson());
    const Invoice invoice = Invoice::fromJson(invoice_fixtures::invoiceJson(41));
    const QList<FormRow> forms{
        {"prepayment", [=] { return new AdvancePaymentForm(1045, std::nullopt, prepayments); }, {"amount"}},
        {"security deposit",
         [=] { return new SecurityDepositForm(1045, std::nullopt, deposits); },
         {"amount"}},
        {"extra",
         [=] { return new ReservationAddonForm(57, std::nullopt, extras, {}); },
         {"price", "quantity"}},
        {"expense", [] { return new ExpenseForm(std::nullopt); }, {"amount"}},
        {"folio header", [=] { return new FolioUpdateForm(folio); }, {"discount", "discount_food"}},
        {"booking",
         [=] {
             return new RoomReservationForm(
                 folio, folio.toRoomReservationRead(folio.reservations.first().id).value());
         },
         {"adults", "children"}},
        {"hall offline payment", [] { return new CashPaymentForm(3, std::nullopt, {}); }, {"amount"}},
        {"hall booking",
         [] { return new HallReservationForm(HallReservationForm::Inputs{}); },
         {"cash_total"}},
        {"stock item", [] { return new StockItemForm(std::nullopt); }, {"threshold"}},
        {"stock movement",
         [] {
             return new InventoryTransactionForm(std::nullopt, PyTupleIntStr{50, "Purchase"}, 5,
                                                 std::nullopt);
         },
         {"quantity"}},
        {"invoice change",
         [=] { return new ModifyInvoice(invoice); },
         {"discount_rt", "qt_0", "unit_price_0"}},
        {"settle",
         [=] { return new InvoiceSettleForm(invoice); },
         {"amount_1"},
         [](QWidget* page) {
             auto submitting = qobject_cast<InvoiceSettleForm*>(page)->submitForm();
             QCoreApplication::processEvents();
         }},
        {"credit payment",
         [] { return new RecordPaymentDialog(CreditCompany{}, 100_money); },
         {"amount"},
         [](QWidget* page) { pressSubmit(page, QStringLiteral("credit_payment_submit")); }},
        {"rate plan", [] { return new RatePlanForm(); }, {"price_multiplier", "absolute_amount"}},
        {"seasonal price", [] { return new SeasonalOverrideForm(); }, {"price_multiplier"}},
        {"weekday prices", [] { return new WeekdayPriceModifierForm(); }, {"monday", "sunday"}},
        {"dish",
         [] { return new MenuItemForm(); },
         {"price", "priceMode2", "priceMode3", "propertyPriority"}},
        {"stay restriction", [] { return new RestrictionForm(); }, {}},
        {"room type",
         [] { return new RoomTypeForm(); },
         {"price", "base_occupancy", "max_occupancy", "extra_guest_surcharge", "occ_children",
          "online_holdback"}},
        {"room add-on", [] { return new RoomAddonForm(); }, {"price"}},
        {"hall add-on", [] { return new HallAddonForm(); }, {"price"}},
        {"property settings", [] { return new OrgSettingsForm(); }, {"housekeepingStayoverEveryNNights"}},
        {"tax", [] { return new TaxForm(); }, {"comp_1_rate", "comp_2_rate"}},
        {"staff settings",
         [] { return new StaffSettingsPage(); },
         {"staff_session_idle_minutes", "staff_pin_freshness_seconds"},
         [](QWidget* page) { pressSubmit(page, QStringLiteral("staff_settings_save")); }},
        {"quick room setup",
         [] { return new QuickStartRoomSetup(PropertyType::hotel); },
         {"price"},
         [](QWidget* page) { pressSubmit(page, QStringLiteral("quick_setup_submit")); }},
        {"guest", [] { return new GuestForm(std::nullopt); }, {"contactNumber"}},
        {"company", [] { return new CompanyForm(std::nullopt); }, {"contactNumber"}},
    };
    for (const FormRow& row : forms) {
        SCOPED_TRACE(row.name);
        QWidget* page = open(row.make);
        ASSERT_TRUE(page);
        backend.clearRequests();
        const QList<std::pair<FormTextField*, QString>> fields = refusingAWord(page);
        QStringList names;
        for (const auto& [field, message] : fields) {
            names.append(field->name());
        }
        for (const QString& expected : row.numeric) {
            EXPECT_TRUE(names.contains(expected)) << "no numeric field " << expected.toStdString()
                                                  << " among " << names.join(", ").toStdString();
        }
        EXPECT_FALSE(fields.isEmpty()) << "no numeric field found";
        for (const auto& [field, message] : fields) {
            const QString before = field->lineEdit()->text();
            for (const QString& typed : kCannotBeHeld) {
                field->lineEdit()->setText(typed);
                row.submit(page);
                ASSERT_TRUE(requestsAnswered(backend));
                // The message of a number that cannot be read: the same the field gives a word.
                EXPECT_EQ(field->errorText(), message)
                    << field->name().toStdString() << " took " << typed.toStdString();
                EXPECT_EQ(errorUnder(page, field->name()), message) << field->name().toStdString();
            }
            field->lineEdit()->setText(before);
        }
        EXPECT_EQ(writes(backend).join(", ").toStdString(), "");
    }
}

}  // namespace

namespace {

// The inputs outside the form kit (the price calendar's dialogs, the deposit close dialog, the shift's cash
// counts, the rate plan's preview) read typed numbers by the same rule: what cannot be held reads as nothing,
// and their confirm then does nothing.
TEST(NumberFieldRuleTest, InputsOutsideFormsReadOnlyWhatTheyCanHold) {
    // A property whose dinar has three decimals: the price, kept deposit and count go out with all three.
    setOrgCurrency(QStringLiteral("KW"), QStringLiteral("KWD"));
    const struct {
        const char* name;
        std::function<bool(const QString&)> reads;
    } inputs[] = {
        {"night price", [](const QString& text) { return price_calendar::readPrice(text).has_value(); }},
        {"kept deposit", [](const QString& text) { return depositCloseResult(text, 100_money).has_value(); }},
        {"counted cash",
         [](const QString& text) {
             return readTypedAmount(text, {.decimals = propertyAmountDecimals()}).has_value();
         }},
        {"rate plan amount",
         [](const QString& text) { return rate_plan_rules::readAmount(text).has_value(); }},
        {"rate plan multiplier",
         [](const QString& text) { return rate_plan_rules::readMultiplier(text).has_value(); }},
    };
    for (const auto& input : inputs) {
        EXPECT_TRUE(input.reads(QStringLiteral("12.345"))) << input.name;
        for (const QString& typed : kCannotBeHeld) {
            EXPECT_FALSE(input.reads(typed)) << input.name << " read " << typed.toStdString();
        }
    }
    // Where the bodies carry two decimals, a third is refused rather than rounded away; the rate plan's
    // amount travels as a number and keeps it.
    setOrgCurrency({}, {});
    for (const auto& input : inputs) {
        const bool exact = QByteArray(input.name).startsWith("rate plan");
        EXPECT_EQ(input.reads(QStringLiteral("12.345")), exact) << input.name;
        EXPECT_TRUE(input.reads(QStringLiteral("12.34"))) << input.name;
    }
}

}  // namespace
