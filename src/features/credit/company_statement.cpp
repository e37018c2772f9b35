/*
 * Turns one company's ledger into a printable statement, in three steps that each build on the one
 * before. companyStatementContent lays out the page through a StatementWriter that lives only for
 * that call and reads no clock itself. companyStatementDocument supplies the current time and the
 * property's country, then puts the content into the document frame. printableCompanyStatement
 * awaits that document and renders it to PDF bytes. Balance and open total are printed as the
 * ledger carries them; the running balance and the age buckets are worked out here.
 */
#include "features/credit/company_statement.h"

#include "core/clock.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "session/user_config.h"

#include <memory>

namespace {

const QColor tableBorder(224, 224, 224);
const QColor headerShade(238, 238, 238);
const QColor overdueRed(198, 40, 40);

// Sums of open amounts by age in whole days: up to 0, 1 to 30, 31 to 60, and 61 or more.
struct AgeingBuckets {
    Money current;
    Money days1To30;
    Money days31To60;
    Money over60;
};

// Adds up what is still open on each charge, not what was first billed: a charge of 500 with 200
// left to pay adds 200. Payments and closed charges never get here, because openCharges() leaves
// them out.
AgeingBuckets ageOpenCharges(const CompanyLedger& ledger, const QDateTime& now) {
    AgeingBuckets buckets;
    for (const LedgerEntry& charge : ledger.openCharges()) {
        const int age = charge.ageInDays(now);
        // Age 0 covers a charge less than 24 hours old, and a charge dated ahead of now gives 0 or
        // a negative age. Both count as current.
        if (age <= 0) {
            buckets.current += charge.openAmount;
        } else if (age <= 30) {
            buckets.days1To30 += charge.openAmount;
        } else if (age > 60) {
            // Tested before the plain else so that the last branch is left with 31 to 60: a charge
            // of 60 days falls through to it, one of 61 days lands here.
            buckets.over60 += charge.openAmount;
        } else {
            buckets.days31To60 += charge.openAmount;
        }
    }
    return buckets;
}

class StatementWriter {
public:
    // Keeps a reference to the ledger but its own copies of the country and the time.
    StatementWriter(const CompanyLedger& ledger, QString country, const QDateTime& now)
        : ledger_(ledger), country_(std::move(country)), now_(now) {}

    PdfContent build() const {
        PdfContent content;
        content.text(QStringLiteral("STATEMENT OF ACCOUNT"), PdfTextStyle{}.withSize(14).withBold());
        // Empty text lines are the vertical gaps between the blocks.
        content.text(QString());
        content.row({PdfContent::flexible(billedTo()), PdfContent::flexible(balanceBlock())});
        content.text(QString());
        content.table(entriesTable());
        content.text(QString());
        // The open total decides, not the balance: a company in credit overall that still has an
        // open charge gets its ageing, and one with nothing open gets neither the table nor the
        // payment request.
        if (ledger_.openTotal.isPositive()) {
            content.text(QStringLiteral("Ageing of outstanding"), PdfTextStyle{}.withSize(10).withBold());
            content.table(ageingTable());
            content.text(QString());
            content.text(QStringLiteral("Please quote the invoice numbers above when making payment."),
                         PdfTextStyle{}.withSize(10));
        }
        return content;
    }

private:
    // Passes no number of decimals, unlike the receivables page, which asks for 0.
    QString money(Money amount) const { return formatCurrency(country_, false, std::nullopt, amount); }

    PdfContent billedTo() const {
        const Party& party = ledger_.company.party;
        const PdfTextStyle small = PdfTextStyle{}.withSize(10);
        PdfContent block;
        block.text(QStringLiteral("Billed to"), PdfTextStyle{}.withSize(9));
        block.text(party.name, PdfTextStyle{}.withBold());
        // The name is written in any case; address, tax number and email take a line only when
        // they hold text. A missing optional and an empty one are treated alike.
        const QString address = party.fullAddress();
        if (!address.isEmpty()) {
            block.text(address, small);
        }
        const QString taxNumber = party.taxNumber.value_or(QString());
        if (!taxNumber.isEmpty()) {
            block.text(QStringLiteral("Tax No: ") + taxNumber, small);
        }
        const QString email = party.email.value_or(QString());
        if (!email.isEmpty()) {
            block.text(email, small);
        }
        return block;
    }

    PdfContent balanceBlock() const {
        const PdfTextStyle right = PdfTextStyle{}.withAlign(PdfAlign::right);
        PdfContent block;
        // Converted to local time before the date is taken, since near midnight the UTC date can
        // be a day off from the local one.
        block.text(QStringLiteral("As at ") + longDateFmt.format(now_.toLocalTime().date()),
                   right.withSize(9));
        // The label carries the sign and the amount below is printed without it: a balance of -150
        // reads "In credit" over 150. Zero reads "Balance due".
        block.text(ledger_.balance.isNegative() ? QStringLiteral("In credit") : QStringLiteral("Balance due"),
                   right.withSize(9));
        block.text(money(ledger_.balance.abs()), right.withSize(16).withBold());
        return block;
    }

    // The look shared by the entries and the ageing table, so a change here alters both.
    PdfTable styledTable() const {
        PdfTable table;
        table.textSize = 10;
        table.borderColor = tableBorder;
        table.headerBackground = headerShade;
        table.cellPadding = 4;
        table.horizontalCellPadding = 6;
        return table;
    }

    PdfTable entriesTable() const {
        PdfTable table = styledTable();
        // Each row appended below must have six cells in this order; the numbers are the columns'
        // relative widths.
        table.columns = {{QStringLiteral("Date"), 3},
                         {QStringLiteral("Details"), 6},
                         {QStringLiteral("Reference"), 4},
                         {QStringLiteral("Charge"), 3, PdfAlign::right},
                         {QStringLiteral("Payment"), 3, PdfAlign::right},
                         {QStringLiteral("Balance"), 3, PdfAlign::right}};
        // An account without entries still gets a table, with one placeholder row in place of an
        // empty grid.
        if (ledger_.entries.isEmpty()) {
            table.rows.append({QStringLiteral("-"), QStringLiteral("No activity on this account"), QString(),
                               QString(), QString(), QString()});
            return table;
        }
        // Starts from zero and adds the signed amounts in ledger order: a charge of 500 and then a
        // payment of -200 show 500 and 300. A different order of entries would change every
        // balance in between.
        Money running;
        for (const LedgerEntry& entry : ledger_.entries) {
            running += entry.amount;
            // An invoice number takes precedence over the entry type's label.
            const QString details = entry.invoiceDocNo.isEmpty()
                                        ? entry.entryTypeLabel
                                        : QStringLiteral("Invoice ") + entry.invoiceDocNo;
            // The sign picks the column, and payments are shown without their minus. An amount of
            // exactly zero leaves both columns blank and repeats the previous balance.
            table.rows.append({longDateFmt.format(entry.docDate.toLocalTime().date()), details,
                               entry.reference, entry.amount.isPositive() ? money(entry.amount) : QString(),
                               entry.amount.isNegative() ? money(entry.amount.abs()) : QString(),
                               money(running)});
        }
        return table;
    }

    // One cell of two lines, a small label over a bold amount. The red applies only when the
    // caller asks for it and the amount is above zero, so an empty "Over 60 days" cell keeps the
    // normal colour.
    std::shared_ptr<const PdfContent> ageingCell(const QString& label, Money amount, bool redWhenOwed) const {
        const PdfTextStyle right = PdfTextStyle{}.withAlign(PdfAlign::right);
        PdfTextStyle amountStyle = right.withBold();
        if (redWhenOwed && amount.isPositive()) {
            amountStyle = amountStyle.withColor(overdueRed);
        }
        auto cell = std::make_shared<PdfContent>();
        cell->text(label, right.withSize(9));
        cell->text(money(amount), amountStyle);
        return cell;
    }

    PdfTable ageingTable() const {
        const AgeingBuckets buckets = ageOpenCharges(ledger_, now_);
        PdfTable table = styledTable();
        // No header row is needed because every cell carries its own label.
        table.showHeader = false;
        // Five equal columns, one for each cell of the single row below; a new bucket needs the
        // count raised as well.
        table.columns = QList<PdfTableColumn>(5, PdfTableColumn{QString(), 1, PdfAlign::right});
        // The total is the backend's open total, not the sum of the cells.
        table.contentRows.append({ageingCell(QStringLiteral("Current"), buckets.current, false),
                                  ageingCell(QStringLiteral("1-30 days"), buckets.days1To30, false),
                                  ageingCell(QStringLiteral("31-60 days"), buckets.days31To60, false),
                                  ageingCell(QStringLiteral("Over 60 days"), buckets.over60, true),
                                  ageingCell(QStringLiteral("Total"), ledger_.openTotal, false)});
        return table;
    }

    // Not owned: the ledger has to outlive the writer. That holds because companyStatementContent
    // creates, uses and drops the writer in one expression.
    const CompanyLedger& ledger_;
    QString country_;
    QDateTime now_;
};

}  // namespace

PdfContent companyStatementContent(const CompanyLedger& ledger, const QString& orgCountry,
                                   const QDateTime& now) {
    return StatementWriter(ledger, orgCountry, now).build();
}

// Config and ledger are taken by value, so they stay alive in the coroutine while it is suspended.
// The clock is read here once and handed down.
QCoro::Task<PrintableDocument> companyStatementDocument(UserConfig config, CompanyLedger ledger) {
    const PdfContent content = companyStatementContent(ledger, config.orgCountry, Clock::instance().now());
    co_return co_await printableDocument(PrintableSettings::fromConfig(config),
                                         QStringLiteral("statement-%1").arg(ledger.company.id()), content);
}

QCoro::Task<QByteArray> printableCompanyStatement(UserConfig config, CompanyLedger ledger) {
    const PrintableDocument document =
        co_await companyStatementDocument(std::move(config), std::move(ledger));
    co_return document.toPdf();
}
