/*
 * Shows a folio's editable settings as a form page and saves them through FolioService. The fields
 * register under a name in one shared FormState, which hands their values back as a map keyed by
 * those names. Submitting runs from _submit, which validates, to save, which turns the map into a
 * request body, sends it, emits the saved signal if a folio came back and closes the page. The
 * names given in buildFields and those read in folioUpdateBody must therefore stay the same.
 */
#include "features/folios/ui/folio_update_form.h"

#include "app_localizations.h"
#include "core/json_read.h"
#include "core/utilities.h"
#include "features/folios/folio_service.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/number_text.h"
#include "shared/ui/booking_form_fields.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_hidden_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds one factory for all forms, created empty on first use. Being a function-local static, it
// is ready even if another file's static initialiser sets it.
FolioUpdateForm::GuestFieldFactory& updateFormGuestField() {
    static FolioUpdateForm::GuestFieldFactory factory;
    return factory;
}

QString invalidFolioFormText() {
    return QStringLiteral(
        "There was a problem with the information you submitted. Please double-check what you entered and "
        "try "
        "again.");
}

// The 36-pixel canvas at ratio 2 measures 18 by 18 in painter units. The 16-unit circle starts at
// 1, which leaves a margin of 1 all round for its smoothed edge.
QIcon folioColorDot(const QColor& color) {
    QPixmap pixmap(36, 36);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    return QIcon(pixmap);
}

// Draws on 40 pixels at ratio 2, so 20 by 20 units with a 14-unit sign. The theme colour is
// painted into the pixmap and stays as it was when the icon was made.
QIcon folioPercentIcon() {
    QPixmap pixmap(40, 40);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(themeColor(ColorRole::onSurfaceVariant));
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("%"));
    return QIcon(pixmap);
}

}  // namespace

// Affects only forms built afterwards, because the factory is read while a form is constructed. An
// empty factory brings back the hidden guest field.
void FolioUpdateForm::setGuestFieldFactory(GuestFieldFactory factory) {
    updateFormGuestField() = std::move(factory);
}

FolioUpdateForm::FolioUpdateForm(FolioDetailRead folio, QWidget* parent)
    : QWidget(parent), folio_(std::move(folio)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("folio_update_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // buildFields reads folio_ and registers its fields with form_, so both must be set before
    // this call; the initialiser list sees to that.
    page_ = new FullPageForm(form_, buildFields(), l10n.folioUpdateFolio(), l10n.commonUpdate());
    page_->setOnSubmit([this] { _submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    closeFormPageOnEscape(this, form_);
}

QWidget* FolioUpdateForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Without a factory the guest isn't editable, but the hidden field still puts it into the
    // form's values, where folioUpdateBody takes the id from. A field made by a factory must
    // likewise register as "guest" and yield a Guest.
    guest_ = updateFormGuestField()
                 ? updateFormGuestField()(form_, folio_.leadGuest)
                 : new FormHiddenField(form_, QStringLiteral("guest"), QVariant::fromValue(folio_.leadGuest));
    column->addWidget(guest_);

    // The list starts with an empty key shown as a dash, and that is its only entry when there is
    // no session or user config. A channel is preselected only if its key is in the session's
    // list.
    QList<FormDropdownField::Entry> otas{{QString(), QStringLiteral("-")}};
    QVariant initialOta;
    if (session && session->userConfig()) {
        for (const PyTupleStrStr& pair : session->userConfig()->otas) {
            otas.append({pair.key, pair.label});
            if (pair.key == folio_.ota) {
                initialOta = pair.key;
            }
        }
    }
    auto* ota =
        new FormDropdownField(form_, QStringLiteral("ota"),
                              {.label = l10n.folioOtaLabel(), .entries = otas, .initial = initialOta});
    column->addWidget(ota);

    auto* discounts = new QWidget;
    auto* discountRow = new QHBoxLayout(discounts);
    discountRow->setContentsMargins(0, 0, 0, 0);
    discountRow->setSpacing(16);
    // Turns the typed text into a number for the request. The fallback of 0 is for text that can't
    // be read as a number, which the validator below is there to refuse before submitting.
    const auto toNumber = [](const QVariant& raw) -> QVariant {
        return Validators::realOf(raw).value_or(0.0);
    };
    const Validator discountCheck = Validators::compose({Validators::required(), Validators::numeric()});
    for (const auto& [name, label, value] :
         {std::tuple{QStringLiteral("discount"), l10n.folioRoomDiscount(), folio_.discount},
          std::tuple{QStringLiteral("discount_food"), l10n.folioFoodDiscount(), folio_.discountFood}}) {
        auto* field = new FormTextField(form_, name,
                                        {.label = label,
                                         .initialText = fieldDecimalText(value),
                                         .validator = discountCheck,
                                         .converter = toNumber});
        // The percent sign is an icon inside the line edit and not part of its text, so the
        // numeric check and the converter see just the number.
        field->lineEdit()->addAction(folioPercentIcon(), QLineEdit::TrailingPosition);
        discountRow->addWidget(field, 1);
    }
    column->addWidget(discounts);

    column->addWidget(new FormSwitchField(form_, QStringLiteral("price_including_tax"),
                                          l10n.folioRateIncludesTax(), folio_.priceIncludingTax,
                                          l10n.folioRateIncludesTaxSubtitle()));
    column->addWidget(new FormSwitchField(form_, QStringLiteral("merged_invoice"),
                                          l10n.folioCombinedInvoice(), folio_.mergedInvoice,
                                          l10n.folioCombinedInvoiceSubtitle()));
    column->addWidget(new FormTextAreaField(form_, QStringLiteral("notes"),
                                            {.label = l10n.commonNotes(), .initialText = folio_.notes}));

    // The choices carry codes 1 to 5 with empty labels; the coloured dots set below are what tells
    // them apart.
    QList<FormFilterChipsField::Choice> colors;
    for (int code = 1; code <= 5; ++code) {
        colors.append({code, QString()});
    }
    auto* color = new FormFilterChipsField(form_, QStringLiteral("color_code"),
                                           {.title = l10n.folioBookingColor(),
                                            .choices = colors,
                                            .initial = {folio_.colorCode},
                                            .validator = Validators::required(),
                                            .singleChoice = true,
                                            .showCheckmark = true});
    // Relies on chips() keeping the order of the choices: index 0 is code 1 and index 4 is code 5.
    // The + 1 keeps name and dot in step with the code that is saved.
    for (qsizetype i = 0; i < color->chips().size(); ++i) {
        QToolButton* chip = color->chips().at(i);
        chip->setObjectName(QStringLiteral("folio_color_%1").arg(i + 1));
        chip->setIcon(folioColorDot(bookingFolioColor(static_cast<int>(i + 1))));
    }
    column->addWidget(color);
    column->addStretch();
    return fields;
}

// Copies the folio's header part, overwrites what the form edits and serialises the result, so
// other header values go back as they were loaded. A name missing from the map raises no error: it
// reads as false, 0 or empty text and would overwrite the loaded value.
OrderedJsonObject FolioUpdateForm::folioUpdateBody(const FolioDetailRead& folio, const QVariantMap& values) {
    // Assigning to the base type drops the detail part, such as the reservations, so it never
    // reaches the body.
    FolioEssential header = folio;
    header.mergedInvoice = values.value(QStringLiteral("merged_invoice")).toBool();
    header.colorCode = values.value(QStringLiteral("color_code")).toInt();
    header.ota = values.value(QStringLiteral("ota")).toString();
    header.notes = values.value(QStringLiteral("notes")).toString();
    header.priceIncludingTax = values.value(QStringLiteral("price_including_tax")).toBool();
    header.discount = values.value(QStringLiteral("discount")).toDouble();
    header.discountFood = values.value(QStringLiteral("discount_food")).toDouble();
    // The backend links the invoices itself; the form never sends them.
    header.invoiceRoomFolio.reset();
    header.invoiceFoodFolio.reset();
    OrderedJsonObject body = header.toJson();
    // The lead guest is sent as an id only. A value that doesn't hold a Guest would give a
    // default-constructed one here, and its id would be sent.
    body.insert(QStringLiteral("lead_guest"), values.value(QStringLiteral("guest")).value<Guest>().id);
    return body;
}

void FolioUpdateForm::_submit() {
    // Ignores a second press while the first request is still running, so the folio isn't sent
    // twice.
    if (form_->isSubmitting()) {
        return;
    }
    if (!form_->validate()) {
        qDebug() << "Invalid form";
        form_->setError(invalidFolioFormText());
        return;
    }
    // The task isn't awaited, so this returns while the save goes on.
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// The values are taken by copy so that they live in the coroutine's frame across the wait. If the
// awaited write throws, the signal and the closing below are skipped and the page stays open.
QCoro::Task<> FolioUpdateForm::save(QVariantMap values) {
    QPointer<FolioUpdateForm> self(this);
    auto request = FolioService::updateFolio(folio_.id, folioUpdateBody(folio_, values));
    const std::optional<FolioDetailRead> result = co_await awaitSavedWrite(this, std::move(request));
    // The form may have been destroyed during the wait; nothing of it may be touched then.
    if (!self) {
        co_return;
    }
    if (result) {
        Q_EMIT saved(*result);
    }
    // Checked after the signal, so a listener that has already closed the page causes no second
    // pop, and a page lying on top of this one isn't closed by mistake. The caller gets the
    // updated folio, or the savedWithoutAnswer marker when none came back.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(result ? QVariant::fromValue(*result) : QVariant(savedWithoutAnswer));
    }
}
