#pragma once

#include "shared/models/kitchen_order_ticket.h"
#include "shared/models/menu_item.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QPagedPaintDevice;

// What a printed ticket shows besides the ticket: the head label (a table name, or a room and guest on two
// lines) and the parent's kitchen notes.
struct KotSlipMetadata {
    QString label;
    QString kitchenNotes;
};

// The slip of a kitchen order ticket for an 80 mm roll: 206.77 pt wide with 5 mm margins, live lines only.
// A long ticket runs onto further pages of the same size rather than losing lines.
class KotSlip {
public:
    static constexpr double pageWidthPoints = 206.77;
    static constexpr double marginPoints = 14.17;
    static constexpr double defaultPageHeightPoints = 841.89;

    KitchenOrderTicket ticket;
    QList<MenuItem> dishes;
    KotSlipMetadata metadata;
    double pageHeightPoints = defaultPageHeightPoints;

    QString title() const;
    // The dish name of a line, "- deleted -" when the dish is unknown.
    QString dishName(qint64 menuItem) const;
    // Paints every page on the device; returns the page count.
    int paint(QPagedPaintDevice& device) const;
    QByteArray toPdf() const;
};
