/*
 * Shows the expenses of a date range in a table, with filters, paging, editing, deletion and CSV
 * download. The range and the two filters are the shared state: _fetchArgs turns them into the
 * query that the first page, further pages and the export all use. Changing one of them starts
 * _fetchExpenses, which raises generation_ so that answers to older requests are dropped. Results
 * land in expenses_, total_ and pagesLoaded_; render then picks the progress, error or content
 * page, and showTable fills the table from those members.
 */
#include "features/expense/ui/expenses.h"

#include "core/clock.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "features/expense/expense_export.h"
#include "features/expense/expense_services.h"
#include "features/expense/ui/expense_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/date_range_title.h"
#include "shared/ui/extended_fab.h"
#include "shared/ui/file_export.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rows per request for the CSV export, apart from the page size of the list. An export of 12000
// expenses takes three requests.
constexpr int kExportPageSize = 5000;
// How many days before today the range picker lets the user go back.
constexpr int kPickerDays = 1095;
// The colours are written as 0xAARRGGBB; the leading FF makes them opaque.
const QColor kRed = QColor::fromRgba(0xFFDD0303);
const QColor kFilterOn = QColor::fromRgba(0xFF4CAF50);

// The title takes date-times while the range is kept as bare dates, so the current time of day is
// added for display only.
QDateTime atNow(const QDate& day) {
    return QDateTime(day, QTime::currentTime());
}

// Without a messenger above the anchor the message is dropped silently.
void showSnack(QWidget* anchor, const QString& text, MessageType type) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(anchor)) {
        messenger->showSnackBar(text, type);
    }
}

}  // namespace

ExpensesList::ExpensesList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expenses_list"));
    // The default range counts calendar days, so a daylight-saving change cannot shift it.
    end_ = Clock::instance().now().toLocalTime().date();
    // Seven days back with today included spans eight calendar days.
    start_ = end_.addDays(-7);

    title_ = new DateRangeTitle(QStringLiteral("Expenses"), atNow(start_), atNow(end_),
                                [this] { auto picking = _selectDates(); });
    download_ = new QToolButton;
    download_->setObjectName(QStringLiteral("expenses_download"));
    download_->setText(QStringLiteral("Download"));
    download_->setIcon(frameIcon(FrameIcon::download, themeColor(ColorRole::onSurface), 20));
    download_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    styleIconButton(download_);
    connect(download_, &QToolButton::clicked, this, [this] { auto saving = _saveOrDownloadCsv(); });
    filterButton_ = new QToolButton;
    filterButton_->setObjectName(QStringLiteral("expenses_filter_toggle"));
    filterButton_->setToolTip(QStringLiteral("Filter"));
    filterButton_->setText(QStringLiteral("Filter"));
    filterButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    styleIconButton(filterButton_);
    connect(filterButton_, &QToolButton::clicked, this, &ExpensesList::toggleFilterCard);

    QPushButton* add = extendedFab(QStringLiteral("Add Expense"), QStringLiteral("fab_new_expense"));
    connect(add, &QPushButton::clicked, this, [this] { auto opening = _openForm(std::nullopt); });

    // One of the three pages is visible at a time, and render decides which. The table and the
    // filter card live inside the content page, so both are out of sight during a full load or
    // after an error.
    body_ = new QStackedWidget;
    progress_ = new FullScreenProgress;
    error_page_ = loadFailedNotice([this](bool) { auto loading = _fetchExpenses(true); }, DocsPage::expenses);
    error_page_->setObjectName(QStringLiteral("expenses_error_notice"));
    content_ = new QWidget;
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    // This call also creates clear_, category_ and vendor_. showTable and the filter setters use
    // them unchecked, so the card has to be built before the first render.
    filterCard_ = _buildFilterCard();
    filterCard_->hide();
    contentColumn->addWidget(filterCard_);
    table_ = new DvDataTable;
    // The last row and the totals sit clear of the floating add button.
    table_->setFloatingButtonRoom(DvDataTable::floatingButtonRoom);
    table_->setObjectName(QStringLiteral("expenses_table"));
    contentColumn->addWidget(table_, 1);
    body_->addWidget(progress_);
    body_->addWidget(error_page_);
    body_->addWidget(content_);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    // F5 reloads without the progress page, so the current rows stay in view until the answer
    // arrives.
    connect(f5, &QShortcut::activated, this, [this] { auto loading = _fetchExpenses(false); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.titleWidget = title_,
                                       .actions = {download_, filterButton_},
                                       .body = body_,
                                       .floating = floatingBox(add)}));
    // The widgets that render touches exist from here on. The two loads below come after it
    // because _fetchExpenses renders before its first wait.
    render();
    // Both loads run side by side and do not wait for each other; the table needs no vendor list,
    // since each expense brings its vendor's name.
    auto vendors = _loadVendors();
    auto loading = _fetchExpenses(true);
    setWriteReload(this, [this] { return _fetchExpenses(true); });
}

QWidget* ExpensesList::_buildFilterCard() {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    QLabel* title = plainLabel(QStringLiteral("Filter"));
    title->setFont(themeFont(TextRole::titleMedium));
    heading->addWidget(title, 1);
    clear_ = new QPushButton(QStringLiteral("Clear"));
    clear_->setObjectName(QStringLiteral("expenses_filter_clear"));
    styleTextButton(clear_);
    // Both filters are reset before the one reload. setCurrentIndex does not emit activated, so
    // moving the boxes back to the first entry starts no further loads.
    connect(clear_, &QPushButton::clicked, this, [this] {
        categoryFilter_.reset();
        vendorFilter_.reset();
        category_->setCurrentIndex(0);
        vendor_->setCurrentIndex(0);
        auto loading = _fetchExpenses(true);
    });
    heading->addWidget(clear_);
    column->addLayout(heading);

    category_ = new QComboBox;
    category_->setObjectName(QStringLiteral("expenses_filter_category"));
    // The first entry carries no data. Its itemData is an invalid QVariant, which the handler
    // below turns into "no filter"; the real categories carry their code.
    category_->addItem(QStringLiteral("All categories"));
    if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
        for (const PyTupleIntStr& category : config->expenseCategories) {
            category_->addItem(category.label, category.code);
        }
    }
    // activated fires for a user's choice only, so setCategoryFilter can set the box's index
    // without calling itself again.
    connect(category_, &QComboBox::activated, this, [this](int index) {
        const QVariant code = category_->itemData(index);
        setCategoryFilter(code.isValid() ? std::optional<qint64>(code.toLongLong()) : std::nullopt);
    });
    vendor_ = new QComboBox;
    vendor_->setObjectName(QStringLiteral("expenses_filter_vendor"));
    fillVendorChoices();
    connect(vendor_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = vendor_->itemData(index);
        setVendorFilter(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(16);
    fields->setVerticalSpacing(12);
    auto labelled = [](const QString& text, QWidget* field) {
        auto* box = new QWidget;
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(4);
        boxColumn->addWidget(plainLabel(text));
        boxColumn->addWidget(field);
        return box;
    };
    fields->addWidget(labelled(QStringLiteral("Category"), category_), 0, 0);
    fields->addWidget(labelled(QStringLiteral("Vendor"), vendor_), 0, 1);
    column->addLayout(fields);
    auto* card = new BasicContainer(inner);
    card->setObjectName(QStringLiteral("expenses_filter_card"));
    return card;
}

// Runs once while the card is built, with whatever vendors_ holds, and again when the vendors have
// loaded. The selection is restored from vendorFilter_, because clear() drops it.
void ExpensesList::fillVendorChoices() {
    vendor_->clear();
    vendor_->addItem(QStringLiteral("All vendors"));
    for (const Party& vendor : vendors_) {
        vendor_->addItem(vendor.name, vendor.id);
    }
    const int index = vendorFilter_ ? vendor_->findData(*vendorFilter_) : 0;
    // findData gives -1 for an id that is not listed; max turns that into 0, the "All vendors"
    // entry.
    vendor_->setCurrentIndex(std::max(index, 0));
}

// The title is updated at once, ahead of the rows, which follow when the load finishes.
void ExpensesList::setRange(QDate start, QDate end) {
    start_ = start;
    end_ = end;
    title_->setRange(atNow(start_), atNow(end_));
    auto loading = _fetchExpenses(true);
}

// Serves both the combo box and direct callers, so it sets the box as well as the filter. A code
// missing from the box shows the first entry.
void ExpensesList::setCategoryFilter(std::optional<qint64> category) {
    categoryFilter_ = category;
    category_->setCurrentIndex(category ? std::max(category_->findData(*category), 0) : 0);
    auto loading = _fetchExpenses(true);
}

void ExpensesList::setVendorFilter(std::optional<qint64> vendor) {
    vendorFilter_ = vendor;
    vendor_->setCurrentIndex(vendor ? std::max(vendor_->findData(*vendor), 0) : 0);
    auto loading = _fetchExpenses(true);
}

void ExpensesList::toggleFilterCard() {
    if (!filterCardShown_) {
        // Opening the card changes no filter, so drawing the page again is enough and nothing is
        // fetched.
        filterCardShown_ = true;
        render();
        return;
    }
    // Closing the card also clears the filters, so the list is not narrowed by a filter the user
    // can no longer see. The reload's own render then updates the button and the card.
    filterCardShown_ = false;
    categoryFilter_.reset();
    vendorFilter_.reset();
    category_->setCurrentIndex(0);
    vendor_->setCurrentIndex(0);
    auto loading = _fetchExpenses(true);
}

// Limit and offset are left out because each caller adds its own; fetchAllExpenses would otherwise
// send them twice. An unset filter adds no key at all.
QList<QPair<QString, QString>> ExpensesList::_fetchArgs() const {
    QList<QPair<QString, QString>> query{{QStringLiteral("start"), pythonDateFmt.format(start_)},
                                         {QStringLiteral("end"), pythonDateFmt.format(end_)}};
    if (categoryFilter_) {
        query.append({QStringLiteral("category"), QString::number(*categoryFilter_)});
    }
    if (vendorFilter_) {
        query.append({QStringLiteral("vendor"), QString::number(*vendorFilter_)});
    }
    return query;
}

// Loads the first page and replaces the rows. With showLoading the progress page covers the list;
// without it the old rows stay visible until the new ones arrive.
QCoro::Task<> ExpensesList::_fetchExpenses(bool showLoading) {
    QPointer<ExpensesList> self(this);
    // Each load takes the next number. If load 4 is waiting when a filter change starts load 5,
    // the answer to 4 finds generation_ at 5 and is discarded, whichever of the two arrives first.
    const int generation = ++generation_;
    if (showLoading) {
        loading_ = true;
        error_ = false;
        render();
    }
    QList<QPair<QString, QString>> query = _fetchArgs();
    query.append({QStringLiteral("limit"), QString::number(pageSize)});
    query.append({QStringLiteral("offset"), QStringLiteral("0")});
    std::optional<CrudPage<Expense>> page;
    try {
        page = co_await ExpenseService::fetchExpenses(query);
    } catch (...) {
    }
    // A newer load (another filter, range or reload) owns the list now.
    if (!self || generation != generation_) {
        co_return;
    }
    // Both flags are cleared even for a quiet reload, since it may have overtaken a full load or a
    // _loadMore, and those return early without clearing them.
    loading_ = false;
    loadingMore_ = false;
    if (page) {
        error_ = false;
        expenses_ = page->items;
        total_ = page->total;
        // Paging starts over with the new rows, so the next _loadMore asks for the second page.
        pagesLoaded_ = 1;
    } else {
        // The old rows stay in expenses_ behind the error page; a later successful load replaces
        // them.
        error_ = true;
    }
    render();
}

QCoro::Task<> ExpensesList::_loadMore() {
    // Called by the table when scrolling nears the end, possibly many times, so a running request,
    // an unknown total or a complete list ends the call here.
    if (loadingMore_ || !total_ || expenses_.size() >= *total_) {
        co_return;
    }
    QPointer<ExpensesList> self(this);
    // The number is read but not raised: loading more gives way to a reload and does not cancel
    // one.
    const int generation = generation_;
    loadingMore_ = true;
    // The table is filled again right away so that it learns loadingMore_ is set.
    showTable();
    QList<QPair<QString, QString>> query = _fetchArgs();
    query.append({QStringLiteral("limit"), QString::number(pageSize)});
    // The offset comes from the pages loaded, not from the rows held. With a page size of 50 and
    // two pages loaded, the next request starts at 100.
    query.append({QStringLiteral("offset"), QString::number(pagesLoaded_ * pageSize)});
    std::optional<CrudPage<Expense>> page;
    try {
        page = co_await ExpenseService::fetchExpenses(query);
    } catch (const std::exception& error) {
        // After a failure the rows so far stay, and since pagesLoaded_ has not moved, the next
        // attempt asks for the same page.
        qDebug() << "Failed to load more expenses:" << error.what();
    }
    // A page of a list that was reloaded meanwhile is dropped; the reload cleared the flag already.
    if (!self || generation != generation_) {
        co_return;
    }
    loadingMore_ = false;
    if (page) {
        expenses_.append(page->items);
        ++pagesLoaded_;
    }
    showTable();
}

QCoro::Task<> ExpensesList::_loadVendors() {
    QPointer<ExpensesList> self(this);
    try {
        const CrudPage<Party> page = co_await ExpenseService::fetchVendors();
        if (self) {
            vendors_ = page.items;
            // Refilling keeps a vendor filter that was set before the vendors arrived.
            fillVendorChoices();
        }
    } catch (...) {
        // The vendor filter then offers "All vendors" only.
    }
}

// The range can end no later than today. If the picker returns no range, the current one stays and
// nothing is reloaded.
QCoro::Task<> ExpensesList::_selectDates() {
    QPointer<ExpensesList> self(this);
    const QDate today = Clock::instance().now().toLocalTime().date();
    QCoro::Task<std::optional<DateRange>> picking =
        pickDateRange(this, {.helpText = {},
                             .firstDate = today.addDays(-kPickerDays),
                             .lastDate = today,
                             .initial = DateRange{start_, end_}});
    const std::optional<DateRange> range = co_await picking;
    if (self && range) {
        setRange(range->start, range->end);
    }
}

QCoro::Task<> ExpensesList::_openForm(std::optional<Expense> expense) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QPointer<ExpensesList> self(this);
    // The expense is captured by value, because the page may be built from it after the row it
    // came from has been replaced.
    const Completer<QVariant> closed = navigator->push([expense] { return new ExpenseForm(expense); });
    const QVariant result = co_await closed;
    // The form closes with true after a save. Checking the type as well keeps other results, such
    // as the empty one from Escape, from causing a reload.
    if (self && result.typeId() == QMetaType::Bool && result.toBool()) {
        co_await _fetchExpenses(false);
    }
}

// The expense is held by value, since the table's rows may be reloaded while the question is open.
QCoro::Task<> ExpensesList::_confirmDelete(Expense expense) {
    QPointer<ExpensesList> self(this);
    QCoro::Task<bool> asking =
        ConfirmDialog::ask(this, {.title = QStringLiteral("Delete this expense?"),
                                  .message = QStringLiteral("This expense will be deleted."),
                                  .confirmLabel = QStringLiteral("Delete"),
                                  .cancelLabel = QStringLiteral("Cancel"),
                                  .destructive = true});
    const bool confirmed = co_await asking;
    if (self && confirmed) {
        co_await _deleteExpense(expense);
    }
}

QCoro::Task<> ExpensesList::_deleteExpense(Expense expense) {
    QPointer<ExpensesList> self(this);
    // The row disappears before the backend has answered, so the user sees the effect at once; the
    // reload further down settles what the list really holds.
    expenses_.removeIf([&expense](const Expense& shown) { return shown.id == expense.id; });
    showTable();
    QString failure;
    try {
        co_await ExpenseService::deleteExpense(expense.id.value_or(0));
    } catch (...) {
        // The error is kept as text because C++ does not allow co_await inside a catch block, and
        // the reload has to come before the message. An empty text later means success.
        failure = backendWriteError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // Either way the list is reloaded: a refused delete puts the row back.
    co_await _fetchExpenses(false);
    // The reload is another wait during which the page may have been closed, so self is tested a
    // second time.
    if (!self) {
        co_return;
    }
    if (failure.isEmpty()) {
        showSnack(this, QStringLiteral("Deletion successful"), MessageType::info);
    } else {
        showSnack(this, failure, MessageType::error);
    }
}

QCoro::Task<> ExpensesList::_saveOrDownloadCsv() {
    // The flag and the disabled button keep a second export from starting while one is running.
    if (downloading_) {
        co_return;
    }
    QPointer<ExpensesList> self(this);
    // The name is fixed before the first wait, so it matches the range that is exported even if
    // the user changes the range meanwhile.
    const QString fileName =
        QStringLiteral("expenses_%1_%2.csv").arg(pythonDateFmt.format(start_), pythonDateFmt.format(end_));
    downloading_ = true;
    download_->setEnabled(false);
    try {
        // The export fetches its own rows instead of using expenses_, which may hold just the
        // first pages of the list.
        const QList<Expense> all = co_await fetchAllExpenses(_fetchArgs(), kExportPageSize);
        if (self) {
            if (all.isEmpty()) {
                showSnack(this, QStringLiteral("No expenses to download"), MessageType::info);
            } else {
                const auto& config = UserConfigInheritedWidget::of(this).userConfig();
                const QString csv =
                    expensesToCsv(all, config ? config->expenseCategories : QList<PyTupleIntStr>{},
                                  config ? config->paymentModes : QList<PyTupleIntStr>{});
                // Waiting here keeps the button disabled until the file has been dealt with, and
                // lets a failure to save reach the handler below.
                co_await saveOrDownloadCsv(csv, fileName, this);
            }
        }
    } catch (...) {
        if (self) {
            showSnack(this,
                      QStringLiteral("Error saving file: ") + backendFormError(std::current_exception()),
                      MessageType::error);
        }
    }
    // Reached after success, an empty list and an error alike, so the button does not stay
    // disabled while the page is alive.
    if (self) {
        downloading_ = false;
        download_->setEnabled(true);
    }
}

// Loading wins over an error, and an error over the table. The filter button is coloured before
// these checks, so it reacts even while a load hides the card.
void ExpensesList::render() {
    filterButton_->setStyleSheet(filterCardShown_ ? QStringLiteral("color: %1;").arg(kFilterOn.name())
                                                  : QString());
    if (loading_) {
        body_->setCurrentWidget(progress_);
        return;
    }
    if (error_) {
        body_->setCurrentWidget(error_page_);
        return;
    }
    // The card's visibility follows the flag only once the content is shown; a card opened during
    // a load appears when the load ends.
    filterCard_->setVisible(filterCardShown_);
    showTable();
    body_->setCurrentWidget(content_);
}

// Builds the table's inputs afresh from the current members. Changes to the rows or to
// loadingMore_ show up only after this is called again.
void ExpensesList::showTable() {
    clear_->setEnabled(filterSet());
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // The lists are copied and then captured by value, so the column functions do not depend on
    // the session after this call. Without a configuration each category reads "Uncategorized" and
    // the payment mode is blank.
    const QList<PyTupleIntStr> categories =
        session.userConfig() ? session.userConfig()->expenseCategories : QList<PyTupleIntStr>{};
    const QList<PyTupleIntStr> modes =
        session.userConfig() ? session.userConfig()->paymentModes : QList<PyTupleIntStr>{};
    const QString country = session.userConfig() ? session.userConfig()->orgCountry : QString();

    DvTableInputs<Expense> inputs;
    inputs.rows = expenses_;
    inputs.columns = {
        {.label = QStringLiteral("Category"),
         .value = [categories](const Expense& e) { return expenseCategoryLabel(categories, e.category); },
         .cell =
             [categories](const Expense& e) {
                 // The cell puts the vendor's name on a second line under the category, while the
                 // column's plain value stays the category alone. A missing or empty name adds no
                 // line.
                 QString text = expenseCategoryLabel(categories, e.category);
                 if (!e.vendorName.value_or(QString()).isEmpty()) {
                     text += QLatin1Char('\n') + *e.vendorName;
                 }
                 return DvCell{.text = text, .bold = true};
             },
         .flex = 2,
         .priority = DvColumnPriority::primary},
        {.label = QStringLiteral("Date"),
         .value = [](const Expense& e) { return longDateFmt.format(e.date); },
         .flex = 1.2,
         .priority = DvColumnPriority::secondary},
        {.label = QStringLiteral("Payment Mode"),
         .value = [modes](const Expense& e) { return expensePaymentModeLabel(modes, e.paymentMode); },
         .flex = 1.2,
         .priority = DvColumnPriority::secondary},
        {.label = QStringLiteral("Notes"),
         .value = [](const Expense& e) { return e.notes.value_or(QString()); },
         .flex = 1.8,
         .priority = DvColumnPriority::wideOnly},
        {.label = QStringLiteral("Amount"),
         .value = [country](const Expense& e) { return formatCurrency(country, true, 2, e.amount); },
         .flex = 1.2,
         .numeric = true,
         .priority = DvColumnPriority::amount},
    };
    // The key comes from the record's id, not its position, so expense 42 is "expense_row_42"
    // wherever it stands in the list.
    inputs.rowKey = [](const Expense& e) { return QStringLiteral("expense_row_%1").arg(e.id.value_or(0)); };
    inputs.onTap = [this](const Expense& e) { auto opening = _openForm(e); };
    inputs.trailing = [this](const Expense& e, bool) {
        // The button's handler keeps its own copy of the expense, because the row reference is
        // valid only during this call.
        return QList<DvTrailing>{{.icon = appIcon(AppIcon::deleteIcon, kRed, 20),
                                  .toolTip = QStringLiteral("Delete"),
                                  .onTap = [this, e] { auto asking = _confirmDelete(e); }}};
    };
    inputs.trailingWidth = 48;
    inputs.onNearEnd = [this] { auto more = _loadMore(); };
    inputs.loadingMore = loadingMore_;
    // An empty table has two explanations, and the notice follows the filters: with one set it
    // suggests changing or clearing it, otherwise it points to the date range.
    const bool filtered = filterSet();
    auto* empty = new FullPageNotice(
        {.type = MessageType::info,
         .message = new TitleSubtitleMessage(
             filtered ? QStringLiteral("No expenses match these filters")
                      : QStringLiteral("No expenses in this date range"),
             filtered
                 ? QStringLiteral("Try a different category or vendor, or clear the filter.")
                 : QStringLiteral("Nothing was logged between these dates. Adjust the range from the app "
                                  "bar, or tap the button below to add an expense.")),
         .docsPage = DocsPage::expenses});
    empty->setObjectName(QStringLiteral("expenses_empty_notice"));
    inputs.emptyNotice = empty;
    table_->setInputs(std::move(inputs));
}
