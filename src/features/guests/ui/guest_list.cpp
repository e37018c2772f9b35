/*
 * Lists guests page by page, with search, and opens the form, the booking history and the delete
 * dialog from its rows. _fetchGuests replaces the list with its first page and _loadMore appends
 * the next one; both send appliedQuery_, the last submitted search text, not what is being typed.
 * Each first-page load takes a new loadGeneration_, and an answer carrying an older number is
 * dropped, so overlapping loads can't mix their rows. State is changed first and then drawn:
 * render picks the progress page, the error notice or the table, and renderTable refreshes the
 * table alone. Coroutines check a QPointer to the list after a wait before using its members.
 */
#include "features/guests/ui/guest_list.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "core/utilities.h"
#include "features/guests/guest_service.h"
#include "features/guests/ui/guest_booking_history.h"
#include "features/guests/ui/guest_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/loyalty_tier.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Gives an empty list when there is no session or its configuration is absent, so callers need no
// null check.
QList<PyTupleIntStr> tiersOf(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session && session->userConfig() ? session->userConfig()->loyaltyTiers : QList<PyTupleIntStr>();
}

// Country code 1 with number 5550123 gives "+1 5550123". The Phone column uses this text both for
// display and as its sort key.
QString phoneText(const Party& party) {
    return QStringLiteral("+%1 %2").arg(party.contactNumberCountryCode).arg(party.contactNumber);
}

// A missing address and one made only of blanks both give an empty text; any other address is
// returned as stored, untrimmed.
QString emailText(const Party& party) {
    const QString email = party.email.value_or(QString());
    return email.trimmed().isEmpty() ? QString() : email;
}

// The offset counts guests, not pages. The q entry is sent even when the query is empty.
QueryParams pageQuery(int offset, const QString& query) {
    return QueryParams{{QStringLiteral("limit"), QString::number(GuestList::pageSize)},
                       {QStringLiteral("offset"), QString::number(offset)},
                       {QStringLiteral("q"), query}};
}

// A function of its own because _deleteGuest is a coroutine, and GCC 12 miscompiles QStringLiteral
// inside a coroutine body.
QString deletionSuccessText() {
    return QStringLiteral("Deletion successful");
}

QString loadFailureSubtitle() {
    return QStringLiteral(
               "Please try restarting or reloading the app in a few minutes. If the issue persists, "
               "don't hesitate to contact us at ") +
           QString::fromUtf8(dovrel::build::supportEmail) + QStringLiteral(" for assistance.");
}

}  // namespace

// Builds the widgets first, then applies the initial query, then draws and loads. render uses the
// search bar, the toggle, the stack and the overlay, so all of them must exist before it is
// called.
GuestList::GuestList(std::optional<QString> initialQuery, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("guest_list"));
    // Lets the list itself take keyboard focus, which the F5 shortcut below depends on.
    setFocusPolicy(Qt::StrongFocus);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    searchBar_ = buildSearchBar();
    column->addWidget(searchBar_);
    body_ = new QStackedWidget;
    progress_ = new FullScreenProgress;
    body_->addWidget(progress_);
    table_ = new DvDataTable;
    // The last row and the totals sit clear of the floating add button.
    table_->setFloatingButtonRoom(DvDataTable::floatingButtonRoom);
    table_->setObjectName(QStringLiteral("guest_table"));
    body_->addWidget(table_);
    column->addWidget(body_, 1);
    // Made with the stack as its argument rather than added as a page, so it can lie over the
    // table while a silent reload runs.
    overlay_ = new FullScreenTransparentProgress(body_);
    overlay_->hide();

    searchToggle_ = new QToolButton;
    searchToggle_->setObjectName(QStringLiteral("guest_search_toggle"));
    styleIconButton(searchToggle_);
    connect(searchToggle_, &QToolButton::clicked, this, [this] { toggleSearch(); });
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("guest_refresh"));
    refresh->setIcon(appIcon(AppIcon::refresh, themeColor(ColorRole::onSurface), 22));
    refresh->setToolTip(AppLocalizations::of(this).commonRefresh() + QStringLiteral(" (F5)"));
    styleIconButton(refresh);
    connect(refresh, &QToolButton::clicked, this, [this] { _fetchGuests(false); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works only while the focus is in this list or one of its children, so other pages can
    // have an F5 of their own.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { _fetchGuests(false); });

    auto* add = new QPushButton(appIcon(AppIcon::add, themeColor(ColorRole::surface), 20),
                                QStringLiteral("Add Guest"));
    add->setObjectName(QStringLiteral("fab_new_guest"));
    add->setMinimumHeight(48);
    styleFloatingButton(add);
    connect(add, &QPushButton::clicked, this, [this] { _openForm(std::nullopt); });

    AppScaffold::Options frame;
    frame.title = QStringLiteral("Guests");
    frame.actions = {refresh, searchToggle_};
    frame.body = content;
    // In a box of its own, so the frame places the button by its full height.
    auto* floating = new QWidget;
    auto* floatingLayout = new QVBoxLayout(floating);
    floatingLayout->setContentsMargins(0, 0, 0, 0);
    floatingLayout->addWidget(add);
    frame.floating = floating;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(frame)));

    const QString query = initialQuery.value_or(QString());
    // Set before the first load, so that load is already filtered, and the bar is opened so the
    // user can see which search is in force.
    if (!query.isEmpty()) {
        searchField_->setText(query);
        appliedQuery_ = query;
        searchOpen_ = true;
    }
    render();
    _fetchGuests();
    // Hands out a silent reload. The lambda reads appliedQuery_ when it runs, so it follows later
    // searches.
    setWriteReload(this, [this] { return _fetchGuests(false); });
}

// Creates searchField_ as well as the bar, so it has to run before anything reads the field.
// Typing alone loads nothing: only Enter and the search button call _search.
QWidget* GuestList::buildSearchBar() {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("guest_search_bar"));
    bar->setFixedHeight(64);
    bar->setStyleSheet(QStringLiteral("#guest_search_bar { border-bottom: 1px solid %1; }")
                           .arg(themeColorName(ColorRole::outlineVariant)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("guest_search_field"));
    searchField_->setPlaceholderText(QStringLiteral("Search by name or contact number"));
    searchField_->setClearButtonEnabled(true);
    searchField_->setMinimumHeight(36);
    searchField_->setStyleSheet(
        QStringLiteral(
            "QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 4px 8px; background: white; }")
            .arg(themeColorName(ColorRole::outline)));
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { _search(); });
    row->addWidget(searchField_, 1);
    auto* go = new QToolButton;
    go->setObjectName(QStringLiteral("guest_search_button"));
    go->setIcon(appIcon(AppIcon::search, themeColor(ColorRole::onSurface), 22));
    go->setToolTip(AppLocalizations::of(this).commonSearch());
    styleIconButton(go);
    connect(go, &QToolButton::clicked, this, [this] { _search(); });
    row->addWidget(go);
    return bar;
}

// Takes the first letters of the first and last words: "ana maria lopez" gives "AL", "ana" gives
// "A", and an empty or blank name gives "?". Words in between are ignored.
QString GuestList::_initials(const QString& name) {
    // Static, so the pattern is built once and not for every row drawn.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return QStringLiteral("?");
    }
    if (parts.size() == 1) {
        return parts.first().left(1).toUpper();
    }
    return (parts.first().left(1) + parts.last().left(1)).toUpper();
}

// Applies a query that comes from outside after construction. Nothing happens if it is already
// both applied and in the field; if "ann" is applied but the field was edited to "anna", passing
// "ann" resets the field and loads again.
void GuestList::setInitialQuery(const std::optional<QString>& query) {
    const QString text = query.value_or(QString());
    if (text == appliedQuery_ && text == searchField_->text()) {
        return;
    }
    searchField_->setText(text);
    appliedQuery_ = text;
    // A query can open the bar but an empty one does not close it; only toggleSearch closes it.
    searchOpen_ = searchOpen_ || !text.isEmpty();
    render();
    _fetchGuests();
    setWriteReload(this, [this] { return _fetchGuests(false); });
}

// Closing the bar also drops the search and loads the full list, so no hidden filter stays in
// force. Opening it changes no rows and therefore loads nothing.
void GuestList::toggleSearch() {
    if (searchOpen_) {
        appliedQuery_.clear();
        searchField_->clear();
    }
    searchOpen_ = !searchOpen_;
    render();
    if (searchOpen_) {
        // Comes after render, which makes the bar holding this field visible.
        searchField_->setFocus();
    } else {
        _fetchGuests();
    }
}

// Copies the field into appliedQuery_, which later pages and reloads keep using while the user
// types something else.
void GuestList::_search() {
    appliedQuery_ = searchField_->text();
    _fetchGuests();
}

// Loads the first page. With showLoading the progress page replaces the content; without it the
// load is silent, leaving the rows in place under the overlay. A silent load started during a
// visible one leaves loading_ set, so the progress page stays until an answer that still counts
// arrives.
QCoro::Task<> GuestList::_fetchGuests(bool showLoading) {
    // Taking a new number makes every earlier load stale. If load 5 is waiting when F5 starts load
    // 6, the answer to 5 finds loadGeneration_ at 6 and is dropped, whichever arrives first.
    const quint64 generation = ++loadGeneration_;
    firstPageLoading_ = true;
    // A page in flight continues the list this load replaces: its answer will be dropped. A silent reload
    // keeps the rows in view, so the page the user scrolled for is asked again once the fresh list is in.
    pageAfterReload_ = !showLoading && (pageAfterReload_ || loadingMore_);
    // Cleared here because the dropped page returns without clearing it, and _loadMore would then
    // refuse further pages.
    loadingMore_ = false;
    reloading_ = !showLoading;
    if (showLoading) {
        loading_ = true;
        failed_ = false;
    }
    render();
    QPointer<GuestList> self(this);
    std::optional<GuestPage> page;
    try {
        // The exception is swallowed on purpose: page stays empty, and that alone marks the
        // failure below.
        page = co_await GuestService::fetchGuests(pageQuery(0, appliedQuery_));
    } catch (...) {
    }
    // The order matters, since loadGeneration_ is a member and may be read only if the list still
    // exists. A stale load leaves the flags alone, because they now describe the newer one.
    if (!self || generation != loadGeneration_) {
        co_return;
    }
    loading_ = false;
    reloading_ = false;
    // Must be cleared before _loadMore is called below, which would otherwise only note the wish
    // for a page and return.
    firstPageLoading_ = false;
    // Reads the wish and clears it in one step, so one scroll during a reload leads to one extra
    // page.
    const bool pageWanted = std::exchange(pageAfterReload_, false);
    if (page) {
        guests_ = page->items;
        total_ = page->count;
        // Pages loaded earlier are gone with the replaced rows, so counting starts again and the
        // next offset is one pageSize. After a failure the old rows, total and page count are all
        // kept.
        pagesLoaded_ = 1;
    } else {
        failed_ = true;
    }
    render();
    if (page && pageWanted) {
        co_await _loadMore();
    }
}

// Appends the next page when the table reports that its end is near. It may be called repeatedly:
// a call during another page load, before a total is known, or with all rows present does nothing.
QCoro::Task<> GuestList::_loadMore() {
    if (firstPageLoading_) {
        // The next page's offset belongs to the list the reload brings; it is asked for once that list is in.
        pageAfterReload_ = reloading_ && total_.has_value();
        co_return;
    }
    // If pageSize were 50 and the total 120, pages would be asked at offsets 50 and 100; with 120
    // rows held, the next call stops here.
    if (loadingMore_ || !total_ || guests_.size() >= *total_) {
        co_return;
    }
    loadingMore_ = true;
    // Read but not raised: a further page belongs to the current list and must not make it stale.
    const quint64 generation = loadGeneration_;
    // Draws once before the wait, so the table can show that more rows are on their way.
    renderTable();
    QPointer<GuestList> self(this);
    std::optional<GuestPage> page;
    QString failure;
    try {
        // The offset comes from the number of pages received, not from guests_.size(), which
        // _deleteGuest lowers before the server has answered.
        page = co_await GuestService::fetchGuests(pageQuery(pagesLoaded_ * pageSize, appliedQuery_));
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    // A page that belongs to a list replaced meanwhile is dropped; the newer load owns the flags.
    if (!self || generation != loadGeneration_) {
        co_return;
    }
    loadingMore_ = false;
    if (page) {
        guests_.append(page->items);
        // Raised only on success, so after a failure the next call asks for the same offset again.
        ++pagesLoaded_;
    } else {
        showSnack(failure, int(MessageType::error));
    }
    renderTable();
}

// Brings the whole view in line with the state. Loading takes precedence over a failure, and a
// failure over the table, so exactly one page of the stack is current.
void GuestList::render() {
    searchBar_->setVisible(searchOpen_);
    searchToggle_->setIcon(
        appIcon(searchOpen_ ? AppIcon::close : AppIcon::search, themeColor(ColorRole::onSurface), 22));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    searchToggle_->setToolTip(searchOpen_ ? l10n.commonCloseSearch() : l10n.commonSearch());
    // The error notice is made anew when needed, so the earlier one leaves the stack first;
    // otherwise each render after a failure would add another page. deleteLater is used because
    // the notice's own refresh action can lead here.
    if (notice_) {
        body_->removeWidget(notice_);
        notice_->deleteLater();
    }
    if (loading_) {
        // The progress page already shows the wait, so the overlay isn't needed on top of it.
        overlay_->hide();
        body_->setCurrentWidget(progress_);
        return;
    }
    if (failed_) {
        overlay_->setVisible(reloading_);
        FullPageNotice::Options options;
        options.type = MessageType::error;
        options.message = new TitleSubtitleMessage(QStringLiteral("Error occurred"), loadFailureSubtitle());
        options.onRefresh = [this](bool) { _fetchGuests(); };
        options.docsPage = DocsPage::guests;
        notice_ = new FullPageNotice(std::move(options));
        notice_->setObjectName(QStringLiteral("guest_list_error"));
        body_->addWidget(notice_);
        body_->setCurrentWidget(notice_);
        // Raised after the page change, so the overlay lies above the page that has just become
        // current.
        overlay_->raise();
        return;
    }
    renderTable();
    body_->setCurrentWidget(table_);
    overlay_->setVisible(reloading_);
    overlay_->raise();
}

QWidget* GuestList::emptyNotice() {
    FullPageNotice::Options options;
    options.type = MessageType::info;
    options.message = new TitleSubtitleMessage(
        QStringLiteral("No guests found"),
        QStringLiteral(
            "To add guests, please create a room reservation and add guest to it. Your guest list will "
            "appear here once you've added guests. You can also add a new guests using the button "
            "below."));
    options.docsPage = DocsPage::guests;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(QStringLiteral("guest_list_empty"));
    return notice;
}

// Passes the table a complete new set of inputs: rows, columns, actions and the loading mark.
// Changes to guests_ or loadingMore_ show up only after this call.
void GuestList::renderTable() {
    // Read once per call and captured by value in the tier column's lambdas, which the table holds
    // after this method has returned.
    const QList<PyTupleIntStr> tiers = tiersOf(this);
    DvTableInputs<Guest> inputs;
    inputs.rows = guests_;
    DvColumn<Guest> name;
    name.label = QStringLiteral("Name");
    name.value = [](const Guest& guest) { return guest.party.name; };
    name.cell = [](const Guest& guest) {
        DvCell cell{guest.party.name};
        cell.avatarText = _initials(guest.party.name);
        cell.avatarColor = loyaltyTierColor(guest.loyaltyTier);
        return cell;
    };
    name.flex = 2.2;
    name.priority = DvColumnPriority::primary;
    // Lower case makes the sort ignore capitals, while the cell still shows the name as written.
    // The email column does the same.
    name.sortKey = [](const Guest& guest) { return QVariant(guest.party.name.toLower()); };
    DvColumn<Guest> tier;
    tier.label = QStringLiteral("Tier");
    tier.value = [tiers](const Guest& guest) { return loyaltyTierLabel(guest.loyaltyTier, tiers); };
    tier.cell = [tiers](const Guest& guest) {
        DvCell cell{loyaltyTierLabel(guest.loyaltyTier, tiers)};
        // Without a label the cell stays plain, so no empty coloured chip is drawn.
        if (!cell.text.isEmpty()) {
            const QColor color = loyaltyTierColor(guest.loyaltyTier);
            cell.color = color;
            cell.bold = true;
            cell.chipColor = color;
            // The tier's colour serves three strengths: full for the text, 55 percent for the
            // border and 12 percent for the fill, which keeps the label readable on its own
            // colour.
            cell.chipColor.setAlphaF(0.12);
            cell.chipBorderColor = color;
            cell.chipBorderColor.setAlphaF(0.55);
        }
        return cell;
    };
    tier.flex = 1.2;
    tier.sortKey = [tiers](const Guest& guest) {
        return QVariant(loyaltyTierLabel(guest.loyaltyTier, tiers));
    };
    DvColumn<Guest> phone;
    phone.label = QStringLiteral("Phone");
    phone.value = [](const Guest& guest) { return phoneText(guest.party); };
    phone.flex = 1.4;
    // The key is the displayed text, so it is a string and not a number.
    phone.sortKey = [](const Guest& guest) { return QVariant(phoneText(guest.party)); };
    DvColumn<Guest> email;
    email.label = QStringLiteral("Email");
    email.value = [](const Guest& guest) { return emailText(guest.party); };
    email.flex = 1.6;
    email.sortKey = [](const Guest& guest) { return QVariant(emailText(guest.party).toLower()); };
    DvColumn<Guest> dob;
    dob.label = QStringLiteral("DOB");
    // Empty without a date of birth, rather than the record's "-".
    dob.value = [](const Guest& guest) { return guest.dob ? guest.dobDisplay() : QString(); };
    // Uses the date itself rather than its display text, so the order is by time. A guest without
    // a date of birth gives an invalid QVariant.
    dob.sortKey = [](const Guest& guest) { return guest.dob ? QVariant(guest.dob->date()) : QVariant(); };
    dob.priority = DvColumnPriority::wideOnly;
    inputs.columns = {name, tier, phone, email, dob};
    // Built from the guest's id, so a row keeps its key when the list is reloaded or reordered.
    inputs.rowKey = [](const Guest& guest) { return QStringLiteral("guest_row_%1").arg(guest.id); };
    inputs.onTap = [this](const Guest& guest) { _openForm(guest); };
    inputs.emptyNotice = emptyNotice();
    inputs.onNearEnd = [this] { _loadMore(); };
    inputs.loadingMore = loadingMore_;
    inputs.trailingWidth = 96;
    // Wide rows get a button for each action; narrow rows get one button that opens showRowMenu
    // with the same two actions. The lambdas hold their own copy of the guest, so they stay valid
    // when guests_ is replaced.
    inputs.trailing = [this](const Guest& guest, bool wide) {
        if (!wide) {
            return QList<DvTrailing>{{QString(),
                                      appIcon(AppIcon::moreVert, themeColor(ColorRole::onSurface), 20),
                                      AppLocalizations::of(this).commonMoreActions(), QColor(),
                                      [this, guest] { showRowMenu(guest); }}};
        }
        return QList<DvTrailing>{
            {QString(), appIcon(AppIcon::history, themeColor(ColorRole::onSurface), 20),
             QStringLiteral("Past bookings"), QColor(), [this, guest] { _openBookingHistory(guest); }},
            {QString(), appIcon(AppIcon::deleteIcon, redColor, 20), QStringLiteral("Delete"), QColor(),
             [this, guest] { _confirmDelete(guest); }},
        };
    };
    table_->setInputs(std::move(inputs));
}

// Offers the row actions at the mouse pointer. popup returns at once, so the menu lives on the
// heap and deletes itself when it closes.
void GuestList::showRowMenu(const Guest& guest) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("guest_row_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* bookings = menu->addAction(QStringLiteral("Past bookings"));
    bookings->setData(QStringLiteral("bookings"));
    QAction* remove = menu->addAction(QStringLiteral("Delete"));
    remove->setData(QStringLiteral("delete"));
    connect(bookings, &QAction::triggered, this, [this, guest] { _openBookingHistory(guest); });
    connect(remove, &QAction::triggered, this, [this, guest] { _confirmDelete(guest); });
    menu->popup(QCursor::pos());
}

// Opens the form, empty for nullopt or filled with the given guest, and waits until it closes. The
// guest is taken by value because the coroutine outlives the click that started it.
QCoro::Task<> GuestList::_openForm(std::optional<Guest> guest) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QPointer<GuestList> self(this);
    // Pushed in a statement of its own: GCC 12 destroys the captures of a lambda temporary in a co_await
    // operand twice, which released the texts this list's rows share with the captured guest.
    const Completer<QVariant> closed = navigator->push([guest] { return new GuestForm(guest); });
    const QVariant result = co_await closed;
    // The page's result holds a Guest only if it closed with one; leaving the form any other way
    // gives no reload. The reload is silent, so the rows stay in view.
    if (self && result.canConvert<Guest>()) {
        _fetchGuests(false);
    }
}

QCoro::Task<> GuestList::_openBookingHistory(Guest guest) {
    if (Navigator* navigator = Navigator::of(this)) {
        const qint64 id = guest.id;
        // The lambda captures only the id, a plain integer, so it shares no texts with the list's
        // rows. Nothing is reloaded when the history closes.
        const Completer<QVariant> closed = navigator->push([id] { return new GuestBookingHistory(id); });
        co_await closed;
    }
}

// Builds the question but does not show it; _confirmDelete runs it. Cancel rejects the dialog
// directly, while confirming starts disableAndClose, which accepts it when the work is done.
QDialog* GuestList::disableDialog(const Guest& guest) {
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("guest_disable_dialog"));
    dialog->setWindowTitle(QStringLiteral("Disable"));
    useDialogSurface(dialog);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    QLabel* title = plainLabel(QStringLiteral("Disable \"%1\"?").arg(guest.party.name));
    title->setFont(themeFont(TextRole::headlineSmall));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(plainLabel(QStringLiteral("This guest will be disabled.")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("guest_disable_cancel"));
    styleTextButton(cancel);
    auto* confirm = new QPushButton(QStringLiteral("Disable"));
    confirm->setObjectName(QStringLiteral("guest_disable_confirm"));
    styleFilledButton(confirm);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The list and the dialog can each disappear while the request runs, so both are passed on as
    // guarded pointers.
    QPointer<QDialog> watched(dialog);
    QPointer<GuestList> self(this);
    // The dialog stays open, its buttons off, until the disable and the reload behind it have finished.
    connect(confirm, &QPushButton::clicked, dialog, [self, watched, guest, confirm, cancel] {
        confirm->setEnabled(false);
        cancel->setEnabled(false);
        disableAndClose(self, watched, guest);
    });
    return dialog;
}

// Takes everything by value, since the lambda that calls it belongs to a connection that ends with
// the dialog. After the wait it touches only the dialog, and only if that still exists.
QCoro::Task<> GuestList::disableAndClose(QPointer<GuestList> list, QPointer<QDialog> dialog, Guest guest) {
    if (list) {
        co_await list->_deleteGuest(guest);
    }
    if (dialog) {
        dialog->accept();
    }
}

QCoro::Task<> GuestList::_confirmDelete(Guest guest) {
    // Waits for the dialog to close and ignores the result, because the confirm button has already
    // done the deletion by then.
    co_await DialogProvider::instance().run(disableDialog(guest));
}

// Removes the row at once and sends the request afterwards. Either way a silent reload follows, so
// the list ends with the server's rows and total rather than the local guess.
QCoro::Task<> GuestList::_deleteGuest(Guest guest) {
    QPointer<GuestList> self(this);
    guests_.removeIf([&guest](const Guest& row) { return row.id == guest.id; });
    renderTable();
    QString failure;
    try {
        co_await GuestService::deleteGuest(guest.id);
    } catch (...) {
        // Only the text is kept here, because C++ does not allow co_await inside a catch handler
        // and the failure path has to wait for a reload. An empty text below means the deletion
        // succeeded.
        failure = backendWriteError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (!failure.isEmpty()) {
        // The row comes back with the reload, and the user learns why.
        showSnack(failure, int(MessageType::error));
        co_await _fetchGuests(false);
        co_return;
    }
    // The reload comes before the success message, so the message appears over the refreshed list.
    co_await _fetchGuests(false);
    // Tested a second time because the reload was another wait during which the list may have been
    // destroyed.
    if (self) {
        showSnack(deletionSuccessText(), int(MessageType::info));
    }
}

// The type is a MessageType passed as an int. If no messenger is found the text is dropped, so
// callers need no check.
void GuestList::showSnack(const QString& text, int type) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, MessageType(type));
    }
}
