/*
 * Shows the food sales of a date range as a sortable table, with a picker for the dates, a refresh
 * and a CSV export. A new range or a refresh goes through fetchFoodReport, which numbers the
 * request and hands it to load; load awaits the service and stores the outcome only while its
 * number is still the latest. showState then redraws the date button, the export button and the
 * body from the members. The range on show (range_) and the range the rows were loaded for
 * (rowsRange_) are kept apart, so rows of an earlier range are not exported under a new one.
 */
#include "features/reports/ui/food_sale_report.h"

#include "core/clock.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "features/reports/reports_service.h"
#include "features/reports/ui/report_page_support.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/file_export.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A sale with its dish name beside it, looked up once so that showing and sorting the table need
// no further search.
struct FoodRow {
    OrdersToKitchen sale;
    QString name;
};

// Without a session around the widget the list is empty, so callers need no null check.
QList<MenuItem> sessionDishes(const QWidget* widget) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session ? session->menuItems() : QList<MenuItem>();
}

// The complimentary (a light green heart) and removed (a light red bin) quantities ahead of the quantity
// sold.
DvCell quantityCell(const OrdersToKitchen& sale) {
    // The text is the total quantity alone and a marker appears only for a count other than zero:
    // 12 in total with 2 complimentary and 0 removed gives "12" with a heart and "2", and no bin.
    DvCell cell;
    cell.text = QString::number(sale.totalQuantity);
    if (sale.complimentary != 0) {
        cell.markers.append(
            {appIcon(AppIcon::favorite, QColor(0xA5D6A7), 12), QString::number(sale.complimentary)});
    }
    if (sale.cancelled != 0) {
        cell.markers.append(
            {appIcon(AppIcon::deleteIcon, QColor(0xEF9A9A), 12), QString::number(sale.cancelled)});
    }
    return cell;
}

}  // namespace

// input_ keeps the date-times as handed in, for comparison in setInputRange, while range_ keeps
// only their dates.
FoodSaleReport::FoodSaleReport(QPair<QDateTime, QDateTime> range, QWidget* parent)
    : QWidget(parent),
      input_(range),
      range_{range.first.date(), range.second.date()},
      dateButton_(new QPushButton),
      exportButton_(new ResponsiveButton(QStringLiteral("Export CSV"),
                                         QIcon(reportDownloadIcon(themeColor(ColorRole::primary), 18)))),
      bodyHolder_(new QVBoxLayout) {
    setObjectName(QStringLiteral("food_sale_report"));
    // The controls wrap onto a second line where the page is narrow, instead of widening it.
    auto* bar = new FlowLayout(nullptr, 16, 8);
    bar->setCentered(true);
    bar->setItemsOnLineMiddle(true);
    bar->setContentsMargins(16, 8, 16, 8);
    auto* dates = new QWidget;
    auto* datesRow = new QHBoxLayout(dates);
    datesRow->setContentsMargins(0, 0, 0, 0);
    datesRow->setSpacing(4);
    datesRow->addWidget(new QLabel(QStringLiteral("Date range")));
    dateButton_->setObjectName(QStringLiteral("food_sale_dates"));
    dateButton_->setFlat(true);
    dateButton_->setCursor(Qt::PointingHandCursor);
    dateButton_->setIcon(appIcon(AppIcon::editCalendar, themeColor(ColorRole::primary), 18));
    datesRow->addWidget(dateButton_);
    bar->addWidget(dates);
    exportButton_->setObjectName(QStringLiteral("food_sale_export"));
    bar->addWidget(exportButton_);
    QToolButton* refresh = reportRefreshButton(QStringLiteral("food_sale_refresh"));
    bar->addWidget(refresh);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar and its widgets were made without a parent; adding the bar to this widget's column
    // gives them one.
    column->addLayout(bar);
    column->addLayout(bodyHolder_, 1);
    bodyHolder_->setContentsMargins(16, 0, 16, 16);

    // The slots drop the returned task. A QCoro task starts at once and runs on without its
    // handle, so nothing has to keep it.
    connect(dateButton_, &QPushButton::clicked, this, [this] { selectDates(); });
    connect(exportButton_, &QToolButton::clicked, this, [this] { exportCsv(); });
    // Passing false keeps the present rows on screen while new ones are fetched.
    connect(refresh, &QToolButton::clicked, this, [this] { fetchFoodReport(false); });
    // This comes last because fetching calls showState, which uses both buttons and the body
    // holder.
    fetchFoodReport();
}

// The comparison is with the last range handed in, not with the one on show. If the home passes 1
// to 7 May, the user picks March and the home passes 1 to 7 May again, March stays.
void FoodSaleReport::setInputRange(QPair<QDateTime, QDateTime> range) {
    if (range == input_) {
        return;
    }
    input_ = range;
    range_ = {range.first.date(), range.second.date()};
    fetchFoodReport();
}

// While a new range loads, rows_ still holds the previous answer, which is why rowsRange_ must
// equal range_. An unset rowsRange_ equals no range, so nothing can be exported before the first
// answer.
bool FoodSaleReport::canExport() const {
    return !rows_.isEmpty() && !error_ && rowsRange_ == range_ && rangeDays() <= foodSaleMaxRangeDays;
}

void FoodSaleReport::fetchFoodReport(bool showProgress) {
    // The number is raised before the length check, so a range that is too long also makes any
    // answer still under way count as outdated.
    const quint64 request = ++request_;
    error_.reset();
    // A range of exactly foodSaleMaxRangeDays is still fetched. A longer one sends no request and
    // drops the rows, leaving buildBody to show the notice.
    if (rangeDays() > foodSaleMaxRangeDays) {
        loading_ = false;
        rows_.clear();
        rowsRange_.reset();
        showState();
        return;
    }
    // In a silent refresh loading_ stays false, so isLoading() does not report it and the body
    // goes on showing what it has.
    loading_ = showProgress;
    showState();
    load(range_, request);
}

// The range and number are taken by value because the coroutine outlives the call that started it.
// The guarded pointer is needed since the widget may be deleted during the wait.
QCoro::Task<> FoodSaleReport::load(ReportRange range, quint64 request) {
    QPointer<FoodSaleReport> self(this);
    std::optional<QList<OrdersToKitchen>> answer;
    std::optional<QString> failure;
    try {
        answer = co_await ReportsService::fetchFoodSales(range);
    } catch (...) {
        // The error becomes text here, inside the handler, because std::current_exception() has
        // the exception only while it is being handled.
        failure = backendFormError(std::current_exception());
    }
    // The widget is tested first, as request_ may be read only while it exists. If request 3 is
    // under way and a refresh starts request 4, the answer to 3 is dropped even when it arrives
    // last.
    if (!self || request != self->request_) {
        co_return;
    }
    // A failure leaves the rows and their range as they were; the error set below hides them from
    // the body and blocks the export.
    if (answer) {
        self->rows_ = std::move(*answer);
        self->rowsRange_ = range;
    }
    self->error_ = failure;
    self->loading_ = false;
    self->showState();
}

QCoro::Task<> FoodSaleReport::selectDates() {
    QPointer<FoodSaleReport> self(this);
    const QDate today = Clock::instance().now().date();
    DateRangePickerDialog::Options options;
    options.helpText = QStringLiteral("Date range");
    // The picker limits how far back a date may lie, not how long the range is; one that is too
    // long is met by the notice after picking.
    options.firstDate = today.addDays(-reportPickerDaysBack);
    options.lastDate = today;
    options.initial = DateRange{range_.start, range_.end};
    const std::optional<DateRange> picked = co_await pickDateRange(this, options);
    // A dismissed picker changes nothing, and a widget deleted while the dialog was open must not
    // be touched.
    if (!self || !picked) {
        co_return;
    }
    // input_ is left alone, so the home handing in its old range again does not undo this choice.
    self->range_ = {picked->start, picked->end};
    self->fetchFoodReport();
}

QCoro::Task<> FoodSaleReport::exportCsv() {
    // Checked again because this method is public and can be called without the button. Past this
    // point range_ equals rowsRange_, so the file name fits the rows.
    if (!canExport()) {
        co_return;
    }
    co_await saveOrDownloadCsv(ordersToKitchenCsv(rows_, sessionDishes(this)), foodSaleCsvFileName(range_),
                               this);
}

void FoodSaleReport::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        fetchFoodReport(false);
        return;
    }
    // Other keys go to the base class, which lets them travel on to the parent.
    QWidget::keyPressEvent(event);
}

void FoodSaleReport::showState() {
    dateButton_->setText(
        QStringLiteral("%1 - %2").arg(shortDateFmt.format(range_.start), shortDateFmt.format(range_.end)));
    // canExport() does not look at loading_: a reload of the same range with progress still has
    // matching rows, so the button needs the second condition.
    exportButton_->setEnabled(canExport() && !loading_);
    replaceReportBody(bodyHolder_, body_, buildBody());
}

QWidget* FoodSaleReport::buildBody() {
    std::optional<QString> rangeNotice;
    if (rangeDays() > foodSaleMaxRangeDays) {
        rangeNotice = QStringLiteral(
            "Food sales are available for up to 120 days at a time. Please pick a "
            "shorter range.");
    }
    // The table is passed as a function, so it is built only when no notice, progress or error
    // takes its place.
    return reportStateBody(
        rangeNotice, loading_, error_,
        [this] { return rows_.isEmpty() ? reportNoDataNotice() : buildTable(); },
        [this](bool showLoading) { fetchFoodReport(showLoading); });
}

QWidget* FoodSaleReport::buildTable() {
    const QList<MenuItem> dishes = sessionDishes(this);
    QList<FoodRow> rows;
    for (const OrdersToKitchen& sale : rows_) {
        rows.append({sale, foodSaleDishName(dishes, sale.menuItem)});
    }
    DvTableInputs<FoodRow> inputs;
    inputs.rows = rows;
    // The number columns sort by raw values and not by their text, which would put "100" before
    // "20". The designated initialisers must follow the member order of the column type, as C++20
    // requires.
    inputs.columns = {
        {.label = QStringLiteral("Dish"),
         .value = [](const FoodRow& row) { return row.name; },
         .flex = 2,
         .sortKey = [](const FoodRow& row) { return QVariant(row.name); },
         .priority = DvColumnPriority::primary},
        {.label = QStringLiteral("Quantity Sold"),
         .value = [](const FoodRow& row) { return QString::number(row.sale.totalQuantity); },
         .cell = [](const FoodRow& row) { return quantityCell(row.sale); },
         .flex = 1.6,
         .numeric = true,
         .sortKey = [](const FoodRow& row) { return QVariant(row.sale.totalQuantity); }},
        {.label = QStringLiteral("Unit Price"),
         .value = [](const FoodRow& row) { return propertyAmountText(row.sale.unitPrice); },
         .numeric = true,
         .sortKey = [](const FoodRow& row) { return QVariant(row.sale.unitPrice.millionths()); }},
        {.label = QStringLiteral("Total Sell"),
         .value = [](const FoodRow& row) { return propertyAmountText(row.sale.totalSell); },
         .flex = 1.2,
         .numeric = true,
         .sortKey = [](const FoodRow& row) { return QVariant(row.sale.totalSell.millionths()); },
         .priority = DvColumnPriority::amount}};
    inputs.rowKey = [](const FoodRow& row) {
        return QStringLiteral("food_sale_row_%1").arg(row.sale.menuItem);
    };
    inputs.summary = {{QStringLiteral("Total Sell"), propertyAmountText(foodSaleTotal(rows_)), true}};
    // Column 1 is the quantity sold, so the table opens with the best-selling dish on top.
    inputs.initialSortColumn = 1;
    inputs.initialAscending = false;
    auto* table = new DvDataTable;
    table->setObjectName(QStringLiteral("food_sale_table"));
    table->setInputs(std::move(inputs));
    return table;
}
