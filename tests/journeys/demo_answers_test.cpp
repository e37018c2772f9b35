#include "demo_backend.h"
#include "features/folios/folio_service.h"
#include "features/guests/guest_service.h"
#include "features/invoices/invoice_service.h"
#include "session/session_interceptor.h"
#include "session/session_token_store.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/guest.h"
#include "shared/models/invoice.h"
#include "shared/models/security_deposit.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <set>

namespace {

// The demo property answering the client's own services and readers, signed in, in this process: whatever
// the demo answers must read as the service's answer would.
class DemoAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo.listen());
        client = std::make_unique<HttpClient>(demo.baseUrl());
        HttpClient::setInstance(client.get());
        await(store.write(QStringLiteral("demo-session")));
        client->addInterceptor(std::make_shared<SessionInterceptor>(
            store, [] {}, client.get()));
    }
    void TearDown() override {
        HttpClient::setInstance(nullptr);
        client.reset();
    }

    QJsonObject getObject(const QString& path, QueryParams query = {}) {
        return await(client->get(path, std::move(query))).object();
    }

    // A folio of its own, booked for one night in a free room, for a guest of the register.
    FolioDetailRead bookFolio(qint64 guestId) {
        const QDate day = QDate::currentDate().addDays(20);
        const QJsonObject body{{"lead_guest", guestId},
                               {"start", QDateTime(day, QTime(14, 0)).toString(Qt::ISODate)},
                               {"end", QDateTime(day.addDays(1), QTime(11, 0)).toString(Qt::ISODate)},
                               {"rooms", QJsonArray{1}},
                               {"room_types", QJsonArray{QJsonObject{{"room_type_id", 1}, {"count", 1}}}}};
        return await(FolioService::createFolio(body));
    }

    DemoBackend demo;
    std::unique_ptr<HttpClient> client;
    MemorySessionTokenStore store;
};

TEST_F(DemoAnswersTest, TheGuestRegisterReadsPageByPageWithRealDatesOfBirth) {
    int read = 0;
    for (int offset = 0; offset < 60; offset += 20) {
        const QJsonObject page =
            getObject(QStringLiteral("/api/guests/"), {{QStringLiteral("limit"), QStringLiteral("20")},
                                                       {QStringLiteral("offset"), QString::number(offset)}});
        const GuestPage guests = GuestPage::fromJson(page);
        for (const Guest& guest : guests.items) {
            if (guest.dob) {
                EXPECT_GE(guest.dob->date().year(), 1900) << guest.id;
                EXPECT_LE(guest.dob->date().year(), 2026) << guest.id;
            }
        }
        read += static_cast<int>(guests.items.size());
    }
    EXPECT_GE(read, 45);
}

TEST_F(DemoAnswersTest, PaymentModesAndInvoiceCategoriesMeanWhatTheServiceMeans) {
    const QJsonObject config = getObject(QStringLiteral("/api/user/"));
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

TEST_F(DemoAnswersTest, CreatedRecordsComeBackWithTheirIdAndAmountsAsDecimalTexts) {
    const qint64 folio = 702;
    const HttpResponse deposit = await(
        client->post(QStringLiteral("/api/folio/%1/security-deposit/").arg(folio),
                     QJsonObject{{"kind", 1}, {"amount", 80.1}, {"payment_mode", 1}, {"reference", ""}}));
    const QJsonObject depositJson = deposit.object();
    EXPECT_TRUE(depositJson.value("id").isDouble());
    EXPECT_EQ(depositJson.value("amount"), QJsonValue("80.10"));
    EXPECT_EQ(depositJson.value("returned_amount"), QJsonValue("0.00"));
    EXPECT_EQ(depositJson.value("forfeited_amount"), QJsonValue("0.00"));
    EXPECT_EQ(depositJson.value("status"), QJsonValue("held"));
    EXPECT_EQ(SecurityDeposit::fromJson(depositJson).amount, 80.10_money);

    const HttpResponse prepayment = await(
        client->post(QStringLiteral("/api/folio/%1/advance/").arg(folio),
                     QJsonObject{{"amount", 19.99}, {"payment_mode", 1}, {"reference", "At the desk"}}));
    EXPECT_EQ(prepayment.object().value("amount"), QJsonValue("19.99"));
    EXPECT_EQ(AdvancePayment::fromJson(prepayment.object()).amount, 19.99_money);
}

TEST_F(DemoAnswersTest, ExtrasOfABookingNameItemsThePropertySells) {
    const QJsonObject essentials = getObject(QStringLiteral("/api/user/essentials/"));
    std::set<qint64> sold;
    for (const QJsonValue& item : essentials.value("room_addons").toArray()) {
        sold.insert(item.toObject().value("id").toInteger());
    }
    const FolioDetailRead folio = await(FolioService::fetchFolioDetail(701));
    ASSERT_FALSE(folio.reservations.isEmpty());
    const CrudPage<AddOn> extras = await(FolioService::fetchAddOns(701, folio.reservations.first().id));
    ASSERT_FALSE(extras.items.isEmpty());
    for (const AddOn& extra : extras.items) {
        EXPECT_TRUE(sold.count(extra.item)) << "item " << extra.item;
    }
}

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

TEST_F(DemoAnswersTest, TheBalanceCountsThePrepaymentsListedAndASettledInvoiceIsSettled) {
    const FolioDetailRead folio = bookFolio(1);
    EXPECT_TRUE(await(FolioService::fetchAdvancePayments(folio.id)).items.isEmpty()) << "a new folio";
    await(client->post(QStringLiteral("/api/folio/%1/advance/").arg(folio.id),
                       QJsonObject{{"amount", 50}, {"payment_mode", 4}, {"reference", "Card at the desk"}}));
    const CrudPage<AdvancePayment> prepayments = await(FolioService::fetchAdvancePayments(folio.id));
    Money listed;
    for (const AdvancePayment& prepayment : prepayments.items) {
        listed = listed + prepayment.amount;
    }
    const FolioBalance before = await(FolioService::fetchFolioBalance(folio));
    EXPECT_EQ(listed, 50_money);
    EXPECT_EQ(before.paid, listed);
    EXPECT_FALSE(before.hasRoomInvoice);

    const QString draft = QStringLiteral("/api/invoice/folio/%1/").arg(folio.id);
    const Invoice generated = await(InvoiceService::generateInvoice(draft));
    ASSERT_GT(generated.id, 0);
    EXPECT_EQ(generated.category, 2);
    EXPECT_FALSE(generated.settled);
    const QJsonObject settle{
        {"settled", true},
        {"payment_modes",
         QJsonArray{QJsonObject{{"method", 1}, {"amount", generated.payDue.toJsonNumber()}}}}};
    const Invoice settled = await(InvoiceService::settleInvoice(settle, generated.id));
    EXPECT_TRUE(settled.settled);
    EXPECT_EQ(settled.payDue, Money());

    const FolioBalance after = await(FolioService::fetchFolioBalance(folio));
    EXPECT_TRUE(after.hasRoomInvoice);
    EXPECT_TRUE(after.settled);
    EXPECT_EQ(after.due, Money());
    EXPECT_EQ(await(InvoiceService::fetchGeneratedInvoice(generated.id)).settled, true);
}

}  // namespace
