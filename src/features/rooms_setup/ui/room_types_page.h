#pragma once

#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
template <typename T>
class GenericCrudGridPagination;

// The session's room types that are not disabled, as cards; refreshing asks the session to reload them.
class RoomTypesPage : public QWidget {
    Q_OBJECT
public:
    explicit RoomTypesPage(QWidget* parent = nullptr);

    GenericCrudGridPagination<RoomType>* grid() const { return grid_; }
    // The four lines of a card: base occupancy, base price, max occupancy, extra guest surcharge.
    static QStringList cardLines(const RoomType& roomType, const QString& country);

private:
    std::pair<QWidget*, QWidget*> card(const RoomType& roomType) const;

    GenericCrudGridPagination<RoomType>* grid_;
};

// Adds a room type (none given) or changes one: name, nightly rate, tax and the occupancy and online-sale
// settings. Closes with true once saved; a replaced photo is then removed from storage.
class RoomTypeForm : public QWidget {
    Q_OBJECT
public:
    explicit RoomTypeForm(std::optional<RoomType> roomType = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<RoomType> roomType_;
    QList<Tax> taxes_;
    FormState* form_;
    FullPageForm* page_;
};

// The room type a form's values describe, with the fixed values a room type is written with.
RoomType roomTypeFromFormValues(const QVariantMap& values, const Tax& tax, std::optional<QString> photoUrl);
