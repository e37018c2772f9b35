/*
 * Checks how the credit records are read from JSON, what they write back and what they derive from
 * their own fields. Sample objects from the shared fixtures go through the fromJson readers, often
 * with one key replaced or removed, and the tests compare the fields or expect a JsonReadError.
 * The readers differ in strictness: a company's balance falls back to zero when it cannot be read,
 * while a ledger entry refuses the same kind of value. The age cases need a zone with a clock
 * change and so run on the Berlin fixture.
 */
#include "berlin_time_test.h"
#include "core/json_read.h"
#include "credit_fixtures.h"
#include "features/credit/credit_models.h"
#include "shared/models/py_tuple.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

using namespace credit_fixtures;

// A balance that cannot be read becomes zero and does not throw, so the company's id and name
// still arrive. Three decimals survive, which means the value is not cut to cents on reading.
TEST(CreditRecords, BalanceIsReadLeniently) {
    const struct {
        const char* name;
        QJsonValue balance;
        Money expected;
    } cases[] = {
        {"decimal text", "12.50", 12.50_money},
        {"number", 12.5, 12.50_money},
        {"three decimals", "12.345", 12.345_money},
        {"not a number", "abc", 0_money},
        {"null", QJsonValue(), 0_money},
        {"absent", QJsonValue(QJsonValue::Undefined), 0_money},
        {"negative text", "-20", -20_money},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CreditCompany read = CreditCompany::fromJson(company(7, "Acme", c.balance));
        EXPECT_EQ(read.balance, c.expected);
        EXPECT_EQ(read.id(), 7);
        EXPECT_EQ(read.party.name, "Acme");
    }
}

// The balance is read but not written: toJson gives back the party's keys, so a company that is
// sent back carries no balance.
TEST(CreditRecords, CompanyIsWrittenAsItsPartyAlone) {
    const QJsonObject written = CreditCompany::fromJson(company(7, "Acme", "10.00")).toJson();
    EXPECT_FALSE(written.contains("balance"));
    EXPECT_EQ(written.value("name").toString(), "Acme");
    EXPECT_EQ(written.value("tax_number").toString(), "DE123");
}

TEST(CreditRecords, LedgerEntryReadsItsOptionalKeysAndTruncatesIds) {
    QJsonObject object = payment(55, "2025-03-01", "-250.00");
    // Entry ids are cut toward zero, so 55.9 reads as 55 and not as 56. The receivables row
    // further down refuses a fractional id instead.
    object.insert("id", 55.9);
    const LedgerEntry entry = LedgerEntry::fromJson(object);
    EXPECT_EQ(entry.id, 55);
    EXPECT_EQ(entry.amount, -250_money);
    EXPECT_EQ(entry.openAmount, 0_money);  // absent
    EXPECT_EQ(entry.settledAmount, 0_money);
    EXPECT_EQ(entry.paymentMode, 3);
    EXPECT_EQ(entry.narration, "");  // null
    EXPECT_EQ(entry.invoiceDocNo, "");
    // A bare date is local midnight.
    EXPECT_EQ(entry.docDate, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_EQ(entry.docDate.timeSpec(), Qt::LocalTime);
}

TEST(CreditRecords, LedgerEntryRefusesWrongTypes) {
    const QJsonObject good = charge(1, "2025-03-01T10:00:00", "100.00", "100.00");
    const struct {
        const char* key;
        QJsonValue value;
    } cases[] = {
        {"amount", true},  // an amount is a decimal text or a number, nothing else
        {"amount", "ten"}, {"open_amount", QJsonArray{}}, {"settled_amount", "x"}, {"doc_date", "yesterday"},
        {"id", "1"},       {"entry_type", QJsonValue()},  {"payment_mode", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts again from the readable entry and spoils one key, so a throw can come
        // from that key alone.
        QJsonObject spoiled = good;
        spoiled.insert(c.key, c.value);
        EXPECT_THROW(LedgerEntry::fromJson(spoiled), JsonReadError);
    }
    // The client writes ledger amounts as JSON numbers; they read back exactly.
    QJsonObject numeric = good;
    // Neither 100.1 nor 0.3 has an exact binary form, so equality with the decimal amounts holds
    // because the reader turns the double into a decimal value.
    numeric.insert("amount", 100.1);
    numeric.insert("open_amount", 0.3);
    const LedgerEntry read = LedgerEntry::fromJson(numeric);
    EXPECT_EQ(read.amount, 100.10_money);
    EXPECT_EQ(read.openAmount, 0.30_money);
    QJsonObject withoutAmount = good;
    // The amount has no fallback, unlike the open and settled amounts, which read as zero when
    // absent.
    withoutAmount.remove("amount");
    EXPECT_THROW(LedgerEntry::fromJson(withoutAmount), JsonReadError);
}

TEST(CreditRecords, ClosedAndOpenCharges) {
    // A charge counts as closed once its open amount is zero or less: entry 1 at 0.00 and entry 4
    // at -1.00 are closed, entry 2 at 300.00 is not.
    const CompanyLedger read = CompanyLedger::fromJson(ledger(
        company(7, "Acme", "1.00"), "350.00", "300.00",
        QJsonArray{charge(1, "2025-03-01", "100.00", "0.00"), charge(2, "2025-03-02", "300.00", "300.00"),
                   payment(3, "2025-03-03", "-50.00"), charge(4, "2025-03-04", "20.00", "-1.00")}));
    ASSERT_EQ(read.entries.size(), 4);
    EXPECT_TRUE(read.entries[0].isClosed());
    EXPECT_FALSE(read.entries[1].isClosed());
    EXPECT_FALSE(read.entries[2].isClosed());  // a payment is never closed
    EXPECT_TRUE(read.entries[3].isClosed());
    // A payment is neither closed nor an open charge, even with an open amount of 50.00. The two
    // methods are therefore not opposites, and one cannot be replaced by negating the other.
    QJsonObject openPayment = payment(5, "2025-03-03", "-50.00");
    openPayment.insert("open_amount", "50.00");
    EXPECT_FALSE(LedgerEntry::fromJson(openPayment).isClosed());
    EXPECT_FALSE(LedgerEntry::fromJson(openPayment).isOpenCharge());
    const QList<LedgerEntry> open = read.openCharges();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].id, 2);
    // The ledger's own balance is kept apart from the 1.00 its company carries.
    EXPECT_EQ(read.balance, 350_money);
    EXPECT_EQ(read.openTotal, 300_money);
    EXPECT_EQ(read.company.party.name, "Acme");
}

TEST(CreditRecords, MissingListsAreEmpty) {
    QJsonObject withoutEntries = ledger(company(7, "Acme", "0"), "0", "0", {});
    withoutEntries.remove("entries");
    EXPECT_TRUE(CompanyLedger::fromJson(withoutEntries).entries.isEmpty());
    // An entries key that is null reads the same as one that is missing.
    withoutEntries.insert("entries", QJsonValue());
    EXPECT_TRUE(CompanyLedger::fromJson(withoutEntries).entries.isEmpty());
    // The fallback covers the list of entries, not the ledger as a whole: an object holding just a
    // balance is still refused.
    EXPECT_THROW(CompanyLedger::fromJson(QJsonObject{{"balance", "0"}}), JsonReadError);

    const ReceivablesReport report = ReceivablesReport::fromJson(QJsonObject{{"total", 5}});
    EXPECT_TRUE(report.rows.isEmpty());
    EXPECT_EQ(report.total, 5_money);
    EXPECT_EQ(report.d60Plus, 0_money);
}

TEST(CreditRecords, ReceivablesRowNeedsAnIntegerPartyId) {
    const QJsonObject row{{"party_id", 4}, {"name", "Acme"}, {"total", "1234.56"}, {"d31_60", 1234.56}};
    const ReceivablesRow read = ReceivablesRow::fromJson(row);
    EXPECT_EQ(read.d31To60, 1234.56_money);
    EXPECT_EQ(read.current, 0_money);
    // The row builds a company from its party id, name and total, the total becoming the balance.
    // The receivables page hands such a company to the ledger screen.
    const CreditCompany company = read.company();
    EXPECT_EQ(company.id(), 4);
    EXPECT_EQ(company.party.name, "Acme");
    EXPECT_EQ(company.balance, 1234.56_money);
    QJsonObject fractional = row;
    fractional.insert("party_id", 4.5);
    EXPECT_THROW(ReceivablesRow::fromJson(fractional), JsonReadError);
}

using CreditAgeTest = BerlinTimeTest;

TEST_F(CreditAgeTest, AgeIsTheElapsedTimeOnTheLocalClockInWholeDaysTowardZero) {
    // Ten days after the change to summer time (30 March in Berlin).
    const QDateTime now(QDate(2025, 4, 10), QTime(10, 0));
    // The age compares clock readings, not real hours. From 10 March 10:00 to 10 April 10:00 only
    // 743 hours pass because one is skipped in spring, which would give 30 whole days, yet the age
    // is 31. The UTC case is the same moment, since 09:00 UTC was 10:00 in Berlin before the
    // change. Dates ahead are cut toward zero too: 20 hours ahead gives 0, 30 hours ahead gives
    // -1.
    const struct {
        const char* name;
        QDateTime docDate;
        int age;
    } cases[] = {
        {"yesterday evening, fewer than 24 hours", QDateTime(QDate(2025, 4, 9), QTime(20, 0)), 0},
        {"today at midnight", QDateTime(QDate(2025, 4, 10), QTime(0, 0)), 0},
        {"exactly a day", QDateTime(QDate(2025, 4, 9), QTime(10, 0)), 1},
        {"31 calendar days less an hour", QDateTime(QDate(2025, 3, 10), QTime(11, 0)), 30},
        {"the same clock time 31 days back, across the spring change",
         QDateTime(QDate(2025, 3, 10), QTime(10, 0)), 31},
        {"the same moment given in UTC", QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC), 31},
        {"20 hours ahead", QDateTime(QDate(2025, 4, 11), QTime(6, 0)), 0},
        {"30 hours ahead", QDateTime(QDate(2025, 4, 11), QTime(16, 0)), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerEntry entry;
        entry.docDate = c.docDate;
        EXPECT_EQ(entry.ageInDays(now), c.age);
    }
}

TEST(CreditRecords, CompanyBodySendsEveryTextEvenWhenEmpty) {
    const QVariantMap values{{"name", "Acme"},
                             {"email", ""},
                             {"taxNumber", ""},
                             {"address", ""},
                             {"cityDistrictTown", ""},
                             {"pincode", ""},
                             {"state", ""},
                             {"country", QVariant::fromValue(PyTupleStrStr{"DE", "Germany"})},
                             {"contactNumberCountryCode", 49},
                             {"contactNumber", 301234567}};
    const QJsonObject body = creditCompanyBody(values);
    // The type is checked before the text because toString() also gives an empty string for a key
    // that is missing or null.
    for (const char* key : {"email", "tax_number", "address", "city_district_town", "pincode", "state"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(body.value(key).isString());
        EXPECT_EQ(body.value(key).toString(), "");
    }
    // The form holds the country as a pair of code and name; the body carries the code.
    EXPECT_EQ(body.value("country").toString(), "DE");
    EXPECT_EQ(body.value("contact_number").toInteger(), 301234567);
    EXPECT_EQ(body.value("contact_number_country_code").toInteger(), 49);
    // Ten values go in and ten keys come out, so nothing is dropped or added on the way.
    EXPECT_EQ(body.size(), 10);
}

}  // namespace
