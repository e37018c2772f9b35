/*
 * Shows a log of audit events for a date range and lets the user narrow it, page through it and
 * export it. The query lives in the date, action, staff, model and object fields; handlers change
 * those fields and then call rebuildGrid(), which builds a new grid from fetchArgs() and ends in
 * refreshChrome(), which in turn rebuilds the filter card. The title block and the three action
 * buttons are created once and handed from one grid's app bar to the next. The coroutines check a
 * QPointer after each wait, because the screen can be destroyed while they are suspended.
 */
#include "features/audit/ui/audit_log_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/utilities.h"
#include "features/audit/audit_labels.h"
#include "features/audit/audit_service.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/json_text.h"
#include "shared/ui/app_bar_layout.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/file_export.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/line_limited_label.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAuditDaysBack = 6;
// How far back the picker's calendar reaches, counted from today. The length of the chosen range
// is limited separately, by maxRangeDays in selectDates().
constexpr int kAuditPickerDaysBack = 1095;
const QColor kFilterGreen = QColor::fromRgb(0x2E, 0x7D, 0x32);
const QColor kTagYellow = QColor::fromRgb(0xFF, 0xF5, 0x9D);

// A text of the card's wrapped line: on one line where the card has room for it, wrapped onto further lines
// where it is wider than the whole card (a long e-mail address beside the side menu).
// The Material icon names the labels use, drawn with the closest icon the application carries.
QIcon auditIconFor(const QString& name, const QColor& color) {
    // Built once, on the first call, and shared by later calls. Several names may map to the same
    // icon.
    static const QHash<QString, AppIcon> icons{
        {QStringLiteral("folder_open"), AppIcon::descriptionOutlined},
        {QStringLiteral("add_home_outlined"), AppIcon::hotel},
        {QStringLiteral("cancel_outlined"), AppIcon::close},
        {QStringLiteral("login"), AppIcon::login},
        {QStringLiteral("logout"), AppIcon::logout},
        {QStringLiteral("undo"), AppIcon::swapHoriz},
        {QStringLiteral("price_change_outlined"), AppIcon::payments},
        {QStringLiteral("savings_outlined"), AppIcon::payments},
        {QStringLiteral("lock_clock_outlined"), AppIcon::lock},
        {QStringLiteral("assignment_return_outlined"), AppIcon::arrowForward},
        {QStringLiteral("receipt_long_outlined"), AppIcon::receiptLong},
        {QStringLiteral("edit_note"), AppIcon::editOutlined},
        {QStringLiteral("block"), AppIcon::error},
        {QStringLiteral("payments_outlined"), AppIcon::payments},
        {QStringLiteral("percent"), AppIcon::moneyOff},
        {QStringLiteral("card_giftcard"), AppIcon::celebration},
        {QStringLiteral("badge_outlined"), AppIcon::people},
        {QStringLiteral("no_accounts_outlined"), AppIcon::logout},
        {QStringLiteral("lock_outline"), AppIcon::lock},
    };
    // A name missing from the table gets the history icon, so a new action still shows a picture
    // until it is added above.
    return appIcon(icons.value(name, AppIcon::history), color, 20);
}

// Three lines narrowing downwards: the filter list icon.
QIcon filterListIcon(const QColor& color) {
    // The canvas is larger than the 22 pixel icon size of the button, so the icon is scaled down
    // rather than up. Each bar is centred on x = 24: 6 + 36/2, 12 + 24/2 and 19 + 10/2. Keep that
    // sum when changing a width.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(6, 11, 36, 4), 2, 2);
    painter.drawRoundedRect(QRectF(12, 22, 24, 4), 2, 2);
    painter.drawRoundedRect(QRectF(19, 33, 10, 4), 2, 2);
    return QIcon(pixmap);
}

void showAuditSnack(QWidget* where, const QString& text, MessageType type) {
    // Without a messenger for this widget the message is dropped silently.
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(where)) {
        messenger->showSnackBar(text, type);
    }
}

QLabel* mutedAuditLabel(const QString& text) {
    QLabel* label = plainLabel(text);
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    return label;
}

}  // namespace

// The constructor can stop early in two places, without a session or without a permitted role, and
// then the grid, the buttons and the filter card stay null. The methods that use them are reached
// only through calls and connections made after the role check. The query fields are set before
// either exit, so the public fetchArgs() and filtering() work on a screen that stopped early too.
AuditLogScreen::AuditLogScreen(std::optional<QString> model, std::optional<qint64> object, QWidget* parent)
    : QWidget(parent), modelName_(std::move(model)), objectId_(object) {
    setObjectName(QStringLiteral("audit_log_screen"));
    // Calendar days: the last seven days including today, whatever the clock did overnight.
    end_ = Clock::instance().now().date();
    // Both ends count, so six days back gives seven days: an end of 10 March gives a start of 4
    // March.
    start_ = end_.addDays(-kAuditDaysBack);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // With no user configuration there is no role to check, so the screen stays empty.
    if (!session || !session->userConfig()) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const int role = session->userConfig()->effectiveRole();

    // Created without a parent because its place depends on the role: the plain bar below when
    // access is refused, otherwise the app bar of the current grid.
    titles_ = new QWidget;
    titles_->setObjectName(QStringLiteral("audit_titles"));
    auto* titles = new QVBoxLayout(titles_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    title_ = plainLabel(l10n.auditTitle());
    title_->setObjectName(QStringLiteral("audit_title"));
    title_->setFont(themeFont(TextRole::titleLarge));
    titles->addWidget(title_);
    range_ = plainLabel();
    range_->setObjectName(QStringLiteral("audit_range"));
    range_->setFont(themeFont(TextRole::bodySmall));
    titles->addWidget(range_);

    // Other roles see the title and a notice. Returning here also means that neither the events
    // nor the filter options are requested for them.
    if (role != 100 && role != 80) {
        range_->hide();
        auto* bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("audit_app_bar"));
        auto* row = new AppBarLayout(bar, 0, 6);
        row->setContentsMargins(16, 8, 12, 8);
        auto* lead = new QVBoxLayout;
        lead->addWidget(titles_);
        row->setLead(lead);
        column_->addWidget(bar);
        FullPageNotice::Options options;
        options.type = MessageType::warning;
        options.text = l10n.auditNoAccess();
        options.docsPage = DocsPage::auditLog;
        auto* notice = new FullPageNotice(std::move(options));
        notice->setObjectName(QStringLiteral("audit_no_access"));
        column_->addWidget(notice, 1);
        return;
    }

    // The title lines and these actions live in the card grid's app bar, after its "Updated" time and its
    // Refresh button; every new query's grid takes them over. The bar stands above the filter card.
    const QColor primary = themeColor(ColorRole::primary);
    // The three buttons are members rather than parts of one grid because they outlive it;
    // rebuildGrid() passes the same objects to each new grid.
    download_ = new ResponsiveButton(l10n.auditDownload(), frameIcon(FrameIcon::download, primary, 20));
    download_->setObjectName(QStringLiteral("audit_download"));
    connect(download_, &QToolButton::clicked, this, [this] { download(); });
    filterButton_ = new QToolButton;
    filterButton_->setObjectName(QStringLiteral("audit_filter_toggle"));
    filterButton_->setToolTip(l10n.auditFilters());
    filterButton_->setAutoRaise(true);
    filterButton_->setIconSize(QSize(22, 22));
    // Opening or closing the filters does not change the query, so the chrome is refreshed and the
    // grid keeps its loaded page.
    connect(filterButton_, &QToolButton::clicked, this, [this] {
        filterOpen_ = !filterOpen_;
        refreshChrome();
    });
    dates_ = new ResponsiveButton(l10n.auditDateRange(), appIcon(AppIcon::dateRange, primary, 20));
    dates_->setObjectName(QStringLiteral("audit_dates"));
    connect(dates_, &QToolButton::clicked, this, [this] { selectDates(); });

    // Two empty placeholders fix the order in the column, filter card above grid, and give the
    // first replaceWidget() calls something to swap out. The grid's stretch of 1 lets it take the
    // remaining height.
    filterCard_ = new QWidget;
    column_->addWidget(filterCard_);
    grid_ = new QWidget;
    column_->addWidget(grid_, 1);
    // Must come after the buttons and placeholders exist, since it uses all of them. The options
    // are requested last; until they arrive the filter card works with its "all" entries alone.
    rebuildGrid();
    loadOptions();
}

bool AuditLogScreen::filtering() const {
    // The date range does not count as a filter, because there is always one. The object id is not
    // looked at here; narrowTo() and clearFilters() change it together with the model name.
    return action_ || staff_ || modelName_;
}

QVariantMap AuditLogScreen::fetchArgs() const {
    // The grid and the CSV export both take their query from here, so a new filter added here
    // reaches both. Filters that are not set are left out of the map instead of being sent as
    // empty values.
    QVariantMap args{{QStringLiteral("start"), pythonDateFmt.format(start_)},
                     {QStringLiteral("end"), pythonDateFmt.format(end_)}};
    if (action_) {
        args.insert(QStringLiteral("action"), *action_);
    }
    if (staff_) {
        args.insert(QStringLiteral("staff_id"), *staff_);
    }
    if (modelName_) {
        args.insert(QStringLiteral("model_name"), *modelName_);
    }
    if (objectId_) {
        args.insert(QStringLiteral("object_id"), *objectId_);
    }
    return args;
}

// A new query gives a new grid, which loads its first page at once with its progress indicator.
void AuditLogScreen::rebuildGrid() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    GenericCrudGridPagination<AuditEvent>::Inputs inputs;
    inputs.fetch = [](QVariantMap args) { return AuditService::fetch(std::move(args)); };
    inputs.titleAndBody = [this](const AuditEvent& event) { return titleAndBody(event); };
    // This is a snapshot of the query. Changing a filter field later does not alter a grid that
    // already exists, which is why each handler that changes one calls rebuildGrid() afterwards.
    inputs.fetchArgs = fetchArgs();
    inputs.limit = pageSize;
    CrudGridView::Chrome chrome;
    // An empty result is worded differently when a filter may be the cause. A short date range
    // alone still gives the "nothing" text.
    chrome.emptyTitle = filtering() ? l10n.auditNoMatchTitle() : l10n.auditNothingTitle();
    chrome.emptySubtitle = filtering() ? l10n.auditNoMatchBody() : l10n.auditNothingBody();
    chrome.docsPage = DocsPage::auditLog;
    chrome.grid = GridConfiguration{1, 1, 1};
    chrome.showDivider = true;
    // The new grid must receive the title block and the buttons before the old bar is discarded
    // below. Widgets still sitting in the old bar would be destroyed with it, leaving the member
    // pointers dangling.
    chrome.titleWidget = titles_;
    chrome.appBarActions = {download_, filterButton_, dates_};
    auto* grid = new GenericCrudGridPagination<AuditEvent>(std::move(inputs), std::move(chrome));
    grid->setObjectName(QStringLiteral("audit_grid"));
    // The new grid takes the old one's position in the column. The old widget is still a child of
    // this screen after the swap, so it has to be hidden and deleted explicitly. Deletion is
    // deferred because this method can run inside a click handler of a button in the old grid, by
    // way of narrowTo().
    column_->replaceWidget(grid_, grid);
    grid_->hide();
    grid_->deleteLater();
    grid_ = grid;
    QWidget* bar = grid->appBar();
    // The bar is placed in this screen's column, above the filter card, and not inside the grid.
    // It therefore does not go away with the grid and is removed separately here. On the first
    // call there is no earlier bar.
    column_->insertWidget(0, bar);
    if (gridBar_) {
        column_->removeWidget(gridBar_);
        gridBar_->hide();
        gridBar_->deleteLater();
    }
    gridBar_ = bar;
    refreshChrome();
}

// Brings the title, range text, buttons and filter card in line with the fields without fetching
// anything. It needs a grid bar and buttons that already exist, so it is called from rebuildGrid()
// and the filter button only.
void AuditLogScreen::refreshChrome() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    if (modelName_) {
        // Model "StaffMember" with object 7 reads "StaffMember #7"; without an object id the model
        // name stands alone.
        const QString record =
            objectId_ ? QStringLiteral("%1 #%2").arg(*modelName_).arg(*objectId_) : *modelName_;
        title_->setText(l10n.auditRecordHistory(record));
    } else {
        title_->setText(l10n.auditTitle());
    }
    range_->setText(shortDateFmt.format(start_) + QStringLiteral(" - ") + shortDateFmt.format(end_));
    // Green also marks filters that are in force while the panel has not been opened by the
    // button.
    const bool green = filterOpen_ || filtering();
    filterButton_->setIcon(filterListIcon(green ? kFilterGreen : themeColor(ColorRole::onSurfaceVariant)));
    filterButton_->setProperty("active", green);
    // Repeated here so that a rebuild during a running export leaves the button disabled.
    download_->setEnabled(!downloading_);
    rebuildFilterCard();
}

// The card is built afresh from the fields each time instead of being updated, so the boxes hold
// no state of their own. A selection that is not stored in action_ or staff_ is lost at the next
// rebuild.
void AuditLogScreen::rebuildFilterCard() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QWidget* card = nullptr;
    // An active filter keeps the card visible even when filterOpen_ is false. Pressing the filter
    // button then flips the flag but the card stays until the filters are cleared.
    if (filterOpen_ || filtering()) {
        card = new QWidget;
        card->setObjectName(QStringLiteral("audit_filter_card"));
        auto* outer = new QVBoxLayout(card);
        outer->setContentsMargins(16, 4, 16, 8);
        auto* panel = new QFrame;
        panel->setObjectName(QStringLiteral("audit_filter_panel"));
        panel->setStyleSheet(
            QStringLiteral("QFrame#audit_filter_panel { background: %1; border-radius: 12px; }")
                .arg(themeColorName(ColorRole::surfaceContainerLow)));
        auto* flow = new FlowLayout(panel, 12, 12);
        flow->setContentsMargins(12, 12, 12, 12);

        auto* actionBox = new QComboBox;
        actionBox->setObjectName(QStringLiteral("audit_filter_action"));
        actionBox->setFixedWidth(240);
        actionBox->setToolTip(l10n.auditFilterAction());
        actionBox->setAccessibleName(l10n.auditFilterAction());
        // The invalid QVariant marks the "all" entry. The handlers below recognise it with
        // isValid() and turn it into an unset filter, so a real value of 0 remains a usable
        // filter.
        actionBox->addItem(l10n.auditAllActions(), QVariant());
        auto* staffBox = new QComboBox;
        staffBox->setObjectName(QStringLiteral("audit_filter_staff"));
        staffBox->setFixedWidth(240);
        staffBox->setToolTip(l10n.auditFilterStaff());
        staffBox->setAccessibleName(l10n.auditFilterStaff());
        staffBox->addItem(l10n.auditAllStaff(), QVariant());
        if (options_) {
            for (const AuditActionOption& option : options_->actions) {
                actionBox->addItem(option.label, option.value);
            }
            for (const AuditActor& actor : options_->staff) {
                staffBox->addItem(actor.isActive ? actor.name : l10n.auditStaffInactive(actor.name),
                                  actor.id);
            }
        }
        if (action_) {
            // findData() gives -1 when the value is not in the list, for example before the
            // options have loaded. The box then stays on its first entry, and loadOptions()
            // rebuilds the card once the entries are there.
            const int index = actionBox->findData(*action_);
            if (index >= 0) {
                actionBox->setCurrentIndex(index);
            }
        }
        if (staff_) {
            const int index = staffBox->findData(*staff_);
            if (index >= 0) {
                staffBox->setCurrentIndex(index);
            }
        }
        // The activated signal comes only from a choice by the user, so restoring the selection
        // with setCurrentIndex() cannot start another rebuild. The value is read before
        // rebuildGrid(), which replaces the card this box belongs to.
        connect(actionBox, &QComboBox::activated, this, [this, actionBox](int index) {
            const QVariant value = actionBox->itemData(index);
            action_ = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
            rebuildGrid();
        });
        connect(staffBox, &QComboBox::activated, this, [this, staffBox](int index) {
            const QVariant value = staffBox->itemData(index);
            staff_ = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
            rebuildGrid();
        });
        auto labelled = [](const QString& caption, QWidget* field) {
            auto* box = new QWidget;
            auto* fieldColumn = new QVBoxLayout(box);
            fieldColumn->setContentsMargins(0, 0, 0, 0);
            fieldColumn->setSpacing(2);
            fieldColumn->addWidget(mutedAuditLabel(caption));
            fieldColumn->addWidget(field);
            return box;
        };
        flow->addWidget(labelled(l10n.auditFilterAction(), actionBox));
        flow->addWidget(labelled(l10n.auditFilterStaff(), staffBox));
        if (filtering()) {
            auto* clear = new QPushButton(appIcon(AppIcon::close, themeColor(ColorRole::primary), 18),
                                          l10n.auditClearFilters());
            clear->setObjectName(QStringLiteral("audit_filter_clear"));
            styleTextButton(clear);
            connect(clear, &QPushButton::clicked, this, [this] { clearFilters(); });
            flow->addWidget(clear);
        }
        outer->addWidget(panel);
    } else {
        // When hidden, an empty widget of no height keeps the slot, so the next rebuild again has
        // a widget to replace.
        card = new QWidget;
        card->setFixedHeight(0);
    }
    // Deferred deletion matters here: the rebuild is often started by a box or the clear button
    // inside the old card, and that widget must survive until its signal handler has returned.
    column_->replaceWidget(filterCard_, card);
    filterCard_->hide();
    filterCard_->deleteLater();
    filterCard_ = card;
}

// Called by the grid for an event to get its heading and its content. The heading holds the icon,
// label and time; the body holds the details line and the buttons. Notable actions use the error
// colour for icon and label.
std::pair<QWidget*, QWidget*> AuditLogScreen::titleAndBody(const AuditEvent& event) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool notable = auditActionIsNotable(event.action);
    const QColor accent = notable ? themeColor(ColorRole::error) : themeColor(ColorRole::primary);

    auto* title = new QWidget;
    title->setObjectName(QStringLiteral("audit_event_%1").arg(event.id));
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(auditIconFor(auditActionIcon(event.action), accent).pixmap(20, 20));
    row->addWidget(icon);
    QLabel* label = plainLabel(auditActionLabel(l10n, event));
    label->setObjectName(QStringLiteral("audit_event_label"));
    QFont bold = themeFont(TextRole::bodyMedium);
    bold.setBold(true);
    label->setFont(bold);
    label->setProperty("notable", notable);
    if (notable) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
    }
    // The stretch gives the label the spare width and pushes the time to the right edge.
    row->addWidget(label, 1);
    QLabel* time = mutedAuditLabel(dateTimeFmt.format(event.created.toLocalTime()));
    time->setObjectName(QStringLiteral("audit_event_time"));
    row->addWidget(time);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(details(event));
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    // Only events that carry a folio id get the button.
    if (event.folioId) {
        auto* open = new QPushButton(l10n.auditOpenFolio());
        open->setObjectName(QStringLiteral("audit_open_folio"));
        styleTextButton(open);
        // Copied out because the handler runs long after the event reference has ended; the
        // record's name and id below are copied for the same reason.
        const qint64 folioId = *event.folioId;
        connect(open, &QPushButton::clicked, this, [this, folioId] { openFolio(folioId); });
        actions->addWidget(open);
    }
    // Left out once the log is narrowed to a model.
    if (!modelName_) {
        auto* only = new QPushButton(l10n.auditThisRecordOnly());
        only->setObjectName(QStringLiteral("audit_only_this_record"));
        styleTextButton(only);
        const QString modelName = event.modelName;
        const qint64 objectId = event.objectId;
        connect(only, &QPushButton::clicked, this,
                [this, modelName, objectId] { narrowTo(modelName, objectId); });
        actions->addWidget(only);
    }
    column->addLayout(actions);
    return {title, body};
}

QWidget* AuditLogScreen::details(const AuditEvent& event) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("audit_event_details"));
    auto* flow = new FlowLayout(line, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    QString who;
    // The staff name wins over the device's e-mail address, and the "unknown" text is used only
    // when both are absent.
    if (event.staffName) {
        who = l10n.auditByStaff(*event.staffName);
    } else if (event.deviceUserEmail) {
        who = l10n.auditByDevice(*event.deviceUserEmail);
    } else {
        who = l10n.auditByUnknown();
    }
    // One line where the card has room; wrapped between words where not.
    QLabel* whoLabel = new LineLimitedLabel(who, 0);
    whoLabel->setObjectName(QStringLiteral("audit_event_who"));
    flow->addWidget(whoLabel);
    if (event.modelName != QStringLiteral("StaffMember")) {
        const QString record = QStringLiteral("%1 #%2").arg(event.modelName).arg(event.objectId);
        QLabel* recordLabel = mutedAuditLabel(record);
        recordLabel->setObjectName(QStringLiteral("audit_event_record"));
        // Caps a long record name so it cannot stretch the line; the tooltip holds the full text.
        recordLabel->setMaximumWidth(320);
        recordLabel->setToolTip(plainToolTip(record));
        flow->addWidget(recordLabel);
    }
    // Each remaining metadata entry becomes one tag. The "folio" key and entries without a value
    // are skipped. Underscores turn into spaces, so a key "old_price" is shown as "old price".
    for (const auto& [key, value] : event.metadata) {
        if (key == QStringLiteral("folio") || value.isNull() || value.isUndefined()) {
            continue;
        }
        QString name = key;
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        QLabel* text = plainLabel(name + QStringLiteral(": ") + jsonValueText(value));
        text->setObjectName(QStringLiteral("audit_event_tag"));
        text->setFont(themeFont(TextRole::bodySmall));
        // The text colour is fixed because the tag's yellow is fixed too; a theme colour could
        // become unreadable on it in a dark theme.
        text->setStyleSheet(QStringLiteral("color: #3E2723;"));
        auto* tag = new Label({kTagYellow, text, 6, QMargins(8, 2, 8, 2)});
        flow->addWidget(tag);
    }
    return line;
}

QCoro::Task<> AuditLogScreen::loadOptions() {
    QPointer<AuditLogScreen> self(this);
    try {
        auto awaited1 = AuditService::filterOptions();
        AuditFilterOptions options = co_await awaited1;
        // The answer may arrive after the screen has gone, so no member may be touched before this
        // check. The rebuild fills the boxes and restores the current selection.
        if (self) {
            options_ = std::move(options);
            rebuildFilterCard();
        }
    } catch (...) {
        // The dropdowns keep their "all" entries.
    }
}

QCoro::Task<> AuditLogScreen::selectDates() {
    const QDate today = Clock::instance().now().date();
    DateRangePickerDialog::Options options;
    // The picker offers days from 1095 days ago up to today, with today read anew at each opening
    // so that a screen left open overnight is not a day behind.
    options.firstDate = today.addDays(-kAuditPickerDaysBack);
    options.lastDate = today;
    options.initial = DateRange{start_, end_};
    QPointer<AuditLogScreen> self(this);
    auto picking = pickDateRange(this, options);
    const std::optional<DateRange> picked = co_await picking;
    // The screen must be checked before anything else is used. An empty result means no range was
    // chosen, and the current one stays.
    if (!self || !picked) {
        co_return;
    }
    // daysTo() counts steps between days, so one is added to include both ends. 1 March to 31 May
    // is 91 + 1 = 92 days and is accepted; ending on 1 June makes 93 and is refused, with the old
    // range left in place.
    if (picked->start.daysTo(picked->end) + 1 > maxRangeDays) {
        showAuditSnack(this, AppLocalizations::of(this).auditRangeTooLong(), MessageType::warning);
        co_return;
    }
    start_ = picked->start;
    end_ = picked->end;
    rebuildGrid();
}

QCoro::Task<> AuditLogScreen::download() {
    // Stops a second export while one is running. The flag, not only the disabled button, is
    // needed because refreshChrome() sets the button from it.
    if (downloading_) {
        co_return;
    }
    QPointer<AuditLogScreen> self(this);
    downloading_ = true;
    download_->setEnabled(false);
    // The file name is formed before the first wait, like the query passed to the export, so both
    // describe the same range even if the user picks other dates meanwhile.
    const QString name = QStringLiteral("audit-log-%1-to-%2.csv")
                             .arg(pythonDateFmt.format(start_), pythonDateFmt.format(end_));
    std::exception_ptr failure;
    QString text;
    try {
        auto awaited2 = AuditService::exportCsv(fetchArgs());
        text = co_await awaited2;
    } catch (...) {
        // The error is kept rather than shown here, so that one check of the screen below covers
        // both success and failure before the snack bar uses it.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showAuditSnack(this, backendFormError(failure), MessageType::error);
    } else {
        auto saving = saveOrDownloadCsv(text, name, this);
        co_await saving;
    }
    // Saving is another wait during which the screen may be closed, hence a second check before
    // the button is enabled again.
    if (self) {
        downloading_ = false;
        download_->setEnabled(true);
    }
}

void AuditLogScreen::openFolio(qint64 folioId) {
    if (AppRouter* router = AppRouter::instance()) {
        // Folio 42 opens "/room/bookings/42/0". The push is a coroutine that nobody waits for
        // here, so it is detached under a description. Without a router the click does nothing.
        detach(router->push(QStringLiteral("/room/bookings/%1/0").arg(folioId)),
               "Opening a folio from the audit log");
    }
}

void AuditLogScreen::narrowTo(const QString& modelName, qint64 objectId) {
    // Action and staff filters stay in force, so the result is this record's events that also
    // match them.
    modelName_ = modelName;
    objectId_ = objectId;
    rebuildGrid();
}

// Drops the record as well, including one given to the constructor, so a record's history becomes
// the general log. The date range and the open state of the panel are kept.
void AuditLogScreen::clearFilters() {
    action_.reset();
    staff_.reset();
    modelName_.reset();
    objectId_.reset();
    rebuildGrid();
}
