/*
 * Runs the client's real services and JSON readers against a demo backend listening in the same
 * process, and checks that the answers agree with one another. The fixture starts the demo,
 * installs an HttpClient as the global instance the services use, and gives it a session token
 * through an interceptor. A typical test books a folio or opens an existing record, changes it
 * through a service or a raw request, then reads it back by another route such as the balance, the
 * board, the search or the invoice. Raw requests appear where the exact JSON matters, services
 * where the parsed model does. Several tests rely on fixed ids of records the demo starts with, so
 * changing that data means changing the expectations here.
 */
#include "demo_backend.h"
#include "features/cashier_shift/cashier_shift_models.h"
#include "features/folios/folio_service.h"
#include "features/folios/reservation_update_out.h"
#include "features/guests/guest_service.h"
#include "features/invoices/invoice_service.h"
#include "features/search/search_service.h"
#include "session/session_interceptor.h"
#include "session/session_token_store.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/guest.h"
#include "shared/models/invoice.h"
#include "shared/models/security_deposit.h"
#include "shared/services/room_services.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>

#include <set>

namespace {

// The demo property answering the client's own services and readers, signed in, in this process: whatever
// the demo answers must read as the service's answer would.
class DemoAnswersTest : public ::testing::Test {
protected:
    // The order matters: the base address is asked for once the demo listens, and the token is in
    // the store before the interceptor that is given the store joins the client. If listening
    // fails, the fatal assertion ends the set-up and gtest skips the test body, but TearDown still
    // runs.
    void SetUp() override {
        ASSERT_TRUE(demo.listen());
        client = std::make_unique<HttpClient>(demo.baseUrl());
        // The services take no client argument, so they depend on this global pointer. It does not
        // own the client; the fixture's unique_ptr does.
        HttpClient::setInstance(client.get());
        await(store.write(QStringLiteral("demo-session")));
        client->addInterceptor(std::make_shared<SessionInterceptor>(
            store, [] {}, client.get()));
    }
    // The global pointer is cleared first so that it never refers to a destroyed client. The
    // client is then released by hand because store is declared after it and would otherwise be
    // destroyed first, while the client still held an interceptor built with that store. Both
    // steps also work when SetUp stopped before creating a client.
    void TearDown() override {
        HttpClient::setInstance(nullptr);
        client.reset();
    }

    // Waits for the answer and returns its body as an object, which suits the checks on raw JSON.
    // Endpoints that answer with an array are read through the client directly.
    QJsonObject getObject(const QString& path, QueryParams query = {}) {
        return await(client->get(path, std::move(query))).object();
    }

    // A folio of its own, booked for one night in a free room, for a guest of the register.
    FolioDetailRead bookFolio(qint64 guestId) {
        // The date is relative to today, so the stay is in the future whenever the tests run.
        // Repeated calls send the same room and the same night; the guest count test makes four
        // such bookings in a row and needs each of them accepted.
        const QDate day = QDate::currentDate().addDays(20);
        const QJsonObject body{{"lead_guest", guestId},
                               {"start", QDateTime(day, QTime(14, 0)).toString(Qt::ISODate)},
                               {"end", QDateTime(day.addDays(1), QTime(11, 0)).toString(Qt::ISODate)},
                               {"rooms", QJsonArray{1}},
                               {"room_types", QJsonArray{QJsonObject{{"room_type_id", 1}, {"count", 1}}}}};
        return await(FolioService::createFolio(body));
    }

    // A folio of one night in room 101 at this price, with the tax inside the price or added to it.
    FolioDetailRead bookFolioAt(qint64 guestId, double price, bool pricesIncludeTax) {
        // Four days after the night bookFolio takes, so folios from the two helpers do not overlap
        // although both ask for room id 1.
        const QDate day = QDate::currentDate().addDays(24);
        // The nightly rate fixes the price of the single night, so the invoice can be checked to
        // the cent. It is sent with manual_override false, as a price of the plan and not as one
        // typed over it.
        const QJsonObject rates{{"room_type_id", 1},
                                {"count", 1},
                                {"nightly_rates", QJsonArray{QJsonObject{{"date", day.toString(Qt::ISODate)},
                                                                         {"price", price},
                                                                         {"manual_override", false}}}}};
        const QJsonObject body{{"lead_guest", guestId},
                               {"start", QDateTime(day, QTime(14, 0)).toString(Qt::ISODate)},
                               {"end", QDateTime(day.addDays(1), QTime(11, 0)).toString(Qt::ISODate)},
                               {"price_including_tax", pricesIncludeTax},
                               {"rooms", QJsonArray{1}},
                               {"room_types", QJsonArray{rates}}};
        return await(FolioService::createFolio(body));
    }

    // gtest builds a new fixture object for each test, so these three members are never carried
    // over from one test to the next. Members are destroyed in reverse order of declaration, which
    // puts the demo last, after the client that talks to it.
    DemoBackend demo;
    std::unique_ptr<HttpClient> client;
    MemorySessionTokenStore store;
};

// Asks for three pages of 20, at offsets 0, 20 and 40, and adds up what they return. The total
// need only reach 45, so the last page may be partly filled, but a register that ended after two
// pages would give 40 and fail.
TEST_F(DemoAnswersTest, TheGuestRegisterReadsPageByPageWithRealDatesOfBirth) {
    int read = 0;
    for (int offset = 0; offset < 60; offset += 20) {
        const QJsonObject page =
            getObject(QStringLiteral("/api/guests/"), {{QStringLiteral("limit"), QStringLiteral("20")},
                                                       {QStringLiteral("offset"), QString::number(offset)}});
        const GuestPage guests = GuestPage::fromJson(page);
        for (const Guest& guest : guests.items) {
            // A date of birth is optional, so guests without one are passed over; a date that is
            // present must have a plausible year.
            if (guest.dob) {
                EXPECT_GE(guest.dob->date().year(), 1900) << guest.id;
                EXPECT_LE(guest.dob->date().year(), 2026) << guest.id;
            }
        }
        read += static_cast<int>(guests.items.size());
    }
    EXPECT_GE(read, 45);
}

// The codes are stored in records and sent in requests, so a label attached to the wrong code
// would change what a payment or an invoice means. The test reads the labels the demo publishes
// and then holds its own records against them.
TEST_F(DemoAnswersTest, PaymentModesAndInvoiceCategoriesMeanWhatTheServiceMeans) {
    const QJsonObject config = getObject(QStringLiteral("/api/user/"));
    // The configuration lists codes as pairs of code and label. Turning them into a map makes the
    // checks independent of their order; if a code came twice, the later label would win.
    const auto labels = [&](const char* key) {
        QMap<int, QString> byCode;
        for (const QJsonValue& pair : config.value(QLatin1String(key)).toArray()) {
            byCode.insert(pair.toArray().at(0).toInt(), pair.toArray().at(1).toString());
        }
        return byCode;
    };
    const QMap<int, QString> modes = labels("payment_modes");
    EXPECT_EQ(modes.value(1), "Cash");
    EXPECT_EQ(modes.value(2), "Credit") << "mode 2 bills to a company on account";
    EXPECT_EQ(modes.value(4), "Card");
    const QMap<int, QString> categories = labels("invoice_types");
    // The categories are compared as a whole map, so an additional category fails as well as a
    // missing or renamed one. For the payment modes above, only codes 1, 2 and 4 are checked.
    const QMap<int, QString> expected{
        {1, "Restaurant"}, {2, "Room"}, {3, "Room service"}, {4, "Event space"}, {5, "Inventory"}};
    EXPECT_EQ(categories, expected);

    // The demo's own records use the codes alike: a card prepayment is not billed on account.
    const CrudPage<AdvancePayment> prepayments = await(FolioService::fetchAdvancePayments(701));
    for (const AdvancePayment& prepayment : prepayments.items) {
        if (prepayment.reference.contains(QStringLiteral("Card"))) {
            EXPECT_EQ(prepayment.paymentMode, 4) << prepayment.reference.toStdString();
        }
    }
}

// Amounts go out as JSON numbers and must come back as texts with two decimals, so 80.1 returns as
// "80.10". Comparing with a QJsonValue checks the type too: a number 80.1 in the answer would fail
// even though its value is right.
TEST_F(DemoAnswersTest, CreatedRecordsComeBackWithTheirIdAndAmountsAsDecimalTexts) {
    const qint64 folio = 702;
    const HttpResponse deposit = await(
        client->post(QStringLiteral("/api/folio/%1/security-deposit/").arg(folio),
                     QJsonObject{{"kind", 1}, {"amount", 80.1}, {"payment_mode", 1}, {"reference", ""}}));
    const QJsonObject depositJson = deposit.object();
    // The client needs the new record's id for later calls, so the answer must carry it as a JSON
    // number, not as text.
    EXPECT_TRUE(depositJson.value("id").isDouble());
    EXPECT_EQ(depositJson.value("amount"), QJsonValue("80.10"));
    EXPECT_EQ(depositJson.value("returned_amount"), QJsonValue("0.00"));
    EXPECT_EQ(depositJson.value("forfeited_amount"), QJsonValue("0.00"));
    EXPECT_EQ(depositJson.value("status"), QJsonValue("held"));
    // The same answer also has to pass through the client's own reader, which proves that the
    // decimal text is a form Money can be read from.
    EXPECT_EQ(SecurityDeposit::fromJson(depositJson).amount, 80.10_money);

    const HttpResponse prepayment = await(
        client->post(QStringLiteral("/api/folio/%1/advance/").arg(folio),
                     QJsonObject{{"amount", 19.99}, {"payment_mode", 1}, {"reference", "At the desk"}}));
    EXPECT_EQ(prepayment.object().value("amount"), QJsonValue("19.99"));
    EXPECT_EQ(AdvancePayment::fromJson(prepayment.object()).amount, 19.99_money);
}

// An extra refers to its item by id alone. The ids on sale are collected from the essentials
// first, and each extra of the booking must then be among them, or the client could not put a name
// to it.
TEST_F(DemoAnswersTest, ExtrasOfABookingNameItemsThePropertySells) {
    const QJsonObject essentials = getObject(QStringLiteral("/api/user/essentials/"));
    std::set<qint64> sold;
    for (const QJsonValue& item : essentials.value("room_addons").toArray()) {
        sold.insert(item.toObject().value("id").toInteger());
    }
    const FolioDetailRead folio = await(FolioService::fetchFolioDetail(701));
    // These assertions are fatal because first() on an empty list is undefined behaviour; the
    // second one keeps the loop below from passing without checking anything.
    ASSERT_FALSE(folio.reservations.isEmpty());
    const CrudPage<AddOn> extras = await(FolioService::fetchAddOns(701, folio.reservations.first().id));
    ASSERT_FALSE(extras.items.isEmpty());
    for (const AddOn& extra : extras.items) {
        EXPECT_TRUE(sold.count(extra.item)) << "item " << extra.item;
    }
}

// Follows a typed name through three places: the guest the register returns, the lead guest of a
// folio booked with that guest's id, and the guest on the reservation inside it. The booking
// request sends only the id, so the demo has to look the name up itself.
TEST_F(DemoAnswersTest, ANewGuestKeepsTheTypedNameOnTheBookingMadeForThem) {
    Guest typed;
    typed.party.name = QStringLiteral("Ottilie Brandt");
    typed.party.contactNumberCountryCode = 49;
    typed.party.contactNumber = 1701112233;
    const Guest guest = await(GuestService::createGuest(typed));
    ASSERT_GT(guest.id, 0);
    EXPECT_EQ(guest.party.name, "Ottilie Brandt");
    const FolioDetailRead folio = bookFolio(guest.id);
    EXPECT_EQ(folio.leadGuest.id, guest.id);
    EXPECT_EQ(folio.leadGuest.party.name, "Ottilie Brandt");
    ASSERT_FALSE(folio.reservations.isEmpty());
    EXPECT_EQ(folio.reservations.first().guest.party.name, "Ottilie Brandt");
}

// Walks one folio through its money: empty, prepaid, invoiced, settled. At each stage the list of
// records and the balance must tell the same story, because the client shows them on different
// screens.
TEST_F(DemoAnswersTest, TheBalanceCountsThePrepaymentsListedAndASettledInvoiceIsSettled) {
    const FolioDetailRead folio = bookFolio(1);
    EXPECT_TRUE(await(FolioService::fetchAdvancePayments(folio.id)).items.isEmpty()) << "a new folio";
    await(client->post(QStringLiteral("/api/folio/%1/advance/").arg(folio.id),
                       QJsonObject{{"amount", 50}, {"payment_mode", 4}, {"reference", "Card at the desk"}}));
    const CrudPage<AdvancePayment> prepayments = await(FolioService::fetchAdvancePayments(folio.id));
    // The sum starts from a default Money, which is zero, and is compared both with the 50 just
    // paid and with the balance. A balance computed apart from the listed prepayments would be
    // caught here.
    Money listed;
    for (const AdvancePayment& prepayment : prepayments.items) {
        listed = listed + prepayment.amount;
    }
    const FolioBalance before = await(FolioService::fetchFolioBalance(folio));
    EXPECT_EQ(listed, 50_money);
    EXPECT_EQ(before.paid, listed);
    EXPECT_FALSE(before.hasRoomInvoice);

    // The folio's number people see is the same on the folio, its prepayments and its invoice.
    for (const AdvancePayment& prepayment : prepayments.items) {
        EXPECT_EQ(prepayment.folioDisplayId, std::optional<qint64>(folio.displayId));
    }
    // The draft and the generated invoice share one address: a GET previews the bill and a POST
    // creates the invoice. That is why generateInvoice takes the address of a draft here and in
    // the tests below.
    const QString draft = QStringLiteral("/api/invoice/folio/%1/").arg(folio.id);
    const Invoice generated = await(InvoiceService::generateInvoice(draft));
    ASSERT_GT(generated.id, 0);
    EXPECT_EQ(generated.title, QStringLiteral("Folio %1").arg(folio.displayId));
    EXPECT_EQ(generated.category, 2);
    EXPECT_FALSE(generated.settled);
    // Pays exactly what is due, in cash, as a single payment. The amount comes from the generated
    // invoice, so the test does not depend on the room's price or tax.
    const QJsonObject settle{
        {"settled", true},
        {"payment_modes",
         QJsonArray{QJsonObject{{"method", 1}, {"amount", generated.payDue.toJsonNumber()}}}}};
    // Read as raw JSON because the type matters: a missing key would give an undefined value,
    // which is not equal to an empty array.
    const QJsonObject answered =
        await(client->get(QStringLiteral("/api/invoice/%1/").arg(generated.id))).object();
    EXPECT_EQ(answered.value("payment_modes"), QJsonArray()) << "nothing paid at the desk yet";
    // As the service answers a settlement: settled, its payments as sent, and what the prepayments paid and
    // what was due after them unchanged (the invoice screen adds the payments to the one and takes them
    // from the other).
    const Invoice settled = await(InvoiceService::settleInvoice(settle, generated.id));
    EXPECT_TRUE(settled.settled);
    EXPECT_EQ(settled.payPaid, generated.payPaid);
    EXPECT_EQ(settled.payDue, generated.payDue);
    EXPECT_EQ(await(client->get(QStringLiteral("/api/invoice/%1/").arg(generated.id)))
                  .object()
                  .value("payment_modes"),
              settle.value("payment_modes"))
        << "the payments as they were sent";
    // The parsed model must show the same single payment as the raw answer, and the size has to be
    // certain before first() is called.
    ASSERT_EQ(settled.paymentModes.size(), 1);
    EXPECT_EQ(settled.paymentModes.first().method, 1);
    EXPECT_EQ(settled.paymentModes.first().amount, generated.payDue);

    // The folio passed in is still the object read at booking, which knows nothing of the invoice.
    // The changed flags can therefore only come from what the demo answers now.
    const FolioBalance after = await(FolioService::fetchFolioBalance(folio));
    EXPECT_TRUE(after.hasRoomInvoice);
    EXPECT_TRUE(after.settled) << "the green check, with an amount still due";
    // Settling does not bring the due amount to zero: it stays at the figure from before the
    // payment, and the settled flag says that the bill is closed. Code that treats a due amount of
    // zero as the sign of a paid folio would be wrong here.
    EXPECT_EQ(after.due, generated.payDue);
    EXPECT_EQ(await(InvoiceService::fetchGeneratedInvoice(generated.id)).settled, true);
}

// A folio made with a plan, a night's price typed and notes keeps them; the extras sold with its booking
// and those prices reach its room invoice; once invoiced, its booking reads as invoiced on the board; and
// both the new guest and the booking are found by name and by number.
TEST_F(DemoAnswersTest, ANewFolioKeepsWhatItWasMadeWithUpToItsInvoiceAndTheSearch) {
    Guest typed;
    typed.party.name = QStringLiteral("Wilhelmina Quast");
    typed.party.contactNumberCountryCode = 49;
    typed.party.contactNumber = 1709988776;
    const Guest guest = await(GuestService::createGuest(typed));
    const QDate day = QDate::currentDate().addDays(30);
    // Two nights with different kinds of price: the first is the plan's 144, the second a typed
    // 99.50 marked as a manual override. They must come back in different fields of the price
    // grid, which is checked below.
    const QJsonObject rates{
        {"room_type_id", 3},
        {"count", 1},
        {"nightly_rates",
         QJsonArray{
             QJsonObject{{"date", day.toString(Qt::ISODate)}, {"price", 144}, {"manual_override", false}},
             QJsonObject{{"date", day.addDays(1).toString(Qt::ISODate)},
                         {"price", 99.5},
                         {"manual_override", true}}}}};
    const QJsonObject body{{"start", QDateTime(day, QTime(14, 0)).toString(Qt::ISODate)},
                           {"end", QDateTime(day.addDays(2), QTime(11, 0)).toString(Qt::ISODate)},
                           {"lead_guest", guest.id},
                           {"meal_plan", 2},
                           {"rate_plan", 1},
                           {"invoice_by_hour", false},
                           {"price_including_tax", true},
                           {"color_code", 2},
                           {"ota", ""},
                           {"notes", "Arrives late, quiet room please"},
                           {"rooms", QJsonArray{19}},
                           {"room_types", QJsonArray{rates}},
                           {"ota_block", QJsonValue()}};
    const FolioDetailRead created = await(FolioService::createFolio(body));
    // Reads the folio again instead of using the answer to the creation, so the checks cover what
    // the demo stored and not merely what it echoed.
    const FolioDetailRead folio = await(FolioService::fetchFolioDetail(created.id));
    EXPECT_EQ(folio.notes, "Arrives late, quiet room please");
    EXPECT_EQ(folio.ratePlan, std::optional<qint64>(1));
    ASSERT_EQ(folio.reservations.size(), 1);
    // This reference points into folio, so folio has to stay alive and unchanged for as long as
    // booking is used, which is to the end of the test.
    const RoomReservationInsideFolioDetail& booking = folio.reservations.first();
    ASSERT_EQ(booking.priceGrid.size(), 2);
    EXPECT_EQ(booking.priceGrid[0].calculatedPrice, 144.00_money) << "the plan's price";
    EXPECT_EQ(booking.priceGrid[1].manualOverride, std::optional<Money>(99.50_money));

    // Two pickups at 45.00 each, so the invoice has to show 90.00 for them. The extra is added
    // before the invoice is generated, as the invoice is built from what the booking holds at that
    // moment.
    AddOn pickup;
    pickup.item = 703;
    pickup.price = 45.00_money;
    pickup.quantity = 2;
    pickup.created = QDateTime::currentDateTime();
    await(FolioService::createRoomReservationAddon(folio.id, pickup, booking.id));
    const Invoice invoice =
        await(InvoiceService::generateInvoice(QStringLiteral("/api/invoice/folio/%1/").arg(folio.id)));
    QMap<QString, Money> charged;
    for (const Line& line : invoice.lines) {
        // value() gives a zero Money for a name not seen yet, so lines with the same product name
        // add up. The room's two nights come to 144.00 + 99.50 = 243.50, whether the invoice has
        // one line for the stay or one for each night.
        charged.insert(line.product.name, charged.value(line.product.name) + line.totalAmt);
    }
    EXPECT_EQ(charged.value("Airport pickup"), 90.00_money) << "the extra reaches the invoice";
    EXPECT_EQ(charged.value("Room 306"), 243.50_money) << "at the prices it was booked";

    // The earlier copy of the folio was read before the invoice existed, so it is fetched again to
    // see the new status.
    const FolioDetailRead invoiced = await(FolioService::fetchFolioDetail(folio.id));
    EXPECT_EQ(invoiced.reservations.first().statusRoom, 2) << "invoiced";
    bool listedInvoiced = false;
    // The board is a second route to the same booking and must agree with the folio. The window
    // starts a day before arrival and ends a day after departure, so the whole stay lies inside
    // it.
    for (const RoomReservationRead& listed : await(FolioService::fetchReservations(
             QDateTime(day.addDays(-1), QTime()), QDateTime(day.addDays(3), QTime())))) {
        listedInvoiced = listedInvoiced || (listed.id == booking.id && listed.statusRoom == 2);
    }
    EXPECT_TRUE(listedInvoiced) << "the board shows it invoiced";

    // A surname, the folio's display number, the reservation id and the phone number each have to
    // find the guest or the booking. Only the surname must find both, as the guest and the booking
    // made for them carry the same name.
    for (const QString& q : {QStringLiteral("Quast"), QString::number(folio.displayId),
                             QString::number(booking.id), QStringLiteral("1709988776")}) {
        const SearchResults found = await(SearchService::search(q));
        bool guestFound = false;
        for (const GuestHit& hit : found.sections.guests.results) {
            guestFound = guestFound || hit.guestId == guest.id;
        }
        bool bookingFound = false;
        for (const BookingHit& hit : found.sections.bookings.results) {
            // The hit's reservation id is optional, and an empty one never equals the id wrapped
            // here, so hits without a reservation do not count.
            bookingFound = bookingFound || hit.reservationId == std::optional<qint64>(booking.id);
        }
        EXPECT_TRUE(bookingFound || guestFound) << q.toStdString();
        if (q == QStringLiteral("Quast")) {
            EXPECT_TRUE(guestFound && bookingFound);
        }
    }
}

// A security deposit taken on a folio comes back with the folio, held until it is closed; a hold converted
// into a booking leaves the board.
TEST_F(DemoAnswersTest, AFolioComesBackWithItsHeldDepositsAndAConvertedHoldLeavesTheBoard) {
    const FolioDetailRead folio = bookFolio(1);
    // The folio must start without held deposits, otherwise the count of one below would not prove
    // that the new deposit was the one returned.
    EXPECT_TRUE(folio.heldSecurityDeposits().isEmpty()) << "a new folio";
    SecurityDeposit deposit;
    deposit.amount = 120.00_money;
    deposit.paymentMode = 1;
    deposit.created = QDateTime::currentDateTime();
    const SecurityDeposit taken = await(FolioService::createSecurityDeposit(deposit, folio.id));
    const QList<SecurityDeposit> held =
        await(FolioService::fetchFolioDetail(folio.id)).heldSecurityDeposits();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first().id, taken.id);
    EXPECT_EQ(held.first().amount, 120.00_money);
    // The first amount covers the full 120.00 and the second is zero, so nothing of the deposit
    // remains. A closed deposit must then drop out of the held ones when the folio is fetched
    // again.
    await(FolioService::closeSecurityDeposit(folio.id, taken.id, 120.00_money, Money()));
    EXPECT_TRUE(await(FolioService::fetchFolioDetail(folio.id)).heldSecurityDeposits().isEmpty());

    // Asks the demo afresh on each call, so the same helper shows the holds before and after the
    // conversion.
    const auto holdIds = [this] {
        QList<qint64> ids;
        for (const QJsonValue& hold : await(client->get(QStringLiteral("/api/ota/"))).array()) {
            ids.append(hold.toObject().value("id").toInteger());
        }
        return ids;
    };
    // Hold 2 has to be there beforehand, or its absence after the conversion would prove nothing.
    ASSERT_TRUE(holdIds().contains(2));
    const QDate from = QDate::currentDate().addDays(5);
    // An ordinary folio request, apart from ota_block, which names the hold being converted.
    // Without it the demo would have no way to tell which hold this booking replaces.
    const QJsonObject convert{{"lead_guest", 1},
                              {"start", QDateTime(from, QTime(14, 0)).toString(Qt::ISODate)},
                              {"end", QDateTime(from.addDays(2), QTime(11, 0)).toString(Qt::ISODate)},
                              {"rooms", QJsonArray{18}},
                              {"ota", "EXP"},
                              {"room_types", QJsonArray{QJsonObject{{"room_type_id", 3}, {"count", 1}}}},
                              {"ota_block", 2}};
    await(FolioService::createFolio(convert));
    EXPECT_FALSE(holdIds().contains(2)) << "the hold became the booking";
    EXPECT_TRUE(holdIds().contains(1)) << "the other agency's hold stays";
}

// Signs the staff member out while the client's session stays as it is, so reads still work. The
// same request to open a shift is then sent twice, refused at first and accepted after signing in,
// which leaves the sign-in as the only difference.
TEST_F(DemoAnswersTest, WithNobodySignedInTheStaffMayLookButAChangeWaitsForASignIn) {
    await(client->post(QStringLiteral("/api/staff/sign-out/"), QJsonObject{}));
    // Whatever happens below, the administrator the demo starts with is back for the other cases.
    const auto signIn = [this] {
        return await(client->post(QStringLiteral("/api/staff/sign-in/"),
                                  QJsonObject{{"staff_id", 1}, {"pin", "123456"}}));
    };
    // The guard runs on every way out of the test, including a failed fatal assertion or an
    // exception, and before TearDown takes the client away. It catches HttpError because an
    // exception leaving the guard's destructor would end the whole test program. On the normal
    // path it simply signs in once more.
    const auto signBackIn = qScopeGuard([&] {
        try {
            signIn();
        } catch (const HttpError&) {
        }
    });
    EXPECT_FALSE(getObject(QStringLiteral("/api/user/")).value("staff_signed_in").toBool());
    EXPECT_FALSE(getObject(QStringLiteral("/api/shift/current")).contains("shift")) << "looking stays open";

    const QJsonObject open{{"label", "Morning"}, {"opening_float", "150.00"}};
    const HttpError refused = awaitHttpError(client->post(QStringLiteral("/api/shift/open"), open));
    EXPECT_EQ(refused.statusCode(), 428);
    // The error's response is tested before it is dereferenced below. The client needs its code as
    // well as the status, to know that a sign-in is what the request is waiting for.
    ASSERT_TRUE(refused.response);
    EXPECT_EQ(refused.response->object().value("code"), QJsonValue("STAFF_SIGN_IN_REQUIRED"));
    EXPECT_FALSE(getObject(QStringLiteral("/api/shift/current")).contains("shift")) << "nothing changed";
    Guest typed;
    typed.party.name = QStringLiteral("Nobody Signed In");
    // The rule covers more than shifts: creating a guest through the service gets the same 428.
    EXPECT_EQ(awaitHttpError(GuestService::createGuest(typed)).statusCode(), 428);

    signIn();
    EXPECT_TRUE(getObject(QStringLiteral("/api/user/")).value("staff_signed_in").toBool());
    const QJsonObject opened = await(client->post(QStringLiteral("/api/shift/open"), open)).object();
    EXPECT_EQ(opened.value("staff_name"), QJsonValue("Maya Fernando"));
    EXPECT_TRUE(getObject(QStringLiteral("/api/shift/current")).contains("shift"));
    // Nothing was taken during the shift, so the drawer holds just its opening 150.00. Closing it
    // leaves no open shift behind.
    await(client->post(QStringLiteral("/api/shift/close"), QJsonObject{{"declared_cash", "150.00"}}));
}

// A table order's bill is what its tickets hold: the draft of an open order loads, follows a new ticket and
// the discount, and once generated the order carries its invoice.
TEST_F(DemoAnswersTest, ATableOrderBillsTheDishesOfItsTicketsAndCarriesTheInvoiceOnceGenerated) {
    // Adds up the lines by product name, so two bills can be compared without regard to the order
    // of their lines or to how a dish is spread over several tickets.
    const auto bill = [](const Invoice& invoice) {
        QMap<QString, Money> charged;
        for (const Line& line : invoice.lines) {
            charged.insert(line.product.name, charged.value(line.product.name) + line.totalAmt);
        }
        return charged;
    };
    // The open order on T2 the demo starts with: two pizzas, two lemonades and a salmon.
    const QMap<QString, Money> t2 =
        bill(await(InvoiceService::fetchDraftInvoice(QStringLiteral("/api/invoice/kitchen/t/120/"))));
    // The totals are for the quantities served: 2 pizzas at 11.00 make 22.00 and 2 lemonades at
    // 3.50 make 7.00, with a single salmon at 18.50.
    const QMap<QString, Money> served{
        {"Margherita Pizza", 22.00_money}, {"Lemonade", 7.00_money}, {"Grilled Salmon", 18.50_money}};
    EXPECT_EQ(t2, served);

    const QJsonObject created =
        await(client->post(QStringLiteral("/api/restaurant/reservations/"), QJsonObject{{"table_id", 3}}))
            .object();
    const qint64 id = created.value("id").toInteger();
    const QString draft = QStringLiteral("/api/invoice/kitchen/t/%1/").arg(id);
    // An order without tickets still has a draft; it is empty and not an error.
    EXPECT_TRUE(await(InvoiceService::fetchDraftInvoice(draft)).lines.isEmpty()) << "nothing served yet";
    // One ticket with two items: two portions of 603, which must be billed, and one of 612 already
    // marked as cancelled, which must not.
    await(client->post(
        QStringLiteral("/api/kitchen/kot/t/%1/").arg(id),
        QJsonObject{
            {"items",
             QJsonArray{
                 QJsonObject{
                     {"menu_item", 603}, {"quantity", 2}, {"cancelled", false}, {"complimentary", false}},
                 QJsonObject{
                     {"menu_item", 612}, {"quantity", 1}, {"cancelled", true}, {"complimentary", false}}}}}));
    await(client->put(QStringLiteral("/api/restaurant/reservations/%1/").arg(id),
                      QJsonObject{{"discount_food", 10.0}}));
    const Invoice before = await(InvoiceService::fetchDraftInvoice(draft));
    // The line keeps its full 24.00, two portions at 12.00, and the discount stands apart: 10
    // percent of 24.00 is 2.40. The map is in parentheses because the preprocessor would otherwise
    // split the macro's arguments at its commas.
    EXPECT_EQ(bill(before), (QMap<QString, Money>{{"Vegetable Curry", 24.00_money}}))
        << "not the cancelled water";
    EXPECT_EQ(before.valTotDiscount, 2.40_money);

    const Invoice generated = await(InvoiceService::generateInvoice(draft));
    ASSERT_GT(generated.id, 0);
    EXPECT_EQ(generated.category, 1);
    // The link has to work from both sides: the order names its invoice and has moved to status 2,
    // and the invoice opened by its id bills the same dishes as the last draft. A second attempt
    // to generate is refused with 400.
    const QJsonObject invoiced = getObject(QStringLiteral("/api/restaurant/reservations/%1/").arg(id));
    EXPECT_EQ(invoiced.value("invoice_food").toInteger(), generated.id);
    EXPECT_EQ(invoiced.value("status_food").toInteger(), 2);
    EXPECT_EQ(bill(await(InvoiceService::fetchGeneratedInvoice(generated.id))), bill(before));
    EXPECT_EQ(awaitHttpError(InvoiceService::generateInvoice(draft)).statusCode(), 400) << "generated once";
}

// An event-space booking bills its extras, less its prepayments, and not the rent agreed offline; once
// generated the booking carries the invoice and its extras are locked until the invoice is voided.
TEST_F(DemoAnswersTest, AHallBookingBillsItsExtrasLessItsPrepaymentsAndCarriesTheInvoiceOnceGenerated) {
    const auto bill = [](const Invoice& invoice) {
        QMap<QString, Money> charged;
        for (const Line& line : invoice.lines) {
            charged.insert(line.product.name, charged.value(line.product.name) + line.totalAmt);
        }
        return charged;
    };
    // The wedding the demo starts with: catering for 180 and the decoration, 500.00 prepaid by card.
    const Invoice wedding = await(InvoiceService::fetchDraftInvoice(QStringLiteral("/api/invoice/hall/1/")));
    EXPECT_EQ(wedding.category, 4);
    // 180 guests at 35.00 make the 6300.00 for catering. The rent is absent, since the whole map
    // is compared and any further line would fail.
    EXPECT_EQ(bill(wedding),
              (QMap<QString, Money>{{"Catering (per guest)", 6300.00_money}, {"Decoration", 250.00_money}}));
    ASSERT_EQ(wedding.advanceAdjustments.size(), 1);
    // The prepayment does not lower the lines; it appears as one adjustment and in the amount
    // already paid.
    EXPECT_EQ(wedding.payPaid, 500.00_money);

    // A booking with no extras yet: nothing to bill, then the projector added on its extras tab.
    const QString booking = QStringLiteral("/api/hall-reservation/4");
    const QString draft = QStringLiteral("/api/invoice/hall/4/");
    // isNull() is true only for a JSON null and not for a missing key, so the booking must carry
    // the invoice field even when there is none.
    EXPECT_TRUE(getObject(booking).value("invoice").isNull());
    EXPECT_TRUE(await(InvoiceService::fetchDraftInvoice(draft)).lines.isEmpty()) << "the rent is not billed";
    // An empty draft can be looked at but not turned into an invoice: generating with nothing to
    // bill answers 400. Once the projector is added below, the same address works.
    EXPECT_EQ(awaitHttpError(InvoiceService::generateInvoice(draft)).statusCode(), 400);
    AddOn projector;
    projector.item = 902;
    projector.price = 60.00_money;
    projector.quantity = 2;
    projector.created = QDateTime::currentDateTime();
    // Posts the model's own JSON and reads the answer back with its reader, so both directions of
    // AddOn are used. Two projectors at 60.00 then make the 120.00 on the draft.
    const QJsonObject added =
        await(client->post(booking + QStringLiteral("/addon/"), projector.toJson())).object();
    EXPECT_EQ(AddOn::fromJson(added).price, 60.00_money);
    EXPECT_EQ(getObject(booking).value("addons").toArray().size(), 1);
    EXPECT_EQ(bill(await(InvoiceService::fetchDraftInvoice(draft))),
              (QMap<QString, Money>{{"Projector", 120.00_money}}));

    const Invoice generated = await(InvoiceService::generateInvoice(draft));
    ASSERT_GT(generated.id, 0);
    EXPECT_EQ(generated.category, 4);
    EXPECT_EQ(getObject(booking).value("invoice").toInteger(), generated.id);
    EXPECT_EQ(await(InvoiceService::fetchGeneratedInvoice(generated.id)).lines.size(), 1);
    // Two requests that worked a moment ago are now refused with 400: generating the same bill
    // again and adding another extra. The bill and the booking therefore cannot drift apart while
    // the invoice stands.
    EXPECT_EQ(awaitHttpError(InvoiceService::generateInvoice(draft)).statusCode(), 400) << "generated once";
    EXPECT_EQ(
        awaitHttpError(client->post(booking + QStringLiteral("/addon/"), projector.toJson())).statusCode(),
        400)
        << "the extras are locked";
    await(InvoiceService::makeInvoiceVoid(generated.id));
    EXPECT_TRUE(getObject(booking).value("invoice").isNull()) << "voiding unlocks the booking";
}

// Every invoice an order or a hall booking the demo starts with points to opens, billing what it served.
TEST_F(DemoAnswersTest, TheInvoicesOfPastOrdersAndBookingsOpen) {
    // Keeps the invoice's id together with the category it should have and a readable owner, so
    // that a failure names the order or booking whose link is broken.
    struct Pointer {
        QString owner;
        qint64 invoiceId;
        int category;
    };
    QList<Pointer> pointed;
    for (const QJsonValue& order :
         await(client->get(QStringLiteral("/api/restaurant/reservations/"))).array()) {
        // Only a number counts as a link; orders not invoiced yet are passed over. Orders must
        // lead to category 1 and hall bookings to category 4, the codes checked in the category
        // list above.
        if (order.toObject().value("invoice_food").isDouble()) {
            pointed.append({QStringLiteral("order %1").arg(order.toObject().value("id").toInteger()),
                            order.toObject().value("invoice_food").toInteger(), 1});
        }
    }
    for (const QJsonValue& hall : await(client->get(QStringLiteral("/api/hall-reservation/"))).array()) {
        if (hall.toObject().value("invoice").isDouble()) {
            pointed.append({QStringLiteral("hall booking %1").arg(hall.toObject().value("id").toInteger()),
                            hall.toObject().value("invoice").toInteger(), 4});
        }
    }
    // Keeps the loop from passing on an empty or shortened list, for instance if the field holding
    // the link were renamed.
    ASSERT_GE(pointed.size(), 7);
    for (const Pointer& pointer : pointed) {
        const Invoice invoice = await(InvoiceService::fetchGeneratedInvoice(pointer.invoiceId));
        EXPECT_EQ(invoice.id, pointer.invoiceId) << pointer.owner.toStdString();
        EXPECT_EQ(invoice.category, pointer.category) << pointer.owner.toStdString();
        EXPECT_FALSE(invoice.lines.isEmpty()) << pointer.owner.toStdString();
    }
}

// The open shift counts what was taken and paid out while it was open: cash into the drawer, guests' cash
// deposits held apart from takings, other modes not in the drawer.
TEST_F(DemoAnswersTest, TheOpenShiftCountsTheMoneyRecordedWhileItIsOpen) {
    // A shift may already be open, so it is closed first; the test needs one that starts at a
    // known moment with a known float.
    if (getObject(QStringLiteral("/api/shift/current")).contains("shift")) {
        await(client->post(QStringLiteral("/api/shift/close"), QJsonObject{{"declared_cash", "0.00"}}));
    }
    const FolioDetailRead folio = bookFolio(1);
    const Invoice invoice =
        await(InvoiceService::generateInvoice(QStringLiteral("/api/invoice/folio/%1/").arg(folio.id)));
    // The 999 in cash below is recorded before the shift opens and serves as a marker. If it were
    // counted, cash in would be 1094.50 instead of 95.50.
    const QString advances = QStringLiteral("/api/folio/%1/advance/").arg(folio.id);
    // Before the shift opens: not counted.
    await(
        client->post(advances, QJsonObject{{"amount", 999}, {"payment_mode", 1}, {"reference", "Earlier"}}));
    await(client->post(QStringLiteral("/api/shift/open"),
                       QJsonObject{{"label", "Morning"}, {"opening_float", "100.00"}}));

    // From here to the expense, everything is recorded during the shift, with a different amount
    // for each entry so that a wrong total points to the entry behind it. Mode 1 is cash and mode
    // 4 is card.
    await(client->post(advances, QJsonObject{{"amount", 50}, {"payment_mode", 1}, {"reference", "Cash"}}));
    await(client->post(advances, QJsonObject{{"amount", 30}, {"payment_mode", 4}, {"reference", "Card"}}));
    SecurityDeposit deposit;
    deposit.amount = 40.00_money;
    deposit.paymentMode = 1;
    deposit.created = QDateTime::currentDateTime();
    await(FolioService::createSecurityDeposit(deposit, folio.id));
    await(client->post(QStringLiteral("/api/hall-reservation/5/advance/"),
                       QJsonObject{{"amount", 20}, {"payment_mode", 1}, {"reference", "Hall"}}));
    await(InvoiceService::settleInvoice(
        QJsonObject{{"settled", true},
                    {"payment_modes", QJsonArray{QJsonObject{{"method", 1}, {"amount", 25.5}}}}},
        invoice.id));
    await(client->post(QStringLiteral("/api/expense/"),
                       QJsonObject{{"amount", "12.00"},
                                   {"category", 1},
                                   {"vendor", QJsonValue()},
                                   {"date", QDate::currentDate().toString(Qt::ISODate)},
                                   {"payment_mode", 1},
                                   {"notes", "Flowers"}}));

    // The totals are optional in the model, so they are checked before being dereferenced.
    const CurrentShift current = CurrentShift::fromJson(getObject(QStringLiteral("/api/shift/current")));
    ASSERT_TRUE(current.totals);
    const ShiftTotals& totals = *current.totals;
    // Cash in is 50 + 20 + 25.50 = 95.50, without the card's 30 and the deposit's 40. The drawer
    // should then hold 100 + 95.50 - 12 + 40 = 223.50: the deposit is not a taking, but its cash
    // does lie in the drawer.
    const struct {
        const char* figure;
        Money value;
        Money expected;
    } figures[] = {{"opening float", totals.openingFloat, 100.00_money},
                   {"cash in: the prepayments, the hall's and the settlement", totals.cashIn, 95.50_money},
                   {"cash out: the expense", totals.cashOut, 12.00_money},
                   {"deposits held", totals.custodialHeld, 40.00_money},
                   {"expected", totals.expectedCash, 223.50_money}};
    // Non-fatal checks in a loop report each wrong figure by its label, where a fatal one would
    // stop at the first.
    for (const auto& figure : figures) {
        EXPECT_EQ(figure.value, figure.expected) << figure.figure;
    }
    ASSERT_EQ(totals.nonCashReceived().size(), 1);
    EXPECT_EQ(totals.nonCashReceived().first().received, 30.00_money) << "the card, not in the drawer";

    await(client->post(QStringLiteral("/api/shift/close"), QJsonObject{{"declared_cash", "223.50"}}));
    // Paid while no shift is open. The next shift must expect its own float of 80.00 and not
    // 90.00, so neither this payment nor anything from the shift before is carried over.
    await(client->post(advances, QJsonObject{{"amount", 10}, {"payment_mode", 1}, {"reference", "Later"}}));
    await(client->post(QStringLiteral("/api/shift/open"),
                       QJsonObject{{"label", "Evening"}, {"opening_float", "80.00"}}));
    const CurrentShift next = CurrentShift::fromJson(getObject(QStringLiteral("/api/shift/current")));
    ASSERT_TRUE(next.totals);
    EXPECT_EQ(next.totals->expectedCash, 80.00_money) << "a new shift starts from its float";
    await(client->post(QStringLiteral("/api/shift/close"), QJsonObject{{"declared_cash", "80.00"}}));
}

// Housekeeping names the guests the board's bookings put in each room today.
TEST_F(DemoAnswersTest, HousekeepingNamesTheGuestsTheBoardPutsInEachRoom) {
    const QDate today = QDate::currentDate();
    // Rebuilds from the board what housekeeping should say, keyed by room id. The two maps stay
    // apart because a room can be in both: one guest still staying and another arriving today.
    QMap<qint64, QString> inHouse;
    QMap<qint64, QString> arriving;
    for (const QJsonValue& value :
         await(client->get(QStringLiteral("/api/folio/reservations/"),
                           {{QStringLiteral("start"), today.addDays(-30).toString(Qt::ISODate)},
                            {QStringLiteral("end"), today.addDays(30).toString(Qt::ISODate)}}))
             .array()) {
        const QJsonObject booking = value.toObject();
        const int status = booking.value("status_room").toInt();
        // Bookings without an assigned room, or with status 3 or 20, put nobody in a room and are
        // left out.
        if (!booking.value("room").isDouble() || status == 3 || status == 20) {
            continue;
        }
        const QString name =
            booking.value("guest").toObject().value("party").toObject().value("name").toString();
        const QDate start = QDateTime::fromString(booking.value("start").toString(), Qt::ISODate).date();
        // In house means checked in with an explicit null for the check-out. Arriving means not
        // checked in yet and starting today, so a later booking of the same room counts as
        // neither.
        if (booking.value("checkin").isString() && booking.value("checkout").isNull()) {
            inHouse.insert(booking.value("room").toInteger(), name);
        } else if (booking.value("checkin").isNull() && start == today) {
            arriving.insert(booking.value("room").toInteger(), name);
        }
    }
    QMap<qint64, QString> named;
    for (const QJsonValue& value : await(client->get(QStringLiteral("/api/housekeeping/rooms/"))).array()) {
        const QJsonObject row = value.toObject();
        const qint64 room = row.value("room_id").toInteger();
        // Rooms without a guest have no guest_name at all, so they stay out of the map. Comparing
        // the complete maps below then catches a name too many as well as one missing.
        if (row.contains("guest_name")) {
            named.insert(room, row.value("guest_name").toString());
        }
        EXPECT_EQ(row.value("in_house").toBool(), inHouse.contains(room)) << room;
        EXPECT_EQ(row.value("arriving").toBool(), arriving.contains(room)) << room;
    }
    // The arrivals go in first and the guests in house after them, and insert() replaces an
    // existing entry. For a room with both, the guest who is staying is therefore the one
    // housekeeping must name.
    QMap<qint64, QString> expected = arriving;
    for (auto it = inHouse.begin(); it != inHouse.end(); ++it) {
        expected.insert(it.key(), it.value());
    }
    EXPECT_EQ(named, expected);
    // Two fixed names back up the comparison, which would also succeed if the board and
    // housekeeping were both empty.
    EXPECT_EQ(named.value(1), QStringLiteral("Lena Fischer")) << "room 101, in house";
    EXPECT_EQ(named.value(3), QStringLiteral("Mia Wagner")) << "room 103, arriving";
}

// A folio's prices hold the tax when the folio says so: its invoice totals those prices, the tax counted
// inside them; otherwise the tax is added on top.
TEST_F(DemoAnswersTest, AFolioIsInvoicedWithTheTaxInsideOrOnTopOfItsPricesAsItSays) {
    // Both cases use a night at 235.50, and the figures fit a tax of 7 percent. Inside the price
    // it is 235.50 x 7 / 107 = 15.41 and the total stays 235.50. On top it is 235.50 x 0.07 =
    // 16.49 after rounding, and the total becomes 251.99.
    const struct {
        bool pricesIncludeTax;
        Money tax;
        Money total;
    } cases[] = {{true, 15.41_money, 235.50_money}, {false, 16.49_money, 251.99_money}};
    for (const auto& c : cases) {
        const FolioDetailRead folio = bookFolioAt(1, 235.50, c.pricesIncludeTax);
        EXPECT_EQ(await(FolioService::fetchFolioDetail(folio.id)).priceIncludingTax, c.pricesIncludeTax);
        const Invoice invoice =
            await(InvoiceService::fetchDraftInvoice(QStringLiteral("/api/invoice/folio/%1/").arg(folio.id)));
        Money lines;
        for (const Line& line : invoice.lines) {
            lines = lines + line.totalAmt;
        }
        // The sum of the lines is the same in both cases, so the lines show the price as it was
        // entered, and only the tax and the total tell the two kinds of folio apart.
        EXPECT_EQ(lines, 235.50_money) << "the night at its price";
        EXPECT_EQ(invoice.valTotTax, c.tax) << c.pricesIncludeTax;
        EXPECT_EQ(invoice.valTotInvoiceAmt, c.total) << c.pricesIncludeTax;
        ASSERT_EQ(invoice.taxSummery.size(), 1);
        // With the tax inside, the taxed base is 235.50 - 15.41 = 220.09; with the tax on top it
        // is the full 235.50. In both cases base plus tax gives the invoice total.
        EXPECT_EQ(invoice.taxSummery.first().on + invoice.taxSummery.first().amount, c.total)
            << "the tax and what it is levied on make the total";
    }
}

// The buyer of a folio's invoice is its lead guest as the register holds the guest: a guest with no address
// or phone has none on the invoice.
TEST_F(DemoAnswersTest, AFoliosInvoiceIsMadeOutToItsLeadGuest) {
    // Only the name is filled in, so the other fields stay at their defaults. An invoice that
    // filled an empty address or phone number with sample data would differ from the guest here.
    Guest typed;
    typed.party.name = QStringLiteral("Oskar Lindqvist");
    const Guest guest = await(GuestService::createGuest(typed));
    const FolioDetailRead folio = bookFolio(guest.id);
    const Invoice invoice =
        await(InvoiceService::fetchDraftInvoice(QStringLiteral("/api/invoice/folio/%1/").arg(folio.id)));
    EXPECT_EQ(invoice.buyer.name.toStdString(), guest.party.name.toStdString());
    EXPECT_EQ(invoice.buyer.contactNumber, guest.party.contactNumber);
    EXPECT_EQ(invoice.buyer.address.toStdString(), guest.party.address.toStdString());
    EXPECT_EQ(invoice.buyer.cityDistrictTown.toStdString(), guest.party.cityDistrictTown.toStdString());
    EXPECT_EQ(invoice.buyer.country.toStdString(), guest.party.country.toStdString());
}

// The invoice list's tabs hold the records of the range asked for, its first and last days included; held
// deposits are listed whatever their date.
TEST_F(DemoAnswersTest, TheInvoiceListsKeepToTheirDateRange) {
    const QDate today = QDate::currentDate();
    // A range of two days, one of a single day and one of a week far in the past. The single day
    // has the same start and end, which works only if both ends are included.
    const struct {
        const char* range;
        QDate start;
        QDate end;
    } ranges[] = {{"yesterday and today", today.addDays(-1), today},
                  {"the day before yesterday", today.addDays(-2), today.addDays(-2)},
                  {"a year ago", today.addYears(-1), today.addYears(-1).addDays(6)}};
    // Compares dates without the time of day, so a record made late on the last day still belongs
    // to the range.
    const auto inside = [](const QDateTime& moment, QDate start, QDate end) {
        return moment.date() >= start && moment.date() <= end;
    };
    for (const auto& range : ranges) {
        for (const Invoice& invoice : await(InvoiceService::fetchInvoices(range.start, range.end))) {
            EXPECT_TRUE(inside(invoice.docDate, range.start, range.end))
                << range.range << ": invoice " << invoice.id << " of "
                << invoice.docDate.toString(Qt::ISODate).toStdString();
        }
        for (const AdvancePayment& prepayment :
             await(InvoiceService::fetchAdvances(range.start, range.end))) {
            EXPECT_TRUE(inside(prepayment.created, range.start, range.end)) << range.range;
        }
        for (const SecurityDeposit& deposit :
             await(InvoiceService::fetchSecurityDeposits(range.start, range.end, false))) {
            EXPECT_TRUE(inside(deposit.created, range.start, range.end)) << range.range;
        }
    }
    // The loops above also pass on empty lists. This line proves that recent invoices are returned
    // at all, and the next that the range really filters them.
    EXPECT_FALSE(await(InvoiceService::fetchInvoices(today.addDays(-1), today)).isEmpty());
    EXPECT_TRUE(await(InvoiceService::fetchInvoices(today.addYears(-1), today.addYears(-1))).isEmpty());
    // Asks for a day a year ago with the held flag set. A non-empty answer shows that the flag
    // lifts the date filter, unlike the calls with false in the loop.
    const QList<SecurityDeposit> held =
        await(InvoiceService::fetchSecurityDeposits(today.addYears(-1), today.addYears(-1), true));
    EXPECT_FALSE(held.isEmpty()) << "every deposit still held";
}

// A new booking has the guests the service gives a booking made without counts (two adults, no child),
// whatever its number, and keeps the counts the booking form changes.
TEST_F(DemoAnswersTest, NewBookingsHaveTheirGuestCountsAndKeepAChangedOne) {
    // Several bookings in a row have different ids, so guest counts derived from the id would show
    // up as a difference between them.
    for (int made = 0; made < 3; ++made) {
        const FolioDetailRead folio = bookFolio(1);
        ASSERT_EQ(folio.reservations.size(), 1);
        EXPECT_EQ(folio.reservations.first().adults, 2) << "booking " << folio.reservations.first().id;
        EXPECT_EQ(folio.reservations.first().children, 0) << "booking " << folio.reservations.first().id;
    }
    const FolioDetailRead folio = bookFolio(1);
    const RoomReservationInsideFolioDetail& booking = folio.reservations.first();
    // An update sends the booking as a whole, so room, type, dates and meal plan are copied from
    // the current one. Guest 1 is the lead guest it was booked for, which leaves the two counts as
    // the only change.
    ReservationUpdateOut update;
    update.room = booking.room;
    update.roomType = booking.roomType;
    update.guest = 1;
    update.start = booking.start;
    update.end = booking.end;
    update.mealPlan = booking.mealPlan;
    update.adults = 1;
    update.children = 2;
    const FolioDetailRead changed = await(FolioService::updateRoomReservation(folio.id, booking.id, update));
    EXPECT_EQ(changed.reservations.first().adults, 1);
    EXPECT_EQ(changed.reservations.first().children, 2);
}

// Availability offers only the rooms the board shows: a disabled room is neither counted nor offered.
TEST_F(DemoAnswersTest, AvailabilityOffersOnlyTheRoomsOnTheBoard) {
    QSet<qint64> onBoard;
    QMap<qint64, int> roomsOfType;
    for (const QJsonValue& value :
         getObject(QStringLiteral("/api/user/essentials/")).value("rooms").toArray()) {
        const QJsonObject room = value.toObject();
        // The essentials mark disabled rooms as deleted, and such rooms are neither put on the
        // board nor counted for their type. operator[] starts a new type at zero.
        if (!room.value("deleted").toBool()) {
            onBoard.insert(room.value("id").toInteger());
            ++roomsOfType[room.value("room_type").toObject().value("id").toInteger()];
        }
    }
    ASSERT_FALSE(onBoard.isEmpty());
    // Forty days ahead, clear of the nights the other tests book, though the checks hold for any
    // occupancy.
    const QDate day = QDate::currentDate().addDays(40);
    const QList<AvailabilityDataPerRoomType> offered = await(RoomService::fetchAvailability(
        {{QStringLiteral("start"), QDateTime(day, QTime(14, 0)).toString(Qt::ISODate)},
         {QStringLiteral("end"), QDateTime(day.addDays(1), QTime(11, 0)).toString(Qt::ISODate)}}));
    ASSERT_FALSE(offered.isEmpty());
    for (const AvailabilityDataPerRoomType& type : offered) {
        // The total must match the rooms counted from the essentials; a type with no room on the
        // board gives 0 here. Bookings may lower the number available but can never raise it above
        // the total.
        EXPECT_EQ(type.total, roomsOfType.value(type.roomTypeId)) << type.roomTypeName.toStdString();
        EXPECT_LE(type.available, type.total) << type.roomTypeName.toStdString();
        for (qint64 room : type.availableRoomIdsIncludingUnassigned) {
            EXPECT_TRUE(onBoard.contains(room)) << type.roomTypeName.toStdString() << " offers room " << room;
        }
    }
}

// The country list names every country the demo's own records use: its properties' (the Kuwaiti one too)
// and its guests' nationalities and addresses.
TEST_F(DemoAnswersTest, TheCountryListNamesEveryCountryTheDemoUses) {
    QSet<QString> used;
    const auto listed = [&] {
        QSet<QString> codes;
        for (const QJsonValue& pair : getObject(QStringLiteral("/api/user/")).value("countries").toArray()) {
            codes.insert(pair.toArray().at(0).toString());
        }
        return codes;
    };
    // The country belongs to the property the session is on, so the test switches to each property
    // and then reads the user again.
    for (qint64 property : {1, 3}) {
        await(client->post(QStringLiteral("/api/user/change-org/%1/").arg(property), QJsonObject{}));
        used.insert(getObject(QStringLiteral("/api/user/")).value("org_country").toString());
    }
    // Back to the first property before the guests and the country list are read, so both come
    // from the one the loop began with.
    await(client->post(QStringLiteral("/api/user/change-org/1/"), QJsonObject{}));
    for (const QJsonValue& value : getObject(QStringLiteral("/api/guests/")).value("items").toArray()) {
        const QJsonObject guest = value.toObject();
        used.insert(guest.value("nationality").toString());
        used.insert(guest.value("party").toObject().value("country").toString());
    }
    // A guest without a nationality or an address gives an empty text, which is not a country and
    // would never be in the list.
    used.remove(QString());
    // Makes sure the switch of property took effect; without it the loop could have read the first
    // property's country twice and still passed.
    ASSERT_TRUE(used.contains(QStringLiteral("KW")));
    const QSet<QString> countries = listed();
    for (const QString& code : used) {
        EXPECT_TRUE(countries.contains(code)) << code.toStdString();
    }
}

}  // namespace
