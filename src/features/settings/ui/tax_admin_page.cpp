/*
 * Lists the session's taxes and edits one tax made of up to five components, with a live preview
 * of what they add to an amount of 100. The form stores each component under numbered keys, and
 * both the preview calculation and the conversion to a BackendTax read the values through those
 * same keys. Each change to a component field recalculates the preview. Submitting refuses a tax
 * that is not editable, then validates, writes through the service, reloads the session's taxes
 * and pops the form with true. The list page is refilled by the session's changed signal.
 */
#include "features/settings/ui/tax_admin_page.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/currency.h"
#include "router/ui/navigator.h"
#include "session/settings_services.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/number_text.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/form_checkbox_field.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Form keys by component number: for component 2 they are comp_2, comp_2_rate and comp_2_compound.
// The fields, the preview and the saved tax all build their keys from these, so a change here
// reaches all three. Component 1 has no compound field.
const QString kCompName = QStringLiteral("comp_%1");
const QString kCompRate = QStringLiteral("comp_%1_rate");
const QString kCompCompound = QStringLiteral("comp_%1_compound");

// A rate as the form holds it: a number, or none when the text is empty or no number.
std::optional<double> taxRateOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong) {
        return value.toDouble();
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Writes a point as decimal separator whatever the locale, so a rate put into a field as "7.50"
// can be read back by taxRateOf().
QString twoDecimalText(double value) {
    return QString::number(value, 'f', 2);
}

// Serves both the grid's reload and the reload after a save.
QCoro::Task<> refetchTaxList(UserConfigInheritedWidget& session) {
    co_await session.fetchTaxes();
}

QLabel* taxPill(const QString& text) {
    QLabel* pill = plainLabel(text);
    // The style sheet below selects by this object name, so the two must change together or the
    // pill loses its look.
    pill->setObjectName(QStringLiteral("tax_component_pill"));
    pill->setFont(themeFont(TextRole::bodySmall));
    pill->setStyleSheet(
        QStringLiteral("QLabel#tax_component_pill { background: #CCFF90; color: #212121; "
                       "border-radius: 10px; padding: 2px 8px; }"));
    return pill;
}

}  // namespace

// Works through the components in order, because a compound one is taken on the total reached so
// far. With 10% first, the row is 100 × 0.10 = 10 and the total grows by 10. A second component of
// 5% gives 5 when it is not compound; when it is, the 5% also applies to the 10 just added. It
// runs on values that may not have been validated yet.
TaxPreview computeTaxPreview(const QVariantMap& values) {
    TaxPreview preview;
    for (int component = 1; component <= 5; ++component) {
        const QString name = values.value(kCompName.arg(component)).toString();
        const std::optional<double> rate = taxRateOf(values.value(kCompRate.arg(component)));
        // Component 1 counts even without a name, the others only with one. A rate that is empty
        // or half typed drops the component from the preview, and the total stays as it was for
        // the next one.
        if (!rate || (component > 1 && name.isEmpty())) {
            continue;
        }
        const bool compound = component > 1 && values.value(kCompCompound.arg(component)).toBool();
        TaxSummery row;
        row.name = name;
        row.rate = *rate;
        // Must be read before this component's amount is added below, or a compound tax would be
        // charged on itself.
        row.on = compound ? preview.total : 100_money;
        row.amount = row.on.multipliedBy(*rate / 100);
        preview.total += row.amount;
        preview.rows.append(row);
    }
    return preview;
}

// Builds the tax to send from the form values. The id stays 0 since save() passes the edited tax's
// id separately, and whether editing is allowed is decided earlier by submit() from the stored
// tax.
BackendTax taxFromFormValues(const QVariantMap& values, const std::optional<BackendTax>& edited) {
    BackendTax tax;
    tax.id = 0;
    tax.editable = false;
    tax.title = values.value(QStringLiteral("title")).toString();
    // Pointer tables let one loop fill the numbered members. Names and rates are indexed by
    // component - 1. The compound flags begin at component 2 and are indexed by component - 2, so
    // component 5 writes compounds[3].
    QString* names[] = {&tax.comp1, &tax.comp2, &tax.comp3, &tax.comp4, &tax.comp5};
    double* rates[] = {&tax.comp1Rate, &tax.comp2Rate, &tax.comp3Rate, &tax.comp4Rate, &tax.comp5Rate};
    bool* compounds[] = {&tax.comp2Compound, &tax.comp3Compound, &tax.comp4Compound, &tax.comp5Compound};
    const bool editedCompounds[] = {edited && edited->comp2Compound, edited && edited->comp3Compound,
                                    edited && edited->comp4Compound, edited && edited->comp5Compound};
    for (int component = 1; component <= 5; ++component) {
        *names[component - 1] = values.value(kCompName.arg(component)).toString();
        // An empty rate is no tax from that component; the fields refuse any other text before this.
        *rates[component - 1] = taxRateOf(values.value(kCompRate.arg(component))).value_or(0);
        if (component > 1) {
            // A checkbox missing from the values is not the same as an unticked one: a missing
            // value keeps the edited tax's flag, or false for a new tax, while an unticked box
            // clears it.
            const QVariant box = values.value(kCompCompound.arg(component));
            *compounds[component - 2] = box.isValid() ? box.toBool() : editedCompounds[component - 2];
        }
    }
    return tax;
}

// Follows the naming rule of computeTaxPreview(): the first component is listed even when unnamed,
// later ones only with a name. A named component with rate 0 is still listed.
QStringList taxPillTexts(const BackendTax& tax) {
    const QList<std::pair<QString, double>> components{{tax.comp1, tax.comp1Rate},
                                                       {tax.comp2, tax.comp2Rate},
                                                       {tax.comp3, tax.comp3Rate},
                                                       {tax.comp4, tax.comp4Rate},
                                                       {tax.comp5, tax.comp5Rate}};
    QStringList texts;
    for (int index = 0; index < components.size(); ++index) {
        const auto& [name, rate] = components.at(index);
        if (index == 0 || !name.isEmpty()) {
            texts.append(name + QLatin1Char(' ') + shortestDecimalText(rate) + QLatin1Char('%'));
        }
    }
    return texts;
}

// ---------------------------------------------------------------------------------------------------------

TaxAdminPage::TaxAdminPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tax_admin_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Kept in lambdas that run long after construction, so it has to turn null when the session
    // goes away.
    const QPointer<UserConfigInheritedWidget> guardedSession(session);

    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsNoTaxesFound();
    chrome.docsPage = DocsPage::propertySetup;
    chrome.addLabel = l10n.settingsNewTaxButton();
    chrome.addKey = QStringLiteral("fab_new_tax");
    chrome.showDivider = true;

    GenericCrudGridPagination<BackendTax>::Inputs inputs;
    // With no session the grid starts empty, and the changed signal is not connected below.
    inputs.items = session ? session->taxes() : QList<BackendTax>();
    inputs.fetch = [guardedSession](QVariantMap) {
        return sessionReloadStarted<BackendTax>(guardedSession, &refetchTaxList);
    };
    inputs.titleAndBody = [this](const BackendTax& tax) { return card(tax); };
    inputs.itemText = [](const BackendTax& tax) { return tax.title; };
    inputs.itemForm = [this](std::optional<BackendTax> tax) { return openForm(std::move(tax)); };
    grid_ = new GenericCrudGridPagination<BackendTax>(std::move(inputs), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsTabTaxes(), .body = grid_}));
    if (session) {
        // The connection ends with this page, so a later change in the session cannot reach a
        // deleted grid_.
        connect(session, &UserConfigInheritedWidget::changed, this, [this, guardedSession] {
            if (guardedSession) {
                grid_->setItems(guardedSession->taxes());
            }
        });
    }
}

// The title is the tax's name and the body holds one pill for each text from taxPillTexts(),
// wrapped over as many lines as the width needs.
std::pair<QWidget*, QWidget*> TaxAdminPage::card(const BackendTax& tax) const {
    QLabel* title = plainLabel(tax.title);
    title->setObjectName(QStringLiteral("tax_card_title"));
    title->setFont(themeFont(TextRole::titleMedium));
    auto* body = new QWidget;
    auto* pills = new FlowLayout(body, 8, 8);
    for (const QString& text : taxPillTexts(tax)) {
        pills->addWidget(taxPill(text));
    }
    return {title, body};
}

// Stays suspended until the form closes, then hands its result to the grid: true after a save, or
// an invalid QVariant at once if there is no navigator. The factory holds its own copy of the tax,
// so a refilled grid does not affect an open form.
QCoro::Task<QVariant> TaxAdminPage::openForm(std::optional<BackendTax> tax) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([tax] { return new TaxForm(tax); });
    co_return co_await closed;
}

// ---------------------------------------------------------------------------------------------------------

TaxForm::TaxForm(std::optional<BackendTax> tax, QWidget* parent)
    : QWidget(parent), tax_(std::move(tax)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("tax_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // The button of a tax that is not editable says so instead of offering an update. The label
    // alone blocks nothing; submit() does the refusing.
    const QString submitLabel = !tax_            ? l10n.commonAdd()
                                : tax_->editable ? l10n.commonUpdate()
                                                 : l10n.settingsTaxNotModifiable();
    const QString title = tax_ ? l10n.settingsUpdateTaxTitle() : l10n.settingsAddTaxTitle();
    // Building the fields reads tax_ and form_, which the initialiser list has set by now.
    page_ = new FullPageForm(form_, buildFields(), title, submitLabel);
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    if (tax_) {
        // An edited tax shows its preview shortly after the page opened.
        QPointer<TaxForm> self(this);
        // The preview is first drawn inside buildFields(), before any field exists, so the stored
        // components are missing from it. This later call brings them in. The guarded pointer
        // covers a form closed within the 300 ms.
        firstPreview_ = Clock::instance().startTimer(std::chrono::milliseconds(300), [self] {
            if (self) {
                self->updatePreview();
            }
        });
    }
}

QWidget* TaxForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The preview comes first on the page and is therefore built before the fields it reads.
    column->addWidget(buildPreview());

    auto* title = new FormTextField(form_, QStringLiteral("title"),
                                    {.label = l10n.commonName(),
                                     .initialText = tax_ ? tax_->title : QString(),
                                     .validator = Validators::required()});
    title->setObjectName(QStringLiteral("field_tax_title"));
    column->addWidget(settings_form::withHelp(title, l10n.settingsTaxNameHelp()));

    const QString names[] = {tax_ ? tax_->comp1 : QString(), tax_ ? tax_->comp2 : QString(),
                             tax_ ? tax_->comp3 : QString(), tax_ ? tax_->comp4 : QString(),
                             tax_ ? tax_->comp5 : QString()};
    const double rates[] = {tax_ ? tax_->comp1Rate : 0, tax_ ? tax_->comp2Rate : 0,
                            tax_ ? tax_->comp3Rate : 0, tax_ ? tax_->comp4Rate : 0,
                            tax_ ? tax_->comp5Rate : 0};
    // The leading false is a filler for component 1, which has no compound flag, so that all three
    // arrays share the index component - 1.
    const bool compounds[] = {false, tax_ && tax_->comp2Compound, tax_ && tax_->comp3Compound,
                              tax_ && tax_->comp4Compound, tax_ && tax_->comp5Compound};
    QList<QWidget*> more;
    for (int component = 1; component <= 5; ++component) {
        const QString number = QString::number(component);
        auto* name = new FormTextField(form_, kCompName.arg(component),
                                       {.label = l10n.settingsTaxComponentLabel(number),
                                        .initialText = names[component - 1],
                                        .validator = component == 1 ? Validators::required() : Validator()});
        name->setObjectName(QStringLiteral("field_") + kCompName.arg(component));
        // Only component 1 must have a rate. The others may leave it empty, which
        // taxFromFormValues() stores as 0.
        const Validator rateCheck =
            component == 1 ? Validators::compose({Validators::required(), Validators::nonNegativeNumber()})
                           : Validators::nonNegativeNumber();
        auto* rate =
            new FormTextField(form_, kCompRate.arg(component),
                              {.label = l10n.settingsTaxComponentRateLabel(number),
                               .initialText = tax_ ? twoDecimalText(rates[component - 1]) : QString(),
                               .validator = rateCheck});
        rate->setObjectName(QStringLiteral("field_") + kCompRate.arg(component));
        rate->lineEdit()->setPlaceholderText(QStringLiteral("%"));
        auto* percent = new QLabel(QStringLiteral("%"));
        percent->setStyleSheet(QStringLiteral("color: %1; padding-right: 8px;")
                                   .arg(themeColorName(ColorRole::onSurfaceVariant)));
        // The percent sign is a label laid over the right end of the line edit. The 20 px text
        // margin keeps typed digits from running underneath it.
        rate->lineEdit()->setTextMargins(0, 0, 20, 0);
        auto* percentHolder = new QHBoxLayout(rate->lineEdit());
        percentHolder->setContentsMargins(0, 0, 0, 0);
        percentHolder->addStretch(1);
        percentHolder->addWidget(percent);

        auto* block = new QWidget;
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(8);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(settings_form::withHelp(name, l10n.settingsTaxComponentHelp()), 1, Qt::AlignTop);
        row->addWidget(settings_form::withHelp(rate, l10n.settingsTaxComponentRateHelp()), 1, Qt::AlignTop);
        blockColumn->addLayout(row);
        // The name matters to the preview as well: clearing the name of component 2 or later
        // removes its row and its amount from the total.
        connect(name, &FormField::valueChanged, this, &TaxForm::updatePreview);
        connect(rate, &FormField::valueChanged, this, &TaxForm::updatePreview);
        if (component > 1) {
            auto* compound =
                new FormCheckboxField(form_, kCompCompound.arg(component),
                                      {.labelHtml = l10n.settingsTaxCompoundLabel().toHtmlEscaped(),
                                       .initial = compounds[component - 1]});
            compound->setObjectName(QStringLiteral("field_") + kCompCompound.arg(component));
            connect(compound, &FormField::valueChanged, this, &TaxForm::updatePreview);
            blockColumn->addWidget(compound);
        }
        // Components 1 and 2 sit directly on the page; 3 to 5 are collected for the expansion
        // tile. All five belong to the same form_, so validation and saving do not depend on where
        // a block is placed.
        if (component <= 2) {
            column->addWidget(block);
        } else {
            more.append(block);
        }
    }
    auto* moreGroup = new FormExpansionTile(l10n.settingsMoreComponents(), QString(), false, more);
    moreGroup->setObjectName(QStringLiteral("tax_more_components"));
    column->addWidget(moreGroup);
    column->addStretch(1);
    return fields;
}

QWidget* TaxForm::buildPreview() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Must exist before updatePreview() is called below, which returns at once without it.
    previewRows_ = new QGridLayout;
    previewRows_->setHorizontalSpacing(16);
    previewRows_->setVerticalSpacing(2);
    column->addLayout(previewRows_);
    for (const QString& note : {l10n.settingsTaxPreviewNote(), l10n.settingsTaxPreviewModeNote()}) {
        QLabel* text = plainLabel(note);
        text->setWordWrap(true);
        text->setFont(themeFont(TextRole::bodySmall));
        column->addWidget(text);
    }
    auto* bubble = new MessageBubble({.type = MessageType::info,
                                      .child = content,
                                      .title = l10n.settingsCalculationPreview(),
                                      .bgColor = QColor(0xEEEEEE)});
    bubble->setObjectName(QStringLiteral("tax_preview"));
    // No field has been built at this point, so this draws only the item line, the taxes heading
    // and the total.
    updatePreview();
    return bubble;
}

// Rebuilds all preview lines from the current form values instead of changing them in place, since
// the number of components that count can differ after each edit.
void TaxForm::updatePreview() {
    if (!previewRows_) {
        return;
    }
    preview_ = computeTaxPreview(form_->values());
    const AppLocalizations& l10n = AppLocalizations::current();
    // takeAt() hands over the layout item but not the label in it, so both need freeing. The label
    // goes through deleteLater(), which waits for the event loop, while the item can be deleted at
    // once.
    while (QLayoutItem* item = previewRows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    QFont condensed = themeFont(TextRole::bodyMedium);
    condensed.setStretch(QFont::SemiCondensed);
    int line = 0;
    // Captures by reference, so each call writes to the current grid line and moves line on. The
    // key gives the two labels their object names; component rows all share one key.
    auto addLine = [&](const QString& left, const QString& right, bool bold, const QString& key) {
        QLabel* leftLabel = plainLabel(left);
        QLabel* rightLabel = plainLabel(right);
        QFont font = condensed;
        font.setBold(bold);
        leftLabel->setFont(font);
        rightLabel->setFont(font);
        leftLabel->setObjectName(key + QStringLiteral("_name"));
        rightLabel->setObjectName(key + QStringLiteral("_amount"));
        rightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        previewRows_->addWidget(leftLabel, line, 0);
        previewRows_->addWidget(rightLabel, line, 1);
        ++line;
    };
    // This fixed "100" mirrors the base amount in computeTaxPreview(); the two must stay equal for
    // the lines to add up.
    addLine(l10n.settingsTaxPreviewItemLine(), QStringLiteral("100"), false,
            QStringLiteral("tax_preview_item"));
    QLabel* taxes = plainLabel(l10n.commonTaxes());
    QFont bold = condensed;
    bold.setBold(true);
    taxes->setFont(bold);
    // The heading spans both columns and advances line itself, as it does not go through
    // addLine().
    previewRows_->addWidget(taxes, line++, 0, 1, 2);
    for (const TaxSummery& row : preview_.rows) {
        addLine(row.name + QLatin1Char(' ') + twoDecimalText(row.rate) + QLatin1Char('%'),
                propertyAmountText(row.amount), false, QStringLiteral("tax_preview_row"));
    }
    addLine(l10n.commonTotal(), propertyAmountText(preview_.total), true,
            QStringLiteral("tax_preview_total"));
    // The name column takes the spare width, which pushes the amounts to the right edge.
    previewRows_->setColumnStretch(0, 1);
}

// The read-only check comes before validation, so the user learns that the tax cannot be changed
// without first having to correct fields. A call during a running submit does nothing, which
// prevents a second write.
void TaxForm::submit() {
    if (form_->isSubmitting()) {
        return;
    }
    if (tax_ && !tax_->editable) {
        form_->setError(AppLocalizations::of(this).settingsTaxReadOnlyError());
        return;
    }
    if (!form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> TaxForm::save(QVariantMap values) {
    // tax_ goes along so that compound flags without a value in the form keep their stored state.
    const BackendTax tax = taxFromFormValues(values, tax_);
    // Each co_await may outlast the form. Once self is null no member may be touched, so the
    // coroutine ends without reloading or popping.
    QPointer<TaxForm> self(this);
    if (tax_) {
        co_await OrgConfigurationService::updateTax(tax, tax_->id);
    } else {
        co_await OrgConfigurationService::createTax(tax);
    }
    if (!self) {
        co_return;
    }
    // Saved: a failed reload only warns, the form closes so the tax is not written twice.
    co_await refetchAfterSave(this, &refetchTaxList);
    if (self) {
        // If another page now lies on top, popping would close that one, so the form stays where
        // it is.
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
            navigator->pop(QVariant(true));
        }
    }
}
