/*
 * Shows room blockers in a paginated grid whose fetches are limited by a start and end date held
 * in the widget. The constructor sets the dates, then hands the grid callbacks for fetching,
 * drawing, editing and deleting, which go to the folio service or back into this widget. A date
 * picked in the dialog passes through setListRange, which updates the stored dates, the header
 * text and the grid's arguments together. The stored moments are turned into local calendar dates
 * wherever they are shown or sent.
 */
#include "features/board/ui/rooms_blocked_list.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/board/ui/blocked_rooms_form.h"
#include "features/board/ui/blocked_rooms_wrap.h"
#include "features/folios/folio_service.h"
#include "router/ui/navigator.h"
#include "session/user_config.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString rangeEndText(const QDateTime& moment) {
    return shortDateFmt.format(moment.toLocalTime().date());
}

// The grid adds "limit" and "offset"; the range follows them, in this order.
QueryParams blockerQuery(const QVariantMap& args) {
    // A QVariantMap iterates in key order, which would give end, limit, offset, start, so the
    // wanted order is spelled out here. Absent keys are skipped, and a key outside these four
    // never reaches the query, so a new fetch argument must be added to this list too.
    QueryParams query;
    for (const char* key : {"limit", "offset", "start", "end"}) {
        if (args.contains(key)) {
            query.append({QString::fromLatin1(key), args.value(key).toString()});
        }
    }
    return query;
}

}  // namespace

RoomsBlockedList::RoomsBlockedList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rooms_blocked_list"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QDateTime now = Clock::instance().now();
    // Set before the header text and the grid inputs are built, because both read these members.
    // With now on 20 March the list starts on 6 March and spans 86 days in all.
    listStart_ = now.addDays(-14);
    listEnd_ = now.addDays(72);

    QFont small = themeFont(TextRole::bodySmall);
    rangeText_ = new ArrowedText(rangeEndText(listStart_), rangeEndText(listEnd_), small,
                                 themeColor(ColorRole::secondary), themeColor(ColorRole::secondary));
    rangeText_->setObjectName(QStringLiteral("rooms_blocked_range"));

    auto* rangeButton = new ResponsiveButton(l10n.folioDateRange(),
                                             appIcon(AppIcon::dateRange, themeColor(ColorRole::primary), 20));
    rangeButton->setObjectName(QStringLiteral("rooms_blocked_date_range"));
    // The task is kept only until the lambda returns. A QCoro coroutine starts at once and goes on
    // after its task object is gone, so the dialog stays open; selectRange itself must guard
    // against the widget being deleted meanwhile.
    connect(rangeButton, &ResponsiveButton::clicked, this, [this] { auto selecting = selectRange(); });

    CrudGridView::Chrome chrome;
    chrome.title = l10n.folioBlockedRooms();
    chrome.appBarActions = {rangeButton};
    chrome.header = rangeText_;
    chrome.emptyTitle = l10n.folioNoBlockedRooms();
    chrome.emptySubtitle = l10n.folioNoBlockedRoomsBody();
    chrome.docsPage = DocsPage::frontDesk;
    chrome.addLabel = l10n.folioNewBlocker();
    chrome.addKey = QStringLiteral("rooms_blocked_add");
    chrome.showDivider = true;

    GenericCrudGridPagination<BlockedRooms>::Inputs inputs;
    inputs.fetch = [](QVariantMap args) -> QCoro::Task<CrudPage<BlockedRooms>> {
        return FolioService::fetchBlockedRooms(blockerQuery(args));
    };
    // This callback and the form callback capture the widget itself. That holds because the layout
    // below makes the grid a child of this widget, so the grid does not outlive it.
    inputs.titleAndBody = [this](const BlockedRooms& blocker) { return card(blocker); };
    inputs.itemText = [](const BlockedRooms& blocker) { return blocker.reason; };
    inputs.fetchArgs = fetchArguments();
    inputs.itemForm = [this](std::optional<BlockedRooms> blocker) { return openForm(std::move(blocker)); };
    inputs.remove = [](BlockedRooms blocker) -> QCoro::Task<> {
        co_await FolioService::deleteRoomBlocker(blocker);
    };
    grid_ = new GenericCrudGridPagination<BlockedRooms>(std::move(inputs), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

QVariantMap RoomsBlockedList::fetchArguments() const {
    // Only the dates are sent, without a time of day. Converting to local time first keeps them
    // equal to the dates in the header, even for a moment that falls on another day in UTC.
    return QVariantMap{{QStringLiteral("start"), pythonDateFmt.format(listStart_.toLocalTime().date())},
                       {QStringLiteral("end"), pythonDateFmt.format(listEnd_.toLocalTime().date())}};
}

void RoomsBlockedList::setListRange(const QDateTime& start, const QDateTime& end) {
    // The members must change before fetchArguments runs, since it builds the new arguments from
    // them.
    listStart_ = start;
    listEnd_ = end;
    rangeText_->setTexts(rangeEndText(start), rangeEndText(end));
    grid_->setFetchArgs(fetchArguments());
}

QCoro::Task<> RoomsBlockedList::selectRange() {
    // The widget may be deleted while the picker is open. The pointer then turns null, and it is
    // checked after the await before any member is touched; a picker closed without a choice
    // leaves the range as it was.
    QPointer<RoomsBlockedList> self(this);
    const QDate today = Clock::instance().now().date();
    // Named, not a temporary inside the co_await: GCC 12 destroys such a by-value argument twice.
    const DateRangePickerDialog::Options options{
        AppLocalizations::of(this).folioSelectDateRange(), today.addDays(-730), today.addDays(730),
        DateRange{listStart_.toLocalTime().date(), listEnd_.toLocalTime().date()}};
    const std::optional<DateRange> picked = co_await pickDateRange(this, options);
    if (!self || !picked) {
        co_return;
    }
    // Both ends are stored as the start of their day. That loses nothing, as only the date part of
    // either is used later.
    setListRange(picked->start.startOfDay(), picked->end.startOfDay());
}

QCoro::Task<QVariant> RoomsBlockedList::openForm(std::optional<BlockedRooms> blocker) {
    // Without a navigator above the widget there is nowhere to show the form, so the caller gets
    // an invalid QVariant at once. Otherwise the task completes with whatever value the form's
    // page closes with.
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([blocker] { return new BlockedRoomsForm(blocker); });
    co_return co_await closed;
}

// Returns the title and body as separate widgets without a parent, so the caller has to place them
// in its own layout or delete them.
std::pair<QWidget*, QWidget*> RoomsBlockedList::card(const BlockedRooms& blocker) {
    auto* title = new ArrowedText(longDateFmt.format(blocker.start.toLocalTime().date()),
                                  longDateFmt.format(blocker.end.toLocalTime().date()),
                                  themeFont(TextRole::titleSmall));
    // Both dates whole: on a narrow card the end date goes under the start.
    title->setWrapping(true);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* reason = plainLabel(blocker.reason);
    reason->setObjectName(QStringLiteral("blocker_reason"));
    reason->setWordWrap(true);
    reason->setFont(themeFont(TextRole::bodyMedium));
    column->addWidget(reason);
    column->addWidget(new BlockedRoomsWrap(blocker.rooms, UserConfigInheritedWidget::of(this).rooms()));
    return {title, body};
}
