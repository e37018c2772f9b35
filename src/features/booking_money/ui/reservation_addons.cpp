/*
 * Fills a card grid with the extras of one booking and connects its load, edit and delete
 * callbacks to the operations handed in. The constructor packs these callbacks and the look of the
 * grid into two structs, which are then moved into the grid. The grid calls back for card widgets,
 * and for the page that adds or changes an extra. A locked booking gets neither the page nor the
 * delete callback, and shows a message above the cards instead.
 */
#include "features/booking_money/ui/reservation_addons.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "features/booking_money/money_documents.h"
#include "features/booking_money/ui/money_card_parts.h"
#include "features/booking_money/ui/reservation_addon_form.h"
#include "router/ui/navigator.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Searches the list from the front, so the first product with a matching id gives the text.
QString addOnDisplayText(const AddOn& addOn, const QList<Product>& products) {
    for (const Product& product : products) {
        if (product.id == addOn.item) {
            return product.toString();
        }
    }
    // An empty catalogue ends here too: item 7 is then named by its number, 7.
    return AppLocalizations::current().addOnUnknownItem(QString::number(addOn.item));
}

ReservationAddons::ReservationAddons(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("reservation_addons"));
    CrudGridView::Chrome chrome;
    chrome.header = inputs_.locked ? new BookingLockedMessageBubble : nullptr;
    chrome.emptyTitle = QStringLiteral("No add-ons found");
    chrome.emptySubtitle =
        QStringLiteral("Add-Ons can be extra bed, Gym card, spa coupon, Airport pickup, etc.");
    chrome.docsPage = DocsPage::frontDesk;
    chrome.addLabel = QStringLiteral("Add Extras");
    chrome.addKey = QStringLiteral("reservation_addons_add");
    chrome.showDivider = true;

    GenericCrudGridPagination<AddOn>::Inputs grid;
    // The query map from the grid is ignored, so a load takes whatever fetch returns with no
    // filter or page applied.
    grid.fetch = [fetch = inputs_.operations.fetch](QVariantMap) { return fetch(); };
    grid.titleAndBody = [this](const AddOn& addOn) { return titleAndBody(addOn); };
    grid.itemText = [products = inputs_.products](const AddOn& addOn) {
        return addOnDisplayText(addOn, products);
    };
    // Left unset when locked, so the grid holds no callback through which this tab could change an
    // extra.
    if (!inputs_.locked) {
        grid.itemForm = [this](std::optional<AddOn> addOn) { return openForm(std::move(addOn)); };
        // The JSON answer is dropped because the grid expects a task without a value. A failure
        // still reaches the grid, as the exception passes through co_await.
        grid.remove = [remove = inputs_.operations.remove](AddOn addOn) -> QCoro::Task<> {
            QCoro::Task<QJsonObject> removing = remove(std::move(addOn));
            co_await removing;
        };
    }
    grid.reloadAfterForm = true;
    grid.listKey = inputs_.operations.list;
    // Both structs are moved from here, so each setting must be made above this line.
    grid_ = new GenericCrudGridPagination<AddOn>(std::move(grid), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

// The body is created without a parent, so the caller has to place it in a layout or delete it.
std::pair<QWidget*, QWidget*> ReservationAddons::titleAndBody(const AddOn& addOn) const {
    QLabel* title = plainLabel(addOnDisplayText(addOn, inputs_.products));
    title->setObjectName(QStringLiteral("addon_title"));
    title->setFont(themeFont(TextRole::titleMedium));
    title->setWordWrap(true);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    // The price is shown as stored and not multiplied: quantity 2 at a price of 50 reads "2x "
    // followed by the text for 50, not for 100.
    QLabel* quantity =
        moneyCardLine(QString::number(addOn.quantity) + QStringLiteral("x ") + moneyAmountText(addOn.price));
    quantity->setObjectName(QStringLiteral("addon_quantity"));
    row->addWidget(quantity);
    row->addStretch();
    row->addWidget(moneyCardLine(dateTimeFmt.format(addOn.created.toLocalTime()), false, true));
    return {title, body};
}

// Gives an empty QVariant when there is no navigator, otherwise the value the page is closed with.
QCoro::Task<QVariant> ReservationAddons::openForm(std::optional<AddOn> addOn) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    // The page is built inside the callback from copies, so building it does not depend on this
    // tab.
    const Completer<QVariant> closed =
        navigator->push([reservationId = inputs_.reservationId, addOn, operations = inputs_.operations,
                         products = inputs_.products] {
            return new ReservationAddonForm(reservationId, addOn, operations, products);
        });
    // No member is read after this wait, so nothing here needs the tab once the page closes.
    co_return co_await closed;
}
