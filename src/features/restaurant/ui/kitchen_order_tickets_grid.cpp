/*
 * Shows kitchen order tickets as cards in a generic paged grid, which gets its behaviour through
 * callbacks set in the constructor. Tickets come in through the constructor or setTickets and are
 * sorted before the grid receives them. The grid's fetch callback loads nothing itself: it calls
 * the owner's refresh, and the new list returns through setTickets. Opening the editor and
 * printing are coroutines that work on their own copy of a ticket, so replacing the list doesn't
 * disturb them.
 */
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"

#include "app_localizations.h"
#include "core/completer.h"
#include "core/utilities.h"
#include "features/restaurant/ui/kitchen_order_ticket_badge.h"
#include "features/restaurant/ui/kitchen_order_ticket_editor.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/print_or_share.h"
#include "shared/ui/theme_roles.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Without a session above the context the list is empty, so callers need no null check.
QList<MenuItem> ticketGridDishes(const QObject* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session ? session->menuItems() : QList<MenuItem>();
}

// One live line as a pill: the quantity in bold, two blanks, the dish name.
QLabel* kitchenOrderTicketItem(const KotItem& item, const QString& dishName) {
    QLabel* pill = plainLabel();
    pill->setObjectName(QStringLiteral("kot_item_%1").arg(item.menuItem));
    // Each arg() fills the lowest numbered marker left, so the quantity has to come first. With 2
    // and "Soup" the text goes from "%1  %2" to "2  %2" to "2  Soup"; as the name goes in last, a
    // percent sign in it is not taken for a marker.
    pill->setText(QStringLiteral("%1  %2").arg(item.quantity).arg(dishName));
    pill->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:6px;padding:3px 8px;}")
                            .arg(themeColor(ColorRole::secondaryContainer).name(),
                                 themeColor(ColorRole::onSecondaryContainer).name()));
    return pill;
}

}  // namespace

KitchenOrderTicketsGrid::KitchenOrderTicketsGrid(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("kot_grid"));
    qDebug() << "Building kitchen order tickets grid";
    // Sorted before the copy into grid.items below, so tickets() and the cards start in the same
    // order.
    sortNewestFirst(inputs_.kitchenOrderTickets);

    GenericCrudGridPagination<KitchenOrderTicket>::Inputs grid;
    grid.items = inputs_.kitchenOrderTickets;
    // Copied into a local so that the fetch closure holds the function itself and not a pointer to
    // this widget.
    const std::function<void()> refresh = inputs_.refresh;
    grid.fetch = [refresh](QVariantMap) -> QCoro::Task<CrudPage<KitchenOrderTicket>> {
        // The owner reloads its parent and hands the new tickets in; the grid keeps its list meanwhile.
        if (refresh) {
            refresh();
        }
        co_return CrudPage<KitchenOrderTicket>{};
    };
    grid.titleAndBody = [this](const KitchenOrderTicket& ticket) { return titleAndBody(ticket); };
    // When locked, both form callbacks stay unset and the header below becomes the locked message;
    // printing stays available because titleAndBody doesn't look at the flag.
    if (!inputs_.locked) {
        grid.addForm = [this](QList<KitchenOrderTicket>) { return openEditor(std::nullopt); };
        grid.itemForm = [this](std::optional<KitchenOrderTicket> ticket) { return openEditor(ticket); };
    }
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = QStringLiteral("Looks like you don't have any kitchen order tickets yet");
    chrome.emptySubtitle = QStringLiteral(
        "A Kitchen Order Ticket (KOT) is a ticket/paper slip that helps kitchen staff prepare and track "
        "orders. "
        "Create a KOT to start managing orders and streamlining kitchen operations.");
    chrome.docsPage = DocsPage::restaurant;
    chrome.addLabel = QStringLiteral("New KOT");
    chrome.addKey = QStringLiteral("kot_new");
    chrome.header = inputs_.locked ? new BookingLockedMessageBubble : nullptr;
    chrome.grid = GridConfiguration{1, 2, 3};
    grid_ = new GenericCrudGridPagination<KitchenOrderTicket>(std::move(grid), std::move(chrome));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

void KitchenOrderTicketsGrid::sortNewestFirst(QList<KitchenOrderTicket>& tickets) {
    // Stable, so tickets with the same creation time keep their incoming order: times 10:00 (A),
    // 10:05 (B), 10:00 (C) give B, A, C. The comparison must stay strict, since the sort requires
    // false for equal elements.
    std::stable_sort(
        tickets.begin(), tickets.end(),
        [](const KitchenOrderTicket& a, const KitchenOrderTicket& b) { return a.created > b.created; });
}

void KitchenOrderTicketsGrid::setTickets(QList<KitchenOrderTicket> tickets, const KotSlipMetadata& metadata) {
    // The parameter is this method's own copy, so sorting it leaves the caller's list alone.
    sortNewestFirst(tickets);
    inputs_.kitchenOrderTickets = tickets;
    // Read when a print starts, so cards built earlier also print with the newest metadata.
    inputs_.slipMetadata = metadata;
    grid_->setItems(tickets);
}

// Builds the two halves of a card. Neither widget gets a parent here, so whoever receives the pair
// must place them in a parent or delete them.
std::pair<QWidget*, QWidget*> KitchenOrderTicketsGrid::titleAndBody(const KitchenOrderTicket& ticket) {
    qDebug().noquote() << QStringLiteral("KitchenOrderTicketsGrid titleAndBody(kot id: %1, status: %2)")
                              .arg(ticket.id)
                              .arg(ticket.status);
    auto* title = new QWidget;
    title->setObjectName(QStringLiteral("kot_card_%1").arg(ticket.id));
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 12, 0, 12);
    row->addWidget(new KitchenOrderTicketBadge(ticket, inputs_.refresh));
    row->addStretch(1);
    row->addWidget(plainLabel(dateTimeFmt.format(ticket.created.toLocalTime())));
    auto* print = new QToolButton;
    print->setObjectName(QStringLiteral("kot_print_%1").arg(ticket.id));
    print->setText(QStringLiteral("\u2399"));
    print->setToolTip(AppLocalizations::current().commonPrint());
    print->setAutoRaise(true);
    print->setStyleSheet(
        QStringLiteral("QToolButton{color:%1;font-size:18px;}").arg(themeColor(ColorRole::primary).name()));
    // The ticket is captured by value because the reference ends with this call while the button
    // lives on. Dropping the returned task doesn't cancel it; the coroutine runs on by itself.
    connect(print, &QToolButton::clicked, this, [this, ticket] { auto printing = printKot(ticket); });
    row->addWidget(print);

    auto* body = new QWidget;
    auto* flow = new FlowLayout(body, 4, 4);
    // Filled with the dishes alone, as this slip serves just to turn dish ids into names and is
    // not printed.
    KotSlip names{.ticket = {}, .dishes = ticketGridDishes(this), .metadata = {}};
    for (const KotItem& item : ticket.items) {
        // Cancelled items stay in the ticket but get no pill: three items with one cancelled show
        // two.
        if (!item.cancelled) {
            flow->addWidget(kitchenOrderTicketItem(item, names.dishName(item.menuItem)));
        }
    }
    return {title, body};
}

// The ticket is taken by value so that it lives in the coroutine's frame across the wait. An empty
// one opens the editor for a new ticket; without a navigator the result is an invalid QVariant.
QCoro::Task<QVariant> KitchenOrderTicketsGrid::openEditor(std::optional<KitchenOrderTicket> ticket) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    // Copied to locals so that the page builder doesn't reach back into this grid.
    const QString type = inputs_.reservationType;
    const qint64 id = inputs_.reservationId;
    // The editor works on its own copy: leaving it unsaved leaves this grid's ticket as it was.
    Completer<QVariant> closed =
        navigator->push([type, id, ticket] { return new KitchenOrderTicketEditor(type, id, ticket); });
    // Nothing after this wait touches a member, so the coroutine can finish even if the grid went
    // away while the editor was open.
    const QVariant result = co_await closed;
    co_return result;
}

QCoro::Task<> KitchenOrderTicketsGrid::printKot(KitchenOrderTicket ticket) {
    // Dishes and metadata are gathered before the first wait, and the paint closure below copies
    // the whole slip, so a later setTickets doesn't change a print under way.
    KotSlip slip{.ticket = ticket, .dishes = ticketGridDishes(this), .metadata = inputs_.slipMetadata};
    // Made outside the co_await: GCC mishandles a temporary closure in a co_await expression.
    QCoro::Task<bool> printing =
        printWithDialog(this, slip.title(), [slip](QPagedPaintDevice& device) { slip.paint(device); });
    co_await std::move(printing);
}
