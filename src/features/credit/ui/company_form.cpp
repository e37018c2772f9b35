/*
 * Shows the fields of a company and saves them as a new company or as a change to the given one.
 * submit() checks the input and gives save() to the form state, which runs it with the collected
 * values. After a successful save the company goes out through the saved signal and then as the
 * result of the popped page.
 */
#include "features/credit/ui/company_form.h"

#include "app_localizations.h"
#include "features/credit/credit_service.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/party_common_fields.h"
#include "shared/validators.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

CompanyForm::CompanyForm(std::optional<CreditCompany> company, QWidget* parent)
    : QWidget(parent), company_(std::move(company)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("credit_company_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // buildFields() already uses form_ and company_, which is why both are set in the initialiser
    // list.
    page_ =
        new FullPageForm(form_, buildFields(), company_ ? l10n.creditEditCompany() : l10n.creditAddCompany(),
                         l10n.commonSave());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        Navigator* navigator = Navigator::of(this);
        // Escape is ignored during a save, which still has to report back to this page, and when
        // another page lies on top, since pop() would close that one instead.
        if (!form_->isSubmitting() && navigator && navigator->top() == this) {
            navigator->pop();
        }
    });
}

QString CompanyForm::invalidFormText() {
    return QStringLiteral(
        "There was a problem with the information you submitted. Please double-check what you entered and "
        "try "
        "again.");
}

QWidget* CompanyForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = l10n.creditCompanyName(),
                                    .initialText = company_ ? company_->party.name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("credit_company_name"));
    column->addWidget(name);

    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Without a session or its configuration the fields are still built, with an empty country
    // list and no home country.
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;
    const QList<QWidget*> common = partyCommonFields(form_, company_ ? &company_->party : nullptr,
                                                     config ? config->countries : QList<PyTupleStrStr>(),
                                                     config ? config->orgCountry : QString());
    for (QWidget* field : common) {
        column->addWidget(field);
    }
    return fields;
}

void CompanyForm::submit() {
    // submit() is public and can be called while a save is running; this keeps one form from
    // sending the same company twice.
    if (form_->isSubmitting()) {
        return;
    }
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        return;
    }
    // The task runs on by itself; the form state keeps the busy flag and the error text.
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> CompanyForm::save(QVariantMap values) {
    // An error from the service is not caught here: it leaves through the task to the form state,
    // and neither the signal nor the pop happens, so the page stays open with what was typed.
    const QJsonObject body = creditCompanyBody(values);
    QPointer<CompanyForm> self(this);
    CreditCompany result;
    if (company_) {
        result = co_await CreditService::updateCompany(company_->id(), body);
    } else {
        result = co_await CreditService::createCompany(body);
    }
    // The company is saved by now even if the page was closed meanwhile; only the reporting is
    // skipped.
    if (!self) {
        co_return;
    }
    // Sent before the pop and regardless of it, so a form used without a navigator still reports
    // its company.
    Q_EMIT saved(result);
    // Pops only while this page is on top, as otherwise the result would go to whichever page lies
    // above it.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant::fromValue(result));
    }
}
