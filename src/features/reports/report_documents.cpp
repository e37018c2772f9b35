/*
 * Lays out the daily reports for print: one manager briefing that draws on seven reports, and
 * single documents for six of them. Each printable function builds a body from report data and
 * passes it to framed, which adds the property's frame and renders the PDF. Small helpers fix the
 * text styles and the wording of counts, dates and balances, and the table builders are shared
 * between the briefing and the single reports. Those shared parts take the money formatter as an
 * argument, because the briefing prints amounts by the property's country and the single reports
 * print them plain.
 */
#include "features/reports/report_documents.h"

#include "core/currency.h"
#include "core/utilities.h"
#include "features/reports/report_labels.h"
#include "shared/printable_document.h"
#include "shared/report_pdf_blocks.h"

#include <cmath>

namespace {

// The base style of running text. Notes, list lines and breakdown titles derive from it, so a
// change of size here reaches all of them.
PdfTextStyle plainFace() {
    return PdfTextStyle{}.withSize(12);
}

// Built on plainFace so that a note keeps the size of the text around it and differs only in the
// slant.
PdfTextStyle noteFace() {
    PdfTextStyle style = plainFace();
    style.italic = true;
    return style;
}

// Returns the body, like the helpers below, so that a caller can chain the spacer that follows.
PdfContent& note(PdfContent& body, const QString& text) {
    return body.text(text, noteFace());
}

// One point smaller than the running text but bold. It heads the tables and lists inside a section
// of the briefing, while the single reports use heading.
PdfContent& subHeading(PdfContent& body, const QString& text) {
    return body.text(text, PdfTextStyle{}.withSize(11).withBold());
}

// The single reports' headings.
PdfContent& heading(PdfContent& body, const QString& text) {
    return body.text(text, PdfTextStyle{}.withSize(12).withBold());
}

// The largest of the heading styles, used for the sections of the briefing.
PdfContent& managerSectionTitle(PdfContent& body, const QString& text) {
    return body.text(text, PdfTextStyle{}.withSize(14).withBold());
}

// The blocks appear side by side in the order of the list; how they share the width is left to
// pwLabelValueLine.
PdfContent& line(PdfContent& body, const QList<PdfColumn>& blocks) {
    return body.append(pwLabelValueLine(blocks));
}

// A heading with the start of what it heads, as one piece a page break does not cut: no page ends on a lone
// heading.
PdfContent& keepTogether(PdfContent& body, const PdfContent& piece) {
    return body.keepTogether(piece);
}

// Takes a 64-bit count, so list sizes can be passed directly. QString::number ignores the locale
// and adds no separators: 12500 gives "12500".
QString countText(qint64 count) {
    return QString::number(count);
}

// Expects a value that is already a percentage and does not multiply by 100: 66.667 gives "66.7%",
// and 0.5 gives "0.5%", not "50.0%".
QString percentText(double percentage) {
    return QString::number(percentage, 'f', 1) + QLatin1Char('%');
}

// The report's date is formatted as it arrives. Moments such as an expected checkout are changed
// to local time first, but this value names the day of the report and is left alone.
QString reportDate(const QDateTime& date) {
    return shortDateFmtWithYear.format(date);
}

// Gives the count with the amount in brackets. The formatter comes from the caller, so the same
// text serves the briefing and the plain folios report.
QString balanceText(const BalanceSummary& balance, const ReportMoneyFormat& money) {
    return QStringLiteral("%1 (%2)").arg(countText(balance.count), money(balance.amount));
}

// Without a room only the guest's name is printed, with no empty brackets. The two-argument arg
// replaces both markers in one pass, so a "%2" inside a guest's name is not filled in by mistake.
QString guestWithRoom(const QString& guest, const std::optional<QString>& room) {
    return room ? QStringLiteral("%1 (%2)").arg(guest, *room) : guest;
}

// Gives empty content for an empty list, so the caller can append each list without checking it
// first.
PdfContent exceptionsList(const QString& title, const QStringList& lines) {
    PdfContent list;
    if (lines.isEmpty()) {
        return list;
    }
    subHeading(list, title);
    list.spacer(2);
    for (const QString& text : lines) {
        list.text(QStringLiteral("\u2022 ") + text, plainFace());
    }
    // The gap belongs to the list itself, which means that a list left out leaves no space behind.
    list.spacer(8);
    return list;
}

// Shared by unreturned deposits and expiring holds, which have the same row type; the holds get
// their expiry added by the caller.
QString depositLine(const UnreturnedDepositRow& row, const ReportMoneyFormat& money) {
    return QStringLiteral("%1 - %2 (%3)").arg(money(row.amount), row.guestName, row.docNoString);
}

// True for a negative amount as well, and false for an empty map. The test matches the row filter
// in breakdownTable, so when this is true that table has at least one row.
bool anyNonZero(const DecimalMap& map) {
    return std::any_of(map.begin(), map.end(), [](const auto& entry) { return !entry.second.isZero(); });
}

// Amounts are plain here because the table is used only by the single occupancy report.
PdfTable nightlyPostingsTable(const QList<NightlyPosting>& postings) {
    PdfTable table = reportTable({{QStringLiteral("Guest"), 2.5},
                                  {QStringLiteral("Room"), 2},
                                  {QStringLiteral("Reservation"), 2},
                                  {QStringLiteral("Price"), 1.5, PdfAlign::right}});
    for (const NightlyPosting& posting : postings) {
        // A posting without a room shows "Unassigned". An overridden price is marked with a star
        // after the amount, inside the same cell, so the column stays text and cannot be summed
        // from here.
        table.rows.append({posting.guestName, posting.roomName.value_or(QStringLiteral("Unassigned")),
                           QStringLiteral("#%1").arg(posting.reservationId),
                           plainReportAmount(posting.effectivePrice) +
                               (posting.isOverridden ? QStringLiteral(" *") : QString())});
    }
    return table;
}

// One row per folio with plain amounts and no total row. The due amount is printed as the report
// gives it and is not worked out from total and paid.
PdfTable activeFoliosTable(const QList<ActiveFolioRow>& folios) {
    PdfTable table = reportTable({{QStringLiteral("Folio"), 1.5},
                                  {QStringLiteral("Guest"), 2.5},
                                  {QStringLiteral("Rooms"), 2.5},
                                  {QStringLiteral("Total"), 1.5, PdfAlign::right},
                                  {QStringLiteral("Paid"), 1.5, PdfAlign::right},
                                  {QStringLiteral("Due"), 1.5, PdfAlign::right}});
    for (const ActiveFolioRow& folio : folios) {
        // A folio with several rooms lists them in one cell, parted by commas; with no rooms the
        // cell is empty.
        table.rows.append({QStringLiteral("#%1").arg(folio.displayId), folio.leadGuestName,
                           folio.roomNames.join(QStringLiteral(", ")), plainReportAmount(folio.invoiceTotal),
                           plainReportAmount(folio.invoicePaid), plainReportAmount(folio.invoiceDue)});
    }
    return table;
}

PdfTable staffProductivityTable(const QList<StaffProductivityRow>& rows) {
    PdfTable table = reportTable({{QStringLiteral("Staff"), 3},
                                  {QStringLiteral("Completed"), 1.5, PdfAlign::right},
                                  {QStringLiteral("Avg Turnaround"), 2, PdfAlign::right}});
    for (const StaffProductivityRow& row : rows) {
        // A missing average shows "-", which keeps it apart from a real average near zero, printed
        // as "0 min". Rounding goes to the nearest whole minute with halves away from zero: 42.4
        // gives "42 min" and 42.5 gives "43 min".
        const QString turnaround = row.avgTurnaroundMinutes
                                       ? QStringLiteral("%1 min").arg(std::llround(*row.avgTurnaroundMinutes))
                                       : QStringLiteral("-");
        table.rows.append({row.staffName, countText(row.completedCount), turnaround});
    }
    return table;
}

// The common last step of the seven printable functions, so options set here apply to all of them.
// The arguments are taken by value because the coroutine may be suspended while rendering, and its
// frame must own what it still needs, including a body passed as a temporary.
QCoro::Task<QByteArray> framed(UserConfig config, QString name, QString title, PdfContent body) {
    PrintableOptions options;
    options.excludeRegards = true;
    options.internalTitle = title;
    co_return co_await printableContent(PrintableSettings::fromConfig(config), name, body, options);
}

}  // namespace

// Has the shape of a ReportMoneyFormat, so it can be passed wherever the briefing passes its own
// formatter. It needs no configuration, which is why most of the single bodies do not take one.
QString plainReportAmount(Money amount) {
    return propertyAmountText(amount);
}

// Used by both the briefing and the single expenses report; a caller that passes no formatter gets
// the default of the declaration.
PdfTable expenseCategoryTable(const QList<ExpenseCategoryRow>& rows, const ReportMoneyFormat& money) {
    PdfTable table = reportTable({{QStringLiteral("Category"), 3},
                                  {QStringLiteral("Amount"), 2, PdfAlign::right},
                                  {QStringLiteral("Count"), 1.5, PdfAlign::right}});
    Money amount;
    qint64 count = 0;
    // The totals are added up from the rows shown, on the exact amounts and not on their formatted
    // texts, so the last row always agrees with the table above it.
    for (const ExpenseCategoryRow& row : rows) {
        table.rows.append({row.category, money(row.amount), countText(row.count)});
        amount += row.amount;
        count += row.count;
    }
    // Only the two figures are passed, in the order of the columns after the first. A new column
    // in this table needs its text here too.
    addReportTotalRow(table, {money(amount), countText(count)});
    return table;
}

// Serves both the source and the OTA split, which share a row type. The total covers only the rows
// passed in, so the two tables each close with their own sum.
PdfTable channelRevenueTable(const QList<ChannelRevenueRow>& rows, const ReportMoneyFormat& money) {
    PdfTable table = reportTable({{QStringLiteral("Channel"), 3},
                                  {QStringLiteral("Revenue"), 2, PdfAlign::right},
                                  {QStringLiteral("Invoices"), 1.5, PdfAlign::right}});
    Money revenue;
    qint64 invoices = 0;
    for (const ChannelRevenueRow& row : rows) {
        table.rows.append({row.label, money(row.revenue), countText(row.invoiceCount)});
        revenue += row.revenue;
        invoices += row.invoiceCount;
    }
    // The order must follow the columns, revenue before invoices; both are texts by now, so a swap
    // would go unnoticed by the compiler.
    addReportTotalRow(table, {money(revenue), countText(invoices)});
    return table;
}

PdfTable maintenanceRoomsTable(const QList<MaintenanceRoomRow>& rows) {
    PdfTable table = reportTable({{QStringLiteral("Room"), 2}, {QStringLiteral("Stuck Since"), 2}});
    for (const MaintenanceRoomRow& row : rows) {
        // The moment is optional: when it is known it is shown in local time, otherwise the cell
        // holds "-" and the room is still listed.
        table.rows.append({row.roomName, row.stuckSince
                                             ? shortDateTimeFmt2.format(row.stuckSince->toLocalTime())
                                             : QStringLiteral("-")});
    }
    return table;
}

// Lists the amounts of a map under a title, with the label function turning each key into the text
// shown. It returns empty content when no amount is left to show, so a title never stands alone.
PdfContent breakdownTable(const QString& title, const DecimalMap& map,
                          const std::function<QString(const QString&)>& label,
                          const ReportMoneyFormat& money) {
    // Set up by hand and not through reportTable, because this one has no header, border or
    // padding and should read as plain lines. The two column titles are empty for the same reason.
    PdfTable table;
    table.columns = {{QString(), 1}, {QString(), 1, PdfAlign::right}};
    table.textSize = 12;
    table.borderWidth = 0;
    table.cellPadding = 0;
    table.showHeader = false;
    for (const auto& [key, amount] : map) {
        // Only exact zeros are dropped. With amounts of 500, 0 and -20 the table has two rows,
        // since a negative amount is still a movement worth showing.
        if (!amount.isZero()) {
            table.rows.append({label(key), money(amount)});
        }
    }
    PdfContent block;
    if (table.rows.isEmpty()) {
        return block;
    }
    block.text(title, plainFace().withBold()).spacer(4).table(table);
    return block;
}

// Sections follow one pattern: a separator before all but the first, then a piece holding the
// title with the first content below it, kept on one page, then the remaining lines added straight
// to the body. Some figures come from another report than the section suggests, so check the
// source before moving a line.
PdfContent managerReportBody(const OccupancyReport& occupancy, const RevenueReport& revenue,
                             const FoliosReport& folios, const ExceptionsReport& exceptions,
                             const ExpensesReport& expenses, const HousekeepingReport& housekeeping,
                             const ChannelMixReport& channelMix, const UserConfig& config) {
    // The formatter keeps its own copy of the country and so does not depend on the configuration
    // it was made from.
    const QString country = config.orgCountry;
    const ReportMoneyFormat money = [country](Money amount) {
        return formatCurrency(country, true, 2, amount);
    };
    const auto label = [](const QString& text, const QString& value) { return pwLabelValue(text, value); };
    PdfContent body;
    // The date is taken from the occupancy report alone. The other six are not compared with it,
    // so the caller has to pass reports of the same day.
    body.text(QStringLiteral("Daily manager briefing for %1.").arg(reportDate(occupancy.date)), plainFace());
    body.spacer(16);

    // The section's start is built apart from the body because it has to be complete before it is
    // added as one piece.
    PdfContent occupancyStart;
    managerSectionTitle(occupancyStart, QStringLiteral("Rooms & Occupancy")).spacer(8);
    line(occupancyStart,
         {label(QStringLiteral("Occupancy"), percentText(occupancy.occupancyPercentage)),
          label(QStringLiteral("Rooms Sold"),
                QStringLiteral("%1/%2").arg(occupancy.roomsOccupied).arg(occupancy.totalRooms)),
          label(QStringLiteral("Out of Order"), countText(housekeeping.roomsInMaintenance.size()))});
    // The gap is added to the body after the piece and is not part of what is kept together.
    keepTogether(body, occupancyStart).spacer(8);
    line(body, {label(QStringLiteral("ADR"), money(occupancy.adr)),
                label(QStringLiteral("RevPAR"), money(occupancy.revpar)),
                label(QStringLiteral("Guests In-House"), countText(occupancy.totalGuestsInHouse))})
        .spacer(8);
    line(body, {label(QStringLiteral("Check-ins"), countText(occupancy.totalCheckins)),
                label(QStringLiteral("Check-outs"), countText(occupancy.totalCheckouts)),
                label(QStringLiteral("Continuing"), countText(occupancy.continuing))})
        .spacer(8);
    line(body,
         {label(QStringLiteral("Reservations Created"), countText(occupancy.totalReservationsCreated))});

    body.append(reportSeparator());
    // Worked out once and used twice below. With revenue of 1180 and taxes of 180 it is 1000, and
    // expenses of 300 then leave 700 as the net after expenses. Nothing holds either figure at
    // zero, so a loss shows as a negative amount.
    const Money netRevenue = revenue.revenue - revenue.taxes;
    PdfContent revenueStart;
    managerSectionTitle(revenueStart, QStringLiteral("Revenue & P&L")).spacer(8);
    line(revenueStart, {label(QStringLiteral("Revenue (incl. tax)"), money(revenue.revenue)),
                        label(QStringLiteral("Taxes"), money(revenue.taxes)),
                        label(QStringLiteral("Net Revenue (ex-tax)"), money(netRevenue))});
    keepTogether(body, revenueStart).spacer(8);
    line(body, {label(QStringLiteral("Room"), money(revenue.roomRevenue)),
                label(QStringLiteral("Room Service"), money(revenue.roomServiceRevenue)),
                label(QStringLiteral("Restaurant"), money(revenue.restaurantRevenue)),
                label(QStringLiteral("Event Space"), money(revenue.hallRevenue))})
        .spacer(8);
    line(body, {label(QStringLiteral("Discount"), money(revenue.discount)),
                label(QStringLiteral("Total Invoices"), countText(revenue.totalInvoices)),
                label(QStringLiteral("Expenses"), money(expenses.totalAmount))})
        .spacer(8);
    line(body, {label(QStringLiteral("Net (ex-tax - Exp)"), money(netRevenue - expenses.totalAmount))});
    // On a day without expenses the heading is left out along with its table; the zero total still
    // appears in the figures above.
    if (!expenses.byCategory.isEmpty()) {
        body.spacer(16);
        PdfContent categories;
        subHeading(categories, QStringLiteral("Expenses by Category")).spacer(4);
        categories.table(expenseCategoryTable(expenses.byCategory, money));
        keepTogether(body, categories);
    }

    body.append(reportSeparator());
    PdfContent cashStart;
    managerSectionTitle(cashStart, QStringLiteral("Cash Reconciliation")).spacer(8);
    // The number of advances and their amount are separate figures, so the first goes through
    // countText and only the second through the formatter.
    line(cashStart, {label(QStringLiteral("Total Received"), money(revenue.totalMoneyReceived)),
                     label(QStringLiteral("Advances"), countText(revenue.totalAdvanceDeposits)),
                     label(QStringLiteral("Advance Amount"), money(revenue.advanceAmount))});
    keepTogether(body, cashStart).spacer(8);
    line(body,
         {label(QStringLiteral("Prepayments Held"), countText(revenue.advancesHeldCount)),
          label(QStringLiteral("Prepayments Held Amount"), money(revenue.advancesHeldAmount)),
          label(QStringLiteral("Security Deposits Held"), countText(revenue.securityDepositsHeldCount)),
          label(QStringLiteral("Security Deposits Held Amount"), money(revenue.securityDepositsHeldAmount))})
        .spacer(8);
    // The same test for zero as in breakdownTable decides between table and note, so exactly one
    // of them appears. Checking for an empty map would not do: a map of zeros would print neither.
    if (anyNonZero(revenue.paymentModesBreakdown)) {
        // The map is keyed by the mode's code as text, and the configuration supplies the label.
        body.append(breakdownTable(
            QStringLiteral("Payment Modes"), revenue.paymentModesBreakdown,
            [config](const QString& code) { return paymentModeLabel(config, code); }, money));
    } else {
        note(body, QStringLiteral("No payments recorded for this date."));
    }

    body.append(reportSeparator());
    PdfContent foliosStart;
    managerSectionTitle(foliosStart, QStringLiteral("Folios & Receivables")).spacer(8);
    // The two balances come from the folios report, each as a count with its amount.
    line(foliosStart,
         {label(QStringLiteral("Active Folios"), countText(folios.activeFolios.size())),
          label(QStringLiteral("Unsettled Today"), balanceText(folios.unsettledToday, money)),
          label(QStringLiteral("Unsettled Prior Days"), balanceText(folios.unsettledPriorDays, money))});
    keepTogether(body, foliosStart);
    // This sentence uses the revenue report's own unsettled figures, not the balances above, and
    // is left out when that count is zero.
    if (revenue.totalUnsettledInvoices > 0) {
        body.spacer(8);
        note(body, QStringLiteral("%1 unsettled invoice(s) amounting to %2.")
                       .arg(countText(revenue.totalUnsettledInvoices), money(revenue.totalUnsettledAmount)));
    }

    body.append(reportSeparator());
    PdfContent housekeepingStart;
    managerSectionTitle(housekeepingStart, QStringLiteral("Housekeeping")).spacer(8);
    // Assigned tasks have no place in this line, so the three figures need not add up to all
    // tasks. The single housekeeping report prints the fourth count as well.
    line(housekeepingStart,
         {label(QStringLiteral("Pending"), countText(housekeeping.statusCounts.pending)),
          label(QStringLiteral("In Progress"), countText(housekeeping.statusCounts.inProgress)),
          label(QStringLiteral("Completed"), countText(housekeeping.statusCounts.completed))});
    keepTogether(body, housekeepingStart).spacer(8);
    line(body,
         {label(QStringLiteral("Open Backlog"), countText(housekeeping.openBacklogCount)),
          label(QStringLiteral("Rooms in Maintenance"), countText(housekeeping.roomsInMaintenance.size()))});
    // The same list gives the "Out of Order" count at the top of the briefing, so the two numbers
    // and the rows of this table always agree.
    if (!housekeeping.roomsInMaintenance.isEmpty()) {
        body.spacer(16);
        PdfContent maintenance;
        subHeading(maintenance, QStringLiteral("Rooms Out of Order / In Maintenance")).spacer(4);
        maintenance.table(maintenanceRoomsTable(housekeeping.roomsInMaintenance));
        keepTogether(body, maintenance);
    }

    body.append(reportSeparator());
    // Here the kept piece holds the section title, the first subheading and its table or note,
    // since this section has no line of figures to start with.
    PdfContent bySource;
    managerSectionTitle(bySource, QStringLiteral("Channel Mix")).spacer(8);
    subHeading(bySource, QStringLiteral("By Source")).spacer(4);
    // An empty list gives a note, as a table would otherwise consist of a header and a zero total.
    if (channelMix.bySource.isEmpty()) {
        note(bySource, QStringLiteral("No source data for this date."));
    } else {
        bySource.table(channelRevenueTable(channelMix.bySource, money));
    }
    keepTogether(body, bySource).spacer(16);
    // A piece of its own, so that this split can move to the next page without taking the first
    // one along.
    PdfContent byOta;
    subHeading(byOta, QStringLiteral("By OTA")).spacer(4);
    if (channelMix.byOta.isEmpty()) {
        note(byOta, QStringLiteral("No OTA bookings for this date."));
    } else {
        byOta.table(channelRevenueTable(channelMix.byOta, money));
    }
    keepTogether(body, byOta);

    body.append(reportSeparator());
    PdfContent exceptionsStart;
    managerSectionTitle(exceptionsStart, QStringLiteral("Exceptions")).spacer(8);
    // The counts are the sizes of the lists printed below, in the same order, and are shown even
    // when they are zero.
    line(exceptionsStart, {label(QStringLiteral("No-Shows"), countText(exceptions.noShows.size())),
                           label(QStringLiteral("Cancellations"), countText(exceptions.cancellations.size())),
                           label(QStringLiteral("Overstays"), countText(exceptions.overstays.size()))});
    keepTogether(body, exceptionsStart).spacer(8);
    line(body, {label(QStringLiteral("Deposits Unreturned"), countText(exceptions.unreturnedDeposits.size())),
                label(QStringLiteral("Holds Expiring"), countText(exceptions.expiringHolds.size()))})
        .spacer(8);
    // All five lists must be empty for the note to appear. A new kind of exception has to be added
    // to this test as well, or a day with only that kind would read "No exceptions today." and
    // return before its list is printed.
    if (exceptions.noShows.isEmpty() && exceptions.cancellations.isEmpty() &&
        exceptions.overstays.isEmpty() && exceptions.unreturnedDeposits.isEmpty() &&
        exceptions.expiringHolds.isEmpty()) {
        note(body, QStringLiteral("No exceptions today."));
        // Leaving here is possible only because this is the last section; anything added after it
        // would be skipped on a quiet day.
        return body;
    }
    // Each kind of row is first turned into plain lines of text, so one list layout serves them
    // all.
    QStringList noShows;
    for (const ReservationRow& row : exceptions.noShows) {
        noShows.append(guestWithRoom(row.guestName, row.roomName));
    }
    QStringList cancellations;
    for (const ReservationRow& row : exceptions.cancellations) {
        cancellations.append(guestWithRoom(row.guestName, row.roomName));
    }
    QStringList overstays;
    // Adds the checkout that was expected, in local time, to show how long the guest has stayed
    // over.
    for (const OverstayRow& row : exceptions.overstays) {
        overstays.append(guestWithRoom(row.guestName, row.roomName) + QStringLiteral(" - expected ") +
                         shortDateTimeFmt2.format(row.expectedCheckout.toLocalTime()));
    }
    QStringList deposits;
    for (const UnreturnedDepositRow& row : exceptions.unreturnedDeposits) {
        deposits.append(depositLine(row, money));
    }
    QStringList holds;
    // The expiry is optional. Without one the line ends after the document number, and with one
    // the local day is added without a time.
    for (const UnreturnedDepositRow& row : exceptions.expiringHolds) {
        holds.append(depositLine(row, money) +
                     (row.expiresOn
                          ? QStringLiteral(" - expires ") + shortDateFmt.format(row.expiresOn->toLocalTime())
                          : QString()));
    }
    // Empty lists add neither heading nor gap, so only the kinds that occurred take up space.
    body.append(exceptionsList(QStringLiteral("No-Shows"), noShows));
    body.append(exceptionsList(QStringLiteral("Cancellations"), cancellations));
    body.append(exceptionsList(QStringLiteral("Overstays"), overstays));
    body.append(exceptionsList(QStringLiteral("Deposits Unreturned"), deposits));
    body.append(exceptionsList(QStringLiteral("Holds Expiring"), holds));
    return body;
}

// Prints amounts plain, unlike the briefing, and needs the configuration only for the names of the
// payment modes.
PdfContent revenueReportBody(const RevenueReport& report, const UserConfig& config) {
    const auto money = plainReportAmount;
    const auto label = [](const QString& text, const QString& value) { return pwLabelValue(text, value); };
    PdfContent body;
    body.text(QStringLiteral("Revenue report for %1.").arg(reportDate(report.date)), plainFace()).spacer(16);
    line(body, {label(QStringLiteral("Total Invoices"), countText(report.totalInvoices)),
                label(QStringLiteral("Revenue"), money(report.revenue)),
                label(QStringLiteral("Taxes"), money(report.taxes))})
        .spacer(16);
    line(body, {label(QStringLiteral("Room"), money(report.roomRevenue)),
                label(QStringLiteral("Room Service"), money(report.roomServiceRevenue)),
                label(QStringLiteral("Restaurant"), money(report.restaurantRevenue)),
                label(QStringLiteral("Event Space"), money(report.hallRevenue))})
        .spacer(16);
    line(body, {label(QStringLiteral("Discount"), money(report.discount)),
                label(QStringLiteral("Advance Deposits"), countText(report.totalAdvanceDeposits)),
                label(QStringLiteral("Advance Amount"), money(report.advanceAmount))})
        .spacer(16);
    line(body,
         {label(QStringLiteral("Prepayments Held"), countText(report.advancesHeldCount)),
          label(QStringLiteral("Prepayments Held Amount"), money(report.advancesHeldAmount)),
          label(QStringLiteral("Security Deposits Held"), countText(report.securityDepositsHeldCount)),
          label(QStringLiteral("Security Deposits Held Amount"), money(report.securityDepositsHeldAmount))})
        .spacer(16);
    // Received money and unsettled invoices stand apart from the revenue above, and no figure here
    // is derived from another; each is printed as the report holds it.
    line(body, {label(QStringLiteral("Total Received"), money(report.totalMoneyReceived)),
                label(QStringLiteral("Unsettled Invoices"), countText(report.totalUnsettledInvoices)),
                label(QStringLiteral("Unsettled Amount"), money(report.totalUnsettledAmount))});
    body.append(reportSeparator());
    // The keys of the tax map are already the names to print, so the label function returns them
    // unchanged.
    body.append(breakdownTable(QStringLiteral("Tax Breakdown"), report.taxBreakdown,
                               [](const QString& name) { return name; }));
    body.spacer(16);
    // With no payments this adds nothing at all, whereas the briefing prints a note in that case.
    body.append(breakdownTable(QStringLiteral("Payment Modes"), report.paymentModesBreakdown,
                               [config](const QString& code) { return paymentModeLabel(config, code); }));
    return body;
}

// Takes no configuration, as its amounts are plain and it has no codes to translate.
PdfContent occupancyReportBody(const OccupancyReport& report) {
    const auto label = [](const QString& text, const QString& value) { return pwLabelValue(text, value); };
    PdfContent body;
    body.text(QStringLiteral("Occupancy snapshot for %1.").arg(reportDate(report.date)), plainFace())
        .spacer(16);
    line(body, {label(QStringLiteral("Total Rooms"), countText(report.totalRooms)),
                label(QStringLiteral("Occupied"), countText(report.roomsOccupied)),
                label(QStringLiteral("Occupancy"), percentText(report.occupancyPercentage))})
        .spacer(16);
    line(body, {label(QStringLiteral("Check-ins"), countText(report.totalCheckins)),
                label(QStringLiteral("Check-outs"), countText(report.totalCheckouts)),
                label(QStringLiteral("Continuing"), countText(report.continuing))})
        .spacer(16);
    line(body, {label(QStringLiteral("Guests In-House"), countText(report.totalGuestsInHouse)),
                label(QStringLiteral("Reservations Created"), countText(report.totalReservationsCreated))})
        .spacer(16);
    // Both rates are printed as reported and are not recomputed from the room counts above.
    line(body, {label(QStringLiteral("ADR"), plainReportAmount(report.adr)),
                label(QStringLiteral("RevPAR"), plainReportAmount(report.revpar))});
    body.append(reportSeparator());
    // The test is on the list itself, so a posting with a price of zero still gets its row in the
    // table.
    if (report.nightlyPostings.isEmpty()) {
        note(body, QStringLiteral("No nightly postings for this date."));
    } else {
        body.table(nightlyPostingsTable(report.nightlyPostings));
    }
    return body;
}

// The summary line counts the same list that fills the table, so its number and the rows agree.
PdfContent foliosReportBody(const FoliosReport& report) {
    const auto label = [](const QString& text, const QString& value) { return pwLabelValue(text, value); };
    PdfContent body;
    body.text(QStringLiteral("Folios snapshot for %1.").arg(reportDate(report.date)), plainFace()).spacer(16);
    // The plain formatter is handed to balanceText, which in the briefing receives the one with
    // the currency.
    line(body,
         {label(QStringLiteral("Active Folios"), countText(report.activeFolios.size())),
          label(QStringLiteral("Unsettled Today"), balanceText(report.unsettledToday, plainReportAmount)),
          label(QStringLiteral("Unsettled Prior Days"),
                balanceText(report.unsettledPriorDays, plainReportAmount))});
    body.append(reportSeparator());
    if (report.activeFolios.isEmpty()) {
        note(body, QStringLiteral("No active folios for this date."));
    } else {
        body.table(activeFoliosTable(report.activeFolios));
    }
    return body;
}

// Shows the same two tables as the briefing, but adds headings and tables directly to the body
// instead of as kept pieces, with a separator between the splits.
PdfContent channelMixReportBody(const ChannelMixReport& report) {
    PdfContent body;
    body.text(QStringLiteral("Channel mix report for %1.").arg(reportDate(report.date)), plainFace())
        .spacer(16);
    heading(body, QStringLiteral("By Source")).spacer(4);
    if (report.bySource.isEmpty()) {
        note(body, QStringLiteral("No source data for this date."));
    } else {
        body.table(channelRevenueTable(report.bySource));
    }
    body.append(reportSeparator());
    heading(body, QStringLiteral("By OTA")).spacer(4);
    if (report.byOta.isEmpty()) {
        note(body, QStringLiteral("No OTA bookings for this date."));
    } else {
        body.table(channelRevenueTable(report.byOta));
    }
    return body;
}

// Goes from the day's totals through status and type counts to the two tables. The tables stand
// behind separators and give way to a note when their list is empty.
PdfContent housekeepingReportBody(const HousekeepingReport& report) {
    const auto label = [](const QString& text, const QString& value) { return pwLabelValue(text, value); };
    PdfContent body;
    body.text(QStringLiteral("Housekeeping report for %1.").arg(reportDate(report.date)), plainFace())
        .spacer(16);
    line(body, {label(QStringLiteral("Tasks Created"), countText(report.totalTasksCreated)),
                label(QStringLiteral("Open Backlog"), countText(report.openBacklogCount))})
        .spacer(16);
    heading(body, QStringLiteral("Status")).spacer(4);
    // The four statuses are spread over two lines, and the smaller gap between them shows that
    // they belong together.
    line(body, {label(QStringLiteral("Pending"), countText(report.statusCounts.pending)),
                label(QStringLiteral("Assigned"), countText(report.statusCounts.assigned))})
        .spacer(8);
    line(body, {label(QStringLiteral("In Progress"), countText(report.statusCounts.inProgress)),
                label(QStringLiteral("Completed"), countText(report.statusCounts.completed))})
        .spacer(16);
    heading(body, QStringLiteral("Task Type")).spacer(4);
    line(body, {label(QStringLiteral("Cleaning"), countText(report.typeCounts.cleaning)),
                label(QStringLiteral("Maintenance"), countText(report.typeCounts.maintenance)),
                label(QStringLiteral("Inspection"), countText(report.typeCounts.inspection))});
    body.append(reportSeparator());
    heading(body, QStringLiteral("Staff Productivity")).spacer(4);
    // The list of staff decides here, not the completed count above, so the note depends only on
    // whether there are rows to show.
    if (report.staffProductivity.isEmpty()) {
        note(body, QStringLiteral("No completed tasks for this date."));
    } else {
        body.table(staffProductivityTable(report.staffProductivity));
    }
    body.append(reportSeparator());
    heading(body, QStringLiteral("Rooms In Maintenance")).spacer(4);
    if (report.roomsInMaintenance.isEmpty()) {
        note(body, QStringLiteral("No rooms in maintenance."));
    } else {
        body.table(maintenanceRoomsTable(report.roomsInMaintenance));
    }
    return body;
}

// The figures at the top are the report's own totals, while the last row of the table is added up
// from the categories. They come from different places and are not compared here.
PdfContent expensesReportBody(const ExpensesReport& report) {
    PdfContent body;
    body.text(QStringLiteral("Expenses report for %1.").arg(reportDate(report.date)), plainFace()).spacer(16);
    line(body, {pwLabelValue(QStringLiteral("Total Amount"), plainReportAmount(report.totalAmount)),
                pwLabelValue(QStringLiteral("Entries"), countText(report.totalCount))});
    body.append(reportSeparator());
    heading(body, QStringLiteral("By Category")).spacer(4);
    if (report.byCategory.isEmpty()) {
        note(body, QStringLiteral("No expenses for this date."));
    } else {
        body.table(expenseCategoryTable(report.byCategory));
    }
    return body;
}

// All reports are taken by value, so the coroutine owns them for as long as it runs. The order of
// the arguments follows managerReportBody.
QCoro::Task<QByteArray> printableManagerReport(OccupancyReport occupancy, RevenueReport revenue,
                                               FoliosReport folios, ExceptionsReport exceptions,
                                               ExpensesReport expenses, HousekeepingReport housekeeping,
                                               ChannelMixReport channelMix, UserConfig config) {
    // The whole body is finished before the await, so rendering works on a complete document and
    // reads none of the reports.
    PdfContent body =
        managerReportBody(occupancy, revenue, folios, exceptions, expenses, housekeeping, channelMix, config);
    co_return co_await framed(config, QStringLiteral("manager-report"), QStringLiteral("Manager Report"),
                              body);
}

// The document is named "daily-revenue-report" although its title is "Revenue Report"; the other
// documents use the same words in both.
QCoro::Task<QByteArray> printableRevenueReport(RevenueReport report, UserConfig config) {
    PdfContent body = revenueReportBody(report, config);
    co_return co_await framed(config, QStringLiteral("daily-revenue-report"),
                              QStringLiteral("Revenue Report"), body);
}

// The body is a temporary that moves into the by-value parameter of framed. The configuration is
// needed only there, for the frame.
QCoro::Task<QByteArray> printableOccupancyReport(OccupancyReport report, UserConfig config) {
    co_return co_await framed(config, QStringLiteral("occupancy-report"), QStringLiteral("Occupancy Report"),
                              occupancyReportBody(report));
}

QCoro::Task<QByteArray> printableFoliosReport(FoliosReport report, UserConfig config) {
    co_return co_await framed(config, QStringLiteral("folios-report"), QStringLiteral("Folios Report"),
                              foliosReportBody(report));
}

// Differs from the other single reports only in name, title and body, so shared print options
// belong in framed and not here.
QCoro::Task<QByteArray> printableChannelMixReport(ChannelMixReport report, UserConfig config) {
    co_return co_await framed(config, QStringLiteral("channel-mix-report"),
                              QStringLiteral("Channel Mix Report"), channelMixReportBody(report));
}

QCoro::Task<QByteArray> printableHousekeepingReport(HousekeepingReport report, UserConfig config) {
    co_return co_await framed(config, QStringLiteral("housekeeping-report"),
                              QStringLiteral("Housekeeping Report"), housekeepingReportBody(report));
}

// The configuration affects only the frame, as the amounts in this body are plain and the
// categories arrive as text.
QCoro::Task<QByteArray> printableExpensesReport(ExpensesReport report, UserConfig config) {
    co_return co_await framed(config, QStringLiteral("expenses-report"), QStringLiteral("Expenses Report"),
                              expensesReportBody(report));
}
