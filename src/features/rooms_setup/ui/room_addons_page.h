#pragma once

#include "shared/models/product.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
template <typename T>
class GenericCrudGridPagination;

// The session's room add-ons that are not disabled, as cards; refreshing asks the session to reload them.
class RoomAddonsPage : public QWidget {
    Q_OBJECT
public:
    explicit RoomAddonsPage(QWidget* parent = nullptr);

    GenericCrudGridPagination<Product>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> card(const Product& addon) const;

    GenericCrudGridPagination<Product>* grid_;
};

// Adds a room add-on (none given) or changes one: name, default price, tax and how it is charged by itself.
// Closes with true once the add-ons have been reloaded, whether that reload worked or not.
class RoomAddonForm : public QWidget {
    Q_OBJECT
public:
    explicit RoomAddonForm(std::optional<Product> addon = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<Product> addon_;
    QList<Tax> taxes_;
    FormState* form_;
    FullPageForm* page_;
};
