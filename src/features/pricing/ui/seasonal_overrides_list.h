#pragma once

#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
template <typename T>
class GenericCrudGridPagination;

// The twelve (month number, month name) pairs of the catalogue, January first.
QList<std::pair<int, QString>> calendarMonths();
// "<d> <Month> - <d> <Month>": how a seasonal modifier is named on its card and in its delete confirmation.
QString seasonalOverrideTitle(const SeasonalOverride& season);

// The yearly seasonal price modifiers as cards.
class SeasonalOverridesList : public QWidget {
    Q_OBJECT
public:
    explicit SeasonalOverridesList(QWidget* parent = nullptr);

    GenericCrudGridPagination<SeasonalOverride>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> card(const SeasonalOverride& season) const;
    QCoro::Task<QVariant> openForm(std::optional<SeasonalOverride> season);

    GenericCrudGridPagination<SeasonalOverride>* grid_;
};

// Adds a seasonal modifier (none given) or changes one; closes with true once saved.
class SeasonalOverrideForm : public QWidget {
    Q_OBJECT
public:
    explicit SeasonalOverrideForm(std::optional<SeasonalOverride> season = std::nullopt,
                                  QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<SeasonalOverride> season_;
    FormState* form_;
};
