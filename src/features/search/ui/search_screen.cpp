/*
 * Runs the search page: text typed into the field becomes a backend search, and its answer is
 * shown as filter chips and a sectioned list of tappable hits. Typing goes through a delay timer
 * while Return and F5 search at once, and both end in searchRun, which stores an answer or an
 * error and calls render. The methods share a small state (results, error, filter, loading flags),
 * and render derives the visible page from it, so state is changed first and drawn afterwards.
 * Requests are coroutines that may outlive the screen, so each one checks a guarded pointer after
 * its wait before touching members.
 */
#include "features/search/ui/search_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/currency.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/search/search_service.h"
#include "features/search/table_order_opening.h"
#include "features/search/ui/search_results_view.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/choice_chip.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const AppLocalizations& searchTexts() {
    return AppLocalizations::current();
}

// The values are ARGB, so the grey is black at alpha 0x8A, 138 of 255 or about 54 percent, and
// mixes with whatever is painted beneath it.
const QColor statusGreen = QColor::fromRgba(0xFF4CAF50);
const QColor statusGrey = QColor::fromRgba(0x8A000000);
const QColor blueGrey = QColor::fromRgba(0xFF607D8B);

// Open orders and active bookings green, invoiced grey, everything else (or no status) red.
QColor searchStatusColor(std::optional<qint64> status) {
    if (status == 1) {
        return statusGreen;
    }
    if (status == 2) {
        return statusGrey;
    }
    return redColor;
}

// Names the field that made the hit match, for fields the tile would not make obvious. Any other
// field gives an empty string, which the tile shows as no badge.
QString matchBadge(const QString& matchField) {
    if (matchField == QLatin1String("phone") || matchField == QLatin1String("customer_phone")) {
        return searchTexts().searchMatchedPhone();
    }
    if (matchField == QLatin1String("id_card_number")) {
        return searchTexts().searchMatchedIdCard();
    }
    if (matchField == QLatin1String("ota_reservation_code")) {
        return searchTexts().searchMatchedOta();
    }
    if (matchField == QLatin1String("occupant_name")) {
        return searchTexts().searchMatchedOccupant();
    }
    return {};
}

// Empty parts are dropped before joining, so no separator is left dangling: "101", "" and "X9"
// give "101 · X9". A part made only of spaces is not empty and stays.
QString joinDetail(const QStringList& parts) {
    QStringList kept = parts;
    kept.removeAll(QString());
    return kept.join(QStringLiteral(" · "));
}

// The conversion to local time comes before the date is taken, because the day can differ: 23:30
// UTC is already the next day at UTC+2.
QString searchDate(const QDateTime& moment) {
    return shortDateFmtWithYear.format(moment.toLocalTime().date());
}

QString searchShortDate(const QDateTime& moment) {
    return shortDateFmt.format(moment.toLocalTime().date());
}

// Builds a new note without a parent on each call, so the caller must put it into a layout that
// takes it over. It is used both above the hits and inside the page for no hits.
QWidget* restrictedNote() {
    auto* note = new QFrame;
    note->setObjectName(QStringLiteral("search_restricted_note"));
    QColor tint = themeColor(ColorRole::primary);
    tint.setAlphaF(0.08);
    // The rule is bound to the object name, so the tinted background and the rounding do not
    // spread to the icon and text labels inside the frame.
    note->setStyleSheet(QStringLiteral("#search_restricted_note { background: %1; border-radius: 8px; }")
                            .arg(cssColor(tint)));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(
        appIconPixmap(AppIcon::lock, themeColor(ColorRole::primary), 18, note->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* text = plainLabel(searchTexts().searchRestrictedMoney());
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return note;
}

}  // namespace

// Builds the widgets once; later changes go through render. The last step either starts a search
// for the given text or arranges for the field to get the focus when the screen is first shown.
SearchScreen::SearchScreen(std::optional<QString> q, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("search_screen"));

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("search_box"));
    box->setStyleSheet(
        QStringLiteral("#search_box { border: 1px solid %1; border-radius: 8px; background: white; }"
                       "#search_field { border: none; background: transparent; }")
            .arg(themeColorName(ColorRole::outline)));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(10, 2, 6, 2);
    boxRow->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(AppIcon::search, themeColor(ColorRole::onSurfaceVariant), 20));
    boxRow->addWidget(icon);
    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("search_field"));
    field_->setPlaceholderText(searchTexts().searchHint());
    field_->setMinimumHeight(36);
    // The text is set before textChanged is connected, so the initial query does not start the
    // typing timer. The end of the constructor searches for it directly instead.
    field_->setText(q.value_or(QString()));
    boxRow->addWidget(field_, 1);
    fieldProgress_ = new BaseProgressIndicator(18);
    fieldProgress_->setObjectName(QStringLiteral("search_field_progress"));
    boxRow->addWidget(fieldProgress_);
    clearButton_ = new QToolButton;
    clearButton_->setObjectName(QStringLiteral("search_clear"));
    clearButton_->setIcon(appIcon(AppIcon::close, themeColor(ColorRole::onSurfaceVariant), 18));
    // The text is looked up in Qt's own translation context, not among the app's texts.
    clearButton_->setToolTip(QCoreApplication::translate("QPlatformTheme", "Cancel"));
    styleIconButton(clearButton_);
    boxRow->addWidget(clearButton_);
    // Clearing the field emits textChanged, so onTextChanged drops the results and cancels the
    // request; nothing more has to be reset here.
    connect(clearButton_, &QToolButton::clicked, this, [this] {
        field_->clear();
        field_->setFocus();
    });
    connect(field_, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* chipBar = new QWidget;
    chipRow_ = new QHBoxLayout(chipBar);
    chipRow_->setContentsMargins(0, 0, 0, 0);
    chipRow_->setSpacing(8);
    auto* chipScroll = new QScrollArea;
    chipScroll->setObjectName(QStringLiteral("search_filter_bar"));
    chipScroll->setWidget(chipBar);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(44);
    chipScroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    chipScroll->viewport()->setAutoFillBackground(false);
    chipBar->setAutoFillBackground(false);

    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("search_head"));
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(16, 8, 16, 4);
    headColumn->setSpacing(8);
    headColumn->addWidget(box);
    headColumn->addWidget(chipScroll);

    body_ = new QStackedWidget;
    progressPage_ = new FullScreenProgress;
    progressPage_->setObjectName(QStringLiteral("search_progress"));
    body_->addWidget(progressPage_);
    resultsPage_ = new QWidget;
    resultsPage_->setObjectName(QStringLiteral("search_results_page"));
    auto* resultsColumn = new QVBoxLayout(resultsPage_);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    resultsColumn->setSpacing(8);
    // This note lives as long as the results page and is only shown or hidden by renderResults.
    restrictedNote_ = restrictedNote();
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(16, 4, 16, 0);
    noteRow->addWidget(restrictedNote_);
    resultsColumn->addLayout(noteRow);
    resultsView_ = new SearchResultsView;
    resultsView_->setShowMoreText(searchTexts().searchShowMore());
    resultsView_->setShowMore([this](const QString& key) { detach(showMore(key), "search show more"); });
    resultsColumn->addWidget(resultsView_, 1);
    body_->addWidget(resultsPage_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(head);
    column->addWidget(body_, 1);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // With this context F5 works only while the focus is in this screen or one of its children, so
    // it does not fire for other pages in the same window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { submit(); });

    AppScaffold::Options frame;
    frame.title = searchTexts().searchTitle();
    frame.body = content;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(frame)));

    setTabOrder(field_, clearButton_);
    // A search needs at least two characters after trimming: " a " counts as one and starts
    // nothing. The same limit holds in onTextChanged, submit and showMore, and render picks its
    // hint pages to match.
    if (trimmedText().size() >= 2) {
        runSearch(trimmedText());
    } else {
        focusOnShow_ = true;
        render();
    }
}

// Stops the pending timer and the running search. Coroutines still waiting find their guarded
// pointer null when they resume and leave without using the members.
SearchScreen::~SearchScreen() {
    if (typingTimer_) {
        typingTimer_->cancel();
    }
    if (cancelToken_) {
        cancelToken_->cancel();
    }
}

void SearchScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focusOnShow_) {
        focusOnShow_ = false;
        // The focus is set from the event loop, after the show event has been handled. The field
        // is the timer's context object, so the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
    }
}

QString SearchScreen::trimmedText() const {
    return field_->text().trimmed();
}

// Takes a query from outside. No value leaves the field as it is, and the same text does nothing,
// so setting a query twice does not start a second search.
void SearchScreen::setQuery(const std::optional<QString>& q) {
    if (q && *q != field_->text()) {
        field_->setText(*q);  // runs the text-changed step
    }
}

// Each edit restarts the delay, so typing "ab" and then "abc" within it searches only for "abc".
// Earlier results stay on screen meanwhile, unless the text has become too short to search for.
void SearchScreen::onTextChanged() {
    if (typingTimer_) {
        typingTimer_->cancel();
        typingTimer_.reset();
    }
    const QString text = trimmedText();
    if (text.size() >= 2) {
        QPointer<SearchScreen> self(this);
        // The timer keeps the text as it was at this edit; any later edit cancels the timer and
        // starts one with the newer text.
        typingTimer_ = Clock::instance().startTimer(std::chrono::milliseconds(typingDelayMs), [self, text] {
            if (self) {
                self->runSearch(text);
            }
        });
    } else {
        // A cancelled run leaves searchRun without touching the state, so results, error and the
        // loading flag have to be reset here.
        if (cancelToken_) {
            cancelToken_->cancel();
        }
        results_.reset();
        error_.reset();
        loading_ = false;
    }
    render();
}

// Searches at once for Return and F5, even when the text has not changed. The waiting timer is
// dropped first, or the same text would be searched a second time when it fires.
void SearchScreen::submit() {
    if (typingTimer_) {
        typingTimer_->cancel();
        typingTimer_.reset();
    }
    if (trimmedText().size() >= 2) {
        runSearch(trimmedText());
    }
}

void SearchScreen::runSearch(const QString& text) {
    detach(searchRun(text), "search run");
}

// Performs one search from request to drawn answer. The text is taken by value because the
// coroutine goes on after its caller has returned, when a reference could dangle.
QCoro::Task<> SearchScreen::searchRun(QString text) {
    if (cancelToken_) {
        cancelToken_->cancel();
    }
    // Each run has its own token, shared with the request, so cancelling the previous run cannot
    // affect this one.
    auto token = std::make_shared<CancelToken>();
    cancelToken_ = token;
    // The number identifies this run after the wait. If runs 4 and 5 are started and the answer to
    // 4 still arrives, 4 no longer equals the counter and the answer is dropped.
    const int run = ++runCounter_;
    loading_ = true;
    // Only the error is cleared. The previous results are kept, so a repeated search leaves the
    // old hits visible with the progress mark in the field, and the full progress page appears
    // only when there are none.
    error_.reset();
    render();

    QPointer<SearchScreen> self(this);
    std::optional<SearchResults> answer;
    std::optional<QString> failure;
    try {
        auto request = SearchService::search(text, std::nullopt, std::nullopt, token);
        answer = co_await request;
    } catch (const HttpError& error) {
        if (error.kind == HttpErrorKind::cancel) {
            co_return;  // a newer run or an edit took over; it set the state
        }
        failure = backendFormError(error);
    } catch (...) {
        // An answer that cannot be read ends the run like a failed request.
        failure = backendFormError(std::current_exception());
    }
    // The pointer is tested first because the counter is a member and can be read only while the
    // screen exists.
    if (!self || run != self->runCounter_) {
        co_return;
    }
    loading_ = false;
    if (answer) {
        results_ = std::move(answer);
        // A filter on a section without hits in the new answer would leave an empty list, and
        // renderChips makes no chip for such a section, so the view goes back to all sections.
        if (filter_ && results_->sections.countOf(*filter_) == 0) {
            filter_.reset();
        }
    } else {
        error_ = failure;
    }
    render();
}

// Fetches one section again with a larger request and puts it in place of the short one; the other
// sections stay as they are.
QCoro::Task<> SearchScreen::showMore(QString key) {
    const QString text = trimmedText();
    // One flag serves all sections, so a second press is ignored until the first request has
    // ended, even in another section.
    if (text.size() < 2 || loadingMore_) {
        co_return;
    }
    loadingMore_ = true;
    renderResults();
    // The counter is read but not raised: loading more does not make a search outdated, but a
    // search started meanwhile makes this answer outdated.
    const int run = runCounter_;
    QPointer<SearchScreen> self(this);
    std::optional<SearchResults> answer;
    QString failure;
    try {
        auto request = SearchService::search(text, key, showMoreLimit);
        answer = co_await request;
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    loadingMore_ = false;
    // All three conditions are needed: the request may have failed, the results may have been
    // cleared by an edit, or a newer run may have started, whose hits must not be mixed with
    // these.
    if (answer && results_ && run == runCounter_) {
        results_->sections.replaceSection(key, answer->sections);
    }
    // The failure goes to a snack bar and not into error_, because render would then replace the
    // hits already shown with a full error page.
    if (!answer) {
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
            messenger->showSnackBar(failure, MessageType::error);
        }
    }
    render();
}

// Filters the results already held, without a new request; no value shows all sections.
void SearchScreen::setFilter(std::optional<QString> key) {
    filter_ = std::move(key);
    render();
}

void SearchScreen::pushLocation(const QString& location, const QVariant& extra) {
    if (AppRouter* router = AppRouter::instance()) {
        detach(router->push(location, extra), "search open hit");
    }
}

// Folio 7 with booking 12 opens "/room/bookings/7/12". Callers pass 0 as the booking when the hit
// has none.
void SearchScreen::openBooking(qint64 folioId, qint64 bookingId) {
    pushLocation(QStringLiteral("/room/bookings/%1/%2").arg(folioId).arg(bookingId));
}

// Fetches the order first and then opens its page with it. The hit is a copy, since the results it
// came from may be replaced during the wait.
QCoro::Task<> SearchScreen::openTableOrder(TableHit hit) {
    // While one order is being fetched, taps on any table hit are ignored, so two pages cannot be
    // pushed by quick taps.
    if (openingOrder_) {
        co_return;
    }
    openingOrder_ = hit.reservationId;
    // Redraws the list so that the tapped tile shows its busy mark; tilesOf finds it by comparing
    // ids with openingOrder_.
    renderResults();
    QPointer<SearchScreen> self(this);
    QVariant order;
    std::optional<QString> failure;
    try {
        auto fetching = tableOrderFetch()(hit.reservationId);
        order = co_await fetching;
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // Reset before either outcome is drawn, otherwise the tile would stay busy and further taps
    // would be refused.
    openingOrder_.reset();
    if (failure) {
        // The error takes over the whole body. The results are kept behind it, but render shows
        // them again only after error_ is cleared by a new run or by shortening the text.
        error_ = failure;
        render();
        co_return;
    }
    renderResults();
    // Status 1 opens the current tab and any other status the history tab, so an open order 12
    // leads to "/restaurant/reservation/12?tab=tab-current".
    const QString tab = hit.status == 1 ? QStringLiteral("tab-current") : QStringLiteral("tab-history");
    pushLocation(QStringLiteral("/restaurant/reservation/%1?tab=%2").arg(hit.reservationId).arg(tab), order);
}

// The currency format follows the organisation's country; without a session or a loaded user
// config it falls back to "US".
QString SearchScreen::money(Money amount) const {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    QString country = QStringLiteral("US");
    if (session && session->userConfig()) {
        country = session->userConfig()->orgCountry;
    }
    return formatCurrency(country, true, 2, amount);
}

QString SearchScreen::sectionLabel(const QString& key) const {
    if (key == searchkeys::bookings) {
        return searchTexts().searchSectionBookings();
    }
    if (key == searchkeys::tables) {
        return searchTexts().searchSectionTables();
    }
    if (key == searchkeys::invoices) {
        return searchTexts().searchSectionInvoices();
    }
    if (key == searchkeys::receipts) {
        return searchTexts().searchSectionReceipts();
    }
    if (key == searchkeys::guests) {
        return searchTexts().searchSectionGuests();
    }
    // An unknown key is shown as it is, so its section still has a heading.
    return key;
}

// Turns the hits of one section into tiles with their tap actions. It is called again for each
// redraw of the list, so passing state such as the busy mark is simply read afresh. Without
// results, or for an unknown key, the list is empty.
QList<SearchTile> SearchScreen::tilesOf(const QString& key) const {
    QList<SearchTile> tiles;
    if (!results_) {
        return tiles;
    }
    const SearchSections& sections = results_->sections;
    // The tap actions call methods that change the screen, so they need a non-const pointer
    // although this method is const. The pointer turns null if the screen is destroyed before a
    // tap.
    QPointer<SearchScreen> self(const_cast<SearchScreen*>(this));
    if (key == searchkeys::bookings) {
        const QColor accent = QColor::fromRgba(0xFF3F51B5);
        for (const BookingHit& hit : sections.bookings.results) {
            SearchTile tile;
            tile.key = QStringLiteral("search_booking_%1").arg(hit.folioId);
            tile.icon = appIcon(AppIcon::hotel, accent, 22);
            tile.accent = accent;
            tile.title = QStringLiteral("#%1").arg(hit.folioDisplayId);
            tile.subtitle = hit.guestName;
            QString dates;
            // The range appears only when both ends are known; otherwise dates stays empty and
            // joinDetail leaves it out.
            if (hit.start && hit.end) {
                dates = searchShortDate(*hit.start) + QStringLiteral(" – ") + searchShortDate(*hit.end);
            }
            tile.detail = joinDetail({hit.rooms, dates, hit.otaReservationCode});
            if (!hit.statusLabel.isEmpty()) {
                tile.trailingText = hit.statusLabel;
                tile.trailingIsBadge = true;
                tile.trailingColor = searchStatusColor(hit.status);
            }
            tile.badgeText = matchBadge(hit.matchField);
            tile.badgeColor = themeColor(ColorRole::primary);
            // The ids are copied into the action because hit refers to an element of the results,
            // which a later search may replace.
            const qint64 folio = hit.folioId;
            const qint64 booking = hit.reservationId.value_or(0);
            tile.open = [self, folio, booking] {
                if (self) {
                    self->openBooking(folio, booking);
                }
            };
            tiles.append(tile);
        }
    } else if (key == searchkeys::tables) {
        const QColor accent = QColor::fromRgba(0xFFFF5722);
        for (const TableHit& hit : sections.tables.results) {
            SearchTile tile;
            tile.key = QStringLiteral("search_table_%1").arg(hit.reservationId);
            tile.icon = appIcon(AppIcon::restaurant, accent, 22);
            tile.accent = accent;
            tile.title = QStringLiteral("#%1").arg(hit.displayId);
            tile.subtitle = hit.customerName;
            tile.detail = joinDetail({hit.tableName, searchDate(hit.created), hit.customerPhone});
            // An empty openingOrder_ equals no id, so at most the order being fetched is marked
            // busy.
            tile.busy = openingOrder_ == hit.reservationId;
            if (!hit.statusLabel.isEmpty()) {
                tile.badgeText = hit.statusLabel;
                tile.badgeColor = searchStatusColor(hit.status);
            }
            tile.open = [self, hit] {
                if (self) {
                    detach(self->openTableOrder(hit), "search open table order");
                }
            };
            tiles.append(tile);
        }
    } else if (key == searchkeys::invoices) {
        const QColor accent = QColor::fromRgba(0xFF009688);
        for (const InvoiceHit& hit : sections.invoices.results) {
            SearchTile tile;
            tile.key = QStringLiteral("search_invoice_%1").arg(hit.invoiceId);
            tile.icon = appIcon(AppIcon::receiptLong, accent, 22);
            tile.accent = accent;
            tile.title = hit.docNoString;
            tile.subtitle = hit.title;
            // The guest's name always has its place, even when empty.
            tile.detail = searchDate(hit.docDate) + QStringLiteral(" · ") + hit.guestName;
            tile.trailingText = money(hit.total);
            // The order decides the badge: an invoice that is both voided and settled shows as
            // voided. Only one that is neither has room for the badge telling which field matched.
            if (hit.voided) {
                tile.badgeText = searchTexts().searchVoided();
                tile.badgeColor = redColor;
            } else if (!hit.settled) {
                tile.badgeText = matchBadge(hit.matchField);
                tile.badgeColor = themeColor(ColorRole::primary);
            } else {
                tile.badgeText = searchTexts().searchSettled();
                tile.badgeColor = statusGreen;
            }
            const qint64 id = hit.invoiceId;
            tile.open = [self, id] {
                if (self) {
                    self->pushLocation(QStringLiteral("/invoices/%1").arg(id));
                }
            };
            tiles.append(tile);
        }
    } else if (key == searchkeys::receipts) {
        for (const ReceiptHit& hit : sections.receipts.results) {
            const QColor accent = QColor::fromRgba(hit.isAdvance() ? 0xFFFF9800 : 0xFF607D8B);
            SearchTile tile;
            // The kind is part of the key, so receipts of different kinds with the same id still
            // get different keys.
            tile.key = QStringLiteral("search_receipt_%1_%2").arg(hit.kind).arg(hit.receiptId);
            tile.icon = appIcon(hit.isAdvance() ? AppIcon::payments : AppIcon::wallet, accent, 22);
            tile.accent = accent;
            tile.title = hit.docNoString;
            tile.subtitle =
                hit.isAdvance() ? searchTexts().searchAdvance() : searchTexts().searchSecurityDeposit();
            tile.detail =
                joinDetail({searchDate(hit.created), hit.guestName,
                            hit.folioDisplayId ? QStringLiteral("#%1").arg(*hit.folioDisplayId) : QString()});
            tile.trailingText = money(hit.amount);
            tile.badgeText = hit.status;
            tile.badgeColor = blueGrey;
            // A receipt without a folio has no page to open, so open stays empty and the tile does
            // not react to taps.
            if (hit.folioId) {
                const qint64 folio = *hit.folioId;
                tile.open = [self, folio] {
                    if (self) {
                        self->openBooking(folio, 0);
                    }
                };
            }
            tiles.append(tile);
        }
    } else if (key == searchkeys::guests) {
        const QColor accent = QColor::fromRgba(0xFF9C27B0);
        for (const GuestHit& hit : sections.guests.results) {
            SearchTile tile;
            tile.key = QStringLiteral("search_guest_%1").arg(hit.guestId);
            tile.icon = appIcon(AppIcon::person, accent, 22);
            tile.accent = accent;
            tile.title = hit.name;
            tile.subtitle = hit.contactNumber;
            tile.detail = joinDetail({hit.email, hit.idCardNumber});
            tile.badgeText = matchBadge(hit.matchField);
            tile.badgeColor = themeColor(ColorRole::primary);
            const QString name = hit.name;
            // Opens the guest list by name and not by id. The action needs only the name and the
            // router, so it holds no pointer to the screen.
            tile.open = [name] {
                if (AppRouter* router = AppRouter::instance()) {
                    // Percent encoding keeps special characters inside the value: "Ann & Bo"
                    // becomes "Ann%20%26%20Bo", where a bare "&" would end the query parameter.
                    router->go(QStringLiteral("/guests?query=") +
                               QString::fromUtf8(QUrl::toPercentEncoding(name)));
                }
            };
            tiles.append(tile);
        }
    }
    return tiles;
}

// The name of the page now shown, which is the object name set in the constructor or by
// noticePage.
QString SearchScreen::bodyName() const {
    QWidget* current = body_->currentWidget();
    return current ? current->objectName() : QString();
}

// Keeps at most one notice page in the stack: the previous one is taken out and deleted later, and
// the new one is owned by the stack. It does not show the page; the caller passes the returned
// widget to setCurrentWidget.
QWidget* SearchScreen::noticePage(QWidget* notice, const QString& name) {
    if (noticePage_) {
        body_->removeWidget(noticePage_);
        noticePage_->deleteLater();
    }
    notice->setObjectName(name);
    noticePage_ = notice;
    body_->addWidget(notice);
    return notice;
}

void SearchScreen::renderFieldEnd() {
    fieldProgress_->setVisible(loading_);
    // Tests the raw text and not the trimmed one, so a field holding only spaces can still be
    // cleared.
    clearButton_->setVisible(!loading_ && !field_->text().isEmpty());
}

// Builds the chips anew for each render, since their counts, labels and checked state depend on
// the results and the filter.
void SearchScreen::renderChips() {
    for (QToolButton* chip : chips_) {
        // Deletion is deferred because a click on a chip leads here through setFilter and render,
        // while that chip is still emitting its signal.
        chip->deleteLater();
    }
    chips_.clear();
    while (chipRow_->count() > 0) {
        // takeAt hands over the layout item, which has to be deleted here. This frees the item or
        // the stretch but not the chip widget, which deleteLater handles.
        delete chipRow_->takeAt(0);
    }
    const bool anyHits = results_ && !results_->isEmpty();
    QToolButton* all = makeChoiceChip(searchTexts().searchFilterAll(), QStringLiteral("search_filter_all"));
    all->setChecked(!filter_);
    all->setEnabled(anyHits);
    connect(all, &QToolButton::clicked, this, [this] { setFilter(std::nullopt); });
    chips_.append(all);
    if (anyHits) {
        // Chips follow the fixed order of the keys, while the list follows orderedKeys of the
        // results. A section without hits gets no chip.
        for (const QString& key : searchkeys::fixedOrder()) {
            const int count = results_->sections.countOf(key);
            if (count == 0) {
                continue;
            }
            QToolButton* chip = makeChoiceChip(QStringLiteral("%1 %2").arg(sectionLabel(key)).arg(count),
                                               QStringLiteral("search_filter_") + key);
            chip->setChecked(filter_ == key);
            connect(chip, &QToolButton::clicked, this, [this, key] { setFilter(key); });
            chips_.append(chip);
        }
    }
    for (QToolButton* chip : chips_) {
        chipRow_->addWidget(chip);
    }
    chipRow_->addStretch(1);
}

// Hands the list its sections, leaving out empty and filtered ones. It is also called without
// render when only a busy or loading mark changes, which leaves the chips and the current page
// alone.
void SearchScreen::renderResults() {
    QList<SearchSectionRows> sections;
    if (results_) {
        for (const QString& key : results_->orderedKeys()) {
            const int count = results_->sections.countOf(key);
            if (count == 0 || (filter_ && *filter_ != key)) {
                continue;
            }
            SearchSectionRows rows;
            // The header carries the section's full count as given by countOf, not the number of
            // tiles made for it.
            rows.header = {key, sectionLabel(key), count, results_->sections.isTruncated(key)};
            rows.tiles = tilesOf(key);
            sections.append(rows);
        }
    }
    resultsView_->setSections(std::move(sections), loadingMore_);
    restrictedNote_->setVisible(results_ && !results_->restricted.isEmpty());
}

// Chooses the page by the first condition that holds: error, no text, one character, no results
// yet, no hits, and last the list. The order matters, since results kept from an earlier run must
// not hide an error.
void SearchScreen::render() {
    renderFieldEnd();
    renderChips();
    const QString text = trimmedText();
    if (error_) {
        FullPageNotice::Options options;
        options.type = MessageType::error;
        options.text = *error_;
        body_->setCurrentWidget(
            noticePage(new FullPageNotice(std::move(options)), QStringLiteral("search_error")));
        return;
    }
    if (text.isEmpty()) {
        FullPageNotice::Options options;
        options.message =
            new TitleSubtitleMessage(searchTexts().searchTitle(), searchTexts().searchStartPrompt());
        body_->setCurrentWidget(
            noticePage(new FullPageNotice(std::move(options)), QStringLiteral("search_start")));
        return;
    }
    if (text.size() == 1) {
        FullPageNotice::Options options;
        options.text = searchTexts().searchTooShort();
        body_->setCurrentWidget(
            noticePage(new FullPageNotice(std::move(options)), QStringLiteral("search_too_short")));
        return;
    }
    // Also covers the typing delay: two characters are there, but no request has been sent yet.
    if (!results_) {
        body_->setCurrentWidget(progressPage_);
        return;
    }
    if (results_->isEmpty()) {
        auto* message = new QWidget;
        auto* column = new QVBoxLayout(message);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        // The message names the query stored with the results, because the field may already hold
        // newer text.
        column->addWidget(new TitleSubtitleMessage(searchTexts().searchNoResults(results_->query),
                                                   searchTexts().searchStartPrompt()));
        if (!results_->restricted.isEmpty()) {
            // A note of its own is needed here: restrictedNote_ belongs to the results page, and
            // this one is deleted together with the notice page.
            column->addWidget(restrictedNote());
        }
        FullPageNotice::Options options;
        options.message = message;
        body_->setCurrentWidget(
            noticePage(new FullPageNotice(std::move(options)), QStringLiteral("search_no_results")));
        return;
    }
    // The list is filled before its page is brought to the front, so the previous hits are not
    // shown first.
    renderResults();
    body_->setCurrentWidget(resultsPage_);
}
