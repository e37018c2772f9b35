// The global search of the demo property over a fixed set of bookings, table orders, invoices, receipts and
// guests. The first section follows the look of the text (digits: bookings, an invoice number: invoices, else
// guests); bills and receipts are withheld while staff sign-in is required and nobody is signed in.
#include "demo_areas.h"
#include "demo_folio_billing.h"
#include "demo_guests.h"
#include "demo_property.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The position in this list links the sections: the guest at index n has guest_id n + 1, and
// bookings take index i modulo the 16 names. Booking 17 therefore gets index 1 and guest_id 2.
// Reordering the names changes who holds which booking, bill and receipt.
const QStringList& demoSearchNames() {
    static const QStringList names{"Anna Maria Lopez", "Anna Keller", "Lukas Meier",  "Sofia Rossi",
                                   "Marco Keller",     "Emma Dubois", "Jonas Schmid", "Lea Fischer",
                                   "Felix Weber",      "Mia Bianchi", "Noah Lopez",   "Clara Meier",
                                   "Elias Rossi",      "Lena Keller", "Paul Dubois",  "Annabel Weber"};
    return names;
}

// A full hour on a day counted from today, so the sample data moves along with the calendar:
// moment(-2, 11) is 11:00 two days ago.
QString moment(int dayOffset, int hour) {
    return QDateTime(QDate::currentDate().addDays(dayOffset), QTime(hour, 0)).toString(Qt::ISODate);
}

// The name of a booking's room, empty while it has none.
QString demoRoomNameOf(const QJsonValue& roomId) {
    for (const QJsonValue& room : demoEssentials().value("rooms").toArray()) {
        // The isDouble() test keeps a null or missing room from being read as id 0 and compared
        // with the rooms.
        if (roomId.isDouble() && room.toObject().value("id").toInteger() == roomId.toInteger()) {
            return room.toObject().value("name").toString();
        }
    }
    return QString();
}

QJsonArray demoBookings() {
    QJsonArray list;
    const QStringList labels{"Confirmed", "Checked out", "Cancelled"};
    for (int i = 0; i < 40; ++i) {
        // The test for 3 comes first and wins: i = 4 fits both patterns and becomes 3, while i = 1
        // becomes 2 and i = 0 becomes 1. The label below is picked from the same number.
        const int status = i % 5 == 4 ? 3 : (i % 3 == 1 ? 2 : 1);
        // Starts run from 20 days ago (i = 0) to 19 days ahead (i = 39), each stay lasting two
        // nights, so past, current and coming bookings can all be found. Every sixth one has a
        // null reservation_id.
        list.append(
            QJsonObject{{"folio_id", 700 + i},
                        {"folio_display_id", 1500 + i},
                        {"reservation_id", i % 6 == 5 ? QJsonValue() : QJsonValue(i + 1)},
                        {"guest_id", i % demoSearchNames().size() + 1},
                        {"guest_name", demoSearchNames().at(i % demoSearchNames().size())},
                        {"rooms", QStringLiteral("%1").arg(101 + i % 12)},
                        {"start", moment(i - 20, 14)},
                        {"end", moment(i - 18, 11)},
                        {"status", status},
                        {"status_label", status == 3 ? labels.at(2) : labels.at(status - 1)},
                        {"ota_code", i % 4 == 0 ? "BDC" : ""},
                        {"ota_reservation_code", i % 4 == 0 ? QStringLiteral("BDC-88%1").arg(i) : QString()},
                        {"match_field", "guest_name"}});
    }
    // Bookings made in the demo are found by their guest, folio number or booking number once saved.
    const QStringList statusLabels{"", "Confirmed", "Invoiced", "Cancelled"};
    // The room status doubles as the index into statusLabels. A missing status reads as 0 and gets
    // the empty label; a number beyond 3 falls back to "Confirmed".
    for (const QJsonValue& value : demoBookingsMadeInDemo()) {
        const QJsonObject booking = value.toObject();
        const QJsonObject folio = booking.value("folio").toObject();
        const QJsonObject guest = booking.value("guest").toObject();
        const int status = booking.value("status_room").toInt();
        // The values are taken over as JSON, ids included. One missing in the booking is
        // undefined, and QJsonObject leaves such a key out of the hit.
        list.append(QJsonObject{{"folio_id", folio.value("id")},
                                {"folio_display_id", folio.value("display_id")},
                                {"reservation_id", booking.value("id")},
                                {"guest_id", guest.value("id")},
                                {"guest_name", guest.value("party").toObject().value("name")},
                                {"rooms", demoRoomNameOf(booking.value("room"))},
                                {"start", booking.value("start")},
                                {"end", booking.value("end")},
                                {"status", status},
                                {"status_label", statusLabels.value(status, QStringLiteral("Confirmed"))},
                                {"ota_code", folio.value("ota")},
                                {"ota_reservation_code", ""},
                                {"match_field", "guest_name"}});
    }
    return list;
}

QJsonArray demoTables() {
    QJsonArray list;
    for (int i = 0; i < 8; ++i) {
        // Cycles through 1, 2 and 4, which the label below relies on: whatever is neither 1 nor 2
        // is shown as "Cancelled". The customer is picked in steps of three, so i = 6 gives 18
        // modulo 16, the name at index 2.
        const int status = i % 3 == 0 ? 1 : (i % 3 == 1 ? 2 : 4);
        list.append(QJsonObject{
            {"reservation_id", 300 + i},
            {"display_id", 80 + i},
            {"table_id", 1 + i % 4},
            {"table_name", QStringLiteral("Table %1").arg(1 + i % 4)},
            {"customer_name", demoSearchNames().at((i * 3) % demoSearchNames().size())},
            {"customer_phone", i % 2 == 0 ? QStringLiteral("+41 79 444 %1").arg(20 + i) : QString()},
            {"status", status},
            {"status_label", status == 1 ? "Open" : (status == 2 ? "Invoiced" : "Cancelled")},
            {"created", moment(-i, 19)},
            {"match_field", "customer_name"}});
    }
    return list;
}

QJsonArray demoInvoices() {
    QJsonArray list;
    for (int i = 0; i < 12; ++i) {
        // Invoice i uses folio 700 + i and the same name as booking i, so both sections tell one
        // story; only i = 7 has no name. Totals grow by 37 with ".00" and ".50" in turn, so i = 1
        // gives "217.50".
        list.append(QJsonObject{
            {"invoice_id", 60 + i},
            {"doc_no", 240 + i},
            {"doc_no_string", QStringLiteral("INV-2024-%1").arg(240 + i)},
            {"category", 1},
            {"title", i % 3 == 2 ? "Restaurant bill" : "Room invoice"},
            {"doc_date", moment(-i * 2, 12)},
            {"total", QStringLiteral("%1.%2").arg(180 + i * 37).arg(i % 2 == 0 ? "00" : "50")},
            {"settled", i % 3 != 1},
            {"voided", i == 5},
            {"folio_id", 700 + i},
            {"guest_name", i == 7 ? QString() : demoSearchNames().at(i % demoSearchNames().size())},
            {"match_field", "guest_name"}});
    }
    return list;
}

QJsonArray demoReceipts() {
    QJsonArray list;
    for (int i = 0; i < 6; ++i) {
        // Even entries are advances and odd ones deposits, which also sets the number's prefix and
        // the status: i = 1 is the held deposit "SD-111" over "75.00". Entry 3 has null folio
        // fields, a receipt without a booking.
        const bool advance = i % 2 == 0;
        list.append(
            QJsonObject{{"kind", advance ? "advance" : "deposit"},
                        {"receipt_id", 20 + i},
                        {"doc_no_string", QStringLiteral("%1-%2").arg(advance ? "ADV" : "SD").arg(110 + i)},
                        {"amount", QStringLiteral("%1.00").arg(50 + i * 25)},
                        {"created", moment(-i, 10)},
                        {"status", advance ? "Received" : "Held"},
                        {"folio_id", i == 3 ? QJsonValue() : QJsonValue(700 + i)},
                        {"folio_display_id", i == 3 ? QJsonValue() : QJsonValue(1500 + i)},
                        {"guest_name", demoSearchNames().at((i * 5) % demoSearchNames().size())},
                        {"match_field", "guest_name"}});
    }
    return list;
}

QJsonArray demoGuests() {
    QJsonArray list;
    for (int i = 0; i < demoSearchNames().size(); ++i) {
        // The id i + 1 has to stay in step with the guest_id that demoBookings() works out from
        // the same list. Some guests lack an email or an ID card number, so screens meet empty
        // fields too.
        list.append(
            QJsonObject{{"guest_id", i + 1},
                        {"name", demoSearchNames().at(i)},
                        {"contact_number", QStringLiteral("+41 79 123 %1").arg(4500 + i * 7)},
                        {"email", i % 4 == 3 ? QString() : QStringLiteral("guest%1@example.com").arg(i + 1)},
                        {"id_card_number", i % 2 == 0 ? QStringLiteral("X%1").arg(48211 + i) : QString()},
                        {"match_field", i % 5 == 2 ? "phone" : "name"}});
    }
    // Guests added in the demo are found as soon as they are saved.
    for (const QJsonValue& value : demoAddedGuests()) {
        const QJsonObject guest = value.toObject();
        const QJsonObject party = guest.value("party").toObject();
        // The number is stored in two numeric parts and joined into one text: 41 and 791234567
        // become "+41 791234567". The search then sees the same form that is shown.
        list.append(
            QJsonObject{{"guest_id", guest.value("id")},
                        {"name", party.value("name")},
                        {"contact_number", QStringLiteral("+%1 %2")
                                               .arg(party.value("contact_number_country_code").toInteger())
                                               .arg(party.value("contact_number").toInteger())},
                        {"email", party.value("email").toString()},
                        {"id_card_number", guest.value("id_card_number").toString()},
                        {"match_field", "name"}});
    }
    return list;
}

bool demoHitMatches(const QJsonObject& hit, const QString& q) {
    for (auto it = hit.begin(); it != hit.end(); ++it) {
        // Each value of the hit takes part, ids and labels included. Numbers become text first, so
        // "150" finds the folio number 1500. Booleans and nulls turn into an empty string, which
        // only an empty query matches.
        const QString text =
            it.value().isDouble() ? QString::number(it.value().toInteger()) : it.value().toString();
        if (text.contains(q, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QJsonObject demoSection(const QJsonArray& all, const QString& q, int limit) {
    QJsonArray results;
    int matched = 0;
    for (const QJsonValue& hit : all) {
        if (demoHitMatches(hit.toObject(), q)) {
            // Matches beyond the limit are counted but not kept, which is how truncated is known.
            // With a limit of 5, seven matches give the first five in list order and true; exactly
            // five give false.
            if (matched < limit) {
                results.append(hit);
            }
            ++matched;
        }
    }
    return QJsonObject{{"truncated", matched > limit}, {"results", results}};
}

std::optional<ScriptedReply> answerSearch(const RecordedRequest& request) {
    if (request.method != QLatin1String("GET") || request.path != QLatin1String("/api/search/")) {
        return std::nullopt;
    }
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    const QString type = request.queryValue(QStringLiteral("type"));
    // A missing or unreadable limit becomes 0, which limitOf below takes as not given.
    const int asked = request.queryValue(QStringLiteral("limit")).toInt();
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // Tied to the start only and with optional digits, so "INV-2024-240" and a bare "inv" both
    // count, while "Inv" in mixed case does not.
    static const QRegularExpression invoiceNumber(QStringLiteral("^(inv|INV)[- ]?\\d*"));
    QString primary = QStringLiteral("guests");
    QString queryClass = QStringLiteral("name");
    if (digits.match(q).hasMatch()) {
        primary = QStringLiteral("bookings");
        queryClass = QStringLiteral("number");
    } else if (invoiceNumber.match(q).hasMatch()) {
        primary = QStringLiteral("invoices");
        queryClass = QStringLiteral("invoice_number");
    }
    // Asked once, so that both bill sections and the restricted list of one reply agree.
    const bool withheld = demoStaffSignInMissing();
    // The requested limit applies only to the section named by type, and the others keep their
    // usual size: type "guests" with limit 20 gives up to twenty guests and five of everything
    // else.
    auto limitOf = [&](const QString& key, int usual) { return type == key && asked > 0 ? asked : usual; };
    const QJsonObject empty{{"truncated", false}, {"results", QJsonArray()}};
    // The reply has all five sections whichever is primary. Withheld ones are present but empty,
    // and restricted names them, so a client can tell them from sections without a match.
    QJsonObject sections{
        {"bookings", demoSection(demoBookings(), q, limitOf("bookings", 5))},
        {"tables", demoSection(demoTables(), q, limitOf("tables", 5))},
        {"invoices", withheld ? empty : demoSection(demoInvoices(), q, limitOf("invoices", 5))},
        {"receipts", withheld ? empty : demoSection(demoReceipts(), q, limitOf("receipts", 5))},
        {"guests", demoSection(demoGuests(), q, limitOf("guests", 5))},
    };
    return ScriptedReply::json(
        200, QJsonObject{{"query", q},
                         {"query_class", queryClass},
                         {"primary", primary},
                         {"restricted", withheld ? QJsonArray{"invoices", "receipts"} : QJsonArray()},
                         {"sections", sections}});
}

const DemoArea searchArea(&answerSearch);

}  // namespace
