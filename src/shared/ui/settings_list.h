#pragma once

#include "router/ui/navigator.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QCoro/QCoroTask>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

// A settings page's list of one kind of record: the card grid and the form that adds or changes a record.
template <typename T>
struct SettingsListSetup {
    CrudGridView::Chrome chrome;
    typename GenericCrudGridPagination<T>::Inputs inputs;
    // The form a card or the add button opens above the page (none given: adding); its result is awaited.
    std::function<QWidget*(std::optional<T>)> form;
};

// The grid's notices and add button: the empty list's title and text with its help page, and the add button's
// key and label ("New" when none is given).
CrudGridView::Chrome settingsListChrome(const QString& emptyTitle, const QString& emptySubtitle,
                                        DocsPage docsPage, const QString& addKey,
                                        const QString& addLabel = {});

// Pushes a form above the page and waits for it to close; a page outside a navigator opens nothing.
QCoro::Task<QVariant> pushSettingsForm(QWidget* page, Navigator::PageFactory form);

// Fills the page with the list's card grid, edge to edge.
template <typename T>
GenericCrudGridPagination<T>* addSettingsList(QWidget* page, SettingsListSetup<T> setup) {
    if (setup.form) {
        setup.inputs.itemForm = [page, form = std::move(setup.form)](std::optional<T> record) {
            return pushSettingsForm(page, [form, record] { return form(record); });
        };
    }
    auto* grid = new GenericCrudGridPagination<T>(std::move(setup.inputs), std::move(setup.chrome));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}
