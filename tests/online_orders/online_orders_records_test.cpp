/*
 * Checks how online room orders are read from JSON, worded for the orders screen and requested
 * from the backend. The reading tests take a complete order from the fixtures and alter single
 * keys, which separates values that are tolerated from those that are refused. The service tests
 * then cover paging, the waiting count and an incomplete page.
 */
#include "app_localizations.h"
#include "features/online_orders/ui/online_orders_screen.h"
#include "online_order_fixtures.h"
#include "reader_cases.h"
#include "request_cases.h"
#include "shared/services/online_orders_service.h"
#include "test_helpers.h"

namespace {

using namespace orderFixtures;

// Text and numbers both convert, and a third decimal survives, while a word, null or a boolean
// comes to zero instead of throwing.
TEST(OnlineRoomOrderTest, MoneyIsLenient) {
    struct Case {
        QJsonValue value;
        Money expected;
    };
    for (const Case& c :
         {Case{"abc", 0_money}, Case{7, 7_money}, Case{"12.5", 12.50_money}, Case{"12.345", 12.345_money},
          Case{QJsonValue(), 0_money}, Case{true, 0_money}, Case{"0.00", 0_money}}) {
        EXPECT_EQ(moneyFromJson(c.value), c.expected) << c.value.toVariant().toString().toStdString();
    }
}

TEST(OnlineRoomOrderTest, ReadsEveryKeyAndRefusesMissingOnes) {
    const OnlineRoomOrder order = OnlineRoomOrder::fromJson(orderJson(4));
    EXPECT_EQ(order.status, OnlineOrderStatus::waiting);
    EXPECT_EQ(order.channel, OnlineOrderChannel::bookingEngine);
    EXPECT_EQ(order.checkIn, QDate(2025, 3, 10));
    EXPECT_EQ(order.advanceDeposit, 12.50_money);
    // The path joins the folio id, 900 + 4, and the reservation id.
    EXPECT_EQ(order.bookingPath(), "/room/bookings/904/500");

    // Keys that are present but hold odd values still give an order: unfamiliar words become
    // unknown, a null date stays empty and a null deposit is zero. Nights of 2.9 are cut to 2,
    // where rounding would give 3, and a null reservation puts 0 in the path.
    QJsonObject loose = orderJson(4, "archived", QJsonValue());
    loose["channel"] = "fax";
    loose["check_in"] = QJsonValue();
    loose["advance_deposit"] = QJsonValue();
    loose["nights"] = 2.9;
    const OnlineRoomOrder read = OnlineRoomOrder::fromJson(loose);
    EXPECT_EQ(read.status, OnlineOrderStatus::unknown);
    EXPECT_EQ(read.channel, OnlineOrderChannel::unknown);
    EXPECT_FALSE(read.checkIn.has_value());
    EXPECT_EQ(read.nights, 2);
    EXPECT_TRUE(read.advanceDeposit.isZero());
    EXPECT_EQ(read.bookingPath(), "/room/bookings/904/0");

    // Leniency ends at missing keys: reservation_id may be null, as above, but not absent, and
    // total must be there although its amount is read leniently. Ids are strict about type, so
    // "904" as text is refused.
    json_edit::expectRefused(orderJson(4), &OnlineRoomOrder::fromJson,
                             {{"status", json_edit::remove},
                              {"channel", json_edit::remove},
                              {"guest_name", QJsonValue()},
                              {"check_out", json_edit::remove},
                              {"reservation_id", json_edit::remove},
                              {"total", json_edit::remove},
                              {"overbooked", QJsonValue()},
                              {"folio_id", "904"}});
}

TEST(OnlineRoomOrderTest, RowTexts) {
    AppLocalizations::setCurrentLocale("en");
    const AppLocalizations& l10n = AppLocalizations::current();
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change;
        QString stay;
        QString source;
        QString status;
    };
    // Each case edits a fresh order 1, which is waiting, from the booking engine with source
    // "direct". An external reference is appended to the source text, and a "google" source is
    // shown in place of the channel.
    const QList<Case> cases{
        {"on hold", [](QJsonObject&) {}, "Mar 10 → Mar 12 · 2 nights", "Booking engine", "On Hold"},
        {"website",
         [](QJsonObject& o) {
             o["channel"] = "website_api";
             o["external_reference"] = "WEB-7";
         },
         "Mar 10 → Mar 12 · 2 nights", "Website · WEB-7", "On Hold"},
        {"google overbooked",
         [](QJsonObject& o) {
             o["source"] = "google";
             o["overbooked"] = true;
         },
         "Mar 10 → Mar 12 · 2 nights", "Google", "On Hold · Overbooked"},
        {"no dates",
         [](QJsonObject& o) {
             // One missing date blanks the whole stay text, even though the check-in and the 2
             // nights are still there.
             o["check_out"] = QJsonValue();
             o["status"] = "removed";
         },
         "", "Booking engine", "Removed"},
        {"unknown",
         [](QJsonObject& o) {
             o["status"] = "lost";
             o["nights"] = 1;
         },
         "Mar 10 → Mar 12 · 1 night", "Booking engine", "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json = orderJson(1);
        c.change(json);
        const OnlineRoomOrder order = OnlineRoomOrder::fromJson(json);
        EXPECT_EQ(OnlineOrdersScreen::_stay(l10n, order), c.stay);
        EXPECT_EQ(OnlineOrdersScreen::_sourceText(l10n, order), c.source);
        EXPECT_EQ(OnlineOrdersScreen::_statusText(l10n, order), c.status);
    }
    // The cell splits what _statusText joins: "On Hold · Overbooked" becomes the text "On Hold"
    // and a separate pill in capitals.
    QJsonObject overbooked = orderJson(1);
    overbooked["overbooked"] = true;
    const DvCell cell = OnlineOrdersScreen::_statusCell(l10n, OnlineRoomOrder::fromJson(overbooked));
    EXPECT_EQ(cell.text, "On Hold");
    // The colours are written as 0xAARRGGBB; fromRgba keeps the leading FF as full opacity.
    EXPECT_EQ(cell.chipBorderColor, QColor::fromRgba(0xFFE3B65E));
    EXPECT_EQ(cell.pillText, "OVERBOOKED");
    EXPECT_EQ(cell.pillColor, QColor::fromRgba(0xFFDD0303));
    // The locale is set through a static call, so "en" would otherwise carry over into later
    // tests.
    AppLocalizations::setCurrentLocale(QString());
}

class OnlineOrdersServiceTest : public RequestCaseTest {};

TEST_F(OnlineOrdersServiceTest, SendsItsRequests) {
    // A row gives the call, the method, path and query it must produce, and the scripted reply.
    // The first row passes no offset and must send 0; both pages must send a limit of 50.
    expectRequests({
        {"first page",
         [] { await(OnlineOrdersService::fetchRoomOrders(OnlineOrderFilter::all)); },
         "GET",
         "/api/online-orders/rooms/",
         {{"status", "all"}, {"limit", "50"}, {"offset", "0"}},
         {},
         ScriptedReply::json(200, pageJson(1, 2, 2))},
        {"next page",
         [] {
             // With 51 orders in total, offset 50 leaves one. The count must come from the
             // answer's own field, not from the number of orders on the page.
             const OnlineRoomOrderPage page =
                 await(OnlineOrdersService::fetchRoomOrders(OnlineOrderFilter::waiting, 50));
             EXPECT_EQ(page.orders.size(), 1);
             EXPECT_EQ(page.count, 51);
         },
         "GET",
         "/api/online-orders/rooms/",
         {{"status", "waiting"}, {"limit", "50"}, {"offset", "50"}},
         {},
         ScriptedReply::json(200, pageJson(51, 1, 51))},
        {"waiting count",
         [] { EXPECT_EQ(await(OnlineOrdersService::fetchWaitingCount()), 3); },
         "GET",
         "/api/online-orders/summary/",
         {},
         {},
         ScriptedReply::json(200, QJsonObject{{"rooms_waiting", 3}})},
    });
    // An empty item list is readable, but without "count" the page as a whole is refused instead
    // of reporting zero orders.
    backend.on("GET", "/api/online-orders/rooms/",
               ScriptedReply::json(200, QJsonObject{{"items", QJsonArray()}}));
    EXPECT_THROW(await(OnlineOrdersService::fetchRoomOrders(OnlineOrderFilter::all)), JsonReadError);
}

}  // namespace
