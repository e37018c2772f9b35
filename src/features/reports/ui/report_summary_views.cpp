/*
 * Lays out the occupancy and revenue reports as groups of labelled figures on a rounded surface,
 * followed by a table of nightly postings or by breakdowns of taxes and payment modes. Each view
 * builds its contents once in its constructor from the report it was given. After that only the
 * widths change: a view's resizeEvent passes its width to ReportCellGroups, which rearranges the
 * same cells in two or three columns, and the postings table refits its own columns and height.
 */
#include "features/reports/ui/report_summary_views.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/reports/report_labels.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/label_value.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A width of 699 gives two columns and 700 gives three. wideColumns must stay the largest column
// count, since relayout resets stretches only up to it.
constexpr int narrowColumns = 2;
constexpr int wideColumns = 3;
constexpr int wideFrom = 700;

// Falls back to an empty configuration when there is no session or none is loaded yet, so callers
// can read fields without checks.
UserConfig configOf(const QWidget* widget) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session && session->userConfig() ? *session->userConfig() : UserConfig();
}

// The country is captured by value, so the formatter stays valid after the configuration it came
// from is gone.
std::function<QString(Money)> moneyFor(const UserConfig& config) {
    const QString country = config.orgCountry;
    return [country](Money amount) { return formatCurrency(country, true, 2, amount); };
}

// The cell has no parent yet; ReportCellGroups adopts it.
QWidget* cell(const QString& label, const QString& value) {
    auto* figure = new LabelValue(label, value, Qt::AlignLeft);
    // The grid gives every share the same width, whatever the texts need.
    figure->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return figure;
}

QString countText(qint64 count) {
    return QString::number(count);
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(themeColorName(ColorRole::outlineVariant)));
    return line;
}

QLabel* smallTitle(const QString& text) {
    auto* title = new QLabel(text);
    title->setFont(themeFont(TextRole::titleSmall));
    return title;
}

// The rounded surface both views share: one column, 16 between its children.
QVBoxLayout* surfaceColumn(QWidget* view) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->setAlignment(Qt::AlignTop);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BasicContainer(content));
    return column;
}

}  // namespace

// Each group begins on a new row, so figures that belong together are not mixed with the next
// group. The cells are adopted here, before any layout, and start in the narrow arrangement until
// the owning view reports its width.
ReportCellGroups::ReportCellGroups(QList<QList<QWidget*>> groups, QWidget* parent)
    : QWidget(parent), groups_(std::move(groups)), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(12);
    grid_->setVerticalSpacing(16);
    for (const QList<QWidget*>& group : groups_) {
        for (QWidget* widget : group) {
            widget->setParent(this);
        }
    }
    relayout(narrowColumns);
}

// Gives the row and column of a cell, or -1 for both when the widget is not in the grid.
QPair<int, int> ReportCellGroups::positionOf(QWidget* cell) const {
    const int index = grid_->indexOf(cell);
    if (index < 0) {
        return {-1, -1};
    }
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid_->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return {row, column};
}

void ReportCellGroups::setAvailableWidth(int width) {
    relayout(width < wideFrom ? narrowColumns : wideColumns);
}

void ReportCellGroups::relayout(int columns) {
    // Resizing calls this again and again, but the cells move only when the column count changes.
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    // All cells leave the grid before any is placed again, so none is held in two positions.
    // Removing a widget from a layout does not delete it.
    for (const QList<QWidget*>& group : groups_) {
        for (QWidget* widget : group) {
            grid_->removeWidget(widget);
        }
    }
    int row = 0;
    for (const QList<QWidget*>& group : groups_) {
        for (qsizetype i = 0; i < group.size(); ++i) {
            grid_->addWidget(group.at(i), row + int(i / columns), int(i % columns));
        }
        // Moves past the rows this group used, rounded up: 4 cells in 3 columns take (4 + 2) / 3 =
        // 2 rows, and 3 cells in 2 columns take (3 + 1) / 2 = 2. An empty group takes none.
        row += int((group.size() + columns - 1) / columns);
    }
    // The loop also covers columns not in use. On going from three to two, the third must lose its
    // stretch or it would keep an empty third of the width.
    for (int column = 0; column < wideColumns; ++column) {
        grid_->setColumnStretch(column, column < columns ? 1 : 0);
        grid_->setColumnMinimumWidth(column, 0);
    }
}

// The table shows all its rows at full height and leaves vertical scrolling to whatever surrounds
// it; only sideways does it scroll by itself, when it is narrower than minimumTableWidth.
NightlyPostingsTable::NightlyPostingsTable(const QList<NightlyPosting>& postings, QWidget* parent)
    : QTableWidget(int(postings.size()), 4, parent) {
    setObjectName(QStringLiteral("nightly_postings_table"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const std::function<QString(Money)> money = moneyFor(configOf(parent));
    setHorizontalHeaderLabels({l10n.reportOccupancyColumnGuest(), l10n.reportColumnRoom(),
                               l10n.reportOccupancyColumnReservation(), l10n.reportOccupancyColumnPrice()});
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Sets the price heading apart from the left-aligned default, to match the right-aligned
    // amounts below it.
    horizontalHeader()->model()->setHeaderData(3, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                                               Qt::TextAlignmentRole);
    horizontalHeader()->setFont(themeFont(TextRole::bodySmall));
    horizontalHeader()->setStyleSheet(
        QStringLiteral(
            "QHeaderView::section { color: %1; background: transparent; border: none; padding: 6px 4px; }")
            .arg(themeColorName(ColorRole::onSurfaceVariant)));
    // Fixed sections keep the user from dragging the widths that sizeColumns works out.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // No vertical bar is needed because fitHeight makes the table as tall as its rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setStyleSheet(
        QStringLiteral("QTableWidget { background: transparent; } QTableWidget::item { padding: 6px 4px; }"));
    for (int row = 0; row < postings.size(); ++row) {
        const NightlyPosting& posting = postings.at(row);
        setItem(row, 0, new QTableWidgetItem(posting.guestName));
        // A posting without a room name shows the localized text for unassigned.
        setItem(row, 1, new QTableWidgetItem(posting.roomName.value_or(l10n.commonUnassigned())));
        setItem(row, 2, new QTableWidgetItem(QStringLiteral("#%1").arg(posting.reservationId)));
        // An overridden price carries " *" after the amount, and its tooltip says what the star
        // means.
        auto* price = new QTableWidgetItem(money(posting.effectivePrice) +
                                           (posting.isOverridden ? QStringLiteral(" *") : QString()));
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (posting.isOverridden) {
            price->setToolTip(l10n.reportOccupancyPriceOverridden());
        }
        setItem(row, 3, price);
    }
    // The rows get their heights first, because fitHeight adds them up.
    resizeRowsToContents();
    sizeColumns();
    fitHeight();
}

// The width the columns fill: that of the viewport, but never less than minimumTableWidth.
int NightlyPostingsTable::contentWidth() const {
    return std::max(viewport()->width(), minimumTableWidth);
}

// fitHeight may change the height and so cause another resize event; its check for an unchanged
// height ends that cycle.
void NightlyPostingsTable::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    sizeColumns();
    fitHeight();
}

void NightlyPostingsTable::sizeColumns() {
    // Guest, room, booking and price share the width 2.5 : 1.5 : 1.5 : 1.5.
    const int width = std::max(this->width(), minimumTableWidth);
    // The shares are in tenths and add up to 70, which keeps the sum in whole numbers. A width of
    // 1000 gives 357, 214 and 214, and the last column takes the remaining 215.
    const int shares[] = {25, 15, 15, 15};
    int used = 0;
    for (int column = 0; column < 3; ++column) {
        const int columnWidth = width * shares[column] / 70;
        setColumnWidth(column, columnWidth);
        used += columnWidth;
    }
    // The price column takes what rounding left over, so the columns fill the width exactly, with
    // no gap and no needless scroll bar.
    setColumnWidth(3, width - used);
}

void NightlyPostingsTable::fitHeight() {
    int height = horizontalHeader()->sizeHint().height();
    for (int row = 0; row < rowCount(); ++row) {
        height += rowHeight(row);
    }
    // Below this width the columns are wider than the table, so the horizontal scroll bar appears
    // and needs room of its own under the last row.
    if (width() < minimumTableWidth) {
        height += horizontalScrollBar()->sizeHint().height();
    }
    height += 2 * frameWidth();
    // Setting the height only when it differs avoids needless layout passes and an endless chain
    // of resize events.
    if (minimumHeight() != height || maximumHeight() != height) {
        setFixedHeight(height);
    }
}

// Lists the amounts of a map under a title, in the map's own order. The caller supplies how a key
// and an amount are written, so the same class serves tax names and payment codes.
BreakdownTable::BreakdownTable(const QString& title, const DecimalMap& map,
                               const std::function<QString(const QString&)>& label,
                               const std::function<QString(Money)>& money, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QWidget*> lines;
    // The lines are gathered before the divider and title are added, since those appear only if
    // some amount is not zero. A map with 0 and 12 gives the title and one line; a map of zeros
    // alone leaves the widget hidden and empty.
    for (const auto& [key, amount] : map) {
        if (amount.isZero()) {
            continue;
        }
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(plainLabel(label(key)), 1);
        QLabel* value = plainLabel(money(amount));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        lines.append(line);
    }
    empty_ = lines.isEmpty();
    if (empty_) {
        hide();
        return;
    }
    column->addWidget(divider());
    column->addSpacing(8);
    column->addWidget(smallTitle(title));
    column->addSpacing(4);
    for (QWidget* line : lines) {
        column->addWidget(line);
    }
}

// Shows the figures and, on request, the nightly postings. The report is moved into report_ first,
// so everything after reads from the member and not from the parameter.
OccupancySummaryView::OccupancySummaryView(OccupancyReport report, bool showNightlyPostings, QWidget* parent)
    : QWidget(parent), report_(std::move(report)) {
    setObjectName(QStringLiteral("occupancy_summary_view"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // The session is looked up from the parent where there is one, otherwise from the view itself.
    const std::function<QString(Money)> money = moneyFor(configOf(parent ? parent : this));
    QVBoxLayout* column = surfaceColumn(this);
    // The groups hold 3, 3, 2 and 2 cells, which makes four rows in three columns and six in two.
    // The occupancy rate is already a percentage and is only rounded to one decimal, so 83.33
    // reads "83.3%".
    groups_ = new ReportCellGroups({
        {cell(l10n.reportOccupancyTotalRooms(), countText(report_.totalRooms)),
         cell(l10n.reportOccupancyOccupied(), countText(report_.roomsOccupied)),
         cell(l10n.reportOccupancyRate(),
              QString::number(report_.occupancyPercentage, 'f', 1) + QLatin1Char('%'))},
        {cell(l10n.reportOccupancyCheckIns(), countText(report_.totalCheckins)),
         cell(l10n.reportOccupancyCheckOuts(), countText(report_.totalCheckouts)),
         cell(l10n.reportOccupancyContinuing(), countText(report_.continuing))},
        {cell(l10n.reportOccupancyGuestsInHouse(), countText(report_.totalGuestsInHouse)),
         cell(l10n.reportOccupancyReservationsCreated(), countText(report_.totalReservationsCreated))},
        {cell(l10n.reportOccupancyAdr(), money(report_.adr)),
         cell(l10n.reportOccupancyRevpar(), money(report_.revpar))},
    });
    column->addWidget(groups_);
    if (!showNightlyPostings) {
        return;
    }
    column->addWidget(divider());
    column->addWidget(smallTitle(l10n.reportOccupancyNightlyPostings()));
    // With no postings a line in italics says so, in place of a table with nothing but headings.
    if (report_.nightlyPostings.isEmpty()) {
        auto* none = new QLabel(l10n.reportOccupancyNoNightlyPostings());
        none->setObjectName(QStringLiteral("no_nightly_postings"));
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        none->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        column->addWidget(none);
    } else {
        column->addWidget(new NightlyPostingsTable(report_.nightlyPostings, this));
    }
}

void OccupancySummaryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The view's own width decides the column count, not that of the grid inside it.
    groups_->setAvailableWidth(event->size().width());
}

// Shows invoices, income by source, deposits and receipts, then the two breakdowns. Counts are
// written as plain numbers and amounts in the currency format of the organisation's country.
RevenueSummaryView::RevenueSummaryView(RevenueReport report, QWidget* parent)
    : QWidget(parent), report_(std::move(report)) {
    setObjectName(QStringLiteral("revenue_summary_view"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfig config = configOf(parent ? parent : this);
    const std::function<QString(Money)> money = moneyFor(config);
    QVBoxLayout* column = surfaceColumn(this);
    // The groups hold 3, 4, 3, 2, 2 and 3 cells: seven rows in three columns, where the group of
    // four needs a second row, and ten rows in two.
    groups_ = new ReportCellGroups({
        {cell(l10n.reportRevenueTotalInvoices(), countText(report_.totalInvoices)),
         cell(l10n.reportRevenueLabel(), money(report_.revenue)),
         cell(l10n.commonTaxes(), money(report_.taxes))},
        {cell(l10n.reportRevenueRoom(), money(report_.roomRevenue)),
         cell(l10n.reportRevenueRoomService(), money(report_.roomServiceRevenue)),
         cell(l10n.reportRevenueRestaurant(), money(report_.restaurantRevenue)),
         cell(l10n.reportRevenueEventSpace(), money(report_.hallRevenue))},
        {cell(l10n.reportRevenueDiscount(), money(report_.discount)),
         cell(l10n.reportRevenueAdvanceDeposits(), countText(report_.totalAdvanceDeposits)),
         cell(l10n.reportRevenueAdvanceAmount(), money(report_.advanceAmount))},
        {cell(l10n.reportRevenueDepositsHeld(), countText(report_.advancesHeldCount)),
         cell(l10n.reportRevenueDepositsHeldAmount(), money(report_.advancesHeldAmount))},
        {cell(l10n.reportRevenueSecurityDepositsHeld(), countText(report_.securityDepositsHeldCount)),
         cell(l10n.reportRevenueSecurityDepositsHeldAmount(), money(report_.securityDepositsHeldAmount))},
        {cell(l10n.reportRevenueTotalReceived(), money(report_.totalMoneyReceived)),
         cell(l10n.reportRevenueUnsettledInvoices(), countText(report_.totalUnsettledInvoices)),
         cell(l10n.reportRevenueUnsettledAmount(), money(report_.totalUnsettledAmount))},
    });
    column->addWidget(groups_);
    // Tax names are shown as they stand in the report, while payment codes further down are turned
    // into labels through the configuration. Both tables are made without a parent; the column
    // adopts the ones added to it.
    auto* taxes = new BreakdownTable(
        l10n.reportRevenueTaxBreakdown(), report_.taxBreakdown, [](const QString& name) { return name; },
        money);
    taxes->setObjectName(QStringLiteral("tax_breakdown"));
    auto* modes = new BreakdownTable(
        l10n.reportRevenuePaymentModes(), report_.paymentModesBreakdown,
        [config](const QString& code) { return paymentModeLabel(config, code); }, money);
    modes->setObjectName(QStringLiteral("payment_modes_breakdown"));
    // An empty breakdown draws nothing, so it takes no place and no spacing in the column.
    if (!taxes->isEmpty()) {
        column->addWidget(taxes);
    } else {
        // A table that was not added has no parent to delete it, so it is deleted here.
        delete taxes;
    }
    if (!modes->isEmpty()) {
        column->addWidget(modes);
    } else {
        delete modes;
    }
}

void RevenueSummaryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    groups_->setAvailableWidth(event->size().width());
}
