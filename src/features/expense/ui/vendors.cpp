/*
 * Configures a generic paged grid for vendors by handing it functions to fetch, draw, edit and
 * remove a Party. The grid is the only child and fills the widget. Editing goes through the
 * navigator: the form is pushed as a page, and the value it closes with is returned to the grid.
 */
#include "features/expense/ui/vendors.h"

#include "features/expense/expense_services.h"
#include "features/expense/ui/vendor_form.h"
#include "router/ui/navigator.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Builds the two parts of a vendor's card: name over phone number, and the address as body. The
// body is null when the address is empty, so callers must allow for that.
std::pair<QWidget*, QWidget*> vendorTitleAndBody(const Party& vendor) {
    auto* title = new QWidget;
    auto* column = new QVBoxLayout(title);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* name = plainLabel(vendor.name);
    name->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(name);
    column->addWidget(plainLabel(QStringLiteral("+") + vendor.fullCleanContactNumber()));
    const QString address = vendor.fullAddress();
    QWidget* body = nullptr;
    if (!address.isEmpty()) {
        QLabel* addressLabel = plainLabel(address);
        addressLabel->setFont(themeFont(TextRole::bodySmall));
        addressLabel->setWordWrap(true);
        body = addressLabel;
    }
    return {title, body};
}

}  // namespace

VendorsList::VendorsList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vendors_list"));
    GenericCrudGridPagination<Party>::Inputs inputs;
    inputs.fetch = [](QVariantMap args) { return ExpenseService::fetchVendors(std::move(args)); };
    inputs.limit = 15;
    inputs.titleAndBody = &vendorTitleAndBody;
    inputs.itemText = [](const Party& vendor) { return vendor.name; };
    // An empty optional opens the form for a new vendor, a filled one for editing. The coroutine
    // stays suspended until the pushed page closes; without a navigator it returns an invalid
    // QVariant at once.
    inputs.itemForm = [this](std::optional<Party> vendor) -> QCoro::Task<QVariant> {
        Navigator* navigator = Navigator::of(this);
        if (!navigator) {
            co_return QVariant();
        }
        const Completer<QVariant> closed = navigator->push([vendor] { return new VendorForm(vendor); });
        co_return co_await closed;
    };
    inputs.remove = [](Party vendor) -> QCoro::Task<> { co_await ExpenseService::deleteVendor(vendor.id); };
    CrudGridView::Chrome chrome;
    chrome.title = QStringLiteral("Vendors");
    chrome.emptyTitle = QStringLiteral("No vendors yet");
    chrome.emptySubtitle = QStringLiteral(
        "Vendors are the parties you buy from — suppliers, contractors, service providers. Add them here to "
        "attribute expenses and keep a spending history per vendor.");
    chrome.docsPage = DocsPage::expenses;
    chrome.grid = GridConfiguration{1, 2, 3};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GenericCrudGridPagination<Party>(std::move(inputs), std::move(chrome)));
}
