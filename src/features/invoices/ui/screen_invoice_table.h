#pragma once

#include "shared/models/invoice.h"
#include "shared/models/py_tuple.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// One row of the on-screen invoice table; a row without label, quantity and amount is a spacer.
struct InvoiceTableRow {
    QString label;
    QString middle;
    QString amount;
    bool bold = false;
    bool secondary = false;  // smaller, muted text (prepayment adjustments)
    bool spacer = false;
};

// The rows of the on-screen invoice table, in order: lines (with date headings when a roll invoice spans two
// dates or more), totals, prepayments, taxes, payments of a settled invoice and the balance due.
QList<InvoiceTableRow> invoiceLines(const Invoice& invoice, const QList<PyTupleIntStr>& paymentModes,
                                    const QString& country);

// The invoice's table of lines and totals under its number and date; its text can be selected and copied.
class ScreenInvoiceTable : public QWidget {
    Q_OBJECT
public:
    explicit ScreenInvoiceTable(const Invoice& invoice, QWidget* parent = nullptr);
};

struct UserConfig;
// The signed-in configuration above the widget, none without one.
const UserConfig* invoiceConfig(const QWidget* widget);

// The coloured pill of an invoice's category, and its text.
QString invoiceCategoryLabel(qint64 category);
QWidget* invoiceTypeLabel(qint64 category);

// Void: a red cancel mark; settled: a green check; otherwise a purple information mark.
QWidget* settledIcon(const Invoice& invoice);
QColor settledIconColor(const Invoice& invoice);

// The scrolling page of the invoice screens: a column at most 700 wide, centred, 16 px from the edges. The
// column is handed out for the caller's items; the caller ends it with a stretch.
class QScrollArea;
class QVBoxLayout;
QScrollArea* invoiceScrollPage(QVBoxLayout*& column, int spacing);

// The explanation of where totals come from, with the link to the billing guide.
QWidget* invoiceHelpNote(const QString& text);
