#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What the demo's areas tell each other about a folio's money, so the invoice of a folio, its balance and its
// prepayments tell one story.

// One night of a booking of the folio, at the price the booking's rate grid shows.
struct DemoFolioNight {
    QString room;
    QString date;           // ISO date
    qint64 priceMinor = 0;  // in minor units of the property's currency
};

// One extra sold with a booking of the folio (an extra bed, an airport pickup).
struct DemoFolioExtra {
    QString name;
    double quantity = 1;
    qint64 priceMinor = 0;
};

struct DemoFolioCharges {
    QString guestName;
    QList<DemoFolioNight> nights;
    QList<DemoFolioExtra> extras;
    QJsonObject buyer;             // the lead guest's party, as the guest register holds it
    bool pricesIncludeTax = true;  // the folio's own setting: the tax is inside its prices, not added
};

// The folio's number as shown to people (on the folio, its prepayments and its invoice), apart from its id.
qint64 demoFolioDisplayId(qint64 folioId);

// The nights of the folio's bookings still counted (not cancelled); none for an unknown folio (the board).
std::optional<DemoFolioCharges> demoFolioCharges(qint64 folioId);

// Whether the folio was opened in the demo (a new booking) rather than one the demo property starts with.
bool demoFolioIsNew(qint64 folioId);

// The folio's prepayments as listed on its prepayment tab, and their total in minor units (the money areas).
QJsonArray demoFolioPrepayments(qint64 folioId);
qint64 demoFolioPrepaymentMinor(qint64 folioId);

// The id of the room invoice generated for the folio, if any (the invoices).
std::optional<qint64> demoFolioInvoiceId(qint64 folioId);

// The extras of one booking of the folio, as its extras tab lists them (the money areas).
QList<DemoFolioExtra> demoBookingExtras(qint64 folioId, qint64 bookingId);
// The folio's security deposits, held and closed, as its deposits tab lists them (the money areas).
QJsonArray demoFolioDeposits(qint64 folioId);

// The folio's room invoice was generated: its confirmed bookings become invoiced (the board).
void demoFolioInvoiced(qint64 folioId);
// The bookings made in this run, as the board lists them (the search finds them).
QJsonArray demoBookingsMadeInDemo();
