/*
 * Builds the page that edits an issued invoice and turns the edited fields into one update
 * request. buildFields registers every input with the form under a name, and submitForm reads the
 * values back by those same names, so a name changed in one must change in the other. Line inputs
 * carry the line's position in invoice_.lines, and invoice_ stays as constructed, so positions
 * mean the same in both steps. The page calls submitForm with the collected values; it awaits the
 * write, announces the result and closes the page.
 */
#include "features/invoices/ui/modify_invoice.h"

#include "app_localizations.h"
#include "features/invoices/invoice_service.h"
#include "features/invoices/invoice_update_body.h"
#include "features/invoices/ui/screen_invoice_table.h"
#include "router/ui/navigator.h"
#include "shared/backend_error.h"
#include "shared/number_text.h"
#include "shared/ui/form_date_time_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Builds a field that must be filled and must also pass the given rule, which is a plain number
// unless the caller passes another. The input hint only steers on-screen keyboards; the validator
// is what refuses bad text.
FormTextField* numberField(FormState* form, const QString& name, const QString& label,
                           const QString& initialText, const Validator& rule = Validators::numeric()) {
    auto* field = new FormTextField(form, name,
                                    {.label = label,
                                     .initialText = initialText,
                                     .validator = Validators::compose({Validators::required(), rule})});
    field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

}  // namespace

ModifyInvoice::ModifyInvoice(Invoice invoice, QWidget* parent)
    : QWidget(parent), invoice_(std::move(invoice)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("modify_invoice"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // buildFields reads invoice_ and form_, which the initialiser list has already set by now.
    page_ = new FullPageForm(form_, buildFields(), l10n.invoiceModifyTitle(QString::number(invoice_.docNo)),
                             l10n.invoiceModify());
    // The values are moved into submitForm's by-value parameter, so they live in the coroutine and
    // outlast this call.
    page_->setSubmitAction([this](QVariantMap values) { return submitForm(std::move(values)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

void ModifyInvoice::submit() {
    page_->submit();
}

QWidget* ModifyInvoice::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(invoiceHelpNote(l10n.invoiceModifyHelpNote()));
    column->addWidget(new FormTextAreaField(form_, QStringLiteral("title"),
                                            {.label = l10n.invoiceTitleNarration(),
                                             .initialText = invoice_.title,
                                             .minLines = 2,
                                             .maxLines = 8,
                                             .validator = Validators::required()}));
    // The date is edited in local time, so the user sees the clock time of this machine.
    column->addWidget(new FormDateTimeField(form_, QStringLiteral("docDate"),
                                            {.label = l10n.invoiceDateOfIssue(),
                                             .initial = invoice_.docDate.toLocalTime(),
                                             .validator = Validators::required()}));
    column->addWidget(numberField(form_, QStringLiteral("discount_rt"), l10n.invoiceDiscountRate(),
                                  shortestDecimalText(invoice_.discountRt)));
    // The position in the list names the card and both inputs: the second line gets modify_line_1,
    // qt_1 and unit_price_1.
    for (qsizetype i = 0; i < invoice_.lines.size(); ++i) {
        const Line& line = invoice_.lines[i];
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("modify_line_%1").arg(i));
        card->setFrameShape(QFrame::StyledPanel);
        auto* cardLayout = new QVBoxLayout(card);
        const QString product =
            line.product.name + (line.product.deleted ? QStringLiteral(" (disabled)") : QString());
        // The trim removes the space that join leaves behind an empty description: "Soup" and ""
        // give "Soup", not "Soup ".
        QLabel* name = plainLabel(QStringList{product, line.desc}.join(QLatin1Char(' ')).trimmed());
        name->setFont(themeFont(TextRole::titleSmall));
        name->setWordWrap(true);
        cardLayout->addWidget(name);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(numberField(form_, QStringLiteral("qt_%1").arg(i), l10n.invoiceQuantity(),
                                   shortestDecimalText(line.qt)),
                       1);
        // The price uses the money rule in place of the numeric one because submitForm reads it
        // with moneyOf.
        row->addWidget(numberField(form_, QStringLiteral("unit_price_%1").arg(i), l10n.invoiceUnitPrice(),
                                   shortestDecimalText(line.unitPrice), Validators::money()),
                       1);
        cardLayout->addLayout(row);
        column->addWidget(card);
    }
    QLabel* info = plainLabel(l10n.invoiceNoDeleteLineInfo());
    info->setWordWrap(true);
    column->addWidget(new MessageBubble({.type = MessageType::info, .child = info}));
    return fields;
}

QCoro::Task<> ModifyInvoice::submitForm(QVariantMap values) {
    // The fields were checked by the field rule, so every number reads as typed.
    QList<LineChange> changes;
    // Appends one change per line, in the order of invoice_.lines, because both lists are handed
    // over side by side. If a value cannot be read, the quantity falls back to 0 and the price to
    // the line's present one.
    for (qsizetype i = 0; i < invoice_.lines.size(); ++i) {
        const QVariant unitPrice = values.value(QStringLiteral("unit_price_%1").arg(i));
        changes.append({Validators::realOf(values.value(QStringLiteral("qt_%1").arg(i))).value_or(0),
                        Validators::moneyOf(unitPrice).value_or(invoice_.lines[i].unitPrice)});
    }
    const QJsonObject body = invoiceUpdateBody(
        values.value(QStringLiteral("title")).toString(),
        values.value(QStringLiteral("docDate")).toDateTime(),
        Validators::realOf(values.value(QStringLiteral("discount_rt"))).value_or(0), invoice_.lines, changes);
    // The page may be destroyed while the request runs, so it is watched from here and no member
    // is touched after the wait until the pointer has been checked.
    QPointer<ModifyInvoice> self(this);
    auto task = awaitSavedWrite(this, InvoiceService::updateInvoice(invoice_.id, body));
    const std::optional<Invoice> updated = co_await task;
    if (!self) {
        co_return;
    }
    // Without an invoice there is nothing to hand to listeners, so the signal stays silent and
    // just the page result below reports the save.
    if (updated) {
        Q_EMIT saved(*updated);
    }
    // Pops only while this page is on top; otherwise the pop would close another page that was
    // opened over it in the meantime. The result is either the Invoice or the bool
    // savedWithoutAnswer, so the receiver must check its type.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(updated ? QVariant::fromValue(*updated) : QVariant(savedWithoutAnswer));
    }
}
