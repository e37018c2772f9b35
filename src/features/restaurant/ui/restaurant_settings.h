#pragma once

#include "features/restaurant/restaurant_table.h"
#include "shared/models/menu_category.h"
#include "shared/models/menu_item.h"
#include "shared/models/tax.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class DvDataTable;
class FormState;
class QLabel;
class QLineEdit;
class QTabWidget;
template <typename T>
class GenericCrudGridPagination;

// The restaurant's master data: dishes, menu categories and dining tables, one tab each.
class RestaurantSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabCount = 3;

    explicit RestaurantSettings(int initialTab = 0, QWidget* parent = nullptr);

    // The tab a route's "tab" text opens: 0, 1 or 2; anything else opens the dishes.
    static int tabFromQuery(const std::optional<QString>& tab);

    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
};

// The session's dishes that are not taken out, as a searchable, sortable table.
class KitchenMenuSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit KitchenMenuSettingsPage(QWidget* parent = nullptr);

    DvDataTable* table() const { return table_; }
    QLineEdit* search() const { return search_; }
    QString filter() const { return filter_; }

    // An amount of exactly 0 shows as an empty cell, any other in the property's currency.
    static QString priceText(const QString& country, Money amount);

private:
    void filterMenuItems();
    void rebuild();
    QList<MenuItem> rows() const;
    QString categoryName(const MenuItem& item) const;
    void openForm(std::optional<MenuItem> item);
    QCoro::Task<> confirmDelete(MenuItem item);

    QLineEdit* search_;
    QLabel* searchError_;
    DvDataTable* table_;
    QString filter_;
};

// Adds a dish (none given) or changes one. Closes with true once the dishes have been reloaded.
class MenuItemForm : public QWidget {
    Q_OBJECT
public:
    explicit MenuItemForm(std::optional<MenuItem> item = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QCoro::Task<> save(QVariantMap values);

    std::optional<MenuItem> item_;
    QList<Tax> taxes_;
    FormState* form_;
};

// The session's menu categories that are not taken out, as cards.
class MenuCategories : public QWidget {
    Q_OBJECT
public:
    explicit MenuCategories(QWidget* parent = nullptr);
    GenericCrudGridPagination<MenuCategory>* grid() const { return grid_; }

private:
    GenericCrudGridPagination<MenuCategory>* grid_;
};

class MenuCategoryForm : public QWidget {
    Q_OBJECT
public:
    explicit MenuCategoryForm(std::optional<MenuCategory> category = std::nullopt, QWidget* parent = nullptr);
    FormState* form() const { return form_; }
    void submit();

private:
    QCoro::Task<> save(QVariantMap values);

    std::optional<MenuCategory> category_;
    FormState* form_;
};

// The dining tables in use, as cards, fetched from the backend.
class TablesConfigurationPage : public QWidget {
    Q_OBJECT
public:
    explicit TablesConfigurationPage(QWidget* parent = nullptr);
    GenericCrudGridPagination<RestaurantTable>* grid() const { return grid_; }

private:
    GenericCrudGridPagination<RestaurantTable>* grid_;
};

// Adds tables (several names in one text, split by the backend) or renames one.
class RestaurantTableForm : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantTableForm(std::optional<RestaurantTable> table = std::nullopt,
                                 QWidget* parent = nullptr);
    FormState* form() const { return form_; }
    QString submitLabel() const;
    void submit();

private:
    QCoro::Task<> save(QVariantMap values);

    std::optional<RestaurantTable> table_;
    QStringList names_;
    FormState* form_;
    class FullPageForm* page_;
};
