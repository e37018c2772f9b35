/*
 * Turns the JSON answer of a search into typed hits and back, and answers questions about the
 * sections by their key. Reading runs from the whole answer down through the sections to the
 * single hits, and an error thrown at the bottom gains a path prefix at each member object on its
 * way up. Each level builds a local value and returns it only when complete, so a failed read
 * leaves nothing half filled. The key texts tie it together: they name the JSON members, select a
 * section and set the display order.
 */
#include "features/search/search_models.h"

#include "core/json_read.h"

#include <QJsonArray>

namespace {

using namespace json;

// An absent value is written as JSON null, so the key stays in the object instead of being left
// out.
QJsonValue searchOptionalInt(const std::optional<qint64>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

// Like searchOptionalInt, absent becomes null. Qt::ISODate has no milliseconds, so 10:15:30.250 is
// written as 10:15:30.
QJsonValue searchOptionalMoment(const std::optional<QDateTime>& value) {
    return value ? QJsonValue(value->toString(Qt::ISODate)) : QJsonValue();
}

// For moments that are required; an invalid QDateTime would come out as an empty text, not as
// null.
QString searchMoment(const QDateTime& value) {
    return value.toString(Qt::ISODate);
}

}  // namespace

namespace searchkeys {
// The list is built on the first call and then shared by reference. Code that wants another order
// has to work on a copy, as orderedKeys does.
const QStringList& fixedOrder() {
    static const QStringList order{bookings, tables, invoices, receipts, guests};
    return order;
}
}  // namespace searchkeys

// The folio numbers are required, while the reservation, the guest number, the dates and the
// status may be absent. The texts are required too, so a booking without a guest number must still
// carry a guest_name key.
BookingHit BookingHit::fromJson(const QJsonObject& json) {
    BookingHit hit;
    hit.folioId = requireTruncatedInt(json, QStringLiteral("folio_id"));
    hit.folioDisplayId = requireTruncatedInt(json, QStringLiteral("folio_display_id"));
    hit.reservationId = optionalTruncatedInt(json, QStringLiteral("reservation_id"));
    hit.guestId = optionalTruncatedInt(json, QStringLiteral("guest_id"));
    hit.guestName = requireString(json, QStringLiteral("guest_name"));
    hit.rooms = requireString(json, QStringLiteral("rooms"));
    hit.start = optionalDateTime(json, QStringLiteral("start"));
    hit.end = optionalDateTime(json, QStringLiteral("end"));
    hit.status = optionalTruncatedInt(json, QStringLiteral("status"));
    hit.statusLabel = requireString(json, QStringLiteral("status_label"));
    hit.otaCode = requireString(json, QStringLiteral("ota_code"));
    hit.otaReservationCode = requireString(json, QStringLiteral("ota_reservation_code"));
    hit.matchField = requireString(json, QStringLiteral("match_field"));
    return hit;
}

// The key names repeat those in fromJson, so renaming one means changing both. All thirteen keys
// are written, with null for the optionals that are not set.
QJsonObject BookingHit::toJson() const {
    return QJsonObject{{QStringLiteral("folio_id"), folioId},
                       {QStringLiteral("folio_display_id"), folioDisplayId},
                       {QStringLiteral("reservation_id"), searchOptionalInt(reservationId)},
                       {QStringLiteral("guest_id"), searchOptionalInt(guestId)},
                       {QStringLiteral("guest_name"), guestName},
                       {QStringLiteral("rooms"), rooms},
                       {QStringLiteral("start"), searchOptionalMoment(start)},
                       {QStringLiteral("end"), searchOptionalMoment(end)},
                       {QStringLiteral("status"), searchOptionalInt(status)},
                       {QStringLiteral("status_label"), statusLabel},
                       {QStringLiteral("ota_code"), otaCode},
                       {QStringLiteral("ota_reservation_code"), otaReservationCode},
                       {QStringLiteral("match_field"), matchField}};
}

// Nothing is optional here: one absent key rejects the table order, and the error then passes up
// through the section.
TableHit TableHit::fromJson(const QJsonObject& json) {
    TableHit hit;
    hit.reservationId = requireTruncatedInt(json, QStringLiteral("reservation_id"));
    hit.displayId = requireTruncatedInt(json, QStringLiteral("display_id"));
    hit.tableId = requireTruncatedInt(json, QStringLiteral("table_id"));
    hit.tableName = requireString(json, QStringLiteral("table_name"));
    hit.customerName = requireString(json, QStringLiteral("customer_name"));
    hit.customerPhone = requireString(json, QStringLiteral("customer_phone"));
    hit.status = requireTruncatedInt(json, QStringLiteral("status"));
    hit.statusLabel = requireString(json, QStringLiteral("status_label"));
    hit.created = requireDateTime(json, QStringLiteral("created"));
    hit.matchField = requireString(json, QStringLiteral("match_field"));
    return hit;
}

// With no optional fields, no null is written for a missing number; the status goes out as the
// integer that came in, beside its label.
QJsonObject TableHit::toJson() const {
    return QJsonObject{{QStringLiteral("reservation_id"), reservationId},
                       {QStringLiteral("display_id"), displayId},
                       {QStringLiteral("table_id"), tableId},
                       {QStringLiteral("table_name"), tableName},
                       {QStringLiteral("customer_name"), customerName},
                       {QStringLiteral("customer_phone"), customerPhone},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("status_label"), statusLabel},
                       {QStringLiteral("created"), searchMoment(created)},
                       {QStringLiteral("match_field"), matchField}};
}

// The folio number alone may be absent, so an invoice can be shown without a folio to lead to.
// Number and printed form of the document are read separately; neither is derived from the other.
InvoiceHit InvoiceHit::fromJson(const QJsonObject& json) {
    InvoiceHit hit;
    hit.invoiceId = requireTruncatedInt(json, QStringLiteral("invoice_id"));
    hit.docNo = requireTruncatedInt(json, QStringLiteral("doc_no"));
    hit.docNoString = requireString(json, QStringLiteral("doc_no_string"));
    hit.category = requireTruncatedInt(json, QStringLiteral("category"));
    hit.title = requireString(json, QStringLiteral("title"));
    hit.docDate = requireDateTime(json, QStringLiteral("doc_date"));
    hit.total = requireMoney(json, QStringLiteral("total"));
    hit.settled = requireBool(json, QStringLiteral("settled"));
    hit.voided = requireBool(json, QStringLiteral("voided"));
    hit.folioId = optionalTruncatedInt(json, QStringLiteral("folio_id"));
    hit.guestName = requireString(json, QStringLiteral("guest_name"));
    hit.matchField = requireString(json, QStringLiteral("match_field"));
    return hit;
}

QJsonObject InvoiceHit::toJson() const {
    // The total goes through Money's own number conversion, unlike the plain integers around it,
    // while the document date takes the same text form as the other moments.
    return QJsonObject{{QStringLiteral("invoice_id"), invoiceId},
                       {QStringLiteral("doc_no"), docNo},
                       {QStringLiteral("doc_no_string"), docNoString},
                       {QStringLiteral("category"), category},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("doc_date"), searchMoment(docDate)},
                       {QStringLiteral("total"), total.toJsonNumber()},
                       {QStringLiteral("settled"), settled},
                       {QStringLiteral("voided"), voided},
                       {QStringLiteral("folio_id"), searchOptionalInt(folioId)},
                       {QStringLiteral("guest_name"), guestName},
                       {QStringLiteral("match_field"), matchField}};
}

// The kind is stored as the raw text and not checked, so an unfamiliar kind is still read and
// isAdvance simply answers false for it. The status is a text here, whereas bookings and table
// orders carry an integer.
ReceiptHit ReceiptHit::fromJson(const QJsonObject& json) {
    ReceiptHit hit;
    hit.kind = requireString(json, QStringLiteral("kind"));
    hit.receiptId = requireTruncatedInt(json, QStringLiteral("receipt_id"));
    hit.docNoString = requireString(json, QStringLiteral("doc_no_string"));
    hit.amount = requireMoney(json, QStringLiteral("amount"));
    hit.created = requireDateTime(json, QStringLiteral("created"));
    hit.status = requireString(json, QStringLiteral("status"));
    hit.folioId = optionalTruncatedInt(json, QStringLiteral("folio_id"));
    hit.folioDisplayId = optionalTruncatedInt(json, QStringLiteral("folio_display_id"));
    hit.guestName = requireString(json, QStringLiteral("guest_name"));
    hit.matchField = requireString(json, QStringLiteral("match_field"));
    return hit;
}

// Both folio numbers are independent optionals: one can be written as null while the other has a
// value.
QJsonObject ReceiptHit::toJson() const {
    return QJsonObject{{QStringLiteral("kind"), kind},
                       {QStringLiteral("receipt_id"), receiptId},
                       {QStringLiteral("doc_no_string"), docNoString},
                       {QStringLiteral("amount"), amount.toJsonNumber()},
                       {QStringLiteral("created"), searchMoment(created)},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("folio_id"), searchOptionalInt(folioId)},
                       {QStringLiteral("folio_display_id"), searchOptionalInt(folioDisplayId)},
                       {QStringLiteral("guest_name"), guestName},
                       {QStringLiteral("match_field"), matchField}};
}

// The contact fields are required as keys like the name, so a guest record lacking the email key
// fails instead of getting an empty email.
GuestHit GuestHit::fromJson(const QJsonObject& json) {
    GuestHit hit;
    hit.guestId = requireTruncatedInt(json, QStringLiteral("guest_id"));
    hit.name = requireString(json, QStringLiteral("name"));
    hit.contactNumber = requireString(json, QStringLiteral("contact_number"));
    hit.email = requireString(json, QStringLiteral("email"));
    hit.idCardNumber = requireString(json, QStringLiteral("id_card_number"));
    hit.matchField = requireString(json, QStringLiteral("match_field"));
    return hit;
}

QJsonObject GuestHit::toJson() const {
    return QJsonObject{{QStringLiteral("guest_id"), guestId},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("contact_number"), contactNumber},
                       {QStringLiteral("email"), email},
                       {QStringLiteral("id_card_number"), idCardNumber},
                       {QStringLiteral("match_field"), matchField}};
}

// Each element of "results" goes through the hit type's own fromJson, so one unreadable hit fails
// the whole section; hits are not skipped one by one.
template <typename Hit>
SearchSection<Hit> SearchSection<Hit>::fromJson(const QJsonObject& json) {
    SearchSection section;
    section.truncated = requireBool(json, QStringLiteral("truncated"));
    section.results = requireList<Hit>(json, QStringLiteral("results"), &Hit::fromJson);
    return section;
}

template <typename Hit>
QJsonObject SearchSection<Hit>::toJson() const {
    // Appending in list order keeps the ranking in which the hits were received.
    QJsonArray hits;
    for (const Hit& hit : results) {
        hits.append(hit.toJson());
    }
    return QJsonObject{{QStringLiteral("truncated"), truncated}, {QStringLiteral("results"), hits}};
}

// The template bodies live in this source file, so other sources can link only against the
// instantiations listed here. A new hit type needs its own line, or its fromJson and toJson end as
// unresolved symbols.
template struct SearchSection<BookingHit>;
template struct SearchSection<TableHit>;
template struct SearchSection<InvoiceHit>;
template struct SearchSection<ReceiptHit>;
template struct SearchSection<GuestHit>;

// Counts the hits held, not all that matched: a section that was sent 5 hits and is marked
// truncated counts 5.
int SearchSections::countOf(const QString& key) const {
    if (key == searchkeys::bookings) {
        return static_cast<int>(bookings.results.size());
    }
    if (key == searchkeys::tables) {
        return static_cast<int>(tables.results.size());
    }
    if (key == searchkeys::invoices) {
        return static_cast<int>(invoices.results.size());
    }
    if (key == searchkeys::receipts) {
        return static_cast<int>(receipts.results.size());
    }
    if (key == searchkeys::guests) {
        return static_cast<int>(guests.results.size());
    }
    // An unknown key can really arrive, because orderedKeys puts the primary key first even when
    // it is none of the five.
    return 0;
}

// Follows the same key chain as countOf, so a new section has to be added to both and to
// replaceSection.
bool SearchSections::isTruncated(const QString& key) const {
    if (key == searchkeys::bookings) {
        return bookings.truncated;
    }
    if (key == searchkeys::tables) {
        return tables.truncated;
    }
    if (key == searchkeys::invoices) {
        return invoices.truncated;
    }
    if (key == searchkeys::receipts) {
        return receipts.truncated;
    }
    if (key == searchkeys::guests) {
        return guests.truncated;
    }
    // An unknown key has nothing more to load.
    return false;
}

// Copies the section as a whole, so its hits and its truncated flag change together. The other
// four sections stay as they are, and an unknown key changes nothing.
void SearchSections::replaceSection(const QString& key, const SearchSections& from) {
    if (key == searchkeys::bookings) {
        bookings = from.bookings;
    } else if (key == searchkeys::tables) {
        tables = from.tables;
    } else if (key == searchkeys::invoices) {
        invoices = from.invoices;
    } else if (key == searchkeys::receipts) {
        receipts = from.receipts;
    } else if (key == searchkeys::guests) {
        guests = from.guests;
    }
}

namespace {
// Reads one member object; an error inside it names the whole path ("bookings.results[0].guest_name").
template <typename T>
T readSearchMember(const QJsonObject& json, const QString& key) {
    // Stands outside the try block, so an error about the member itself is passed on without the
    // prefix added below.
    const QJsonObject member = requireObject(json, key);
    try {
        return T::fromJson(member);
    } catch (const JsonReadError& error) {
        // Called at two levels, so the prefixes add up: "results[0].guest_name" becomes
        // "bookings.results[0].guest_name" here and "sections.bookings.results[0].guest_name" when
        // SearchResults reads its sections.
        throw JsonReadError(key + QLatin1Char('.') + error.message());
    }
}
}  // namespace

// All five members must be present, even in the answer to a request for a single section. The
// first one that fails ends the reading.
SearchSections SearchSections::fromJson(const QJsonObject& json) {
    SearchSections sections;
    sections.bookings = readSearchMember<BookingSection>(json, searchkeys::bookings);
    sections.tables = readSearchMember<TableSection>(json, searchkeys::tables);
    sections.invoices = readSearchMember<InvoiceSection>(json, searchkeys::invoices);
    sections.receipts = readSearchMember<ReceiptSection>(json, searchkeys::receipts);
    sections.guests = readSearchMember<GuestSection>(json, searchkeys::guests);
    return sections;
}

// Sections without hits are written too, as an empty list with their flag, which keeps the five
// members fromJson asks for.
QJsonObject SearchSections::toJson() const {
    return QJsonObject{{searchkeys::bookings, bookings.toJson()},
                       {searchkeys::tables, tables.toJson()},
                       {searchkeys::invoices, invoices.toJson()},
                       {searchkeys::receipts, receipts.toJson()},
                       {searchkeys::guests, guests.toJson()}};
}

QStringList SearchResults::orderedKeys() const {
    // Takes a copy, since the shared fixed list must not be reordered.
    QStringList keys = searchkeys::fixedOrder();
    if (!primary.isEmpty()) {
        // Removing before prepending keeps the primary key from appearing twice: "guests" gives
        // guests, bookings, tables, invoices, receipts. An empty primary leaves the fixed order.
        keys.removeAll(primary);
        keys.prepend(primary);
    }
    return keys;
}

// Sums over the fixed keys, so a primary key outside the five plays no part. isEmpty rests on this
// sum, and therefore on the hits held.
int SearchResults::totalCount() const {
    int total = 0;
    for (const QString& key : searchkeys::fixedOrder()) {
        total += sections.countOf(key);
    }
    return total;
}

SearchResults SearchResults::fromJson(const QJsonObject& json) {
    SearchResults results;
    results.query = requireString(json, QStringLiteral("query"));
    results.queryClass = requireString(json, QStringLiteral("query_class"));
    results.primary = requireString(json, QStringLiteral("primary"));
    const QJsonArray restricted = requireArray(json, QStringLiteral("restricted"));
    for (qsizetype i = 0; i < restricted.size(); ++i) {
        // Checked entry by entry because toString() would quietly turn a number into an empty
        // text. For ["bookings", 5] the error reads "restricted[1]: expected a text".
        if (!restricted.at(i).isString()) {
            throw JsonReadError(QStringLiteral("restricted[%1]: expected a text").arg(i));
        }
        results.restricted.append(restricted.at(i).toString());
    }
    // Reading through the helper puts "sections." in front of errors from below.
    results.sections = readSearchMember<SearchSections>(json, QStringLiteral("sections"));
    return results;
}

QJsonObject SearchResults::toJson() const {
    return QJsonObject{{QStringLiteral("query"), query},
                       {QStringLiteral("query_class"), queryClass},
                       {QStringLiteral("primary"), primary},
                       {QStringLiteral("restricted"), QJsonArray::fromStringList(restricted)},
                       {QStringLiteral("sections"), sections.toJson()}};
}
