#pragma once

#include "features/rooms_setup/restriction_models.h"
#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

#include <optional>

class FormState;
class QLabel;
template <typename T>
class GenericCrudGridPagination;

// The stay rules as cards; the fourth tab of the rooms settings page.
class RestrictionsList : public QWidget {
    Q_OBJECT
public:
    explicit RestrictionsList(QWidget* parent = nullptr);

    GenericCrudGridPagination<RoomTypeRestriction>* grid() const { return grid_; }

    // "<scope>[ · <rate>] · <n> night(s)": the card's second line.
    static QString scopeLine(const RoomTypeRestriction& rule, const QList<RoomType>& roomTypes,
                             const QList<RatePlan>& ratePlans);
    // The texts of the rule chips, in their order.
    static QStringList ruleChipTexts(const RoomTypeRestriction& rule);

private:
    std::pair<QWidget*, QWidget*> card(const RoomTypeRestriction& rule) const;
    QCoro::Task<QVariant> openForm(std::optional<RoomTypeRestriction> rule);

    GenericCrudGridPagination<RoomTypeRestriction>* grid_;
};
