#pragma once

#include "shared/models/hall.h"
#include "shared/models/product.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
class QTabWidget;
template <typename T>
class GenericCrudGridPagination;

// The event spaces of the property, as cards; deleted ones are left out.
class HallListPage : public QWidget {
    Q_OBJECT
public:
    explicit HallListPage(QWidget* parent = nullptr);
    GenericCrudGridPagination<Hall>* grid() const { return grid_; }

private:
    GenericCrudGridPagination<Hall>* grid_;
};

// The add-on products that can be charged on hall bookings, as cards; deleted ones are left out.
class HallAddonListPage : public QWidget {
    Q_OBJECT
public:
    explicit HallAddonListPage(QWidget* parent = nullptr);
    GenericCrudGridPagination<Product>* grid() const { return grid_; }

private:
    GenericCrudGridPagination<Product>* grid_;
};

// The settings of event spaces: the halls and their add-on products, in two tabs.
class HallConfigurations : public QWidget {
    Q_OBJECT
public:
    explicit HallConfigurations(QWidget* parent = nullptr);
    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
};

// Adds an event space (none given) or renames one; closes with true once saved and the session's halls were
// asked again (a failed refresh only warns: the hall is saved).
class HallForm : public QWidget {
    Q_OBJECT
public:
    explicit HallForm(std::optional<Hall> hall = std::nullopt, QWidget* parent = nullptr);
    FormState* form() const { return form_; }
    void submit();

private:
    QCoro::Task<> _submitForm(QVariantMap values);
    std::optional<Hall> hall_;
    FormState* form_;
    FullPageForm* page_;
};

// Adds a hall add-on product (none given) or changes one: name, one price and a tax.
class HallAddonForm : public QWidget {
    Q_OBJECT
public:
    explicit HallAddonForm(std::optional<Product> addon = std::nullopt, QWidget* parent = nullptr);
    FormState* form() const { return form_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> _submitForm(QVariantMap values);
    std::optional<Product> addon_;
    QList<Tax> taxes_;
    FormState* form_;
    FullPageForm* page_;
};
