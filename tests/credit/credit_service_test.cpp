/*
 * Checks the requests that CreditService sends and how it reads the answers, with a scripted
 * backend in place of a server. Each test first registers a reply for a method and path, then
 * awaits the service call and looks at the recorded request, the parsed result or the exception.
 * The reply has to be in place before the call that needs it.
 */
#include "features/credit/credit_service.h"
#include "core/json_read.h"
#include "credit_fixtures.h"
#include "test_helpers.h"

namespace {

using namespace credit_fixtures;
using CreditServiceTest = BackendTest;

// Reads the latest recorded request, so it belongs directly after the awaited call it is about and
// needs at least one request to have been made.
QJsonObject sentBody(const TestBackend& backend) {
    const RecordedRequest sent = backend.requests().last();
    return sent.json().toObject();
}

TEST_F(CreditServiceTest, ListsCompaniesInAnswerOrder) {
    backend.on("GET", "/api/credit/company/",
               ScriptedReply::json(200, QJsonArray{company(2, "Beta", "5.00"), company(1, "Acme", 12.5)}));
    // The service keeps the order of the answer, here 2 before 1; sorting is left to the list
    // screen.
    const QList<CreditCompany> companies = await(CreditService::listCompanies());
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[0].id(), 2);
    EXPECT_EQ(companies[1].balance, 12.50_money);
    EXPECT_EQ(backend.requests().first().method, "GET");
}

TEST_F(CreditServiceTest, CreatesAndUpdatesCompaniesWithTheBodyAsGiven) {
    const QJsonObject body{{"name", "Acme"}, {"email", ""}, {"tax_number", ""}};
    backend.on("POST", "/api/credit/company/", ScriptedReply::json(201, company(9, "Acme", "0.00")));
    EXPECT_EQ(await(CreditService::createCompany(body)).id(), 9);
    // The whole object is compared, so a key that the service added, dropped or renamed would show
    // up here.
    EXPECT_EQ(sentBody(backend), body);
    EXPECT_TRUE(sentBody(backend).value("email").isString());

    backend.on("PUT", "/api/credit/company/9/", ScriptedReply::json(200, company(9, "Acme Ltd", "3.00")));
    EXPECT_EQ(await(CreditService::updateCompany(9, body)).party.name, "Acme Ltd");
    EXPECT_EQ(backend.requests().last().method, "PUT");
    EXPECT_EQ(backend.requests().last().path, "/api/credit/company/9/");
}

TEST_F(CreditServiceTest, RecordsAPaymentWithATwoDecimalAmountAndAnEmptyNarration) {
    backend.on("POST", "/api/credit/company/7/payment/",
               ScriptedReply::json(200, ledger(company(7, "Acme", "0"), "0.00", "0.00", {})));
    // The backend answers a payment with the whole ledger, which is why the scripted reply is one.
    // The call passes no narration, yet the body carries the key with an empty text.
    await(CreditService::recordPayment(7, 3, "CHQ 1182", 250_money));
    EXPECT_EQ(sentBody(backend),
              (QJsonObject{
                  {"amount", "250.00"}, {"payment_mode", 3}, {"reference", "CHQ 1182"}, {"narration", ""}}));

    // An amount can hold more than two decimals but is sent with two: 0.005 is rounded up to 0.01
    // and not cut to 0.00.
    await(CreditService::recordPayment(7, 4, "", *Money::parse(u"0.005")));
    EXPECT_EQ(sentBody(backend).value("amount").toString(), "0.01");
    EXPECT_EQ(sentBody(backend).value("reference").toString(), "");
}

TEST_F(CreditServiceTest, WritesOffWithTheTrimmedReason) {
    backend.on("POST", "/api/credit/entry/55/write-off/",
               ScriptedReply::json(200, ledger(company(7, "Acme", "0"), "10.00", "0.00",
                                               QJsonArray{charge(55, "2025-03-01", "10.00", "0.00")})));
    // Spaces around the reason are removed before sending, and the answer is again a whole ledger.
    const CompanyLedger answer = await(CreditService::writeOff(55, "  bad debt "));
    EXPECT_EQ(sentBody(backend), (QJsonObject{{"reason", "bad debt"}}));
    EXPECT_EQ(answer.entries.size(), 1);
}

TEST_F(CreditServiceTest, ReceivablesHasNoClosingSlash) {
    backend.on("GET", "/api/report/receivables",
               ScriptedReply::json(200, QJsonObject{{"rows", QJsonArray{QJsonObject{{"party_id", 7},
                                                                                    {"name", "Acme"},
                                                                                    {"total", "20.00"},
                                                                                    {"current", "20.00"}}}},
                                                    {"total", "20.00"}}));
    const ReceivablesReport report = await(CreditService::receivables());
    ASSERT_EQ(report.rows.size(), 1);
    EXPECT_EQ(report.rows[0].current, 20_money);
    // The credit addresses in these tests end in a slash and this one does not, so the two forms
    // must not be made alike.
    EXPECT_EQ(backend.requests().first().path, "/api/report/receivables");
    EXPECT_TRUE(backend.requests().first().query.isEmpty());
}

TEST_F(CreditServiceTest, FailuresAndUnreadableAnswersReachTheCaller) {
    backend.on("GET", "/api/credit/company/7/",
               ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}}));
    // The status reaches the caller as an error; a missing company is not turned into an empty
    // ledger.
    EXPECT_EQ(awaitHttpError(CreditService::ledger(7)).statusCode(), 404);

    QJsonObject noAmount = charge(1, "2025-03-01", "10.00", "10.00");
    noAmount.insert("amount", "ten");
    // This reply takes the place of the 404 registered above for the same address. Its status is
    // 200, but one entry has an unreadable amount, and that makes the whole ledger fail; the entry
    // is not skipped.
    backend.on(
        "GET", "/api/credit/company/7/",
        ScriptedReply::json(200, ledger(company(7, "Acme", "0"), "10.00", "10.00", QJsonArray{noAmount})));
    EXPECT_THROW(await(CreditService::ledger(7)), JsonReadError);

    // An object where a list is expected throws, so it cannot be mistaken for having no companies.
    backend.on("GET", "/api/credit/company/", ScriptedReply::json(200, QJsonObject{}));
    EXPECT_THROW(await(CreditService::listCompanies()), JsonReadError);
}

}  // namespace
