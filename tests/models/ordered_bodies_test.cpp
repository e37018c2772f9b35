// The request bodies whose keys the backend documents in an order go out in that order, key for key, with
// their amounts as the numbers or texts they travel as.
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/ui/folio_update_form.h"
#include "shared/models/folio_models.h"
#include "shared/models/guest.h"
#include "shared/models/menu_item.h"
#include "shared/models/price_calendar_models.h"
#include "shared/models/rooms_models.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace {

// The id and the title are the two keys that the nested tax object has in the expected bodies.
Tax vat() {
    Tax tax;
    tax.id = 2;
    tax.title = QStringLiteral("VAT");
    return tax;
}

// Fills the fields that room types and dishes have in common. The price 45.125 has three decimals
// on purpose of the check: a body that rounded it to cents would no longer match.
template <typename T>
void fillProduct(T& product) {
    product.id = 0;
    product.name = QStringLiteral("Suite");
    product.unit = QStringLiteral("UNT");
    product.stockKeepingUnit = 100;
    product.tax = vat();
    product.price = 45.125_money;
    product.priceMode2 = 3_money;
    product.priceMode3 = 12.5_money;
    product.applyDiscount = true;
    product.levyBasis = 0;
    product.deleted = false;
}

TEST(OrderedBodiesTest, EachBodyKeepsItsDocumentedKeyOrder) {
    BlockedRooms blocker;
    // The start of the day is local midnight, and the body gives it with milliseconds and no zone.
    // The id isn't set here and goes out as 0.
    blocker.start = QDate(2025, 3, 1).startOfDay();
    blocker.end = QDate(2025, 3, 4).startOfDay();
    blocker.rooms = {12, 14};
    blocker.reason = QStringLiteral("Painting");

    // The rate plan stays unset and is expected as null. The price travels as a text here, so
    // 45.125 becomes "45.13".
    PriceOverrideChange change;
    change.roomTypeId = 7;
    change.dateFrom = QDate(2026, 3, 3);
    change.dateTo = QDate(2026, 3, 4);
    change.price = 45.125_money;

    RoomType roomType;
    fillProduct(roomType);
    roomType.properties.beds = 2;
    roomType.syncChannelManager = true;
    roomType.onlineHoldback = 1;

    MenuItem dish;
    fillProduct(dish);
    // Has to follow fillProduct, which would otherwise overwrite the name with "Suite".
    dish.name = QStringLiteral("Soup");
    dish.properties.category = 4;
    dish.properties.priority = 50;

    RatePlan plan;
    plan.id = 0;
    plan.name = QStringLiteral("Breakfast");
    plan.active = true;
    // Travels as a number and therefore keeps its third decimal. The multiplier isn't set and goes
    // out as null.
    plan.absoluteAmount = 12.345_money;
    plan.mealPlan = 2;
    plan.roomTypes = {7};

    FolioDetailRead folio;
    folio.id = 1045;
    folio.displayId = 45;
    folio.ratePlan = 3;
    Guest guest;
    guest.id = 8;
    // The header body draws on two sources: the folio gives the ids and the rate plan, and these
    // form values the rest, with the guest reduced to the id 8 under lead_guest. A QVariantMap
    // sorts its keys, so the expected order can't come from the order written here.
    const QVariantMap folioValues{{"merged_invoice", true},
                                  {"color_code", 3},
                                  {"ota", "booking_com"},
                                  {"notes", "Late arrival"},
                                  {"discount", 12.5},
                                  {"discount_food", 0.125},
                                  {"price_including_tax", false},
                                  {"guest", QVariant::fromValue(guest)}};

    // The bodies are built while this array is initialised, so changes to the records above must
    // come before it. In the last body both amounts are texts with two decimals: 12.345 gives
    // "12.35" and 0.5 gives "0.50".
    const struct {
        const char* name;
        OrderedJsonObject body;
        const char* text;
    } cases[] = {
        {"room blocker", blocker.toJson(),
         R"({"id":0,"start":"2025-03-01T00:00:00.000","end":"2025-03-04T00:00:00.000","rooms":[12,14],)"
         R"("reason":"Painting"})"},
        {"nightly price override", change.toJson(),
         R"({"room_type_id":7,"rate_plan_id":null,"date_from":"2026-03-03","date_to":"2026-03-04",)"
         R"("price":"45.13"})"},
        {"room type", roomType.toJson(),
         R"({"id":0,"name":"Suite","unit":"UNT","stock_keeping_unit":100,"tax":{"id":2,"title":"VAT"},)"
         R"("price":45.125,"price_mode2":3,"price_mode3":12.5,"apply_discount":true,"levy_basis":0,)"
         R"("deleted":false,"properties":{"beds":2,"occ_children":0,"occ_infants":0},)"
         R"("sync_channel_manager":true,"online_holdback":1,"photo_url":null})"},
        {"dish", dish.toJson(),
         R"({"id":0,"name":"Soup","unit":"UNT","stock_keeping_unit":100,"tax":{"id":2,"title":"VAT"},)"
         R"("price":45.125,"price_mode2":3,"price_mode3":12.5,"apply_discount":true,"levy_basis":0,)"
         R"("deleted":false,"properties":{"best_seller":false,"category":4,"priority":50}})"},
        {"rate plan", plan.toJson(),
         R"({"id":0,"name":"Breakfast","active":true,"price_multiplier":null,"absolute_amount":12.345,)"
         R"("meal_plan":2,"room_types":[7],"sell_online":false})"},
        {"folio header", FolioUpdateForm::folioUpdateBody(folio, folioValues),
         R"({"id":1045,"display_id":45,"invoice_by_hour":false,"merged_invoice":true,"color_code":3,)"
         R"("ota":"booking_com","notes":"Late arrival","price_including_tax":false,"invoice_room_folio":null,)"
         R"("invoice_food_folio":null,"discount":12.5,"discount_food":0.125,"rate_plan":3,"lead_guest":8})"},
        {"shift close", CashierShiftService::closePayload(12.345_money, 0.5_money, "Till 1", ""),
         R"({"declared_cash":"12.35","closing_float":"0.50","notes":"Till 1","handover_notes":""})"},
    };
    for (const auto& c : cases) {
        // Compares the bytes, because parsing into a QJsonObject would sort the keys and lose the
        // order under test.
        EXPECT_EQ(c.body.toJson(), QByteArray(c.text)) << c.name;
    }
}

}  // namespace
