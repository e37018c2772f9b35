#pragma once

#include "features/credit/credit_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;

// The page that adds a company billed on account (none given) or changes one. Closes with the saved company
// (popped from its navigator with it, when it has one), so whoever opened it can reload or pick it.
class CompanyForm : public QWidget {
    Q_OBJECT
public:
    explicit CompanyForm(std::optional<CreditCompany> company, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

    static QString invalidFormText();

Q_SIGNALS:
    void saved(const CreditCompany& company);

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<CreditCompany> company_;
    FormState* form_;
    FullPageForm* page_;
};
