/*
 * Lays out one shift report as PDF content and hands it to the shared printing code. A writer
 * walks the report section by section, each adding its blocks to one content object, so the order
 * of the calls is the order on the page. The amounts come from the report record and are
 * formatted, not added up, here. Sections with nothing to tell are mostly skipped, heading
 * included. The layout is separate from the printing, so the content can be built without starting
 * a print.
 */
#include "features/cashier_shift/shift_report_document.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "session/user_config.h"
#include "shared/printable_document.h"
#include "shared/report_pdf_blocks.h"

namespace {

const QColor kNoteGrey(0x61, 0x61, 0x61);
const QColor kDividerGrey(0xEE, 0xEE, 0xEE);
constexpr double kSectionGap = 16;
constexpr double kSmallGap = 8;
const QString kEmDash = QStringLiteral("\u2014");
const QString kPartGap = QStringLiteral("   ");

// Holds the report and the translations by reference, so both must outlive the writer. It serves
// for one build: the content is moved out at the end, and a second call would start from a
// moved-from object.
class ReportWriter {
public:
    ReportWriter(const ShiftReport& report, QString country, const AppLocalizations& l10n)
        : report_(report), country_(std::move(country)), l10n_(l10n) {}

    PdfContent build() {
        title();
        collected();
        electronic();
        paidOut();
        notCollected();
        custodial();
        byStaff();
        bags();
        transactions();
        return std::move(content_);
    }

private:
    QString money(Money amount) const { return formatCurrency(country_, true, 2, amount); }
    // The sign is text put before the formatted amount, so the amount itself is expected to be
    // positive: 12 paid out is passed as 12, not -12.
    QString paidOutMoney(Money amount) const { return QStringLiteral("- ") + money(amount); }

    // Label and value share the width 3 to 2. The bag rows use the same shares, which keeps the
    // values of both in one column.
    void line(const QString& label, const QString& value, bool bold = false) {
        const PdfTextStyle style = PdfTextStyle{}.withSize(12).withBold(bold);
        PdfContent left;
        left.text(label, style);
        PdfContent right;
        right.text(value, style.withAlign(PdfAlign::right));
        content_.spacer(2);
        content_.row({PdfContent::flexible(std::move(left), 3), PdfContent::flexible(std::move(right), 2)},
                     8);
        content_.spacer(2);
    }

    void heading(const QString& text) { content_.text(text, PdfTextStyle{}.withSize(10).withBold()); }
    void note(const QString& text) { content_.text(text, PdfTextStyle{}.withSize(9).withColor(kNoteGrey)); }
    void sectionBreak() {
        content_.spacer(kSectionGap);
        content_.divider(kDividerGrey);
    }

    // An indented small grey line with 6 pt below it.
    void subLine(const QString& text) {
        PdfContent inner;
        inner.text(text, PdfTextStyle{}.withSize(8).withColor(kNoteGrey));
        // The empty fixed cell of width 8 makes the indent.
        content_.row({PdfContent::fixed(PdfContent(), 8), PdfContent::flexible(std::move(inner))}, 0);
        content_.spacer(6);
    }

    void title() {
        content_.text(report_.label + QStringLiteral(" · ") + shortDateFmtWithYear.format(report_.date),
                      PdfTextStyle{}.withSize(14).withBold());
        content_.text(report_.isProvisional() ? l10n_.shiftReportProvisional() : l10n_.shiftReportComplete(),
                      PdfTextStyle{}.withSize(12));
    }

    void collected() {
        content_.spacer(kSectionGap);
        content_.append(
            pwLabelValueLine({pwLabelValue(l10n_.shiftReportCollected(), money(report_.collected))}));
        note(l10n_.shiftReportNotRevenue());
        sectionBreak();
        // Cash is printed even when it is zero, unlike the electronic and paid-out parts that
        // follow it.
        line(l10n_.shiftReportCash(), money(report_.cashCollected()), true);
    }

    void electronic() {
        // The matching modes are gathered first because the heading must come before them and may
        // appear only if there is at least one. A listed mode is printed even with nothing
        // received.
        QList<ShiftModeTotal> entries;
        for (const ShiftModeTotal& mode : report_.byMode) {
            if (mode.moneyClass == QLatin1String("electronic")) {
                entries.append(mode);
            }
        }
        if (entries.isEmpty()) {
            return;
        }
        content_.spacer(kSmallGap);
        heading(l10n_.shiftReportElectronic());
        for (const ShiftModeTotal& mode : entries) {
            line(mode.label, money(mode.received));
        }
    }

    void paidOut() {
        if (report_.paidOut > Money()) {
            content_.spacer(kSmallGap);
            line(l10n_.shiftReportPaidOut(), paidOutMoney(report_.paidOut));
        }
    }

    void notCollected() {
        // The total only decides whether the section appears; the figures printed are those of the
        // single modes in the "not_collected" class. Money() is zero, so a zero total prints
        // nothing.
        if (!(report_.notCollected > Money())) {
            return;
        }
        sectionBreak();
        heading(l10n_.shiftReportNotCollected());
        for (const ShiftModeTotal& mode : report_.byMode) {
            if (mode.moneyClass == QLatin1String("not_collected")) {
                line(mode.label, money(mode.received));
            }
        }
    }

    void custodial() {
        if (report_.custodialByMode.isEmpty()) {
            return;
        }
        sectionBreak();
        heading(l10n_.shiftReportCustodial());
        note(l10n_.shiftReportCustodialHelp());
        // One mode can give two lines: with 200 received and 50 paid out, it prints 200 as taken
        // and "- 50" as returned. A side that is zero is left out. The closing line takes the held
        // amount from the report.
        for (const ShiftModeTotal& mode : report_.custodialByMode) {
            if (mode.received > Money()) {
                line(l10n_.shiftReportDepositsTaken(mode.label), money(mode.received));
            }
            if (mode.paidOut > Money()) {
                line(l10n_.shiftReportDepositsReturned(mode.label), paidOutMoney(mode.paidOut));
            }
        }
        line(l10n_.shiftReportStillHeld(), money(report_.custodialHeld()), true);
    }

    void byStaff() {
        if (report_.byStaff.isEmpty()) {
            return;
        }
        sectionBreak();
        heading(l10n_.shiftReportByStaff());
        for (const ShiftStaffTotal& staff : report_.byStaff) {
            line(staff.staff.isEmpty() ? kEmDash : staff.staff, money(staff.collected), true);
            QStringList modes;
            for (const ShiftModeTotal& mode : staff.byMode) {
                // Modes outside the drawer and electronic classes are left out, since this line
                // breaks down what was collected. With cash 100, card 50 and 20 not collected,
                // only the first two are named.
                if (mode.isCollected() && mode.received > Money()) {
                    modes << mode.label + QLatin1Char(' ') + money(mode.received);
                }
            }
            QStringList parts;
            if (!modes.isEmpty()) {
                parts << modes.join(kPartGap);
            }
            // Tested against zero, not for being positive, so a negative balance, with more
            // returned than taken, is shown too.
            if (!staff.custodialHeld().isZero()) {
                parts << l10n_.shiftReportHeldForGuests(money(staff.custodialHeld()));
            }
            // With no parts the text is empty, but the row and its spacing are still added.
            subLine(parts.join(kPartGap));
        }
    }

    // The order of the tests matters: an open bag that has no count yet must read as still open,
    // not as never counted. Only a closed, counted bag shows its variance, with zero standing in
    // when none was given.
    QString bagResult(const ShiftReportBag& bag) const {
        if (bag.isOpen) {
            return l10n_.shiftReportStillOpen();
        }
        if (!bag.declaredCash) {
            return l10n_.shiftReportNeverCounted();
        }
        return money(bag.variance.value_or(Money()));
    }

    void bags() {
        // No check for an empty list here: the heading is printed even without bags.
        sectionBreak();
        heading(l10n_.shiftReportBags());
        for (const ShiftReportBag& bag : report_.bags) {
            PdfContent name;
            name.text(bag.staffName.value_or(kEmDash), PdfTextStyle{}.withSize(12));
            PdfContent result;
            result.text(bagResult(bag), PdfTextStyle{}.withSize(12).withBold().withAlign(PdfAlign::right));
            content_.row(
                {PdfContent::flexible(std::move(name), 3), PdfContent::flexible(std::move(result), 2)}, 8);
            QString detail = l10n_.shiftOpeningFloat() + QLatin1Char(' ') + money(bag.openingFloat) +
                             kPartGap + l10n_.shiftReportExpected() + QLatin1Char(' ') +
                             money(bag.expectedCash);
            // The counted part appears only when a count was declared, so a missing count is not
            // mistaken for a count of zero.
            if (bag.declaredCash) {
                detail += kPartGap + l10n_.shiftReportCounted() + QLatin1Char(' ') + money(*bag.declaredCash);
            }
            subLine(detail);
        }
    }

    void transactions() {
        if (report_.lines.isEmpty()) {
            return;
        }
        sectionBreak();
        heading(l10n_.shiftReportTransactions());
        for (const ShiftLine& entry : report_.lines) {
            PdfContent time;
            // The moment is converted to the local zone of the machine that builds the report, so
            // the same report can show other times elsewhere.
            time.text(timeFmt.format(entry.at.toLocalTime()), PdfTextStyle{}.withSize(9));
            PdfContent middle;
            // An entry without a reference takes its mode label as the main text; the grey text
            // under it begins with the mode label either way.
            middle.text(entry.ref.isEmpty() ? entry.modeLabel : entry.ref, PdfTextStyle{}.withSize(10));
            QStringList parts{entry.modeLabel};
            if (!entry.staff.isEmpty()) {
                parts << entry.staff;
            }
            // A void is only marked by a word. The sign of its amount still follows the direction,
            // as for other entries.
            if (entry.isVoid()) {
                parts << l10n_.shiftReportVoided();
            }
            middle.text(parts.join(QStringLiteral(" · ")), PdfTextStyle{}.withSize(8).withColor(kNoteGrey));
            PdfContent amount;
            amount.text(entry.isMoneyOut() ? paidOutMoney(entry.amount) : money(entry.amount),
                        PdfTextStyle{}.withSize(10).withAlign(PdfAlign::right));
            content_.spacer(2);
            content_.row({PdfContent::fixed(std::move(time), 36), PdfContent::flexible(std::move(middle), 3),
                          PdfContent::flexible(std::move(amount), 1)},
                         8);
            content_.spacer(2);
        }
    }

    const ShiftReport& report_;
    QString country_;
    const AppLocalizations& l10n_;
    PdfContent content_;
};

}  // namespace

PdfContent shiftReportContent(const ShiftReport& report, const QString& country,
                              const AppLocalizations& l10n) {
    // The writer is a temporary that lives until the end of this statement, so its references to
    // the arguments stay valid throughout the build.
    return ReportWriter(report, country, l10n).build();
}

// The report and the configuration are taken by value, so the coroutine owns its copies. The
// translations come by reference and are read only before the co_await.
QCoro::Task<QByteArray> printableShiftReport(ShiftReport report, UserConfig config,
                                             const AppLocalizations& l10n) {
    PrintableOptions options;
    options.excludeRegards = true;
    options.internalTitle = l10n.shiftReportTitle();
    // Built before the co_await: nothing the document needs lives in a temporary across the suspension.
    PrintableSettings settings = PrintableSettings::fromConfig(config);
    PdfContent content = shiftReportContent(report, config.orgCountry, l10n);
    QString name = QStringLiteral("shift-report");
    co_return co_await printableContent(std::move(settings), std::move(name), std::move(content), options);
}
