// The demo property's invoices: one of every category (settled, unsettled, void; with and without payment
// options), drafts of a folio and a table order, prepayments and deposits (one a card hold). Generating,
// settling, changing and voiding change the stored invoices.

#include "demo_areas.h"
#include "demo_drawer.h"
#include "demo_folio_billing.h"
#include "demo_hall_bookings.h"
#include "demo_money.h"
#include "demo_table_orders.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Dates count back from today, so the demo always looks recent: stamp(1, 19) is yesterday at
// 19:30, local time without an offset.
QString stamp(int daysAgo, int hour) {
    return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, 30)).toString(Qt::ISODate);
}

// Amounts in minor units of the property's currency (cents, or fils for a three-decimal currency).
QString money(qint64 minor) {
    return demoMinorText(minor);
}

// Builds the full party shape for the seller and for made-up buyers. Only the id and the name
// differ between parties, the contact details are the same for all.
QJsonObject partyJson(qint64 id, const char* name) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", "guest@example.com"},
                       {"contact_number_country_code", 49},
                       {"contact_number", 1701234567},
                       {"address", "Unter den Linden 5"},
                       {"city_district_town", "Berlin"},
                       {"pincode", "10117"},
                       {"state", "Berlin"},
                       {"country", "DE"}};
}

// A buyer the invoice knows by name only (a walk-in table): no address, no phone.
QJsonObject namedParty(const QString& name) {
    return QJsonObject{{"id", 0},
                       {"name", name},
                       {"email", QJsonValue()},
                       {"contact_number_country_code", 0},
                       {"contact_number", 0},
                       {"address", ""},
                       {"city_district_town", ""},
                       {"pincode", ""},
                       {"state", ""},
                       {"country", ""},
                       {"tax_number", QJsonValue()}};
}

// The rate is only text here. The sums use the 0.07 and 107 in taxSplit, and invoiceJson writes
// "7.00" in its summary, so a change of rate has to touch all of them together.
QJsonObject taxJson() {
    return QJsonObject{{"id", 1}, {"title", "VAT 7%"}};
}

// The price comes in minor units and leaves as text. The line total is quantity times price before
// the conversion: 2 at 14900 give 29800 minor units. linesCents later sums these totals, not the
// quantities and prices.
QJsonObject lineJson(const QString& name, const QString& desc, int daysAgo, double qt, qint64 priceCents) {
    const QJsonObject product{{"id", 3},
                              {"name", name},
                              {"unit", "pc"},
                              {"stock_keeping_unit", 0},
                              {"tax", taxJson()},
                              {"price", money(priceCents)},
                              {"price_mode2", money(priceCents)},
                              {"price_mode3", money(priceCents)},
                              {"apply_discount", true},
                              {"deleted", false}};
    return QJsonObject{{"product", product},
                       {"desc", desc},
                       {"tax", taxJson()},
                       {"sl", 1},
                       {"dt", stamp(daysAgo, 19)},
                       {"stock_keeping_unit", 0},
                       {"qt", qt},
                       {"unit_price", money(priceCents)},
                       {"total_amt", money(static_cast<qint64>(qt * priceCents))},
                       {"discount", "0.00"},
                       {"tax_summery", QJsonArray{}}};
}

// What is stored of an invoice or draft. The totals are not kept: invoiceJson works them out again
// for every answer, so a change to the lines, the discount or the prepayments shows at once. The
// seeds and drafts fill the fields by position, so a new field must go at the end or every
// initialiser shifts.
struct DemoInvoice {
    // 0 marks a draft, which gets no "id" and no document number in its JSON.
    qint64 id;
    // Decides the prefix of the document number in invoiceJson, and whether voiding has to be
    // reported to the hall bookings (category 4).
    int category;
    QString guest;
    QJsonArray lines;  // of lineJson
    // Does not change the amount due, which depends on the prepayments alone.
    bool settled = false;
    // Set by voiding. The record stays in the store and is still listed and answered.
    bool deleted = false;
    QJsonArray payments;
    bool paymentOptions = false;
    int daysAgo = 0;
    QString title;
    // A percentage of the sum of the lines, taken off before the tax is worked out.
    double discountRate = 0;
    // Stays 0 for invoices that were not made by folioDraft. folioInvoiceOf searches by it.
    qint64 folioId = 0;        // a folio's room invoice
    QJsonArray adjustments;    // the folio's prepayments it consumes
    QJsonObject buyer;         // the owner's guest or customer; the made-up invoices' own buyer when empty
    bool taxIncluded = false;  // the prices hold the tax (a folio that says so) instead of having it added
};

// The tax of an amount in minor units, at the demo's 7 %: added on top, or the part of it that is tax.
struct DemoTaxSplit {
    // taxable plus tax equals total in both modes, since only one of the parts is rounded and the
    // other follows from it.
    qint64 taxable = 0;
    qint64 tax = 0;
    qint64 total = 0;
};

// The same 10700 gives different results by mode. With the tax included it splits into 10000
// taxable and 700 tax, and the total stays 10700; with the tax added it is 10700 taxable, 749 tax
// and 11449 in total.
DemoTaxSplit taxSplit(qint64 net, bool included) {
    if (included) {
        // Only the taxable part is rounded and the tax is the remainder, so no minor unit is lost:
        // 9900 gives 9252 taxable and 648 tax.
        const qint64 taxable = qRound64(static_cast<double>(net) * 100 / 107);
        return {taxable, net - taxable, net};
    }
    const qint64 tax = qRound64(static_cast<double>(net) * 0.07);
    return {net, tax, net + tax};
}

// Reads the amounts back from the JSON entries that setAgainstPrepayments wrote and adds them as
// whole minor units, so no fractions build up. No adjustments give 0.
qint64 prepaidCents(const DemoInvoice& invoice) {
    qint64 minor = 0;
    for (const QJsonValue& adjustment : invoice.adjustments) {
        minor += demoMinor(adjustment.toObject().value("amount"));
    }
    return minor;
}

// Trusts the "total_amt" written on each line, so whoever changes a quantity or a price must
// rewrite that total as well, as the update request in answer does.
qint64 linesCents(const QJsonArray& lines) {
    qint64 minor = 0;
    for (const QJsonValue& line : lines) {
        minor += demoMinor(line.toObject().value("total_amt"));
    }
    return minor;
}

// Turns a stored invoice or a draft into the service's answer, with every amount derived here.
// Seeded invoice 101 as an example, with 100 minor units to the unit: 2 nights at 14900 make
// 29800, the tax is 2086 and the total 31886, which rounds to 31900 with a round-off of 14. Its
// two payments, 200.00 and 119.00, add up to exactly that.
QJsonObject invoiceJson(const DemoInvoice& invoice) {
    const qint64 gross = linesCents(invoice.lines);
    // The discount comes off before the tax. At 10 %, lines of 3850 lose 385, and the tax is then
    // worked out on 3465.
    const qint64 discount = qRound64(gross * invoice.discountRate / 100);
    const DemoTaxSplit split = taxSplit(gross - discount, invoice.taxIncluded);
    const qint64 tax = split.tax;
    const qint64 total = split.total;
    // Rounds to the nearest whole currency unit by integer division, halves going up: 31850
    // becomes 31900, and 31849 becomes 31800. The round-off is therefore negative when the total
    // is rounded down.
    const qint64 whole = (total + demoMinorPerUnit() / 2) / demoMinorPerUnit() * demoMinorPerUnit();
    // As the service answers: paid is what the prepayments cover and due what is left after them, settled or
    // not; the payments a settlement records are listed apart ("payment_modes").
    const qint64 paid = prepaidCents(invoice);
    // Categories 1 and 3 are numbered as R, all others as INV.
    const QString prefix = invoice.category == 1 || invoice.category == 3 ? "R" : "INV";
    // An empty buyer is replaced by a made-up party with the guest's name. The temporary UTF-8
    // bytes of that name last until the whole object is built, so the pointer stays valid for
    // partyJson. The amount due starts from the rounded total and stops at 0 when the prepayments
    // exceed it.
    QJsonObject json{
        {"lines", invoice.lines},
        {"seller", partyJson(1, "Hotel Demo Berlin")},
        {"buyer", invoice.buyer.isEmpty() ? partyJson(8, invoice.guest.toUtf8().constData()) : invoice.buyer},
        {"payment_modes", invoice.payments},
        {"tax_summery",
         QJsonArray{QJsonObject{
             {"name", "VAT"}, {"rate", "7.00"}, {"on", money(split.taxable)}, {"amount", money(tax)}}}},
        {"advance_adjustments", invoice.adjustments},
        {"deleted", invoice.deleted},
        {"title", invoice.title},
        {"category", invoice.category},
        {"doc_date", stamp(invoice.daysAgo, 20)},
        {"doc_no", invoice.id},
        {"settled", invoice.settled},
        {"discount_rt", QString::number(invoice.discountRate, 'f', 2)},
        {"val_tot_discount", money(discount)},
        {"val_tot_tax", money(tax)},
        {"val_round_off", money(whole - total)},
        {"val_tot_invoice_amt", money(total)},
        {"val_tot_invoice_amt_whole", money(whole)},
        {"pay_paid", money(paid)},
        {"pay_due", money(std::max<qint64>(whole - paid, 0))},
        {"share_invoice_url", QStringLiteral("/i/demo-%1").arg(invoice.id)}};
    // A draft lacks both "id" and "doc_no_string", while its "doc_no" is still written as 0. A
    // stored invoice of category 2 with id 101 gets INV, the current year and 101, joined by
    // slashes.
    if (invoice.id > 0) {
        json.insert("id", invoice.id);
        json.insert("doc_no_string",
                    QStringLiteral("%1/%2/%3").arg(prefix).arg(QDate::currentDate().year()).arg(invoice.id));
    }
    if (invoice.paymentOptions) {
        json.insert(
            "payment_options",
            QJsonArray{
                QJsonObject{{"label", "SEPA transfer"},
                            {"payment", QJsonObject{{"qr_data", "https://example.com/pay/sepa/demo"},
                                                    {"button_text", "Pay by bank"}}}},
                QJsonObject{{"label", "PayPal"},
                            {"payment", QJsonObject{{"qr_data", "https://example.com/pay/paypal/demo"}}}}});
    }
    return json;
}

// The state shared by all invoice requests. Changes last as long as the process runs.
struct Store {
    QList<DemoInvoice> invoices;
    QList<DemoInvoice> drafts;  // keyed by their title (the draft address)
    // Starts above the seeded ids 101 to 105. Each generated invoice takes the current value and
    // moves it on by one, whichever kind of draft it came from.
    qint64 nextId = 120;
};

// Built on the first call and shared from then on. It returns a reference, so callers change the
// stored invoices in place. The line dates are fixed when the store is built, while the document
// date is worked out from daysAgo at every answer.
Store& store() {
    static Store data = [] {
        Store s;
        // The values follow the field order of DemoInvoice: id, category, guest, lines, settled,
        // deleted, payments, payment options, age in days, title. 101 is the settled one, 105 the
        // void one, and 102 and 104 offer payment options.
        s.invoices = {
            {101, 2, "Ana Silva", QJsonArray{lineJson("Deluxe room", "Deluxe room, 2 nights", 1, 2, 14900)},
             true, false,
             QJsonArray{QJsonObject{{"method", 1}, {"amount", "200.00"}},
                        QJsonObject{{"method", 4}, {"amount", "119.00"}}},
             false, 1, "Folio 7"},
            {102, 1, "Table 4",
             QJsonArray{lineJson("Club sandwich", "", 0, 2, 1250), lineJson("Lemonade", "", 0, 3, 450)},
             false, false, QJsonArray{}, true, 0, "Table 4"},
            {103, 3, "Jon Berg",
             QJsonArray{lineJson("Breakfast", "", 2, 2, 1800), lineJson("Dinner", "", 1, 1, 3200)}, false,
             false, QJsonArray{}, false, 1, "Room service, room 204"},
            {104, 4, "Acme GmbH", QJsonArray{lineJson("Conference hall", "Full day", 0, 1, 90000)}, false,
             false, QJsonArray{}, true, 0, "Hall booking 3"},
            {105, 5, "Staff canteen", QJsonArray{lineJson("Towels", "", 1, 20, 500)}, false, true,
             QJsonArray{}, false, 1, "Inventory sale"},
        };
        // Each title must equal the request path exactly, with its closing slash, because draftOf
        // compares the two as they are. For these two addresses the fixed drafts take the place of
        // ones worked out from a folio or a table order.
        s.drafts = {
            {0,
             2,
             "Ana Silva",
             QJsonArray{lineJson("Standard room", "", 0, 3, 9900)},
             false,
             false,
             {},
             false,
             0,
             "/api/invoice/folio/7/"},
            {0,
             1,
             "Table 2",
             QJsonArray{lineJson("Pizza", "", 0, 2, 1400)},
             false,
             false,
             {},
             false,
             0,
             "/api/invoice/kitchen/t/57/"},
        };
        return s;
    }();
    return data;
}

// Finds void invoices too. The pointer leads into the stored list, so it must not be kept across a
// prepend or append, which can move the elements. It is null for an unknown id.
DemoInvoice* invoiceOf(qint64 id) {
    for (DemoInvoice& invoice : store().invoices) {
        if (invoice.id == id) {
            return &invoice;
        }
    }
    return nullptr;
}

// Invoices without a folio hold 0 here, so the id passed in must be that of a real folio. A void
// invoice still counts as the folio's invoice, because the deleted flag is not looked at.
DemoInvoice* folioInvoiceOf(qint64 folioId) {
    for (DemoInvoice& invoice : store().invoices) {
        if (invoice.folioId == folioId) {
            return &invoice;
        }
    }
    return nullptr;
}

// The prepayments a draft sets against its total, as the invoice lists them.
void setAgainstPrepayments(DemoInvoice& draft, const QJsonArray& prepayments) {
    // The invoice names two fields differently from the prepayment: its "id" becomes "advance_id"
    // and its "created" becomes "date". The amount is copied as it is, and prepaidCents adds it up
    // later.
    for (const QJsonValue& value : prepayments) {
        const QJsonObject prepayment = value.toObject();
        draft.adjustments.append(QJsonObject{{"advance_id", prepayment.value("id")},
                                             {"doc_no_string", prepayment.value("doc_no_string")},
                                             {"date", prepayment.value("created")},
                                             {"amount", prepayment.value("amount")},
                                             {"payment_mode", prepayment.value("payment_mode")}});
    }
}

// The room invoice a folio would get now: a line per night at the booking's price, less its prepayments.
std::optional<DemoInvoice> folioDraft(qint64 folioId) {
    // Without charges for this folio there is nothing to draft, and the empty result is passed up
    // through folioInvoiceAnswer to answer.
    const std::optional<DemoFolioCharges> charges = demoFolioCharges(folioId);
    if (!charges) {
        return std::nullopt;
    }
    // The draft starts with id 0 and category 2, neither settled nor void. The lines and the
    // folio's own settings are filled in below.
    DemoInvoice draft{0,
                      2,
                      charges->guestName,
                      QJsonArray{},
                      false,
                      false,
                      QJsonArray{},
                      false,
                      0,
                      QStringLiteral("Folio %1").arg(demoFolioDisplayId(folioId))};
    // Every night is its own line with quantity 1, the room as its name and the date as its
    // description, so nights at different prices stay apart.
    for (const DemoFolioNight& night : charges->nights) {
        draft.lines.append(lineJson(night.room, night.date, 0, 1, night.priceMinor));
    }
    for (const DemoFolioExtra& extra : charges->extras) {
        draft.lines.append(lineJson(extra.name, QString(), 0, extra.quantity, extra.priceMinor));
    }
    // The link that later lets folioInvoiceOf find the generated invoice and refuse a second one.
    draft.folioId = folioId;
    draft.buyer = charges->buyer;
    // Passed on to taxSplit, which then takes the tax out of the prices instead of adding it.
    draft.taxIncluded = charges->pricesIncludeTax;
    setAgainstPrepayments(draft, demoFolioPrepayments(folioId));
    return draft;
}

// Once an invoice exists for the folio, GET answers that stored one and POST is refused with 400.
// Before that, both work from a fresh draft, so a GET follows the folio's current nights, extras
// and prepayments, and only a POST stores anything.
std::optional<ScriptedReply> folioInvoiceAnswer(const RecordedRequest& request, qint64 folioId) {
    if (DemoInvoice* generated = folioInvoiceOf(folioId)) {
        if (request.method == QLatin1String("POST")) {
            return ScriptedReply::json(
                400, QJsonObject{{"detail", "The invoice of this folio is generated already."}});
        }
        return ScriptedReply::json(200, invoiceJson(*generated));
    }
    std::optional<DemoInvoice> draft = folioDraft(folioId);
    if (!draft) {
        return std::nullopt;
    }
    if (request.method == QLatin1String("POST")) {
        // The id is given before the copy goes into the store, so the stored invoice and the
        // answer carry the same number. The new invoice goes to the front of the list, and the
        // folio is told last, when demoFolioInvoiceId can already find it.
        draft->id = store().nextId++;
        store().invoices.prepend(*draft);
        demoFolioInvoiced(folioId);
        return ScriptedReply::json(201, invoiceJson(*draft));
    }
    return ScriptedReply::json(200, invoiceJson(*draft));
}

// The food invoice a table order would get now: what its tickets hold, less its discount.
DemoInvoice tableOrderDraft(const DemoTableOrderCharges& charges) {
    // An order without a customer name is billed to its table, and that name then also becomes the
    // buyer through namedParty.
    DemoInvoice draft{0,
                      1,
                      charges.customerName.isEmpty() ? charges.tableName : charges.customerName,
                      QJsonArray{},
                      false,
                      false,
                      QJsonArray{},
                      false,
                      0,
                      charges.tableName};
    for (const DemoTableOrderLine& line : charges.lines) {
        draft.lines.append(lineJson(line.name, QString(), 0, line.quantity, line.priceMinor));
    }
    // Only the rate is handed over. The lines keep their full prices, and invoiceJson takes the
    // discount off their sum.
    draft.discountRate = charges.discountRate;
    draft.buyer = namedParty(draft.guest);
    return draft;
}

// The event-space invoice a hall booking would get now: its extras, less its prepayments.
DemoInvoice hallDraft(const DemoHallCharges& charges) {
    // The same layout as the other drafts, with category 4, which marks the invoice as a hall
    // booking's when it is voided later.
    DemoInvoice draft{0,     4, charges.guestName, QJsonArray{}, false, false, QJsonArray{},
                      false, 0, charges.title};
    for (const DemoFolioExtra& extra : charges.extras) {
        draft.lines.append(lineJson(extra.name, QString(), 0, extra.quantity, extra.priceMinor));
    }
    // A booking without buyer details is billed by the guest's name alone. Left empty, the buyer
    // would be replaced in invoiceJson by the made-up party with a full address.
    draft.buyer = charges.buyer.isEmpty() ? namedParty(charges.guestName) : charges.buyer;
    setAgainstPrepayments(draft, charges.advances);
    return draft;
}

// The draft address of an owner that is invoiced once: GET answers the draft, or the invoice once generated;
// POST generates it from the draft, unless there is nothing to bill or it was generated already.
ScriptedReply ownerInvoiceAnswer(const RecordedRequest& request, DemoInvoice draft,
                                 std::optional<qint64> invoiceId,
                                 const std::function<void(qint64)>& invoiced) {
    // The owner keeps the id of its invoice, so a set id means it was billed already. This is
    // checked before the draft is used at all.
    if (invoiceId) {
        if (request.method == QLatin1String("POST")) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "The invoice is generated already."}});
        }
        // If the owner's id is not in the store, a GET goes on to answer the draft.
        if (const DemoInvoice* generated = invoiceOf(*invoiceId)) {
            return ScriptedReply::json(200, invoiceJson(*generated));
        }
    }
    if (request.method == QLatin1String("POST")) {
        // An empty draft can be looked at with GET but not generated, so no invoice without lines
        // is stored from here.
        if (draft.lines.isEmpty()) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "Nothing to invoice yet."}});
        }
        // The id must be set first, as the stored copy, the callback and the answer all need it.
        // The callback gives it to the owner, whose next request then arrives with invoiceId
        // filled in and is refused if it is a POST.
        draft.id = store().nextId++;
        store().invoices.prepend(draft);
        invoiced(draft.id);
        return ScriptedReply::json(201, invoiceJson(draft));
    }
    return ScriptedReply::json(200, invoiceJson(draft));
}

// Works out the order's charges anew for each request, so the draft follows the order until it is
// invoiced. An unknown order is answered with 404, whereas an unknown folio gets no answer from
// this area.
std::optional<ScriptedReply> tableOrderInvoiceAnswer(const RecordedRequest& request, qint64 orderId) {
    const std::optional<DemoTableOrderCharges> charges = demoTableOrderCharges(orderId);
    if (!charges) {
        return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
    }
    // The callback captures the order's id by value and records the new invoice with that order.
    return ownerInvoiceAnswer(request, tableOrderDraft(*charges), charges->invoiceId,
                              [orderId](qint64 id) { demoTableOrderInvoiced(orderId, id); });
}

// The hall booking's counterpart of tableOrderInvoiceAnswer, with the same 404 for an unknown
// booking and the same one-time rule from ownerInvoiceAnswer.
std::optional<ScriptedReply> hallInvoiceAnswer(const RecordedRequest& request, qint64 bookingId) {
    const std::optional<DemoHallCharges> charges = demoHallCharges(bookingId);
    if (!charges) {
        return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
    }
    return ownerInvoiceAnswer(request, hallDraft(*charges), charges->invoiceId,
                              [bookingId](qint64 id) { demoHallInvoiced(bookingId, id); });
}

// The invoices the orders and hall bookings the demo starts with already carry: issued on the day of the
// order or the booking's own, settled in cash.
void storeIssued(DemoInvoice invoice, qint64 id, int daysAgo) {
    // The invoice is passed by value, so the draft can be completed here without touching the
    // caller's.
    invoice.id = id;
    invoice.daysAgo = daysAgo;
    invoice.settled = true;
    // The payment equals the rounded total, so it has to be worked out after the lines and the
    // discount are in place. invoiceJson can be asked before the payments are set because they do
    // not enter into the total.
    invoice.payments = QJsonArray{
        QJsonObject{{"method", 1}, {"amount", invoiceJson(invoice).value("val_tot_invoice_amt_whole")}}};
    // Added at the end, behind the seeds, while invoices generated during a session go to the
    // front.
    store().invoices.append(invoice);
}

// Runs its body once per process, on the first invoice request. It asks the table orders and hall
// bookings which invoice ids they already carry and stores a matching invoice for each, so those
// ids can be opened.
void seedIssuedInvoices() {
    static bool seeded = false;
    if (seeded) {
        return;
    }
    // Set before the work starts, so a further call from within the loops would return at once
    // instead of seeding twice.
    seeded = true;
    const QDate today = QDate::currentDate();
    for (const auto& [orderId, invoiceId] : demoTableOrderInvoices()) {
        const std::optional<DemoTableOrderCharges> charges = demoTableOrderCharges(orderId);
        // An id that is already in the store is left alone, so no two invoices share a number
        // through this seeding.
        if (charges && !invoiceOf(invoiceId)) {
            // The age is counted in calendar days: an order created yesterday gives 1, one from
            // today gives 0.
            storeIssued(tableOrderDraft(*charges), invoiceId,
                        static_cast<int>(charges->created.date().daysTo(today)));
        }
    }
    for (const auto& [bookingId, invoiceId] : demoHallInvoices()) {
        const std::optional<DemoHallCharges> charges = demoHallCharges(bookingId);
        if (charges && !invoiceOf(invoiceId)) {
            // Hall invoices are all dated yesterday.
            storeIssued(hallDraft(*charges), invoiceId, 1);
        }
    }
}

// Only the fixed drafts in the store are found here. A null result for a folio or table path lets
// answer work the draft out from the owner's charges instead.
DemoInvoice* draftOf(const QString& path) {
    for (DemoInvoice& draft : store().drafts) {
        if (draft.title == path) {
            return &draft;
        }
    }
    return nullptr;
}

// Built anew for each request with dates relative to today. Nothing a client does changes these
// records.
QJsonArray prepaymentsJson() {
    return QJsonArray{QJsonObject{{"id", 1},
                                  {"created", stamp(1, 10)},
                                  {"amount", "100.00"},
                                  {"payment_mode", 1},
                                  {"reference", ""},
                                  {"doc_no_string", "ADV/1"},
                                  {"folio_display_id", 1007},
                                  {"guest_name", "Ana Silva"},
                                  {"status", "adjusted"}},
                      QJsonObject{{"id", 2},
                                  {"created", stamp(0, 9)},
                                  {"amount", "50.00"},
                                  {"payment_mode", 4},
                                  {"reference", ""},
                                  {"doc_no_string", "ADV/2"},
                                  {"guest_name", "Jon Berg"},
                                  {"status", "held"}}};
}

// The third deposit is the only one no longer held, its 100.00 divided into 70.00 returned and
// 30.00 forfeited. Asking for held deposits therefore leaves the first two.
QJsonArray depositsJson(bool heldOnly) {
    QJsonArray all{QJsonObject{{"id", 1},
                               {"created", stamp(1, 15)},
                               {"kind", 1},
                               {"amount", "200.00"},
                               {"payment_mode", 1},
                               {"reference", ""},
                               {"notes", ""},
                               {"doc_no_string", "SD/1"},
                               {"status", "held"},
                               {"returned_amount", "0.00"},
                               {"forfeited_amount", "0.00"},
                               {"guest_name", "Ana Silva"}},
                   QJsonObject{{"id", 2},
                               {"created", stamp(0, 12)},
                               {"kind", 2},
                               {"amount", "300.00"},
                               {"payment_mode", 4},
                               {"reference", "Visa 4242"},
                               {"notes", ""},
                               {"doc_no_string", "SD/2"},
                               {"status", "held"},
                               {"returned_amount", "0.00"},
                               {"forfeited_amount", "0.00"},
                               {"guest_name", "Jon Berg"}},
                   QJsonObject{{"id", 3},
                               {"created", stamp(1, 8)},
                               {"kind", 1},
                               {"amount", "100.00"},
                               {"payment_mode", 1},
                               {"reference", ""},
                               {"notes", ""},
                               {"doc_no_string", "SD/3"},
                               {"status", "part_forfeited"},
                               {"returned_amount", "70.00"},
                               {"forfeited_amount", "30.00"},
                               {"guest_name", "Mia Weber"}}};
    if (!heldOnly) {
        return all;
    }
    QJsonArray held;
    for (const QJsonValue& deposit : all) {
        if (deposit.toObject().value("status") == "held") {
            held.append(deposit);
        }
    }
    return held;
}

// Whether a record's date-time text falls on a day of the request's "start" to "end" range, both days
// included; a request without a range asks for every record.
bool inRequestedRange(const RecordedRequest& request, const QJsonValue& moment) {
    // A missing or unreadable date gives an invalid QDate, which leaves that side of the range
    // open.
    const QDate start = QDate::fromString(request.queryValue(QStringLiteral("start")), Qt::ISODate);
    const QDate end = QDate::fromString(request.queryValue(QStringLiteral("end")), Qt::ISODate);
    // The time of day is dropped before comparing, so an invoice dated 20:30 on the end day still
    // counts.
    const QDate day = QDateTime::fromString(moment.toString(), Qt::ISODate).date();
    return (!start.isValid() || day >= start) && (!end.isValid() || day <= end);
}

// Filters finished JSON records by the date under dateKey and keeps their order, so one helper
// serves invoices, prepayments and deposits although they name their date differently.
QJsonArray inRequestedRange(const RecordedRequest& request, const QJsonArray& records, const char* dateKey) {
    QJsonArray kept;
    for (const QJsonValue& record : records) {
        if (inRequestedRange(request, record.toObject().value(QLatin1String(dateKey)))) {
            kept.append(record);
        }
    }
    return kept;
}

// Tries the addresses from the top and returns at the first match, so the order of the blocks
// matters: the owners' draft addresses come before the general draft block. An empty result means
// that nothing here answers the request.
std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    static const QRegularExpression onePath(QStringLiteral("^/api/invoice/(\\d+)/$"));
    static const QRegularExpression settlePath(QStringLiteral("^/api/invoice/settle/(\\d+)/$"));
    static const QRegularExpression updatePath(QStringLiteral("^/api/invoice/update/(\\d+)/$"));
    static const QRegularExpression splitPath(
        QStringLiteral("^/api/invoice/room-service-day-split/(\\d+)/$"));
    static const QRegularExpression draftPath(
        QStringLiteral("^/api/invoice/(folio|kitchen/r|kitchen/t|hall)/\\d+/$"));
    // Method and path in one string, for the list addresses that are compared whole.
    const QString route = request.method + QLatin1Char(' ') + request.path;
    // Checked before the seeding, so requests for other areas do not set it off.
    if (!request.path.startsWith(QLatin1String("/api/invoice/"))) {
        return std::nullopt;
    }
    seedIssuedInvoices();

    if (route == QLatin1String("GET /api/invoice/")) {
        QJsonArray list;
        // Void invoices are listed as well, with their "deleted" flag set.
        for (const DemoInvoice& invoice : store().invoices) {
            list.append(invoiceJson(invoice));
        }
        return ScriptedReply::json(200, inRequestedRange(request, list, "doc_date"));
    }
    if (route == QLatin1String("GET /api/invoice/advance/")) {
        return ScriptedReply::json(200, inRequestedRange(request, prepaymentsJson(), "created"));
    }
    if (route == QLatin1String("GET /api/invoice/security-deposit/")) {
        bool held = false;
        // Only the exact text "true" counts; any other value of "held" asks for the full list.
        for (const auto& [key, value] : request.query) {
            held = held || (key == "held" && value == "true");
        }
        // Deposits still held are listed whatever their date.
        return ScriptedReply::json(
            200, held ? depositsJson(true) : inRequestedRange(request, depositsJson(false), "created"));
    }
    static const QRegularExpression folioDraftPath(QStringLiteral("^/api/invoice/folio/(\\d+)/$"));
    // A folio with a fixed draft in the store, as folio 7 has, is passed over here and reaches the
    // general draft block below. All other folios are answered from their current charges.
    if (const auto match = folioDraftPath.match(request.path); match.hasMatch() && !draftOf(request.path)) {
        return folioInvoiceAnswer(request, match.captured(1).toLongLong());
    }
    static const QRegularExpression tableOrderDraftPath(QStringLiteral("^/api/invoice/kitchen/t/(\\d+)/$"));
    // The same split for table orders: order 57 has a fixed draft, the others are worked out from
    // their tickets.
    if (const auto match = tableOrderDraftPath.match(request.path);
        match.hasMatch() && !draftOf(request.path)) {
        return tableOrderInvoiceAnswer(request, match.captured(1).toLongLong());
    }
    static const QRegularExpression hallDraftPath(QStringLiteral("^/api/invoice/hall/(\\d+)/$"));
    if (const auto match = hallDraftPath.match(request.path); match.hasMatch()) {
        return hallInvoiceAnswer(request, match.captured(1).toLongLong());
    }
    // What gets this far is either a fixed draft or a "kitchen/r" address, for which no draft is
    // stored and the answer is 404.
    if (request.path.contains(draftPath)) {
        DemoInvoice* draft = draftOf(request.path);
        if (!draft) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Nothing to invoice yet."}});
        }
        if (request.method == QLatin1String("POST")) {
            // A copy is numbered and stored, so the fixed draft stays in place and can be
            // generated again under the next number.
            DemoInvoice generated = *draft;
            generated.id = store().nextId++;
            // The copy needs a new title, because the draft's own title is its address.
            generated.title = QStringLiteral("Generated from %1").arg(request.path);
            store().invoices.prepend(generated);
            return ScriptedReply::json(201, invoiceJson(generated));
        }
        return ScriptedReply::json(200, invoiceJson(*draft));
    }
    if (const auto match = onePath.match(request.path); match.hasMatch()) {
        DemoInvoice* invoice = invoiceOf(match.captured(1).toLongLong());
        if (!invoice) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        if (request.method == QLatin1String("DELETE")) {
            // Voiding only marks the invoice, so its number stays taken and it can still be
            // opened.
            invoice->deleted = true;
            // The hall bookings are told by invoice id, since they keep the id they were given
            // when the invoice was generated.
            if (invoice->category == 4) {
                demoHallInvoiceVoided(invoice->id);
            }
            return ScriptedReply::json(200, QJsonObject{{"ok", true}});
        }
        return ScriptedReply::json(200, invoiceJson(*invoice));
    }
    if (const auto match = settlePath.match(request.path); match.hasMatch() && request.method == "PUT") {
        DemoInvoice* invoice = invoiceOf(match.captured(1).toLongLong());
        if (!invoice) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        // The settlement is stored as sent: its flag and its payments, amounts as the client wrote them.
        const QJsonObject body = request.json().toObject();
        // Read before the request overwrites the flag, as the check below needs the old state.
        const bool wasSettled = invoice->settled;
        invoice->settled = body.value("settled").toBool();
        invoice->payments = body.value("payment_modes").toArray();
        // The payments of a settlement are taken at the desk when it is made.
        if (invoice->settled && !wasSettled) {
            const QString ref = invoiceJson(*invoice).value("doc_no_string").toString();
            // One drawer entry for each payment, so a bill paid in two ways gives two entries
            // under the same document number.
            for (const QJsonValue& value : std::as_const(invoice->payments)) {
                const QJsonObject payment = value.toObject();
                demoDrawerRecord({QStringLiteral("payment"), ref, payment.value("method").toInt(),
                                  demoMinor(payment.value("amount")), false, false});
            }
        }
        return ScriptedReply::json(200, invoiceJson(*invoice));
    }
    if (const auto match = updatePath.match(request.path); match.hasMatch() && request.method == "PUT") {
        DemoInvoice* invoice = invoiceOf(match.captured(1).toLongLong());
        if (!invoice) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        const QJsonObject body = request.json().toObject();
        // A title or a discount rate missing from the request keeps its stored value.
        invoice->title = body.value("title").toString(invoice->title);
        invoice->discountRate = body.value("discount_rt").toDouble(invoice->discountRate);
        const QJsonArray lines = body.value("lines").toArray();
        // Sent lines are matched to stored ones by position. Surplus sent lines are ignored, and
        // stored lines beyond the sent ones stay as they are, so this can neither add nor remove a
        // line.
        for (qsizetype i = 0; i < lines.size() && i < invoice->lines.size(); ++i) {
            // toObject gives a copy, so the changed line has to be put back into the array at the
            // end of the loop.
            QJsonObject line = invoice->lines[i].toObject();
            const double qt = lines[i].toObject().value("quantity").toDouble();
            const qint64 price = demoMinor(lines[i].toObject().value("unit_price"));
            line.insert("qt", qt);
            line.insert("unit_price", money(price));
            // The total must be rewritten with the quantity and the price because linesCents sums
            // only this field. 2.5 at 1250 gives 3125.
            line.insert("total_amt", money(qRound64(qt * static_cast<double>(price))));
            invoice->lines[i] = line;
        }
        return ScriptedReply::json(200, invoiceJson(*invoice));
    }
    // Answers one invoice for each line without storing anything. Each part copies the whole
    // invoice, number included, and keeps a single line, so its tax and rounding are worked out
    // separately. Seeded invoice 103 splits into a breakfast of 3600 plus 252 tax and a dinner of
    // 3200 plus 224.
    if (const auto match = splitPath.match(request.path); match.hasMatch()) {
        DemoInvoice* invoice = invoiceOf(match.captured(1).toLongLong());
        if (!invoice) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        QJsonArray parts;
        for (const QJsonValue& line : invoice->lines) {
            DemoInvoice part = *invoice;
            part.lines = QJsonArray{line};
            parts.append(invoiceJson(part));
        }
        return ScriptedReply::json(200, parts);
    }
    return std::nullopt;
}

// Constructed at program start with the address of answer, which is how requests reach this area.
const DemoArea invoices(&answer);

}  // namespace

// Lets other parts of the demo ask for a folio's invoice without seeing the store. Only invoices
// generated from a folio are found: the seeded one titled "Folio 7" has no folioId and is not
// among them.
std::optional<qint64> demoFolioInvoiceId(qint64 folioId) {
    const DemoInvoice* invoice = folioInvoiceOf(folioId);
    return invoice ? std::optional<qint64>(invoice->id) : std::nullopt;
}
