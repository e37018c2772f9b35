#pragma once

#include "features/rooms_setup/restriction_models.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class QLabel;

// Adds a stay rule (none given) or changes one; closes with true once saved.
class RestrictionForm : public QWidget {
    Q_OBJECT
public:
    explicit RestrictionForm(std::optional<RoomTypeRestriction> restriction = std::nullopt,
                             QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

    // The hint under the dates: the night count of the range, or the general hint without one.
    static QString datesHint(const std::optional<std::pair<QDate, QDate>>& range);
    // A form value as a whole number: absent or null 0, a number its integer part, a text parsed or 0.
    static qint64 asInt(const QVariant& value);

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<RoomTypeRestriction> restriction_;
    FormState* form_;
    QLabel* datesHint_ = nullptr;
};
