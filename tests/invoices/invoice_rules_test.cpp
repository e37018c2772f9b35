/*
 * Checks the invoice arithmetic and filters without a screen or backend. Small helpers turn
 * fixture JSON into Invoice values, which go through paymentSummary, filteredInvoices and
 * invoiceListTotals; deposits and prepayments are built as structs for their own totals. Sums are
 * compared as decimal text or as Money, and the amounts are chosen so that a rule left out changes
 * a result.
 */
#include "features/invoices/invoice_list_rules.h"
#include "features/invoices/invoice_payment_summary.h"
#include "invoice_fixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

using namespace invoice_fixtures;

// Dereferences the parse result at once, so the text has to be a valid amount.
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// The total is fixed at 250.00, and due stays "250.00" even for a settled invoice unless the
// caller says otherwise. An expected due of 0.00 therefore has to come from the payments, not from
// the stored field.
Invoice settledInvoice(const QJsonArray& payments, const char* due = "250.00", bool settled = true) {
    QJsonObject json = invoiceJson(5, 2, settled, "250.00", due);
    json.insert("payment_modes", payments);
    return Invoice::fromJson(json);
}

QJsonObject pay(int method, const char* amount) {
    return QJsonObject{{"method", method}, {"amount", amount}};
}

// Only codes 1 and 3 have configured names, so the cases with 4 and 9 exercise the fallback names
// "Credit/Debit Card" and "Other".
const QList<PyTupleIntStr> modes{{1, "Cash"}, {3, "Bank"}};

TEST(PaymentSummaryTest, GroupsPaymentsByKind) {
    struct Case {
        const char* name;
        Invoice invoice;
        QList<InvoicePaymentRow> rows;
        const char* paid;
        const char* due;
    };
    using K = InvoicePaymentKind;
    // Unsettled invoices show no rows, whatever payments they list. A settled one with no payment
    // above zero counts as paid in full at checkout, under an empty name. In the mixed case 50 +
    // 100 + 100 brings due to 0.00, but only the last 100 is paid. In the last case 0.1 + 0.2 must
    // equal exactly 0.3, leaving 250.00 - 0.30 = 249.70.
    const QList<Case> cases{
        {"unsettled", settledInvoice({pay(1, "100")}, "250.00", false), {}, "0.00", "250.00"},
        {"settled without payments", settledInvoice({}), {{K::checkout, "", m("250")}}, "250.00", "0.00"},
        {"zero payments only",
         settledInvoice({pay(1, "0")}),
         {{K::checkout, "", m("250")}},
         "250.00",
         "0.00"},
        {"two cash entries merge",
         settledInvoice({pay(1, "100.10"), pay(1, "149.90")}),
         {{K::checkout, "Cash", m("250")}},
         "250.00",
         "0.00"},
        {"unconfigured codes",
         settledInvoice({pay(4, "100"), pay(9, "150")}),
         {{K::checkout, "Credit/Debit Card", m("100")}, {K::checkout, "Other", m("150")}},
         "250.00",
         "0.00"},
        {"complimentary and credit lower due, not paid",
         settledInvoice({pay(7, "50"), pay(2, "100"), pay(10, "100")}),
         {{K::complimentary, "", m("50")}, {K::credit, "", m("100")}, {K::ota, "", m("100")}},
         "100.00",
         "0.00"},
        {"partly paid",
         settledInvoice({pay(3, "0.1"), pay(3, "0.2")}),
         {{K::checkout, "Bank", m("0.3")}},
         "0.30",
         "249.70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InvoicePaymentSummary summary = paymentSummary(c.invoice, modes);
        EXPECT_EQ(summary.rows, c.rows);
        EXPECT_EQ(summary.paid.toDecimalText(), c.paid);
        EXPECT_EQ(summary.due.toDecimalText(), c.due);
    }
}

// Sets the tax to 0.10 on each invoice, whatever its total, so a tax sum shows how many invoices
// went into it.
Invoice listInvoice(qint64 docNo, const char* total, const char* due, qint64 category = 1,
                    bool settled = false, bool deleted = false) {
    QJsonObject json = invoiceJson(docNo, category, settled, total, due);
    json.insert("deleted", deleted);
    json.insert("val_tot_tax", "0.10");
    return Invoice::fromJson(json);
}

TEST(InvoiceListRulesTest, SearchMatchesNumberAndShortestAmounts) {
    const QList<Invoice> invoices{listInvoice(150, "10.00", "0"), listInvoice(2, "1150.00", "0"),
                                  listInvoice(3, "20.00", "150.5"), listInvoice(4, "15.00", "0"),
                                  listInvoice(5, "1500", "0", 2)};
    auto numbers = [](const QList<Invoice>& shown) {
        QList<qint64> result;
        for (const Invoice& invoice : shown) {
            result.append(invoice.docNo);
        }
        return result;
    };
    // 150 matches by number, 2 by its total 1150.00, 3 by its due 150.5 and 5 by its total 1500.
    // Invoice 4 stays out, as 15.00 must not be read as 1500. Results keep the order of the input.
    EXPECT_EQ(numbers(filteredInvoices(invoices, std::nullopt, "150")), (QList<qint64>{150, 2, 3, 5}));
    // The total was written "1500", so the search cannot be comparing with the text as received.
    EXPECT_EQ(numbers(filteredInvoices(invoices, std::nullopt, "1500.0")), (QList<qint64>{5}));
    EXPECT_EQ(numbers(filteredInvoices(invoices, 2, "")), (QList<qint64>{5}));
    // Category and search must both hold: 5 matches the text but belongs to category 2.
    EXPECT_EQ(numbers(filteredInvoices(invoices, 1, "150")), (QList<qint64>{150, 2, 3}));
    EXPECT_EQ(filteredInvoices(invoices, std::nullopt, "").size(), 5);
}

TEST(InvoiceListRulesTest, TotalsLeaveSettledAndVoidOutOfUnsettled) {
    // Tax and total count all three, 3 x 0.10 = 0.30 and 100.10 + 50.20 + 30.00 = 180.30,
    // including the void one. Unsettled leaves out number 2 as settled and number 3 as deleted,
    // which leaves 100.10.
    const QList<Invoice> invoices{listInvoice(1, "100.10", "100.10"),
                                  listInvoice(2, "50.20", "50.20", 1, true),
                                  listInvoice(3, "30.00", "30.00", 1, false, true)};
    const InvoiceListTotals totals = invoiceListTotals(invoices);
    EXPECT_EQ(totals.tax.toDecimalText(), "0.30");
    EXPECT_EQ(totals.unsettled.toDecimalText(), "100.10");
    EXPECT_EQ(totals.total.toDecimalText(), "180.30");
    EXPECT_TRUE(invoiceListTotals({}).total.isZero());
}

TEST(InvoiceListRulesTest, CardHoldsAreNeverMoneyHeld) {
    auto deposit = [](qint64 kind, const char* status, double amount, double returned, double retained) {
        SecurityDeposit d;
        d.kind = kind;
        d.status = status;
        d.amount = *Money::fromDouble(amount);
        d.returnedAmount = *Money::fromDouble(returned);
        d.forfeitedAmount = *Money::fromDouble(retained);
        return d;
    };
    // The 500 of kind 2 is left out of held although its status is "held". The part-forfeited 80
    // splits into 50 returned and 30 retained and adds nothing to held, so returned is 50 + 20 =
    // 70.
    const SecurityDepositTotals totals =
        securityDepositTotals({deposit(1, "held", 100.1, 0, 0), deposit(2, "held", 500, 0, 0),
                               deposit(1, "part_forfeited", 80, 50, 30), deposit(1, "returned", 20, 20, 0)});
    EXPECT_EQ(totals.held.toDecimalText(), "100.10");
    EXPECT_EQ(totals.returned.toDecimalText(), "70.00");
    EXPECT_EQ(totals.retained.toDecimalText(), "30.00");

    // A new AdvancePayment keeps its default status, which has to count as held: two of 0.10 make
    // 0.20.
    AdvancePayment held;
    held.amount = 0.10_money;
    AdvancePayment adjusted = held;
    adjusted.status = "adjusted";
    adjusted.amount = 0.20_money;
    const PrepaymentTotals prepayments = prepaymentTotals({held, adjusted, held});
    EXPECT_EQ(prepayments.held.toDecimalText(), "0.20");
    EXPECT_EQ(prepayments.adjusted.toDecimalText(), "0.20");
}

}  // namespace
