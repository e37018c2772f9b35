/*
 * Builds one form page for both adding and changing a staff member; whether a member was handed in
 * decides the titles, the fields and the request. The constructor creates the fields and gives the
 * page a submit action, through which the collected values reach save(). There they are read back
 * by field name, sent to the staff service, and success is announced by a signal and by closing
 * the page. A problem found on the way leaves save() as an exception.
 */
#include "features/staff/ui/staff_form.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "features/staff/pin_rules.h"
#include "features/staff/staff_services.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Has no parent at first; the layout it is added to hands it over to the widget that owns the
// layout.
QLabel* helpText(const QString& text) {
    auto* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    return label;
}

}  // namespace

StaffForm::StaffForm(std::optional<StaffAdmin> member, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("staff_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool editing = member_.has_value();
    // buildFields() reads member_ and form_, so both must be set before this call; the initialiser
    // list sees to that.
    page_ = new FullPageForm(form_, buildFields(), editing ? l10n.staffUpdateTitle() : l10n.staffAddTitle(),
                             editing ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setSubmitAction([this](QVariantMap values) { return save(std::move(values)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

// The names given to the fields here are the keys that save() looks up. A name changed in one
// place only would make save() read an empty value.
QWidget* StaffForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(new FormTextField(
        form_, QStringLiteral("name"),
        {l10n.commonName(), member_ ? member_->name : QString(), {}, {}, false, Validators::required(), {}}));
    column->addWidget(helpText(l10n.staffNameHelp()));

    QList<FormFilterChipsField::Choice> roles;
    // Stays invalid when adding, and also when the member's role code is not in the list. Nothing
    // is preselected then, and the required validator asks for a choice. Validity is tested rather
    // than the value, so a code of 0 can be preselected as well.
    QVariant initialRole;
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (session && session->userConfig()) {
        for (const PyTupleIntStr& role : session->userConfig()->roles) {
            roles.append({QVariant::fromValue(role.code), role.label});
            if (member_ && role.code == member_->role) {
                initialRole = QVariant::fromValue(role.code);
            }
        }
    }
    column->addWidget(new FormFilterChipsField(
        form_, QStringLiteral("role"),
        {l10n.staffRole(), roles, initialRole.isValid() ? QVariantList{initialRole} : QVariantList(),
         Validators::required(), true}));

    // The temporary PIN is asked for only when adding; save() has the same branch and reads the
    // field only there.
    if (!member_) {
        auto* pin =
            new FormTextField(form_, QStringLiteral("temporary_pin"),
                              {l10n.staffTemporaryPin(), {}, {}, {}, false, Validators::required(), {}});
        // This only suggests a digit layout to on-screen keyboards. Letters can still be typed or
        // pasted, so save() checks the shape.
        pin->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(pin);
        column->addWidget(helpText(l10n.staffTemporaryPinHelp()));
    }
    return fields;
}

void StaffForm::submit() {
    page_->submit();
}

// Exceptions are deliberately not caught: those thrown for the PIN and those of the service pass
// to the page that runs the submit action, and the lines that close the form are skipped.
QCoro::Task<> StaffForm::save(QVariantMap values) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString name = values.value(QStringLiteral("name")).toString();
    const qint64 role = values.value(QStringLiteral("role")).toLongLong();
    QPointer<StaffForm> self(this);
    if (member_) {
        co_await StaffService::update(member_->id, name, role);
    } else {
        const QString pin = values.value(QStringLiteral("temporary_pin")).toString();
        // Shape comes first, so the test for guessable PINs sees only values of the right shape.
        // Both run before the request, so a refused PIN creates nothing.
        if (pinIsWrongShape(pin)) {
            throw FormProblem(l10n.staffPinMustBeSixDigits());
        }
        if (pinIsGuessable(pin)) {
            throw FormProblem(l10n.staffPinTooGuessable());
        }
        // Named, not a temporary inside the co_await: GCC 12 destroys such a by-value argument twice.
        const StaffIn staff{name, role, pin};
        co_await StaffService::create(staff);
    }
    // The form may have been destroyed during the request. The data is saved by then, but there is
    // no page left to close.
    if (!self) {
        co_return;
    }
    Q_EMIT closedWithResult(true);
    // Pops only while this form is the top page; otherwise a page lying above it would be closed
    // in its place.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(true);
    }
}
