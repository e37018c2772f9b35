/*
 * Checks the data table through what a user sees: row order after taps on titles, the switch
 * between table and cards, tooltips, painted pixels and scrolling. Most tests start from the same
 * four expenses and five columns, change the inputs where needed and hand them over with
 * setInputs, which may be called again on a table already shown. Layout follows size and pending
 * events, so resizing and showing come before events are processed, and measuring comes last.
 */
#include "shared/data_table/dv_data_table.h"
#include "screen_audit.h"
#include "screenshots.h"
#include "test_helpers.h"
#include "tool_tip_text.h"

#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <cmath>

namespace {

struct Expense {
    int id;
    QString category;
    QDate date;
    QString paymentMode;
    QString notes;
    double amount;
};

// No sortable column is in order as listed, so a sort always shows. The lower-case "breakfast"
// tests the order of letters, and the empty payment mode and note give cells without text.
QList<Expense> expenses() {
    return {{1, "Laundry", QDate(2025, 3, 4), "Cash", "Sheets", 120.5},
            {2, "Electricity", QDate(2025, 3, 1), "", "March bill", 2300},
            {3, "breakfast", QDate(2025, 3, 9), "Card", "", 45},
            {4, "Repairs", QDate(2025, 2, 27), "Transfer", "Door lock", 800}};
}

DvTableInputs<Expense> inputs(QList<Expense> rows = expenses()) {
    DvTableInputs<Expense> in;
    in.rows = std::move(rows);
    // Tests address columns by position: 0 category, 1 date, 2 payment mode, 3 notes, 4 amount.
    // Sort keys are apart from the shown texts so that dates and amounts compare as values; as
    // text, "2300.00" would come before "45.00". Payment mode and notes have no key and cannot be
    // sorted.
    in.columns = {
        {.label = "Category",
         .value = [](const Expense& e) { return e.category; },
         .flex = 2,
         .sortKey = [](const Expense& e) { return QVariant(e.category); },
         .priority = DvColumnPriority::primary},
        {.label = "Date",
         .value = [](const Expense& e) { return e.date.toString("MMM d, yyyy"); },
         .sortKey = [](const Expense& e) { return QVariant(e.date); },
         .priority = DvColumnPriority::secondary},
        {.label = "Payment Mode",
         .value = [](const Expense& e) { return e.paymentMode; },
         .priority = DvColumnPriority::secondary},
        {.label = "Notes",
         .value = [](const Expense& e) { return e.notes; },
         .flex = 2.2,
         .priority = DvColumnPriority::wideOnly},
        {.label = "Amount",
         .value = [](const Expense& e) { return QString::number(e.amount, 'f', 2); },
         .numeric = true,
         .sortKey = [](const Expense& e) { return QVariant(e.amount); },
         .priority = DvColumnPriority::amount},
    };
    // shownRowKeys returns these keys in display order, which is how the tests read the sorting.
    in.rowKey = [](const Expense& e) { return QString("expense_row_%1").arg(e.id); };
    // Fixed text for the four default rows (120.5 + 2300 + 45 + 800 = 3265.5). It is not computed,
    // so tests with other rows carry it unchanged.
    in.summary = {{"Count", "4"}, {"Total", "3,265.50", true}};
    return in;
}

TEST(DvDataTable, SortsByATappedColumnAndFlipsOnTheSecondTap) {
    DvDataTable table;
    table.setInputs(inputs());
    table.resize(1000, 400);
    table.show();
    EXPECT_EQ(table.shownRowKeys(),
              (QStringList{"expense_row_1", "expense_row_2", "expense_row_3", "expense_row_4"}));

    auto* header = table.findChild<QHeaderView*>("dv_table_header");
    ASSERT_NE(header, nullptr);
    // Clicks the middle of the amount title. Events are processed first, so that the section
    // positions are those of the current layout.
    const auto tapAmountTitle = [&] {
        QApplication::processEvents();
        const QPoint title(header->sectionViewportPosition(4) + header->sectionSize(4) / 2,
                           header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    };
    // Ascending amounts 45, 120.5, 800, 2300 are rows 3, 1, 4, 2.
    tapAmountTitle();
    EXPECT_EQ(table.sortColumn(), 4);
    EXPECT_TRUE(table.sortAscending());
    EXPECT_EQ(table.shownRowKeys(),
              (QStringList{"expense_row_3", "expense_row_1", "expense_row_4", "expense_row_2"}));
    saveShot(table, "data_table_wide_sorted");

    tapAmountTitle();
    EXPECT_FALSE(table.sortAscending());
    EXPECT_EQ(table.shownRowKeys().first(), "expense_row_2");
    // A third tap returns to ascending; the taps do not pass through an unsorted state.
    tapAmountTitle();
    EXPECT_TRUE(table.sortAscending());

    // Texts sort by character codes: upper case before lower case.
    table.tapColumnTitle(0);
    // By first letter: E (69), L (76), R (82), then b (98).
    EXPECT_EQ(table.shownRowKeys(),
              (QStringList{"expense_row_2", "expense_row_1", "expense_row_4", "expense_row_3"}));
    // A column without a sort key ignores taps.
    table.tapColumnTitle(3);
    EXPECT_EQ(table.sortColumn(), 0);
}

TEST(DvDataTable, TurnsRowsIntoCardsBelow700Pixels) {
    DvDataTable table;
    table.setInputs(inputs());
    table.resize(700, 400);
    table.show();
    QApplication::processEvents();
    EXPECT_TRUE(table.isWide());
    EXPECT_TRUE(table.findChild<QTableView*>("dv_table_wide")->isVisible());
    EXPECT_FALSE(table.findChild<QListView*>("dv_table_cards")->isVisible());
    saveShot(table, "data_table_wide_700");

    // One pixel less than before: 700 still counts as wide, 699 is the first width with cards.
    table.resize(699, 400);
    QApplication::processEvents();
    EXPECT_FALSE(table.isWide());
    EXPECT_FALSE(table.findChild<QTableView*>("dv_table_wide")->isVisible());
    auto* cards = table.findChild<QListView*>("dv_table_cards");
    EXPECT_TRUE(cards->isVisible());
    // One card for each expense; the summary is not a row of the model.
    EXPECT_EQ(cards->model()->rowCount(), 4);
    saveShot(table, "data_table_cards");
}

TEST(DvDataTable, CardsMakeRoomForATwoLinePrimaryText) {
    DvTableInputs<Expense> in = inputs();
    // A category over its vendor, as the expense list shows it.
    in.columns[0].cell = [](const Expense& e) {
        // The line break gives row 1 a second line, while the other rows keep one.
        return DvCell{.text = e.id == 1 ? e.category + QStringLiteral("\nSpree Linen") : e.category};
    };
    DvDataTable table;
    table.setInputs(std::move(in));
    table.resize(699, 600);
    table.show();
    QApplication::processEvents();
    // The cards compared, index 0 and 3, both have all their fields filled, so the difference in
    // height comes from the second line.
    auto* cards = table.findChild<QListView*>("dv_table_cards");
    // One more line of text, about 19 pixels in the card font.
    EXPECT_GT(cards->sizeHintForRow(0) - cards->sizeHintForRow(3), 12);
    saveShot(table, "data_table_cards_two_line_primary");
}

TEST(DvDataTable, KeepsTheUsersSortOnReloadAndResetsWhenColumnsChange) {
    DvDataTable table;
    DvTableInputs<Expense> first = inputs();
    first.initialSortColumn = 1;
    first.initialAscending = false;
    table.setInputs(first);
    EXPECT_EQ(table.shownRowKeys().first(), "expense_row_3");  // latest date first
    table.tapColumnTitle(4);
    // These inputs name no initial sort and have the same columns, so the tapped column stays in
    // force.
    table.setInputs(inputs());
    EXPECT_EQ(table.sortColumn(), 4);
    DvTableInputs<Expense> fewer = inputs();
    // Without the amount column the indexes end at 3 and the sorted column 4 is gone, so the
    // initial sort of the new inputs applies.
    fewer.columns.removeLast();
    fewer.initialSortColumn = 1;
    fewer.initialAscending = false;
    table.setInputs(fewer);
    EXPECT_EQ(table.sortColumn(), 1);
    EXPECT_FALSE(table.sortAscending());
}

// The tooltip the view shows at a point; empty when it shows none. A hidden tip fades out for a moment, so a
// marker shown first tells a new tip from none.
QString tableToolTipAt(QWidget* viewport, const QPoint& at) {
    const QString none = QStringLiteral("no tooltip here");
    QToolTip::showText(viewport->mapToGlobal(at), none, viewport);
    // Sending the event directly asks the view at once, without the delay of a real hover.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    const QString shown = QToolTip::isVisible() ? shownToolTip(QToolTip::text()) : QString();
    // If the marker is still standing, the view has set no text of its own, which counts as no
    // tooltip.
    return shown == none ? QString() : shown;
}

// A table too narrow for every text whole gives way inside its columns before it scrolls: a note without a
// figure is cut after its first words and shows its whole text as tooltip, a whole cell none, dates and
// amounts stay whole; a status chip followed by a warning pill that do not fit side by side put the pill on a
// second line, the row growing for it, and neither is shortened.
TEST(DvDataTable, CutTextsShowWholeAsTooltipsAndAWarningPillWrapsBelowItsChip) {
    DvTableInputs<Expense> in = inputs();
    in.columns[2].label = "Payment mode of the expense";
    in.columns[2].cell = [](const Expense& e) {
        DvCell cell{.text = e.paymentMode.isEmpty() ? QStringLiteral("None") : e.paymentMode};
        cell.compactChip = true;
        // The chip and pill colours are searched for pixel by pixel further down, so the values
        // here and there have to stay the same, and no other part of the cell may use them.
        cell.chipColor = QColor(0xFE, 0xF3, 0xF2);
        cell.color = QColor(0xB4, 0x23, 0x18);
        if (e.id == 2) {
            cell.pillText = QStringLiteral("ÜBERBUCHT");
            cell.pillColor = QColor(0xDD, 0x03, 0x03);
        }
        return cell;
    };
    in.rows[3].notes =
        QStringLiteral("Door lock of the garden suite replaced after the guest lost the only key twice");
    DvDataTable table;
    table.setInputs(in);
    // Just above the 700 limit: still a table and not cards, but too narrow for the long note and
    // the long title.
    table.resize(720, 400);
    table.show();
    QApplication::processEvents();
    auto* rows = table.findChild<QTableView*>("dv_table_wide");
    ASSERT_TRUE(rows && rows->isVisible());
    saveShot(table, "data_table_cut_and_pill");

    // visualRect gives viewport coordinates, the ones the help event needs.
    const auto cellCentre = [rows](int row, int column) {
        return rows->visualRect(rows->model()->index(row, column)).center();
    };
    EXPECT_EQ(tableToolTipAt(rows->viewport(), cellCentre(3, 3)), in.rows[3].notes) << "a cut note";
    EXPECT_EQ(tableToolTipAt(rows->viewport(), cellCentre(0, 0)), QString()) << "a whole category";
    for (int row = 0; row < rows->model()->rowCount(); ++row) {
        EXPECT_EQ(tableToolTipAt(rows->viewport(), cellCentre(row, 1)), QString()) << "a whole date";
        EXPECT_EQ(tableToolTipAt(rows->viewport(), cellCentre(row, 4)), QString()) << "a whole amount";
    }
    EXPECT_FALSE(rows->horizontalScrollBar()->isVisible()) << "the table gives way inside before it scrolls";
    QHeaderView* header = rows->horizontalHeader();
    // The long title of column 2 does not fit its section, so the header has to offer it whole.
    const QPoint title(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    EXPECT_EQ(tableToolTipAt(header->viewport(), title), "Payment mode of the expense");

    // Row 1 (Electricity) carries the pill: below the chip, both whole.
    const int base = rows->verticalHeader()->defaultSectionSize();
    // A row without a pill keeps the default height, which makes it the measure for the taller
    // row.
    EXPECT_EQ(rows->rowHeight(0), base);
    EXPECT_GT(rows->rowHeight(1), base) << "the row grows for the wrapped pill";
    const QRect status = rows->visualRect(rows->model()->index(1, 2));
    // Only the status cell is grabbed, so the pixel positions below count from its top left
    // corner.
    const QImage painted = rows->viewport()->grab(status).toImage();
    // Both start as null rectangles, and uniting a null rectangle with another gives the other.
    // Each therefore grows into the bounding box of the pixels with exactly its colour; blended
    // edge pixels are left out.
    QRect red;
    QRect chip;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QColor colour = painted.pixelColor(x, y);
            if (colour == QColor(0xDD, 0x03, 0x03)) {
                red |= QRect(x, y, 1, 1);
            } else if (colour == QColor(0xFE, 0xF3, 0xF2)) {
                chip |= QRect(x, y, 1, 1);
            }
        }
    }
    // The pill's text is measured in this font, so it has to match the one the pill is painted in,
    // or the comparison says nothing.
    QFont pillFont(QStringLiteral("IBMPlexSansCondensedRegular"));
    pillFont.setPointSize(10);
    // The box must be as wide as the full text plus 10 pixels; a shortened pill would fall below
    // that.
    EXPECT_GE(red.width(),
              std::ceil(QFontMetricsF(pillFont).horizontalAdvance(QStringLiteral("ÜBERBUCHT"))) + 10)
        << "the pill is whole";
    EXPECT_GT(red.top(), chip.bottom()) << "the pill lies below the chip";
    QFont chipFont = rows->font();
    chipFont.setPixelSize(10);
    chipFont.setWeight(QFont::DemiBold);
    EXPECT_GE(chip.width(), QFontMetrics(chipFont).horizontalAdvance(QStringLiteral("None")) + 10)
        << "the chip is whole";
}

// A table that scrolls across shows, at rest, each column of figures wholly in view or wholly beyond its
// edge, never cut to another number ("€20" of "€400.00"): the columns before the one the edge would cut take
// its room. Looked at over a range of widths, so that the edge falls inside each column in turn.
TEST(DvDataTable, AtRestNoFigureIsCutByTheEdgeOfItsSidewaysScroll) {
    DvTableInputs<Expense> in = inputs();
    in.rows[3].notes =
        QStringLiteral("Door lock of the garden suite replaced after the guest lost the only key twice");
    // Inserted before the amount, which moves to index 5. The columns whose figures must not be
    // cut are then 1 (date), 4 and 5.
    in.columns.insert(4, {.label = "Outstanding",
                          .value = [](const Expense& e) { return QString::number(e.amount / 2, 'f', 2); },
                          .numeric = true,
                          .priority = DvColumnPriority::wideOnly});
    // Rows of cells whatever the table's own width: the window is wide.
    QWidget window;
    window.resize(1000, 400);
    // The window owns the table as its parent, so the table can be resized on its own while the
    // window stays wide.
    auto* table = new DvDataTable(&window);
    table->setInputs(in);
    window.show();
    auto* rows = table->findChild<QTableView*>("dv_table_wide");
    QHeaderView* header = rows->horizontalHeader();
    int scrolled = 0;
    int movedBeyond = 0;
    // 51 widths in steps of 8 pixels, from 240 to 640.
    for (int width = 240; width <= 640; width += 8) {
        SCOPED_TRACE(width);
        table->resize(width, 300);
        QApplication::processEvents();
        const int view = rows->viewport()->width();
        // All columns fit at this width, so nothing can be cut by the edge and the width does not
        // count.
        if (header->length() <= view) {
            continue;
        }
        ++scrolled;
        const QList<ScreenAuditFinding> cut =
            findingsOf(auditScreen(&window, {.exemptions = {}}), ScreenAuditCheck::shortened);
        EXPECT_TRUE(cut.isEmpty()) << describeFindings(cut).toStdString();
        for (int column : {1, 4, 5}) {
            // Visible pixels run from 0 to view - 1, so a column starting exactly at view is the
            // first one wholly beyond the edge.
            movedBeyond += header->sectionViewportPosition(column) == view ? 1 : 0;
        }
    }
    // These two counts keep the loop from passing without a test: the table must really have
    // scrolled, and a column must really have been pushed out.
    EXPECT_GT(scrolled, 10) << "the widths tried leave the table room enough";
    EXPECT_GT(movedBeyond, 0) << "no column of figures was moved beyond the edge";
    table->resize(420, 300);
    QApplication::processEvents();
    saveShot(window, "data_table_figures_at_the_edge");
}

TEST(DvDataTable, FlexFactorsRoundHalfAwayFromZero) {
    EXPECT_EQ(dvFlexFactor(1.2), 12);
    // The factor is ten times the flex. 12.5 is exact in binary and so a true tie, which rounding
    // to even would turn into 12.
    EXPECT_EQ(dvFlexFactor(1.25), 13);
    EXPECT_EQ(dvFlexFactor(2.2), 22);
}

TEST(DvDataTable, EmptyNoticeStandsAloneAndTapsReachTheScreen) {
    DvDataTable table;
    // The braces pass an empty list in place of the four default rows.
    DvTableInputs<Expense> empty = inputs({});
    auto* notice = new QLabel("No expenses yet");
    notice->setObjectName("empty_notice");
    empty.emptyNotice = notice;
    table.setInputs(empty);
    table.resize(900, 300);
    table.show();
    // The label was made without a parent and never shown by the test, so its being visible proves
    // that the table has placed it.
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(table.findChild<QTableView*>("dv_table_wide")->isVisible());

    QList<int> tapped;
    DvTableInputs<Expense> full = inputs();
    full.onTap = [&](const Expense& e) { tapped.append(e.id); };
    // Fresh inputs with rows and no notice bring the table back; the notice is not used after
    // this.
    table.setInputs(full);
    QApplication::processEvents();
    auto* view = table.findChild<QTableView*>("dv_table_wide");
    EXPECT_TRUE(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 0)).center());
    // Nothing is sorted, so model row 1 is the second expense, with id 2.
    EXPECT_EQ(tapped, QList<int>{2});
}

TEST(DvDataTable, NearEndIsSignalledWithin300PixelsOfTheEnd) {
    QList<Expense> many;
    for (int i = 0; i < 200; ++i) {
        many.append({i, QString("Item %1").arg(i), QDate(2025, 1, 1).addDays(i), "Cash", "", double(i)});
    }
    int calls = 0;
    DvTableInputs<Expense> in = inputs(many);
    in.onNearEnd = [&] { ++calls; };
    // The hook is called even while a load is marked as running, so a screen that uses it has to
    // keep itself from asking twice.
    in.loadingMore = true;
    DvDataTable table;
    table.setInputs(in);
    table.resize(900, 400);
    table.show();
    QApplication::processEvents();
    QScrollBar* bar = table.findChild<QTableView*>("dv_table_wide")->verticalScrollBar();
    // Exactly 300 pixels from the end is still too far; 299 is the first distance that counts.
    bar->setValue(bar->maximum() - 300);
    EXPECT_EQ(calls, 0);
    bar->setValue(bar->maximum() - 299);
    EXPECT_EQ(calls, 1);
    // Moving on within the zone calls the hook again: it fires for each move there, not once on
    // entering.
    bar->setValue(bar->maximum() - 100);
    EXPECT_EQ(calls, 2);
}

// The screen that owns the table is already being destroyed when the table goes: the scrolling the teardown
// causes must not call back into it.
TEST(DvDataTable, ATableTornDownWhileScrolledCallsNoHookOfItsScreen) {
    QList<Expense> many;
    for (int i = 0; i < 200; ++i) {
        many.append({i, QString("Item %1").arg(i), QDate(2025, 1, 1).addDays(i), "Cash", "", double(i)});
    }
    int calls = 0;
    DvTableInputs<Expense> in = inputs(many);
    in.onNearEnd = [&] { ++calls; };
    // Held by pointer so that the test chooses the moment of destruction while the counter is
    // still alive.
    auto table = std::make_unique<DvDataTable>();
    table->setInputs(in);
    table->resize(900, 400);
    table->show();
    QApplication::processEvents();
    QScrollBar* bar = table->findChild<QTableView*>("dv_table_wide")->verticalScrollBar();
    // Halfway down is far enough from the end to call nothing yet. Should the scroll range shrink
    // during the teardown, this position could come to lie near the end.
    bar->setValue(bar->maximum() / 2);
    ASSERT_EQ(calls, 0);
    table.reset();
    EXPECT_EQ(calls, 0);
}

}  // namespace
