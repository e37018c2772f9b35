#include "back_office_journey.h"

#include <functional>

namespace {

// A form with a field that takes no negative value, as its user reaches it.
struct NonNegativeField {
    const char* form;
    // The clicks that open the form; false when it does not open.
    std::function<bool()> open;
    QString field;
    QString submit = QStringLiteral("form_submit");
    // The field's editor, when the form names it other than "<field>_input".
    QString editor = QString();
};

}  // namespace

class NonNegativeFieldsJourney : public BackOfficeJourney {
protected:
    // Opens the page and presses its add button, waiting for the form it opens.
    bool addOn(const QString& location, const QString& page, const QString& add, const QString& form) {
        return open(location, page) && app.scrollToAndClick(add) && app.waitFor(form, 10000);
    }

    // Clicks the header of a folded section of the form when the field lies in it.
    bool unfold(const QString& section, const QString& field) {
        QWidget* editor = app.waitFor(field + QStringLiteral("_input"), 2000);
        if (editor) {
            return true;
        }
        QWidget* tile = app.waitFor(section, 10000);
        QWidget* header =
            tile ? tile->findChild<QWidget*>(QStringLiteral("form_expansion_tile_header")) : nullptr;
        if (!header) {
            ADD_FAILURE() << "no section " << section.toStdString();
            return false;
        }
        app.scrollIntoView(header);
        app.click(header);
        return app.waitFor(field + QStringLiteral("_input"), 5000) != nullptr;
    }

    // The getting-started checklist of the side menu opens the quick room set-up from its rooms step.
    bool openQuickRoomSetup() {
        JourneyHarness::waitOutClosingClick();
        if (!app.find(QStringLiteral("getting_started_step_rooms")) ||
            !app.find(QStringLiteral("getting_started_step_rooms"))->isVisible()) {
            if (!app.scrollToAndClick(QStringLiteral("getting_started_header"))) {
                return false;
            }
        }
        return app.scrollToAndClick(QStringLiteral("getting_started_step_rooms")) &&
               app.waitFor(QStringLiteral("quick_start_room_setup"), 10000);
    }

    // A table order's own page, on its guest tab.
    bool openTableOrder() {
        if (!open(QStringLiteral("/restaurant/home"), QStringLiteral("restaurant_open_orders")) ||
            !app.waitFor(QStringLiteral("order_card_120"), 10000) ||
            !app.click(QStringLiteral("order_card_120"))) {
            return false;
        }
        return app.waitFor(QStringLiteral("restaurant_order_page"), 10000) &&
               clickTab(QStringLiteral("restaurant_order_tabs"), 0);
    }
};

namespace {

// Every form with a field the Parts keep from going below zero: "-5" typed there is refused under the field
// and nothing reaches the backend, whichever check the field runs.
TEST_F(NonNegativeFieldsJourney, EveryFieldThatTakesNoNegativeValueRefusesOne) {
    const auto add = [this](const char* location, const char* page, const char* button, const char* form) {
        return [=, this] {
            return addOn(QString::fromLatin1(location), QString::fromLatin1(page),
                         QString::fromLatin1(button), QString::fromLatin1(form));
        };
    };
    const NonNegativeField fields[] = {
        {"expense", add("/expenses/home", "expenses_list", "fab_new_expense", "expense_form"),
         QStringLiteral("amount")},
        {"stock item", add("/inventory/stock-items", "stock_items_list", "crud_grid_add", "stock_item_form"),
         QStringLiteral("threshold")},
        {"stock transaction",
         add("/inventory/home", "inventory_home", "fab_new_inventory_transaction",
             "inventory_transaction_form"),
         QStringLiteral("quantity")},
        {"hall booking",
         add("/hall/bookings", "hall_reservations", "fab_new_hall_booking", "hall_reservation_form"),
         QStringLiteral("cash_total")},
        {"room type", add("/settings/rooms?tab=1", "room_types_page", "fab_new_room_type", "room_type_form"),
         QStringLiteral("price")},
        {"room add-on",
         add("/settings/rooms?tab=2", "room_addons_page", "fab_new_room_addon", "room_addon_form"),
         QStringLiteral("price")},
        {"stay restriction",
         add("/settings/rooms?tab=3", "rooms_settings_tabs", "fab_new_restriction", "restriction_form"),
         QStringLiteral("min_stay_arrival")},
        {"rate plan",
         add("/settings/pricing?tab=1", "rate_plans_page", "fab_new_rate_plan", "rate_plan_form"),
         QStringLiteral("price_multiplier")},
        {"seasonal override",
         add("/settings/pricing?tab=2", "seasonal_overrides_list", "fab_new_seasonal_override",
             "seasonal_override_form"),
         QStringLiteral("price_multiplier")},
        {"weekday prices",
         [this] {
             return open(QStringLiteral("/settings/pricing?tab=3"),
                         QStringLiteral("weekday_price_modifier_form")) != nullptr;
         },
         QStringLiteral("saturday")},
        {"dish",
         add("/settings/restaurant", "restaurant_settings_tabs", "fab_new_menu_item", "menu_item_form"),
         QStringLiteral("price")},
        {"hall add-on",
         [this] {
             return open(QStringLiteral("/settings/hall"), QStringLiteral("hall_configurations")) &&
                    clickTab(QStringLiteral("hall_settings_tabs"), 1) &&
                    app.scrollToAndClick(QStringLiteral("fab_new_hall_addon")) &&
                    app.waitFor(QStringLiteral("hall_addon_form"), 10000);
         },
         QStringLiteral("price")},
        {"tax", add("/settings/taxes", "tax_admin_page", "fab_new_tax", "tax_form"),
         QStringLiteral("comp_1_rate")},
        {"property settings",
         [this] {
             return open(QStringLiteral("/settings/organization"), QStringLiteral("org_settings_form")) &&
                    unfold(QStringLiteral("section_direct_bookings"), QStringLiteral("beMinLengthOfStay"));
         },
         QStringLiteral("beMinLengthOfStay")},
        {"staff settings",
         [this] {
             return open(QStringLiteral("/settings/staff"), QStringLiteral("staff_settings_page")) &&
                    unfold(QStringLiteral("staff_settings_expansion"),
                           QStringLiteral("staff_session_idle_minutes"));
         },
         QStringLiteral("staff_session_idle_minutes"), QStringLiteral("staff_settings_save")},
        {"table order", [this] { return openTableOrder(); }, QStringLiteral("discount"),
         QStringLiteral("restaurant_order_update")},
        {"quick room set-up", [this] { return openQuickRoomSetup(); }, QStringLiteral("price"),
         QStringLiteral("quick_setup_submit"), QStringLiteral("quick_setup_price")},
    };
    for (const NonNegativeField& form : fields) {
        SCOPED_TRACE(form.form);
        ASSERT_TRUE(form.open()) << "the form does not open";
        const QString editor = form.editor.isEmpty() ? form.field + QStringLiteral("_input") : form.editor;
        QWidget* input = app.waitFor(editor);
        ASSERT_NE(input, nullptr) << "no field " << editor.toStdString();
        app.scrollIntoView(input);
        ASSERT_TRUE(app.type(editor, QStringLiteral("-5")));
        const qsizetype before = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(form.submit));
        EXPECT_TRUE(app.waitUntil([&] { return !fieldError(form.field).isEmpty(); }, 2000))
            << "the field shows no error";
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(before), QStringList()) << "a negative value reached the backend";
        // A form in a sheet is put away; the pages are left through the side menu by the next one.
        if (app.find(QStringLiteral("quick_start_room_setup")) &&
            app.find(QStringLiteral("quick_start_room_setup"))->isVisible()) {
            app.key(Qt::Key_Escape);
        }
    }
}

}  // namespace
