/*
 * Checks how prepayments, security deposits and add-ons are read from backend answers, written
 * back and, for the first two, worded as chat messages. Each test starts from a fresh JSON object
 * whose amounts are texts, changes what it needs and hands it to the record's fromJson. What the
 * record writes is then compared with the same object, its amounts turned into numbers. No test
 * changes shared state, so they can run in any order.
 */
#include "record_checks.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/guest.h"
#include "shared/models/security_deposit.h"

#include <QUrlQuery>

namespace {

// Sets a phone number besides the name because the chat link is built from the party's calling
// code and number.
Guest guestNamed(const QString& name) {
    Guest guest;
    guest.party.name = name;
    guest.party.contactNumberCountryCode = 60;
    guest.party.contactNumber = 123456789;
    return guest;
}

// The amount has a single decimal, so the tests can tell the number written back, 1500.5, from the
// text shown in messages, 1500.50.
QJsonObject prepaymentJson() {
    return QJsonObject{{"id", 14},
                       {"created", "2024-03-01T09:30:00Z"},
                       {"amount", "1500.5"},
                       {"payment_mode", 2},
                       {"reference", "UTR 88123"},
                       {"doc_no_string", "ADV/24/014"},
                       {"folio_id", 300},
                       {"folio_display_id", 21},
                       {"guest_name", "Siti Rahman"},
                       {"status", "adjusted"},
                       {"recorded_by_name", "Front desk"}};
}

// The figures belong together: of the 100 taken, 60.00 went back and 40.00 was kept, which fits
// the status part_forfeited. Tests that change one of them have to keep the others in mind.
QJsonObject depositJson() {
    return QJsonObject{{"id", 5},
                       {"created", "2024-03-01T09:30:00"},
                       {"kind", 1},
                       {"amount", "100"},
                       {"payment_mode", 1},
                       {"reference", "cash"},
                       {"expires_on", "2024-03-08T00:00:00"},
                       {"notes", "Key card"},
                       {"doc_no_string", "SD-5"},
                       {"status", "part_forfeited"},
                       {"returned_amount", "60.00"},
                       {"forfeited_amount", "40.00"},
                       {"closed_at", "2024-03-03T11:00:00"},
                       {"forfeited_doc_no_string", "INV-9"},
                       {"guest_name", "Siti Rahman"},
                       {"recorded_by_name", "Amir"},
                       {"closed_by_name", "Nora"}};
}

TEST(AdvancePaymentRecord, ReadsAndWritesBack) {
    const AdvancePayment payment = AdvancePayment::fromJson(prepaymentJson());
    // Amounts compare by value, so the text "1500.5" equals 1500.50.
    EXPECT_EQ(payment.amount, 1500.50_money);
    EXPECT_EQ(payment.folioDisplayId, 21);
    // The trailing Z makes this a UTC time. The deposit fixture below has no Z in its times.
    EXPECT_EQ(payment.created, QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC));
    // Every key has to survive the trip unchanged except the amount, which arrives as the text
    // "1500.5" and leaves as the number 1500.5.
    EXPECT_JSON_EQ(payment.toJson(), withValue(prepaymentJson(), "amount", 1500.5));
}

TEST(AdvancePaymentRecord, RequiredKeysAreChecked) {
    // The five keys listed here are the required ones. The other six keys of the fixture are
    // optional and are covered by the next test, so a new key belongs in one of the two.
    expectRequiredKeys(&AdvancePayment::fromJson, prepaymentJson(),
                       {{"id", JsonKind::integer},
                        {"created", JsonKind::dateTime},
                        {"amount", JsonKind::amount},
                        {"payment_mode", JsonKind::integer},
                        {"reference", JsonKind::text}});
}

TEST(AdvancePaymentRecord, OptionalKeysTakeTheirDefaults) {
    QJsonObject input = prepaymentJson();
    for (const char* key : {"status", "doc_no_string", "guest_name", "folio_id"}) {
        input.remove(key);
    }
    // Four keys were removed above and two are set to null here, so both ways of leaving out a
    // value are covered.
    input.insert("recorded_by_name", QJsonValue());
    input.insert("folio_display_id", QJsonValue());
    const AdvancePayment payment = AdvancePayment::fromJson(input);
    EXPECT_EQ(payment.status, "held");
    EXPECT_EQ(payment.docNoString, "");
    EXPECT_EQ(payment.guestName, "");
    EXPECT_EQ(payment.recordedByName, "");
    // Passes only when both ids are empty, one after a removed key and the other after a null.
    EXPECT_FALSE(payment.folioId || payment.folioDisplayId);
    // QJsonValue tells null from undefined, so this also proves that the key is written: a key
    // left out would give undefined, for which isNull is false.
    EXPECT_TRUE(payment.toJson().value("folio_id").isNull());
    EXPECT_EQ(payment.toJson().value("status"), QJsonValue("held"));
}

TEST(AdvancePaymentRecord, ReceiptMessage) {
    AdvancePayment payment = AdvancePayment::fromJson(prepaymentJson());
    const Guest guest = guestNamed("Siti Rahman");
    // The payment mode's name comes from the caller, since the record holds just the number 2. The
    // amount is shown with two decimals and the receipt number has a line of its own.
    EXPECT_EQ(payment.waMessagePaymentReceipt(guest, "Bank transfer", "Hotel Melati"),
              "Dear *Siti Rahman*,\n"
              "\n"
              "We've received your advance payment of *1500.50* via Bank transfer. Reference: UTR 88123.\n"
              "Receipt No: *ADV/24/014*\n"
              "\n"
              "Best regards,\n"
              "Hotel Melati");

    // The full message has seven lines. Without a receipt number its line goes away entirely,
    // leaving six and no blank gap.
    payment.docNoString.clear();
    const QString withoutNumber = payment.waMessagePaymentReceipt(guest, "Cash", "Hotel Melati");
    EXPECT_EQ(withoutNumber.split('\n').size(), 6);
    EXPECT_FALSE(withoutNumber.contains("Receipt No"));
}

TEST(AdvancePaymentRecord, ReceiptSurvivesTheChatLink) {
    const AdvancePayment payment = AdvancePayment::fromJson(prepaymentJson());
    // These characters have a meaning of their own in a link: & would end the value, # start the
    // fragment, + may be read as a blank and % begins an escape.
    const Guest guest = guestNamed("Tom & Jerry #2 +1 100%");
    const QString message = payment.waMessagePaymentReceipt(guest, "Card", "B&B Rosa");
    const QUrl url = guest.party.whatsappUrl(message);
    // Decoding the query value has to give the message back character for character, line breaks
    // included.
    EXPECT_EQ(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded), message);
    EXPECT_TRUE(url.toEncoded().contains("Dear%20*Tom%20%26%20Jerry%20%232%20%2B1%20100%25*%2C%0A%0A"));
}

TEST(SecurityDepositRecord, ReadsAndWritesBack) {
    const SecurityDeposit deposit = SecurityDeposit::fromJson(depositJson());
    // The status part_forfeited means the deposit is closed.
    EXPECT_FALSE(deposit.isHeld());
    EXPECT_EQ(deposit.forfeitedAmount, 40_money);
    EXPECT_EQ(deposit.expiresOn->date(), QDate(2024, 3, 8));
    QJsonObject expected = depositJson();
    // The three amounts come back as numbers, so the texts "100", "60.00" and "40.00" become 100,
    // 60 and 40. All other keys must match the input as they are.
    expected.insert("amount", 100);
    expected.insert("returned_amount", 60);
    expected.insert("forfeited_amount", 40);
    EXPECT_JSON_EQ(deposit.toJson(), expected);
}

TEST(SecurityDepositRecord, RequiredKeysAreChecked) {
    expectRequiredKeys(&SecurityDeposit::fromJson, depositJson(),
                       {{"id", JsonKind::integer},
                        {"created", JsonKind::dateTime},
                        {"kind", JsonKind::integer},
                        {"amount", JsonKind::amount},
                        {"payment_mode", JsonKind::integer}});
    // These amounts may be absent, but a value that is present must be an amount. Both a boolean
    // and a text that is no number are refused, with an error that names the key.
    for (const char* key : {"returned_amount", "forfeited_amount"}) {
        EXPECT_TRUE(
            readErrorOf(&SecurityDeposit::fromJson, withValue(depositJson(), key, true)).contains(key));
        EXPECT_TRUE(
            readErrorOf(&SecurityDeposit::fromJson, withValue(depositJson(), key, "abc")).contains(key));
    }
    EXPECT_TRUE(readErrorOf(&SecurityDeposit::fromJson, withValue(depositJson(), "closed_at", "soon"))
                    .contains("closed_at"));
}

TEST(SecurityDepositRecord, OptionalKeysTakeTheirDefaults) {
    // Holds just the five required keys and a null expiry, so everything else has to come from the
    // defaults.
    QJsonObject input{{"id", 5},           {"created", "2024-03-01T09:30:00"}, {"kind", 1}, {"amount", "100"},
                      {"payment_mode", 1}, {"expires_on", QJsonValue()}};
    const SecurityDeposit deposit = SecurityDeposit::fromJson(input);
    // A deposit without a status counts as held.
    EXPECT_TRUE(deposit.isHeld());
    EXPECT_TRUE(deposit.returnedAmount.isZero());
    EXPECT_TRUE(deposit.forfeitedAmount.isZero());
    EXPECT_FALSE(deposit.expiresOn || deposit.closedAt);
    for (const QString& text :
         {deposit.reference, deposit.notes, deposit.docNoString, deposit.forfeitedDocNoString,
          deposit.guestName, deposit.recordedByName, deposit.closedByName}) {
        // A null QString also equals "" in this comparison, so the check is for empty text and
        // doesn't tell null from empty.
        EXPECT_EQ(text, "");
    }
    const QJsonObject written = deposit.toJson();
    // Dates without a value are written as explicit nulls, not left out.
    EXPECT_TRUE(written.contains("expires_on") && written.value("expires_on").isNull());
    EXPECT_TRUE(written.contains("closed_at") && written.value("closed_at").isNull());
}

// One deposit with the two messages expected for it. The returned and forfeited amounts are JSON
// values so that a case can give null as well as a text. A null taken text means that the message
// for taking the deposit isn't compared.
struct DepositMessageCase {
    const char* name;
    qint64 kind;
    const char* amount;
    QJsonValue returned;
    QJsonValue forfeited;
    const char* docNo;
    QString taken;
    QString closed;
};

TEST(SecurityDepositRecord, ChatMessages) {
    const QString greeting = "Dear *Siti Rahman*,\n\n";
    // The leading line break makes the blank line before the signature, because the text in front
    // of it already ends its own line.
    const QString signature = "\nBest regards,\nHotel Melati";
    const QString notPayment = "This is not a payment towards your bill.\n";
    // Kind 1 is money received and kind 2 a hold on a card. For money, the closing text names the
    // returned amount, shown as 0.00 when it is null, and has the retained line when 40 was
    // forfeited but not when that amount is null. For a hold it names the full amount: the last
    // case says 80.00 although 12.00 is recorded as returned.
    const DepositMessageCase cases[] = {
        {"money deposit, part retained", 1, "100", "60", "40", "SD-5",
         greeting +
             "We've received a refundable security deposit of *100.00* via Cash. It will be returned to you "
             "at "
             "check-out.\n" +
             notPayment + "Receipt No: *SD-5*\n" + signature,
         greeting + "We've returned *60.00* of your security deposit.\n" +
             "*40.00* has been retained and charged to your bill.\n" + "Receipt No: *SD-5*\n" + signature},
        {"money deposit, nothing recorded back", 1, "100", QJsonValue(), QJsonValue(), "",
         greeting +
             "We've received a refundable security deposit of *100.00* via Cash. It will be returned to you "
             "at "
             "check-out.\n" +
             notPayment + signature,
         greeting + "We've returned *0.00* of your security deposit.\n" + signature},
        {"card hold", 2, "250.5", "0", "0", "SD-6",
         greeting +
             "We've placed a refundable hold of *250.50* on your card. No amount has been charged, and the "
             "hold "
             "will be released when you check out.\n" +
             notPayment + "Receipt No: *SD-6*\n" + signature,
         greeting + "The hold of *250.50* on your card has been released.\n" + "Receipt No: *SD-6*\n" +
             signature},
        {"card hold closed whatever the returned amount says", 2, "80", "12.00", QJsonValue(), "", QString(),
         greeting + "The hold of *80.00* on your card has been released.\n" + signature},
    };
    for (const DepositMessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new copy, so nothing carries over from the one before. Keys not
        // set below keep the fixture's values, including the status part_forfeited.
        QJsonObject input = depositJson();
        input.insert("kind", c.kind);
        input.insert("amount", c.amount);
        input.insert("doc_no_string", c.docNo);
        input.insert("returned_amount", c.returned);
        input.insert("forfeited_amount", c.forfeited);
        const SecurityDeposit deposit = SecurityDeposit::fromJson(input);
        // Tests for null, not for empty: QString() skips the check, while "" would be compared as
        // an expected message.
        if (!c.taken.isNull()) {
            EXPECT_EQ(deposit.waMessageDepositTaken(guestNamed("Siti Rahman"), "Cash", "Hotel Melati"),
                      c.taken);
        }
        EXPECT_EQ(deposit.waMessageDepositClosed(guestNamed("Siti Rahman"), "Hotel Melati"), c.closed);
    }
}

TEST(AddOnRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject json{
        {"id", 3}, {"item", 17}, {"price", "250.5"}, {"quantity", 2}, {"created", "2024-03-01T08:00:00"}};
    const AddOn addOn = AddOn::fromJson(json);
    // As text the price is filled up to two decimals, 250.50, while the JSON number stays 250.5.
    EXPECT_EQ(addOn.price.toDecimalText(), "250.50");
    EXPECT_EQ(addOn.toJson().value("price"), QJsonValue(250.5));
    EXPECT_JSON_EQ(addOn.toJson(), withValue(json, "price", 250.5));
    // All five keys are required, so an add-on has no defaults to test.
    expectRequiredKeys(&AddOn::fromJson, json,
                       {{"id", JsonKind::integer},
                        {"item", JsonKind::integer},
                        {"price", JsonKind::amount},
                        {"quantity", JsonKind::integer},
                        {"created", JsonKind::dateTime}});
}

}  // namespace
