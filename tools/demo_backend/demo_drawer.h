#pragma once

#include <QJsonObject>
#include <QString>

// What the demo's other areas tell the cash drawer: money taken or paid out, so the open shift of the staff
// member signed in counts what was recorded while it was open, as the service counts it.
struct DemoDrawerMove {
    QString kind;            // "payment", "payout", "deposit"
    QString ref;             // what the line names: a receipt, an invoice, an expense
    int mode = 1;            // payment mode; 1 is cash
    qint64 amountMinor = 0;  // in minor units of the property's currency
    bool out = false;        // money paid out (an expense, a deposit handed back)
    bool custodial = false;  // a guest's deposit: in the drawer, never takings
};

// Adds the move to the open shift; nothing while no shift is open.
void demoDrawerRecord(const DemoDrawerMove& move);
// Money taken in as a saved prepayment or deposit holds it: its "amount", "payment_mode" and receipt
// ("doc_no_string").
void demoDrawerTakes(const QJsonObject& record, const QString& kind, bool custodial);
