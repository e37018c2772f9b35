// The demo's staff sign-in and cash drawer: a role-100 member signed in on a property that requires staff
// sign-in, the labels Morning, Evening and Night, a shift to open, move and close, two weeks of bags (one
// left open) and shift reports with cash, card, transfer, a payout, a voided line and a guest deposit. A
// shift opened in the demo counts what staff record while it is open (demo_drawer.h).
#include "demo_areas.h"
#include "demo_drawer.h"
#include "demo_money.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <cmath>
#include <map>
#include <optional>

namespace {

// Every roster member shares this PIN. Sign-in and verify-pin compare it as text, so a PIN sent as
// a JSON number reads as empty text and is refused.
const QString kDemoPin = QStringLiteral("123456");
// The order matters: labelAt and twoWeeks pick labels by position, with 0 for morning, 1 for
// evening and 2 for night.
const QStringList kLabels{QStringLiteral("Morning"), QStringLiteral("Evening"), QStringLiteral("Night")};

struct Member {
    qint64 id;
    QString name;
    qint64 role;
};

// The first entry is the member signed in when the demo starts, so moving entries changes who that
// is. Sign-in finds the others by id.
const QList<Member> kRoster{{1, QStringLiteral("Maya Fernando"), 100},
                            {2, QStringLiteral("Leo Brandt"), 60},
                            {3, QStringLiteral("Ana Costa"), 40}};

// One cash drawer from opening to closing. Its own amounts are doubles in currency units, while
// its moves hold minor units, so liveTotals has to convert between the two.
struct Bag {
    qint64 id = 0;
    QString label;
    QString staffName;
    QDateTime openedAt;
    // An empty value is what marks the bag as open: is_open, the report's open count and the
    // force-close check all read this field and no separate flag.
    std::optional<QDateTime> closedAt;
    double openingFloat = 0;
    // Includes the opening float. In a live bag demoDrawerRecord works it out again after each
    // recorded move; in the starting bags it is a figure set by twoWeeks.
    double expectedCash = 0;
    // Empty until someone counts the drawer, which keeps "not counted" (null in the answers) apart
    // from a count of 0.
    std::optional<double> declaredCash;
    std::optional<double> closingFloat;
    QString notes;
    QString handoverNotes;
    std::optional<QString> closedByName;
    bool live = false;            // opened in this run: its totals are what was recorded while it was open
    QList<DemoDrawerMove> moves;  // of a live bag
};

// Everything the staff and shift routes read or change. The open bag is held apart from history
// and joins it when closed, so code that needs all bags has to look in both places.
struct DemoState {
    std::optional<Member> signedIn = kRoster.first();
    std::optional<Bag> open;
    // Offered as the float of the next shift. Closing a shift replaces it with the closing float
    // of that request.
    double suggestedFloat = 150;
    QList<Bag> history;
    // Raised before use, so the first shift opened gets 501. The starting bags use 301 to 323,
    // which keeps the ids unique.
    qint64 nextId = 500;
};

QString isoText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Each span includes its first hour and excludes its last: 06:00 to 13:59 is morning and 14:00 to
// 21:59 is evening. Night takes the rest on both sides of midnight, so 23:30 and 05:59 give the
// same label.
QString labelAt(const QTime& time) {
    if (time.hour() >= 6 && time.hour() < 14) {
        return kLabels[0];
    }
    return time.hour() >= 14 && time.hour() < 22 ? kLabels[1] : kLabels[2];
}

// Two weeks of bags: a morning and an evening bag each day, a few that did not balance, some days off, and
// one night bag that was never closed.
QList<Bag> twoWeeks() {
    QList<Bag> bags;
    const QDate today = QDate::currentDate();
    qint64 id = 300;
    // Runs from the oldest day to yesterday, so history starts in date order and today has no
    // starting bag. The two skipped days leave 11 days with 2 bags each, ids 301 to 322.
    for (int back = 13; back >= 1; --back) {
        if (back == 9 || back == 5) {
            continue;
        }
        const QDate day = today.addDays(-back);
        for (int turn = 0; turn < 2; ++turn) {
            Bag bag;
            bag.id = ++id;
            bag.label = kLabels[turn];
            bag.staffName = turn == 0 ? QStringLiteral("Ana Costa") : QStringLiteral("Leo Brandt");
            bag.openedAt = QDateTime(day, turn == 0 ? QTime(6, 2) : QTime(14, 5));
            bag.closedAt = QDateTime(day, turn == 0 ? QTime(14, 1) : QTime(22, 10));
            bag.openingFloat = 150;
            // The float plus a varying part plus a fixed part per turn. For the morning 13 days
            // back, 13 % 4 is 1, so it is 150 + 40 + 122 = 312.
            bag.expectedCash = 150 + 40.0 * (back % 4) + (turn ? 85.5 : 122);
            // A remainder of 1 fits 13, 9, 5 and 1 days back, but 9 and 5 are days off. That
            // leaves four bags that do not balance: two mornings 5 over and two evenings 12.5
            // short.
            const double off = back % 4 == 1 ? (turn ? -12.5 : 5) : 0;
            // Only the count is shifted, and shiftJson works the variance out from it: 312
            // expected and 317 declared give 5.
            bag.declaredCash = bag.expectedCash + off;
            bag.closingFloat = 150;
            if (off != 0) {
                bag.notes = off < 0 ? QStringLiteral("Change given twice at the bar")
                                    : QStringLiteral("Tip left in the drawer");
            }
            // The one bag that was closed by somebody other than its own staff member, and the one
            // with a handover note.
            if (back == 7 && turn == 1) {
                bag.handoverNotes = QStringLiteral("Room 204 will settle tomorrow");
                bag.closedByName = QStringLiteral("Maya Fernando");
            } else {
                bag.closedByName = bag.staffName;
            }
            bags.append(bag);
        }
    }
    // With no closing time, count or closing float it reads as open, which makes it the one
    // starting bag that force-close accepts. It is appended last although newer bags exist, so the
    // shift list, which walks history backwards, shows it ahead of them.
    Bag night;
    night.id = ++id;
    night.label = kLabels[2];
    night.staffName = QStringLiteral("Leo Brandt");
    night.openedAt = QDateTime(today.addDays(-3), QTime(22, 0));
    night.openingFloat = 100;
    night.expectedCash = 182.4;
    bags.append(night);
    return bags;
}

// Built on the first call and kept for the rest of the run. Callers get a reference, so what one
// request changes is what the next one sees; nothing is written to disk.
DemoState& state() {
    static DemoState demo = [] {
        DemoState fresh;
        fresh.history = twoWeeks();
        return fresh;
    }();
    return demo;
}

// An empty value becomes JSON null, so a client can tell a missing amount from 0.
QJsonValue number(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

// The one place that turns a bag into a shift answer, used for opening, relabelling, closing, the
// list and the single shift. reportJson also takes its times and variance from here.
QJsonObject shiftJson(const Bag& bag) {
    // Declared minus expected, so a positive figure means too much cash in the drawer. It is
    // worked out on each call and stays null until there is a count.
    const std::optional<double> variance =
        bag.declaredCash ? std::optional<double>(demoRoundedUnits(*bag.declaredCash - bag.expectedCash))
                         : std::nullopt;
    return {
        {QStringLiteral("id"), bag.id},
        {QStringLiteral("label"), bag.label},
        {QStringLiteral("staff_id"), 1},
        {QStringLiteral("staff_name"), bag.staffName},
        {QStringLiteral("opened_at"), isoText(bag.openedAt)},
        {QStringLiteral("opened_by_email"), QStringLiteral("frontdesk@harbourview.example")},
        // The backend sends amounts as decimal texts.
        {QStringLiteral("opening_float"), demoAmountText(bag.openingFloat)},
        {QStringLiteral("closed_at"), bag.closedAt ? QJsonValue(isoText(*bag.closedAt)) : QJsonValue()},
        {QStringLiteral("closed_by_email"), QJsonValue()},
        {QStringLiteral("closed_by_name"), bag.closedByName ? QJsonValue(*bag.closedByName) : QJsonValue()},
        {QStringLiteral("declared_cash"), number(bag.declaredCash)},
        {QStringLiteral("closing_float"), number(bag.closingFloat)},
        {QStringLiteral("variance"), number(variance)},
        {QStringLiteral("notes"), bag.notes},
        {QStringLiteral("handover_notes"), bag.handoverNotes},
        {QStringLiteral("is_open"), !bag.closedAt},
        {QStringLiteral("snapshot"), QJsonObject{}}};
}

// Builds a row of the fixed tables from amounts already in currency units. modesJson writes the
// same five keys from recorded sums, so a key changed here has to change there too.
QJsonObject mode(int code, const QString& label, const QString& moneyClass, double received,
                 double paidOut = 0) {
    return {{QStringLiteral("mode"), code},
            {QStringLiteral("label"), label},
            {QStringLiteral("money_class"), moneyClass},
            {QStringLiteral("received"), received},
            {QStringLiteral("paid_out"), paidOut}};
}

// Payment modes of the property and where their money goes: cash into the drawer; credit, complimentary
// and what an agency collects are not collected; the others are paid electronically.
QString modeLabel(int code) {
    static const std::map<int, QString> labels{{1, QStringLiteral("Cash")},
                                               {2, QStringLiteral("Credit")},
                                               {3, QStringLiteral("Wire transfer")},
                                               {4, QStringLiteral("Card")},
                                               {5, QStringLiteral("UPI / QR")},
                                               {7, QStringLiteral("NC / Complimentary")},
                                               {10, QStringLiteral("OTA / Third party")}};
    const auto found = labels.find(code);
    // A code without an entry still gets a readable label, for example "Mode 6".
    return found != labels.end() ? found->second : QStringLiteral("Mode %1").arg(code);
}

// Decides how liveTotals counts a move. Any code not named here is electronic, including 0, which
// is what a record without a payment mode yields; such money counts as collected but not as drawer
// cash.
QString moneyClassOf(int code) {
    if (code == 1) {
        return QStringLiteral("drawer");
    }
    return code == 2 || code == 7 || code == 10 ? QStringLiteral("not_collected")
                                                : QStringLiteral("electronic");
}

// Both sides are cast so that the division keeps its fraction: with 100 minor units per unit,
// 12550 becomes 125.5 and not 125.
double units(qint64 minor) {
    return static_cast<double>(minor) / static_cast<double>(demoMinorPerUnit());
}

// The running totals of a bag opened in this run, from what was recorded while it was open: cash taken in
// and paid out, the guests' cash deposits still held (in the drawer, never takings), and what other modes
// took, which is not in the drawer.
struct LiveTotals {
    std::map<int, std::pair<qint64, qint64>> byMode{{1, {0, 0}}};  // received, paid out; cash always listed
    // Deposits by mode, again received and then paid out. Kept apart from byMode so that they do
    // not show up among the takings.
    std::map<int, std::pair<qint64, qint64>> custodialByMode;
    // Cash takings without deposits, which go to held.
    qint64 cashIn = 0;
    qint64 cashOut = 0;
    qint64 held = 0;
    // Takings in cash and by electronic modes together, so cashIn is a part of it.
    qint64 collected = 0;
    qint64 notCollected = 0;
    // Money paid out in whatever mode; cashOut is the part that left the drawer.
    qint64 paidOut = 0;
    qint64 expected = 0;
    int payments = 0;
};

// Adds up all moves of the bag afresh on each call, so there is no running sum to keep in step.
// Sums stay in whole minor units, and the callers convert them with units().
LiveTotals liveTotals(const Bag& bag) {
    LiveTotals totals;
    for (const DemoDrawerMove& move : bag.moves) {
        // The first move in a mode creates its entry with both sums at 0. The line below then adds
        // to the paid-out or the received side.
        auto& entry = (move.custodial ? totals.custodialByMode : totals.byMode)[move.mode];
        (move.out ? entry.second : entry.first) += move.amountMinor;
        const QString moneyClass = moneyClassOf(move.mode);
        const bool drawer = moneyClass == QLatin1String("drawer");
        if (move.custodial) {
            // A deposit taken in cash raises what the drawer holds and one given back lowers it.
            // Deposits in other modes appear in custodialByMode alone.
            totals.held += drawer ? (move.out ? -move.amountMinor : move.amountMinor) : 0;
            // Leaves before the payment count and the takings, since a deposit is still the
            // guest's money.
            continue;
        }
        // Counts payouts as well as receipts.
        ++totals.payments;
        // The direction is tested before the money class, so a payout in a mode that is not
        // collected lowers nothing under notCollected and is added to paidOut.
        if (move.out) {
            totals.paidOut += move.amountMinor;
            totals.cashOut += drawer ? move.amountMinor : 0;
        } else if (moneyClass == QLatin1String("not_collected")) {
            totals.notCollected += move.amountMinor;
        } else {
            totals.collected += move.amountMinor;
            totals.cashIn += drawer ? move.amountMinor : 0;
        }
    }
    // With 100 minor units per unit, a float of 150, cash in of 200, cash out of 25 and deposits
    // of 50 give 15000 + 20000 - 2500 + 5000 = 37500. The float is rounded because a product such
    // as 0.29 * 100 lands just below 29 as a double.
    totals.expected = qRound64(bag.openingFloat * static_cast<double>(demoMinorPerUnit())) + totals.cashIn -
                      totals.cashOut + totals.held;
    return totals;
}

// The map is sorted by code, so the rows come out in rising code order whatever the order of the
// moves.
QJsonArray modesJson(const std::map<int, std::pair<qint64, qint64>>& byMode) {
    QJsonArray list;
    for (const auto& [code, sums] : byMode) {
        list.append(QJsonObject{{QStringLiteral("mode"), code},
                                {QStringLiteral("label"), modeLabel(code)},
                                {QStringLiteral("money_class"), moneyClassOf(code)},
                                {QStringLiteral("received"), units(sums.first)},
                                {QStringLiteral("paid_out"), units(sums.second)}});
    }
    return list;
}

QJsonObject totalsJson(const Bag& bag) {
    // The flag stays set after closing, and the moves stay with the bag, so a closed shift of this
    // run still shows its recorded totals.
    if (bag.live) {
        const LiveTotals totals = liveTotals(bag);
        return {{QStringLiteral("opening_float"), bag.openingFloat},
                {QStringLiteral("cash_in"), units(totals.cashIn)},
                {QStringLiteral("cash_out"), units(totals.cashOut)},
                {QStringLiteral("expected_cash"), units(totals.expected)},
                {QStringLiteral("collected"), units(totals.collected)},
                {QStringLiteral("not_collected"), units(totals.notCollected)},
                {QStringLiteral("paid_out_total"), units(totals.paidOut)},
                {QStringLiteral("by_mode"), modesJson(totals.byMode)},
                {QStringLiteral("custodial_by_mode"), modesJson(totals.custodialByMode)},
                {QStringLiteral("custodial_held"), units(totals.held)},
                {QStringLiteral("counts"), QJsonObject{{QStringLiteral("payments"), totals.payments}}}};
    }
    // The bags the demo starts with carry the same made-up day of takings.
    const double cashIn = 320.5;
    // These figures hang together: cash 320.5, card 480 and transfer 150 make the 950.5 collected.
    // Change one and the sum has to follow.
    const double cashOut = 25;
    const double held = 100;
    return {{QStringLiteral("opening_float"), bag.openingFloat},
            {QStringLiteral("cash_in"), cashIn},
            {QStringLiteral("cash_out"), cashOut},
            {QStringLiteral("expected_cash"), bag.expectedCash},
            {QStringLiteral("collected"), 950.5},
            {QStringLiteral("not_collected"), 60},
            {QStringLiteral("paid_out_total"), cashOut},
            {QStringLiteral("by_mode"),
             QJsonArray{mode(1, QStringLiteral("Cash"), QStringLiteral("drawer"), cashIn, cashOut),
                        mode(4, QStringLiteral("Card"), QStringLiteral("electronic"), 480),
                        mode(3, QStringLiteral("Wire transfer"), QStringLiteral("electronic"), 150)}},
            {QStringLiteral("custodial_by_mode"),
             QJsonArray{mode(1, QStringLiteral("Cash"), QStringLiteral("drawer"), held)}},
            {QStringLiteral("custodial_held"), held},
            {QStringLiteral("counts"), QJsonObject{{QStringLiteral("payments"), 9}}}};
}

// Answers the question of what is open now. The float and the labels are sent in either case, so
// that a client can offer to open a shift.
QJsonObject currentJson() {
    const DemoState& demo = state();
    QJsonObject answer{{QStringLiteral("suggested_opening_float"), demoAmountText(demo.suggestedFloat)},
                       {QStringLiteral("require_open_shift"), true},
                       {QStringLiteral("shifts"), QJsonArray::fromStringList(kLabels)},
                       {QStringLiteral("suggested_label"), labelAt(QTime::currentTime())}};
    // Without an open bag both keys are left out, not sent as null.
    if (demo.open) {
        answer.insert(QStringLiteral("shift"), shiftJson(*demo.open));
        answer.insert(QStringLiteral("totals"), totalsJson(*demo.open));
    }
    return answer;
}

// One row of the report's list of movements. The parameter modeLabel hides the function of that
// name in here, so the caller passes the finished text.
QJsonObject line(const QDateTime& at, const QString& kind, const QString& ref, int code,
                 const QString& modeLabel, const QString& moneyClass, const QString& staff, double amount,
                 const QString& direction, bool custodial = false) {
    return {{QStringLiteral("at"), isoText(at)},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("ref"), ref},
            {QStringLiteral("mode"), code},
            {QStringLiteral("mode_label"), modeLabel},
            {QStringLiteral("money_class"), moneyClass},
            {QStringLiteral("staff"), staff},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("direction"), direction},
            {QStringLiteral("custodial"), custodial}};
}

// Collects the bags of one day and label. The day is that of opening, so a night bag opened at
// 22:00 belongs to the evening's date even if it closes the next morning.
QJsonObject reportJson(const QDate& day, const QString& label) {
    QList<Bag> bags;
    for (const Bag& bag : state().history) {
        if (bag.openedAt.date() == day && bag.label == label) {
            bags.append(bag);
        }
    }
    // The open bag is not in history yet and has to be added by hand, otherwise the running shift
    // would be missing from its own report.
    if (state().open && state().open->openedAt.date() == day && state().open->label == label) {
        bags.append(*state().open);
    }
    QJsonArray bagsJson;
    int open = 0;
    for (const Bag& bag : bags) {
        // Times and variance come from shiftJson, so report and shift list agree on them; the
        // amounts are sent here as plain numbers.
        QJsonObject shift = shiftJson(bag);
        bagsJson.append(QJsonObject{{QStringLiteral("id"), bag.id},
                                    {QStringLiteral("staff_name"), bag.staffName},
                                    {QStringLiteral("opened_at"), shift.value(QStringLiteral("opened_at"))},
                                    {QStringLiteral("closed_at"), shift.value(QStringLiteral("closed_at"))},
                                    {QStringLiteral("is_open"), !bag.closedAt},
                                    {QStringLiteral("opening_float"), bag.openingFloat},
                                    {QStringLiteral("expected_cash"), bag.expectedCash},
                                    {QStringLiteral("declared_cash"), number(bag.declaredCash)},
                                    {QStringLiteral("variance"), shift.value(QStringLiteral("variance"))}});
        open += bag.closedAt ? 0 : 1;
    }
    QJsonObject report{{QStringLiteral("label"), label},
                       {QStringLiteral("date"), day.toString(Qt::ISODate)},
                       {QStringLiteral("state"), day == QDate::currentDate() ? QStringLiteral("provisional")
                                                                             : QStringLiteral("final")},
                       {QStringLiteral("bag_count"), bags.size()},
                       {QStringLiteral("open_bag_count"), open},
                       {QStringLiteral("bags"), bagsJson},
                       {QStringLiteral("available_labels"), QJsonArray::fromStringList(kLabels)}};
    // A report without bags still carries the three lists, but empty, and has no money totals at
    // all. Returning here also protects the calls to first() below, which need at least one bag.
    if (bags.isEmpty()) {
        for (const char* key : {"by_mode", "by_staff", "lines"}) {
            report.insert(QString::fromLatin1(key), QJsonArray{});
        }
        return report;
    }
    const QString staff = bags.first().staffName;
    // The sample lines are placed after the opening time of the first bag. For a bag opened at
    // 06:02 the first line falls at 06:32 and the last, 10800 seconds on, at 09:02.
    const QDateTime base(day, bags.first().openedAt.time());
    // Fixed figures, the same for each report that has bags. They match the three incoming
    // payments among the lines: 320.5 + 480 + 150. The voided 75 and the deposit are not part of
    // them.
    report.insert(QStringLiteral("collected"), 950.5);
    report.insert(QStringLiteral("not_collected"), 60);
    report.insert(QStringLiteral("paid_out"), 25);
    // Used twice, for the whole report and for its one staff row, so the two cannot drift apart.
    const QJsonArray modes{
        mode(1, QStringLiteral("Cash"), QStringLiteral("drawer"), 320.5, 25),
        mode(4, QStringLiteral("Card"), QStringLiteral("electronic"), 480),
        mode(3, QStringLiteral("Wire transfer"), QStringLiteral("electronic"), 150),
        mode(7, QStringLiteral("NC / Complimentary"), QStringLiteral("not_collected"), 60)};
    report.insert(QStringLiteral("by_mode"), modes);
    report.insert(QStringLiteral("custodial_by_mode"),
                  QJsonArray{mode(1, QStringLiteral("Cash"), QStringLiteral("drawer"), 150, 50)});
    report.insert(QStringLiteral("by_staff"),
                  QJsonArray{QJsonObject{
                      {QStringLiteral("staff"), staff},
                      {QStringLiteral("collected"), 950.5},
                      {QStringLiteral("by_mode"), modes},
                      {QStringLiteral("custodial_by_mode"),
                       QJsonArray{mode(1, QStringLiteral("Cash"), QStringLiteral("drawer"), 150, 50)}}}});
    report.insert(
        QStringLiteral("lines"),
        QJsonArray{
            line(base.addSecs(1800), QStringLiteral("payment"), QStringLiteral("Folio #1042"), 1,
                 QStringLiteral("Cash"), QStringLiteral("drawer"), staff, 320.5, QStringLiteral("in")),
            line(base.addSecs(3600), QStringLiteral("payment"), QStringLiteral("Folio #1043"), 4,
                 QStringLiteral("Card"), QStringLiteral("electronic"), staff, 480, QStringLiteral("in")),
            line(base.addSecs(5400), QStringLiteral("payment"), QString(), 3, QStringLiteral("Wire transfer"),
                 QStringLiteral("electronic"), staff, 150, QStringLiteral("in")),
            line(base.addSecs(7200), QStringLiteral("payout"), QStringLiteral("Flowers for the lobby"), 1,
                 QStringLiteral("Cash"), QStringLiteral("drawer"), staff, 25, QStringLiteral("out")),
            line(base.addSecs(9000), QStringLiteral("void"), QStringLiteral("Folio #1044"), 4,
                 QStringLiteral("Card"), QStringLiteral("electronic"), staff, 75, QStringLiteral("in")),
            line(base.addSecs(10800), QStringLiteral("deposit"), QStringLiteral("Room 12 deposit"), 1,
                 QStringLiteral("Cash"), QStringLiteral("drawer"), staff, 150, QStringLiteral("in"), true)});
    return report;
}

ScriptedReply refusal(const QString& text) {
    return ScriptedReply::json(400, QJsonObject{{QStringLiteral("detail"), text}});
}

// Amounts are expected as decimal text, such as "120.50". A missing key, a JSON number or text
// that is no number all give 0.
double amountOf(const QJsonObject& body, const QString& key) {
    return body.value(key).toString().toDouble();
}

// Closes the bag in place with the count of the request and answers with the closed shift.
ScriptedReply closeBag(Bag& bag, const QJsonObject& body) {
    // The bag is not checked here: both callers first make sure that it is still open. Id, label,
    // expected cash and moves stay as they were, so the variance compares the new count with the
    // cash expected until now.
    bag.closedAt = QDateTime::currentDateTime();
    bag.declaredCash = amountOf(body, QStringLiteral("declared_cash"));
    // A closing float that was not sent stays null in the answer, which differs from a float of 0.
    bag.closingFloat = body.contains(QStringLiteral("closing_float"))
                           ? std::optional<double>(amountOf(body, QStringLiteral("closing_float")))
                           : std::nullopt;
    bag.notes = body.value(QStringLiteral("notes")).toString();
    bag.handoverNotes = body.value(QStringLiteral("handover_notes")).toString();
    // With nobody signed in, the bag's own staff member is named as the one who closed it.
    bag.closedByName = state().signedIn ? state().signedIn->name : bag.staffName;
    return ScriptedReply::json(200, shiftJson(bag));
}

// Answers the sign-in routes, and gives an empty result when none of them matches. Method and path
// have to match in full, closing slash included.
std::optional<ScriptedReply> answerStaff(const RecordedRequest& request) {
    DemoState& demo = state();
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("GET /api/staff/")) {
        QJsonArray roster;
        for (const Member& member : kRoster) {
            roster.append(QJsonObject{{QStringLiteral("id"), member.id},
                                      {QStringLiteral("name"), member.name},
                                      {QStringLiteral("role"), member.role},
                                      {QStringLiteral("is_active"), true}});
        }
        return ScriptedReply::json(200, roster);
    }
    if (route == QLatin1String("POST /api/staff/sign-in/")) {
        const QJsonObject body = request.json().toObject();
        // The PIN is tested before the id, so a wrong PIN gets the same answer whether or not the
        // member exists.
        if (body.value(QStringLiteral("pin")).toString() != kDemoPin) {
            return refusal(QStringLiteral("Wrong PIN."));
        }
        for (const Member& member : kRoster) {
            // The id has to be a JSON number; text reads as 0, which no roster entry has.
            if (member.id == body.value(QStringLiteral("staff_id")).toInteger()) {
                // Replaces whoever was signed in, with no sign-out needed in between. An open
                // shift keeps the name of the one who opened it.
                demo.signedIn = member;
                return ScriptedReply::json(200, QJsonObject{{QStringLiteral("staff_id"), member.id},
                                                            {QStringLiteral("name"), member.name},
                                                            {QStringLiteral("role"), member.role},
                                                            {QStringLiteral("pin_must_change"), false}});
            }
        }
        return refusal(QStringLiteral("No such staff member."));
    }
    if (route == QLatin1String("POST /api/staff/sign-out/")) {
        // The open shift stays open. One opened while nobody is signed in goes under "Front desk".
        demo.signedIn.reset();
        return ScriptedReply::json(200, QJsonObject{});
    }
    // Checks the PIN and leaves the signed-in member as it is.
    if (route == QLatin1String("POST /api/staff/verify-pin/")) {
        return request.json().toObject().value(QStringLiteral("pin")).toString() == kDemoPin
                   ? ScriptedReply::json(200, QJsonObject{})
                   : refusal(QStringLiteral("Wrong PIN."));
    }
    return std::nullopt;
}

// Answers the shift routes. The fixed paths are tried first and the paths with an id last, because
// the id branch gives up on text such as "report".
std::optional<ScriptedReply> answerShift(const RecordedRequest& request) {
    DemoState& demo = state();
    const QString route = request.method + QLatin1Char(' ') + request.path;
    const QJsonObject body = request.json().toObject();
    if (route == QLatin1String("GET /api/shift/current")) {
        return ScriptedReply::json(200, currentJson());
    }
    if (route == QLatin1String("POST /api/shift/open")) {
        // One shift at a time. The night bag left open in history does not count here, so it does
        // not stop a new shift.
        if (demo.open) {
            return refusal(QStringLiteral("You already have a shift open."));
        }
        Bag bag;
        bag.id = ++demo.nextId;
        bag.label = body.value(QStringLiteral("label")).toString();
        bag.staffName = demo.signedIn ? demo.signedIn->name : QStringLiteral("Front desk");
        bag.openedAt = QDateTime::currentDateTime();
        bag.openingFloat = amountOf(body, QStringLiteral("opening_float"));
        // Before any move the drawer should hold just its float.
        bag.expectedCash = bag.openingFloat;
        // Makes totalsJson count the recorded moves instead of giving the sample figures.
        bag.live = true;
        demo.open = bag;
        return ScriptedReply::json(201, shiftJson(bag));
    }
    if (route == QLatin1String("POST /api/shift/relabel")) {
        if (!demo.open) {
            return refusal(QStringLiteral("No shift is open."));
        }
        demo.open->label = body.value(QStringLiteral("label")).toString();
        return ScriptedReply::json(200, shiftJson(*demo.open));
    }
    if (route == QLatin1String("POST /api/shift/close")) {
        if (!demo.open) {
            return refusal(QStringLiteral("No shift is open."));
        }
        // Works on a copy, which goes into history once it is closed. The open slot is emptied
        // last, and from then on demoDrawerRecord ignores moves until another shift opens.
        Bag closed = *demo.open;
        const ScriptedReply reply = closeBag(closed, body);
        demo.history.append(closed);
        // Without a closing float the next suggestion is 0, while the closed bag itself keeps
        // null.
        demo.suggestedFloat = body.contains(QStringLiteral("closing_float"))
                                  ? amountOf(body, QStringLiteral("closing_float"))
                                  : 0;
        demo.open.reset();
        return reply;
    }
    if (request.method == QLatin1String("GET") && request.path == QLatin1String("/api/shift/")) {
        const QDate start = QDate::fromString(request.queryValue(QStringLiteral("start")), Qt::ISODate);
        const QDate end = QDate::fromString(request.queryValue(QStringLiteral("end")), Qt::ISODate);
        const bool varianceOnly =
            request.queryValue(QStringLiteral("variance_only")) == QLatin1String("true");
        // A copy, so that adding the open bag for this answer does not put it into history.
        QList<Bag> bags = demo.history;
        if (demo.open) {
            bags.append(*demo.open);
        }
        QJsonArray list;
        // Walks backwards, so the open bag comes first and then the bags added last.
        for (auto it = bags.crbegin(); it != bags.crend(); ++it) {
            const QDate day = it->openedAt.date();
            // A bag without a count is not treated as off, so a variance-only list leaves out the
            // bags that are still open.
            const bool off = it->declaredCash && *it->declaredCash != it->expectedCash;
            if (day >= start && day <= end && (!varianceOnly || off)) {
                list.append(shiftJson(*it));
            }
        }
        return ScriptedReply::json(200, list);
    }
    if (request.method == QLatin1String("GET") && request.path == QLatin1String("/api/shift/report")) {
        return ScriptedReply::json(
            200, reportJson(QDate::fromString(request.queryValue(QStringLiteral("date")), Qt::ISODate),
                            request.queryValue(QStringLiteral("label"))));
    }
    if (request.path.startsWith(QLatin1String("/api/shift/"))) {
        // Cuts off the 11 characters of "/api/shift/", so "/api/shift/323/force-close" leaves
        // "323" and "force-close".
        const QStringList parts = request.path.mid(11).split(QLatin1Char('/'));
        bool ok = false;
        const qint64 id = parts.value(0).toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        // Looks through history alone; the shift that is open now is reached through the current,
        // relabel and close routes. The loop needs a plain reference because force-close changes
        // the stored bag.
        for (Bag& bag : demo.history) {
            if (bag.id != id) {
                continue;
            }
            if (request.method == QLatin1String("GET") && parts.size() == 1) {
                return ScriptedReply::json(200, QJsonObject{{QStringLiteral("shift"), shiftJson(bag)},
                                                            {QStringLiteral("totals"), totalsJson(bag)}});
            }
            if (request.method == QLatin1String("POST") && parts.value(1) == QLatin1String("force-close")) {
                if (bag.closedAt) {
                    return refusal(QStringLiteral("This shift is already closed."));
                }
                // Closes the bag where it lies in history. The open shift and the suggested float
                // are left alone, unlike in an ordinary close.
                return closeBag(bag, body);
            }
        }
    }
    return std::nullopt;
}

const DemoArea staffArea(&answerStaff);
const DemoArea shiftArea(&answerShift);

// Reads the state each time it is called, so the config follows sign-ins and shifts. With nobody
// signed in, name, role and id are null; with no shift open the label is empty text.
const DemoConfigArea staffConfig([](QJsonObject& config) {
    const DemoState& demo = state();
    config.insert(QStringLiteral("require_staff_signin"), true);
    config.insert(QStringLiteral("require_open_shift"), true);
    config.insert(QStringLiteral("staff_signed_in"), demo.signedIn.has_value());
    config.insert(QStringLiteral("staff_name"),
                  demo.signedIn ? QJsonValue(demo.signedIn->name) : QJsonValue());
    config.insert(QStringLiteral("staff_role"),
                  demo.signedIn ? QJsonValue(demo.signedIn->role) : QJsonValue());
    config.insert(QStringLiteral("staff_id"), demo.signedIn ? QJsonValue(demo.signedIn->id) : QJsonValue());
    config.insert(QStringLiteral("open_shift_label"), demo.open ? demo.open->label : QString());
});

}  // namespace

// Other areas report money here. Without an open shift the move is dropped and not kept for a
// later one, and a move of 0 would change no sum but still count as a payment.
void demoDrawerRecord(const DemoDrawerMove& move) {
    std::optional<Bag>& open = state().open;
    if (!open || move.amountMinor == 0) {
        return;
    }
    open->moves.append(move);
    // Has to follow the append. The shift list, the variance and the report read the stored figure
    // and do not add up the moves themselves.
    open->expectedCash = units(liveTotals(*open).expected);
}

// Turns a saved payment record into an incoming move. A record without a payment mode gets mode 0,
// which counts as electronic and so leaves the expected cash alone.
void demoDrawerTakes(const QJsonObject& record, const QString& kind, bool custodial) {
    demoDrawerRecord({kind, record.value(QStringLiteral("doc_no_string")).toString(),
                      record.value(QStringLiteral("payment_mode")).toInt(),
                      demoMinor(record.value(QStringLiteral("amount"))), false, custodial});
}
