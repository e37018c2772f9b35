#pragma once

#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
class QLabel;
template <typename T>
class GenericCrudGridPagination;

// Every rate plan of the session, active or not, as cards; plans are switched off, never deleted here.
class RatePlansPage : public QWidget {
    Q_OBJECT
public:
    explicit RatePlansPage(QWidget* parent = nullptr);

    GenericCrudGridPagination<RatePlan>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> card(const RatePlan& plan) const;
    QWidget* body(const RatePlan& plan) const;

    GenericCrudGridPagination<RatePlan>* grid_;
};

// Adds a rate plan (none given) or changes one, with a live preview of what it does to a rate of 100.
// Closes with true once written, even when the reload of the plans then fails (that is reported apart).
class RatePlanForm : public QWidget {
    Q_OBJECT
public:
    explicit RatePlanForm(std::optional<RatePlan> plan = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    // The preview's text without its bold marks.
    QString previewText() const;
    void submit();

private:
    QWidget* buildFields();
    void updatePreview();
    QCoro::Task<> save(QVariantMap values);

    std::optional<RatePlan> plan_;
    FormState* form_;
    FullPageForm* page_ = nullptr;
    QLabel* preview_ = nullptr;
    QString previewPlain_;
    QString multiplierText_;
    QString amountText_;
};
