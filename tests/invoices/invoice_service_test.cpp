/*
 * Runs InvoiceService against scripted replies and checks both directions: the request an
 * operation sends and what it makes of the answer. One table of cases goes through expectRequests,
 * which comes from the base fixture, and pairs each call with its method, path, query, body and
 * reply. The dates, query and reply builders at the top are shared by those cases. The other tests
 * pin the draft addresses and two kinds of answer that make an operation fail.
 */
#include "features/invoices/invoice_service.h"
#include "core/json_read.h"
#include "invoice_fixtures.h"
#include "request_cases.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace invoice_fixtures;

// An undefined value stands for a request without a body; QJsonValue keeps it distinct from a JSON
// null.
const QJsonValue noBody(QJsonValue::Undefined);
const QDate start(2025, 3, 1);
const QDate end(2025, 3, 14);
// The same two days as start and end, in the ISO form the query must carry, so the three have to
// change together.
const QueryParams range{{"start", "2025-03-01"}, {"end", "2025-03-14"}};

ScriptedReply invoiceAnswer() {
    return ScriptedReply::json(200, invoiceJson(5));
}

ScriptedReply emptyList() {
    return ScriptedReply::json(200, QJsonArray{});
}

class InvoiceServiceTest : public RequestCaseTest {};

TEST_F(InvoiceServiceTest, EveryOperationSendsItsRequest) {
    // Both objects are the argument of a call and also its expected body, so the service must pass
    // them on unaltered.
    const QJsonObject settle{{"settled", true}, {"payment_modes", QJsonArray{}}};
    const QJsonObject update{{"title", "T"}, {"lines", QJsonArray{}}};
    expectRequests({
        {"invoices", [] { EXPECT_TRUE(await(InvoiceService::fetchInvoices(start, end)).isEmpty()); }, "GET",
         "/api/invoice/", range, noBody, emptyList()},
        {"advances", [] { EXPECT_TRUE(await(InvoiceService::fetchAdvances(start, end)).isEmpty()); }, "GET",
         "/api/invoice/advance/", range, noBody, emptyList()},
        {"deposits",
         [] { EXPECT_TRUE(await(InvoiceService::fetchSecurityDeposits(start, end, false)).isEmpty()); },
         "GET", "/api/invoice/security-deposit/", range, noBody, emptyList()},
        {"held deposits", [] { await(InvoiceService::fetchSecurityDeposits(start, end, true)); }, "GET",
         "/api/invoice/security-deposit/", QueryParams(range) << QPair<QString, QString>("held", "true"),
         noBody, emptyList()},
        {"one invoice",
         [] { EXPECT_EQ(await(InvoiceService::fetchGeneratedInvoice(5)).id, 5); },
         "GET",
         "/api/invoice/5/",
         {},
         noBody,
         invoiceAnswer()},
        {"draft",
         [] {
             // The id in this reply is null, which must read as 0 instead of failing, and the
             // draft must come without a document number.
             const Invoice draft = await(InvoiceService::fetchDraftInvoice("/api/invoice/folio/7/"));
             EXPECT_EQ(draft.id, 0);
             EXPECT_FALSE(draft.docNoString.has_value());
         },
         "GET",
         "/api/invoice/folio/7/",
         {},
         noBody,
         ScriptedReply::json(200, invoiceJson(QJsonValue()))},
        {"generate",
         [] { EXPECT_EQ(await(InvoiceService::generateInvoice("/api/invoice/kitchen/t/57/")).id, 5); },
         "POST",
         "/api/invoice/kitchen/t/57/",
         {},
         noBody,
         invoiceAnswer()},
        {"settle",
         [settle] { await(InvoiceService::settleInvoice(settle, 5)); },
         "PUT",
         "/api/invoice/settle/5/",
         {},
         settle,
         invoiceAnswer()},
        {"update",
         [update] { await(InvoiceService::updateInvoice(5, update)); },
         "PUT",
         "/api/invoice/update/5/",
         {},
         update,
         invoiceAnswer()},
        {"void",
         [] { await(InvoiceService::makeInvoiceVoid(5)); },
         "DELETE",
         "/api/invoice/5/",
         {},
         noBody,
         ScriptedReply::json(200, QJsonObject{{"ok", true}})},
        {"day split",
         [] { EXPECT_EQ(await(InvoiceService::fetchDaySplitRoomServiceInvoices(5)).size(), 2); },
         "GET",
         "/api/invoice/room-service-day-split/5/",
         {},
         noBody,
         ScriptedReply::json(200, QJsonArray{invoiceJson(5, 3), invoiceJson(6, 3)})},
    });
}

TEST_F(InvoiceServiceTest, DraftAddressesEndInASlash) {
    EXPECT_EQ(InvoiceService::folioDraftUrl(7), "/api/invoice/folio/7/");
    EXPECT_EQ(InvoiceService::folioFoodDraftUrl(7), "/api/invoice/kitchen/r/7/");
    EXPECT_EQ(InvoiceService::hallDraftUrl(3), "/api/invoice/hall/3/");
    EXPECT_EQ(InvoiceService::tableOrderDraftUrl(57), "/api/invoice/kitchen/t/57/");
}

TEST_F(InvoiceServiceTest, AnUnreadableAnswerFailsTheOperation) {
    // Status 200 is not enough: an object with nothing but an id cannot be read as an invoice, so
    // the call throws JsonReadError. The 404 below fails differently, as an HTTP error that keeps
    // its status code.
    backend.onOnce("GET", "/api/invoice/5/", ScriptedReply::json(200, QJsonObject{{"id", 5}}));
    EXPECT_THROW(await(InvoiceService::fetchGeneratedInvoice(5)), JsonReadError);
    backend.onOnce("GET", "/api/invoice/9/", ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}}));
    EXPECT_EQ(awaitHttpError(InvoiceService::fetchGeneratedInvoice(9)).statusCode(), 404);
}

}  // namespace
