/*
 * Shows the hall bookings of a date range either as a diary or as a list of cards, and switches
 * between the two. Both views share start_ and end_, which reach the backend through rangeArgs().
 * The diary loads through _fetchDiaryReservations(), which records the outcome and lets
 * renderDiary() choose between progress, failure, notice and diary; the list's grid is given a
 * fetch function of its own. The diary page is built in the constructor and the list page on first
 * need, so listPage_, listTitle_ and grid_ can be null. Bookings and the form open as pages on the
 * Navigator.
 */
#include "features/hall_reservations/ui/hall_reservations_home.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "features/hall_reservations/hall_service.h"
#include "features/hall_reservations/ui/hall_diary_view.h"
#include "features/hall_reservations/ui/hall_reservation_detail.h"
#include "features/hall_reservations/ui/hall_reservation_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/docs_page.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/date_range_title.h"
#include "shared/ui/extended_fab.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor hallRedColor(0xDD, 0x03, 0x03);

// Without a session above the widget the list is empty, which the callers handle like a session
// without halls. Deleted halls are still in it; diaryHalls() takes them out.
QList<Hall> homeSessionHalls(const QWidget* widget) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session ? session->halls() : QList<Hall>();
}

// The format is fixed to US English whatever the app's language, as in "March 5, 2024". Converting
// to local time comes first because it can change the day: 23:30 UTC on March 5 is March 6 where
// clocks are two hours ahead.
QString hallLongDate(const QDateTime& moment) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(moment.toLocalTime().date(), QStringLiteral("MMMM d, yyyy"));
}

QLabel* hallCardLabel(const QString& text, const QColor& color, const QColor& border,
                      const QColor& background) {
    QLabel* label = plainLabel(text);
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %2; background: %3; border-radius: 4px;"
                                        "padding: 1px 6px;")
                             .arg(cssColor(color), cssColor(border), cssColor(background)));
    return label;
}

}  // namespace

QString hallNames(const QList<qint64>& hallIds, const QList<Hall>& halls, const QWidget* context) {
    return hall_rules::hallNames(hallIds, halls, AppLocalizations::of(context));
}

CardListTile::CardListTile(QWidget* content, const QIcon& icon, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(icon.pixmap(18, 18));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addWidget(content, 1);
}

DealSummary::DealSummary(const HallReservation& booking, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hall_deal_summary"));
    auto* flow = new FlowLayout(this, 10, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    const QStringList items = hall_rules::dealSummaryItems(booking, AppLocalizations::of(this));
    // The position alone picks the style, so this depends on the order dealSummaryItems() returns.
    // Item 0 is bold, item 1 has the secondary colour and normal weight, item 2 is bold and red;
    // later items would be bold like the first.
    for (qsizetype i = 0; i < items.size(); ++i) {
        QLabel* item = plainLabel(items.at(i));
        QFont font = item->font();
        if (i == 1) {
            item->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(themeColor(ColorRole::secondary))));
        } else {
            font.setBold(true);
        }
        if (i == 2) {
            item->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(hallRedColor)));
        }
        item->setFont(font);
        flow->addWidget(item);
    }
}

HallReservations::HallReservations(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hall_reservations"));
    // The range has to be set before buildDiaryPage(), whose title takes start_ and end_.
    const hall_rules::HallRange range = hall_rules::defaultRange(Clock::instance().now());
    start_ = range.start;
    end_ = range.end;
    pages_ = new QStackedWidget;
    // Built even when the stored view is the list, since renderDiary() uses its widgets and can
    // run on a session change in either view.
    diaryPage_ = buildDiaryPage();
    setWriteReload(diaryPage_, [this] { return _fetchDiaryReservations(); });
    pages_->addWidget(diaryPage_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works while the focus is on this widget or one inside it, so it does not act for pages
    // that are not its children. In the list view the handler does nothing.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        if (view_ == HallPreferredUi::diary) {
            detach(_fetchDiaryReservations(), "Loading the event-space diary");
        }
    });
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, [this] {
            // A session change redraws from the bookings at hand without asking the backend. While
            // a load runs this can be skipped, because its end calls renderDiary(), which reads
            // the halls afresh.
            if (!loading_) {
                renderDiary();
            }
        });
    }

    // _restorePreferredUi
    view_ = hall_rules::readPreferredUi();
    if (view_ == HallPreferredUi::diary) {
        renderDiary();
        detach(_fetchDiaryReservations(), "Loading the event-space diary");
    } else {
        // The diary is not fetched here; _switchUi() does that when the user turns to it.
        buildListPage();
        pages_->setCurrentWidget(listPage_);
    }
}

QWidget* HallReservations::buildDiaryPage() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    diaryTitle_ = new DateRangeTitle(l10n.hallBookingsTitle(), start_, end_,
                                     [this] { detach(_selectDates(), "Picking the hall bookings range"); });
    refresh_ = new QPushButton(appIcon(AppIcon::refresh, themeColor(ColorRole::onSurface), 18),
                               l10n.commonRefresh());
    refresh_->setObjectName(QStringLiteral("hall_diary_refresh"));
    styleTextButton(refresh_);
    connect(refresh_, &QPushButton::clicked, this,
            [this] { detach(_fetchDiaryReservations(), "Loading the event-space diary"); });

    diaryBody_ = new QStackedWidget;
    diaryProgress_ = new FullScreenProgress;
    diaryFailure_ = new FullPageNotice(
        {.type = MessageType::error,
         .text = l10n.hallFailedToLoad(),
         .onRefresh = [this](bool) { detach(_fetchDiaryReservations(), "Loading the event-space diary"); },
         .docsPage = DocsPage::eventSpaces});
    diaryFailure_->setObjectName(QStringLiteral("hall_diary_failed"));
    // Shown when there are no halls to draw, not when the range has no bookings; in that case the
    // diary itself appears without any.
    diaryEmpty_ = new FullPageNotice(
        {.type = MessageType::info,
         .message = new TitleSubtitleMessage(
             l10n.hallNoBookingsTitle(),
             l10n.hallNoBookingsBody() + QStringLiteral("\n\n") + l10n.hallNoSpacesConfigured()),
         .docsPage = DocsPage::eventSpaces});
    diaryEmpty_->setObjectName(QStringLiteral("hall_diary_no_halls"));
    diaryBody_->addWidget(diaryProgress_);
    diaryBody_->addWidget(diaryFailure_);
    diaryBody_->addWidget(diaryEmpty_);

    QPushButton* newBooking = extendedFab(l10n.hallNewBooking(), QStringLiteral("fab_new_hall_booking"));
    connect(newBooking, &QPushButton::clicked, this,
            [this] { detach(_openNewBookingForm(), "Opening the hall booking form"); });
    auto* fabs = new QWidget;
    auto* column = new QVBoxLayout(fabs);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(_viewToggleFab(HallPreferredUi::list), 0, Qt::AlignRight);
    newBookingBox_ = newBooking;
    column->addWidget(newBooking, 0, Qt::AlignRight);
    return new AppScaffold(
        {.titleWidget = diaryTitle_, .actions = {refresh_}, .body = diaryBody_, .floating = fabs});
}

QPushButton* HallReservations::_viewToggleFab(HallPreferredUi target) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool toList = target == HallPreferredUi::list;
    // The button leads to the other view: the diary page's to the list, the list page's to the diary.
    auto* button = new QPushButton(
        appIcon(toList ? AppIcon::menuBook : AppIcon::dateRange, themeColor(ColorRole::onPrimary), 16),
        toList ? l10n.hallViewList() : l10n.hallViewDiary());
    button->setObjectName(QStringLiteral("hall_view_toggle"));
    button->setFixedHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
                       " padding: 0 16px; font-weight: 600; }")
            .arg(cssColor(themeColor(ColorRole::tertiary)), cssColor(themeColor(ColorRole::onPrimary))));
    connect(button, &QPushButton::clicked, this, [this, target] { _switchUi(target); });
    return button;
}

void HallReservations::_switchUi(HallPreferredUi view) {
    view_ = view;
    hall_rules::storePreferredUi(view);
    if (view == HallPreferredUi::diary) {
        pages_->setCurrentWidget(diaryPage_);
        detach(_fetchDiaryReservations(), "Loading the event-space diary");
    } else {
        if (!listPage_) {
            buildListPage();
        } else {
            // The range may have been changed from the diary while the list was hidden, so the
            // grid gets the current one. A newly built list page reads it by itself.
            grid_->setFetchArgs(rangeArgs());
        }
        pages_->setCurrentWidget(listPage_);
    }
}

// The time of day is dropped: a start of 2024-03-05 00:00 is sent as "2024-03-05". Both views use
// these arguments, so they cover the same range.
QVariantMap HallReservations::rangeArgs() const {
    return {{QStringLiteral("start"), start_.date().toString(Qt::ISODate)},
            {QStringLiteral("end"), end_.date().toString(Qt::ISODate)}};
}

QList<Hall> HallReservations::diaryHalls() const {
    QList<Hall> halls;
    for (const Hall& hall : homeSessionHalls(this)) {
        if (!hall.deleted) {
            halls.append(hall);
        }
    }
    // Compares without regard to case, and equal names keep the session's order: bar, Atrium, Bar
    // becomes Atrium, bar, Bar.
    std::stable_sort(halls.begin(), halls.end(),
                     [](const Hall& a, const Hall& b) { return a.name.toLower() < b.name.toLower(); });
    return halls;
}

// Progress replaces the old diary before the request starts, and the result or the failure is kept
// in members for renderDiary() to read.
QCoro::Task<> HallReservations::_fetchDiaryReservations() {
    loading_ = true;
    loadFailed_ = false;
    renderDiary();
    // Only the latest load decides what the diary shows.
    const int request = ++diaryRequest_;
    QPointer<HallReservations> self(this);
    try {
        CrudPage<HallReservation> page = co_await HallService::fetchHallReservations(rangeArgs());
        // self is tested first, as the page may have been destroyed during the wait. If the range
        // changes while load 1 runs, load 2 starts; whatever 1 brings later is dropped and
        // loading_ stays true until 2 is done.
        if (!self || request != diaryRequest_) {
            co_return;
        }
        diaryReservations_ = std::move(page.items);
        loading_ = false;
    } catch (...) {
        // An overtaken load must not report its failure either, or it would cover the newer load's
        // progress or bookings.
        if (!self || request != diaryRequest_) {
            co_return;
        }
        loading_ = false;
        loadFailed_ = true;
    }
    renderDiary();
}

// The order of the checks matters: loading comes before failure, failure before missing halls, and
// the diary is built when none of them applies. Bookings from an earlier load remain in
// diaryReservations_ after a failure, but are not drawn then.
void HallReservations::renderDiary() {
    const QList<Hall> halls = diaryHalls();
    newBookingBox_->setVisible(!halls.isEmpty());
    if (diary_) {
        diaryBody_->removeWidget(diary_);
        // removeWidget() takes the diary out of the stack without deleting it. deleteLater() waits
        // for the event loop, so code of the old diary that is still running can finish.
        diary_->deleteLater();
        diary_ = nullptr;
    }
    if (loading_) {
        diaryBody_->setCurrentWidget(diaryProgress_);
        return;
    }
    if (loadFailed_) {
        diaryBody_->setCurrentWidget(diaryFailure_);
        return;
    }
    if (halls.isEmpty()) {
        diaryBody_->setCurrentWidget(diaryEmpty_);
        return;
    }
    QList<HallReservation> shown;
    for (const HallReservation& booking : std::as_const(diaryReservations_)) {
        // Cancelled bookings are left out of the diary; the list's cards mark them with a badge
        // instead.
        if (!booking.isCancelled()) {
            shown.append(booking);
        }
    }
    diary_ = new HallDiaryView({.halls = halls,
                                .reservations = shown,
                                .start = start_.date(),
                                .end = end_.date(),
                                .onReservationTap =
                                    [this](const HallReservation& booking) {
                                        detach(_openBooking(booking), "Opening a hall booking");
                                    },
                                .onEmptyCellTap =
                                    [this](const Hall& hall, const QDate& day) {
                                        // A tap on a cell proposes a range that ends the day
                                        // after: March 5 becomes March 5 to March 6. The tapped
                                        // hall goes along and is chosen if the backend reports it
                                        // free.
                                        detach(_openNewBookingForm(DateRange{day, day.addDays(1)}, hall),
                                               "Opening the hall booking form");
                                    }});
    diaryBody_->addWidget(diary_);
    diaryBody_->setCurrentWidget(diary_);
}

QCoro::Task<> HallReservations::_selectDates() {
    QPointer<HallReservations> self(this);
    const QDate today = Clock::instance().now().date();
    auto picking = pickDateRange(this, {.helpText = AppLocalizations::of(this).hallBookingsTitle(),
                                        .firstDate = today.addDays(-730),
                                        .lastDate = today.addDays(1095),
                                        .initial = DateRange{start_.date(), end_.date()}});
    const std::optional<DateRange> picked = co_await picking;
    if (!self || !picked) {
        co_return;
    }
    start_ = QDateTime(picked->start, QTime(0, 0));
    end_ = QDateTime(picked->end, QTime(0, 0));
    diaryTitle_->setRange(start_, end_);
    if (listTitle_) {
        listTitle_->setRange(start_, end_);
    }
    // Only the view on show is loaded again. The other catches up in _switchUi(), which fetches
    // the diary or passes the grid the new range.
    if (view_ == HallPreferredUi::diary) {
        co_await _fetchDiaryReservations();
    } else if (grid_) {
        grid_->setFetchArgs(rangeArgs());
    }
}

void HallReservations::buildListPage() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QList<Hall> allHalls = homeSessionHalls(this);
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.hallNoBookingsTitle();
    chrome.emptySubtitle = allHalls.isEmpty() ? l10n.hallNoBookingsBody() + QStringLiteral("\n\n") +
                                                    l10n.hallNoSpacesConfigured()
                                              : l10n.hallNoBookingsBody();
    chrome.docsPage = DocsPage::eventSpaces;
    chrome.addKey = QStringLiteral("fab_new_hall_booking");
    chrome.extraFabs = {_viewToggleFab(HallPreferredUi::diary)};
    chrome.showDivider = true;

    GenericCrudGridPagination<HallReservation>::Inputs inputs;
    inputs.fetch = [](QVariantMap args) { return HallService::fetchHallReservations(std::move(args)); };
    inputs.fetchArgs = rangeArgs();
    // The halls are looked up when a card is asked for instead of being captured once, so the
    // names come from the session as it is then.
    inputs.titleAndBody = [this](const HallReservation& booking) {
        return titleAndBody(booking, homeSessionHalls(this));
    };
    inputs.itemForm = [this](std::optional<HallReservation> booking) -> QCoro::Task<QVariant> {
        if (booking) {
            co_await _openBooking(*booking);
        }
        co_return QVariant();
    };
    // Without halls there is nothing to book, so the grid gets no addForm.
    if (!allHalls.isEmpty()) {
        inputs.addForm = [this](QList<HallReservation>) -> QCoro::Task<QVariant> {
            Navigator* navigator = Navigator::of(this);
            if (!navigator) {
                co_return QVariant();
            }
            const QList<Hall> halls = homeSessionHalls(this);
            // The halls are copied into the page builder. The form's closing value, true after a
            // saved booking, goes back to the grid.
            auto closed = navigator->push([halls] { return new HallReservationForm({.halls = halls}); });
            co_return co_await closed;
        };
    }
    grid_ = new GenericCrudGridPagination<HallReservation>(std::move(inputs), std::move(chrome));
    grid_->setObjectName(QStringLiteral("hall_reservations_grid"));
    listTitle_ = new DateRangeTitle(l10n.hallBookingsTitle(), start_, end_,
                                    [this] { detach(_selectDates(), "Picking the hall bookings range"); });
    listPage_ = new AppScaffold({.titleWidget = listTitle_, .body = grid_});
    pages_->addWidget(listPage_);
}

// Takes the halls as a parameter and the texts from current(), so it needs nothing from a page
// instance. Both widgets come back without a parent, and the caller has to take them over.
std::pair<QWidget*, QWidget*> HallReservations::titleAndBody(const HallReservation& booking,
                                                             const QList<Hall>& halls) {
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    QLabel* name = plainLabel(booking.guest.party.name);
    name->setObjectName(QStringLiteral("hall_card_guest"));
    name->setFont(themeFont(TextRole::titleMedium));
    // An explicit minimum lets the layout squeeze a long name down to 40 pixels, which leaves room
    // for the badge beside it.
    name->setMinimumWidth(40);
    titleRow->addWidget(name, 1);
    // A booking that is both cancelled and invoiced shows just the cancelled badge.
    if (booking.isCancelled()) {
        QLabel* cancelled = hallCardLabel(l10n.hallBookingCancelled(), Qt::white, hallRedColor, hallRedColor);
        cancelled->setObjectName(QStringLiteral("hall_card_cancelled"));
        titleRow->addWidget(cancelled);
    } else if (booking.invoice) {
        const QColor primary = themeColor(ColorRole::primary);
        QLabel* invoiced = hallCardLabel(l10n.hallInvoiced(), primary, primary, Qt::transparent);
        invoiced->setObjectName(QStringLiteral("hall_card_invoiced"));
        titleRow->addWidget(invoiced);
    }

    const QColor iconColor = themeColor(ColorRole::outlineVariant);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The list page passes the session's halls with the deleted ones included, so a hall deleted
    // since the booking can still be looked up.
    QLabel* names = plainLabel(hall_rules::hallNames(booking.halls, halls, l10n));
    names->setObjectName(QStringLiteral("hall_card_halls"));
    QFont bold = names->font();
    bold.setBold(true);
    names->setFont(bold);
    names->setWordWrap(true);
    column->addWidget(new CardListTile(names, appIcon(AppIcon::meetingRoom, iconColor, 18)));
    auto* dates = new ArrowedText(hallLongDate(booking.start), hallLongDate(booking.end));
    dates->setObjectName(QStringLiteral("hall_card_dates"));
    column->addWidget(new CardListTile(dates, appIcon(AppIcon::dateRange, iconColor, 18)));
    if (hall_rules::showsDealSummary(booking)) {
        column->addWidget(
            new CardListTile(new DealSummary(booking), appIcon(AppIcon::payments, iconColor, 18)));
    }
    return {title, body};
}

QCoro::Task<> HallReservations::_openNewBookingForm(std::optional<DateRange> initialDates,
                                                    std::optional<Hall> initialHall) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QPointer<HallReservations> self(this);
    const QList<Hall> halls = homeSessionHalls(this);
    auto closed = navigator->push([halls, initialDates, initialHall] {
        return new HallReservationForm(
            {.halls = halls, .initialDates = initialDates, .initialHall = initialHall});
    });
    co_await closed;
    // The closing value is not looked at: the diary is loaded again even if the form was left
    // without saving. The page may be gone by then, so self comes before view_.
    if (self && view_ == HallPreferredUi::diary) {
        co_await _fetchDiaryReservations();
    }
}

// Takes a copy because the diary hands over a reference, and a redraw could destroy that booking
// while the detail page is open.
QCoro::Task<> HallReservations::_openBooking(HallReservation booking) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QPointer<HallReservations> self(this);
    const bool fromDiary = view_ == HallPreferredUi::diary;
    auto closed = navigator->push([booking] { return new HallReservationDetail(booking.id, booking); });
    co_await closed;
    // Reloads when the booking was opened from the diary and the diary is still the view; a
    // booking opened from the list causes no diary load.
    if (self && fromDiary && view_ == HallPreferredUi::diary) {
        co_await _fetchDiaryReservations();
    }
}

void HallReservations::updateWidthDependent() {
    // At 700 pixels the button is hidden and from 701 it shows. F5 reloads the diary at either
    // width.
    refresh_->setVisible(width() > 700);
}

void HallReservations::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateWidthDependent();
}
