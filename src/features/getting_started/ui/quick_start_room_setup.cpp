/*
 * Builds a bottom-sheet form that creates one room type with its rooms, and shows it. The form's
 * fields feed submit, which validates, picks the tax and starts run; run saves through
 * QuickRoomSetupService, then unlocks the form again or emits saved. showQuickStartRoomSetup turns
 * that signal into closing the sheet and a message in the host window. The progress object is
 * shared with the session, so a room type created by one sheet is known to the next. Much of this
 * runs as coroutines, so widgets are held in guarded pointers across each wait.
 */
#include "features/getting_started/ui/quick_start_room_setup.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "session/auth_utils.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/scrollable_bottom_sheet.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel* roomSetupHelpText(const QString& text, const QString& objectName) {
    auto* label = plainLabel(text);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(
        QStringLiteral("color: %1; padding-left: 11px;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    return label;
}

// A field with its help text under it, as one item of the form's column.
QWidget* withRoomSetupHelp(QWidget* field, QLabel* help) {
    // Adding to the layout gives field and help the box as their parent, so the whole item is
    // deleted with the form.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(field);
    column->addWidget(help);
    return box;
}

QWidget* dragHandle() {
    auto* handle = new QWidget;
    handle->setObjectName(QStringLiteral("quick_setup_drag_handle"));
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setFixedSize(32, 4);
    // The selector uses the object name set above, so the two must change together.
    handle->setStyleSheet(QStringLiteral("#quick_setup_drag_handle { background: %1; border-radius: 2px; }")
                              .arg(themeColorName(ColorRole::onSurfaceVariant)));
    return handle;
}

// Chips carry the property type as an int, and onTypeChanged casts it back with toInt. Both ends
// must keep the same representation.
QVariant typeValue(PropertyType type) {
    return QVariant::fromValue(static_cast<int>(type));
}

QString roomsHint(PropertyType type) {
    return getStartedDocForType(AppLocalizations::current(), type).roomNames.join(QStringLiteral(", "));
}

// What the setup writes into: the session's room types and rooms.
QCoro::Task<> reloadRoomSetup(QPointer<UserConfigInheritedWidget> session) {
    if (session) {
        co_await session->fetchRoomTypes();
    }
    // Tested again because the session can be destroyed while the room types are being fetched.
    if (session) {
        co_await session->fetchRooms();
    }
}

}  // namespace

QuickStartRoomSetup::QuickStartRoomSetup(PropertyType initialType, QWidget* parent)
    : QWidget(parent),
      form_(new FormState(this)),
      selectedType_(initialType),
      progress_(std::make_shared<QuickRoomSetupProgress>()) {
    setObjectName(QStringLiteral("quick_start_room_setup"));
    // The session is looked up when the reload runs instead of being captured here.
    setWriteReload(this, [this] { return reloadRoomSetup(UserConfigInheritedWidget::maybeOf(this)); });
    const AppLocalizations& l10n = AppLocalizations::current();
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (session) {
        // Replaces the private progress with the session's, which outlives this sheet. Without a
        // session, a retry can only resume within the same sheet.
        progress_ = session->quickRoomSetupProgress();
    }
    const QList<TaxChipOption> taxOptions = session ? session->taxChipOptions() : QList<TaxChipOption>();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(dragHandle(), 0, Qt::AlignHCenter);

    auto* title = plainLabel(l10n.getStartedQuickSetupTitle());
    title->setObjectName(QStringLiteral("quick_setup_title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);

    auto* error = new FormError(QString(), true);
    error->bindTo(form_);
    column->addWidget(error);

    QList<FormFilterChipsField::Choice> types;
    for (PropertyType type : allPropertyTypes()) {
        types.append({typeValue(type), escapeMnemonic(propertyTypeLabel(l10n, type))});
    }
    typeChips_ = new FormFilterChipsField(
        form_, QStringLiteral("property_type"),
        {l10n.getStartedPropertyTypeQuestion(), types, {typeValue(initialType)}, {}, true, false});
    connect(typeChips_, &FormField::valueChanged, this, [this] { onTypeChanged(typeChips_->rawValue()); });
    column->addWidget(typeChips_);

    const GetStartedDoc doc = getStartedDocForType(l10n, initialType);
    // value(0) yields an empty string when the property type has no suggested names, where
    // indexing would be out of range.
    nameField_ = new FormTextField(form_, QStringLiteral("name"),
                                   {l10n.getStartedRoomTypeNameLabel(),
                                    doc.roomTypeNames.value(0),
                                    {},
                                    {},
                                    false,
                                    Validators::required(),
                                    {}});
    nameField_->lineEdit()->setObjectName(QStringLiteral("quick_setup_room_type_name"));
    column->addWidget(withRoomSetupHelp(
        nameField_,
        roomSetupHelpText(l10n.getStartedRoomTypeNameHelp(), QStringLiteral("quick_setup_name_help"))));

    priceField_ =
        new FormTextField(form_, QStringLiteral("price"),
                          {l10n.getStartedNightlyRateLabel(),
                           {},
                           {},
                           {},
                           false,
                           Validators::compose({Validators::required(), Validators::nonNegativeMoney()}),
                           [](const QVariant& raw) {
                               bool ok = false;
                               const double price = raw.toString().trimmed().toDouble(&ok);
                               return QVariant(ok ? price : 0.0);
                           }});
    priceField_->lineEdit()->setObjectName(QStringLiteral("quick_setup_price"));
    priceField_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(withRoomSetupHelp(
        priceField_,
        roomSetupHelpText(l10n.getStartedNightlyRateHelp(), QStringLiteral("quick_setup_price_help"))));

    roomsField_ = new FormTextAreaField(form_, QStringLiteral("rooms"),
                                        {l10n.getStartedYourRoomsLabel(), {}, 1, 4, Validators::required()});
    roomsField_->editor()->setObjectName(QStringLiteral("quick_setup_rooms"));
    roomsField_->editor()->setPlaceholderText(roomsHint(initialType));
    column->addWidget(withRoomSetupHelp(
        roomsField_,
        roomSetupHelpText(l10n.getStartedYourRoomsHelp(), QStringLiteral("quick_setup_rooms_help"))));

    // Comes before the chips are built, because the tax it selects is their initial choice.
    prepareTax();
    // A choice is offered only when there is one to make. With two taxes the chips appear with the
    // first selected; with one, that tax is used without asking; with none, selectedTax_ stays
    // empty and submit stops with an error.
    if (taxOptions.size() >= 2) {
        QList<FormFilterChipsField::Choice> taxes;
        for (const TaxChipOption& option : taxOptions) {
            taxes.append({QVariant::fromValue(option.value.id), escapeMnemonic(option.label)});
        }
        const QVariantList initial =
            selectedTax_ ? QVariantList{QVariant::fromValue(selectedTax_->id)} : QVariantList();
        taxChips_ =
            new FormFilterChipsField(form_, QStringLiteral("tax"),
                                     {l10n.commonTax(), taxes, initial, Validators::required(), true, false});
        connect(taxChips_, &FormField::valueChanged, this, [this] {
            const QVariant chosen = taxChips_->rawValue();
            if (!chosen.isValid()) {
                return;
            }
            // The options are read anew because the session's list may have changed since the
            // chips were built. If the id is no longer in it, the earlier tax stays selected.
            if (const UserConfigInheritedWidget* current = UserConfigInheritedWidget::maybeOf(this)) {
                for (const TaxChipOption& option : current->taxChipOptions()) {
                    if (option.value.id == chosen.toLongLong()) {
                        selectedTax_ = option.value;
                    }
                }
            }
        });
        column->addWidget(withRoomSetupHelp(
            taxChips_,
            roomSetupHelpText(l10n.settingsTaxesMissing(), QStringLiteral("quick_setup_tax_help"))));
    }

    auto* button = new WideSubmitButtonWithLoading(l10n.getStartedCreateOpenCalendar());
    button->setObjectName(QStringLiteral("quick_setup_submit"));
    button->bindTo(form_);
    connect(button, &QPushButton::clicked, this, &QuickStartRoomSetup::submit);
    // Two signals lead to submit; its isSubmitting test keeps them from starting two saves.
    connect(form_, &FormState::submitRequested, this, &QuickStartRoomSetup::submit);
    column->addWidget(button);

    if (session) {
        connect(session, &UserConfigInheritedWidget::changed, this, [this] {
            // Fills in a tax when the session gains one after the sheet was opened, but leaves an
            // existing selection alone, as prepareTax would reset it to the first option.
            if (!selectedTax_) {
                prepareTax();
            }
        });
    }
    if (progress_->roomTypeId) {
        lockCreatedRoomType();  // made by an earlier sheet whose rooms failed
    }
}

// Selects the session's first tax and, once the chips exist, shows it there too. With no session
// or no options, the current selection is kept.
void QuickStartRoomSetup::prepareTax() {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (!session) {
        return;
    }
    const QList<TaxChipOption> options = session->taxChipOptions();
    if (!options.isEmpty()) {
        selectedTax_ = options.first().value;
        if (taxChips_) {
            taxChips_->setRawValue(QVariant::fromValue(selectedTax_->id));
        }
    }
}

void QuickStartRoomSetup::onTypeChanged(const QVariant& type) {
    // An invalid value means no chip is selected; the last type and its suggestions then stay.
    if (!type.isValid()) {
        return;
    }
    selectedType_ = static_cast<PropertyType>(type.toInt());
    const GetStartedDoc doc = getStartedDocForType(AppLocalizations::current(), selectedType_);
    roomsField_->editor()->setPlaceholderText(roomsHint(selectedType_));
    // Overwrites whatever the name field holds, typed text included. The key must match the one
    // the field was created with.
    form_->setValue(QStringLiteral("name"), doc.roomTypeNames.value(0));
}

void QuickStartRoomSetup::submit() {
    if (form_->isSubmitting()) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::current();
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        return;
    }
    // Checked apart from validate because with fewer than two taxes there is no tax field to
    // validate.
    if (!selectedTax_) {
        form_->setError(l10n.getStartedTaxRequiredError());
        return;
    }
    const QStringList names = QuickRoomSetupService::parseRoomNames(roomsField_->rawValue().toString());
    // The field's own check looks at the raw text; this one looks at the names parsed from it.
    if (names.isEmpty()) {
        form_->setError(l10n.getStartedAddAtLeastOneRoom());
        return;
    }
    // The field's check has read the price already; it is never sent as zero in place of a typed one.
    const std::optional<Money> price = Validators::moneyOf(priceField_->text());
    if (!price) {
        form_->setError(invalidFormText());
        return;
    }
    form_->setError(QString());
    // Set only after the last check, since from here on run is responsible for ending the
    // submitting state.
    form_->setSubmitting(true);
    RoomType draft = QuickRoomSetupService::roomTypeDraft(nameField_->text(), *price, *selectedTax_);
    // The returned task is dropped: a QCoro task starts at once and goes on without its handle. No
    // one receives its exceptions, so run has to deal with a failed save itself.
    run(std::move(draft), names);
}

void QuickStartRoomSetup::lockCreatedRoomType() {
    // The room type exists now: what describes it no longer changes anything, only the rooms are still sent.
    for (QWidget* field : {static_cast<QWidget*>(typeChips_), static_cast<QWidget*>(nameField_),
                           static_cast<QWidget*>(priceField_), static_cast<QWidget*>(taxChips_)}) {
        // taxChips_ is null when there were fewer than two taxes.
        if (field) {
            field->setEnabled(false);
        }
    }
}

// Saves the draft and reports back. The sheet may be destroyed during the wait, so arguments are
// taken by value, and progress and session are copied into locals that do not depend on this.
QCoro::Task<> QuickStartRoomSetup::run(RoomType draft, QStringList names) {
    QPointer<QuickStartRoomSetup> self(this);
    const std::shared_ptr<QuickRoomSetupProgress> progress = progress_;
    const QPointer<UserConfigInheritedWidget> session = UserConfigInheritedWidget::maybeOf(this);
    std::optional<QuickRoomSetupResult> result;
    std::exception_ptr failure;
    try {
        auto saving = QuickRoomSetupService::save(progress, std::move(draft), std::move(names), session);
        result = co_await std::move(saving);
    } catch (...) {
        // C++ forbids co_await inside a catch block, so the exception is kept and handled further
        // down.
        failure = std::current_exception();
    }
    // Done before the self test so that the session hears of a completed save even if the sheet is
    // gone. After a failure it is skipped.
    if (!failure && session) {
        session->finishQuickRoomSetup();
    }
    // Members may be touched only below this test.
    if (!self) {
        co_return;
    }
    // Precedes the failure branch because the room type may have been created before the rooms
    // failed; the retry must not offer to edit it.
    if (progress->roomTypeId) {
        lockCreatedRoomType();
    }
    if (failure) {
        // A room type or rooms whose answer was lost may exist: the note says so and the session's lists are
        // loaded anew before Submit works again.
        co_await form_->failSubmit(failure);
        co_return;
    }
    form_->setSubmitting(false);
    // A sheet closed during the save emits nothing, so no message follows.
    if (!window()->isVisible()) {
        co_return;
    }
    QString message = AppLocalizations::current().getStartedRoomsAdded(result->roomCount);
    // The rooms are saved even if reloading the lists failed, so this still counts as success,
    // with the reason added as a second line.
    const bool refreshFailed = static_cast<bool>(result->refreshFailure);
    if (refreshFailed) {
        message += QLatin1Char('\n') + backendFormError(result->refreshFailure);
    }
    Q_EMIT saved(message, refreshFailed);
}

QCoro::Task<> showQuickStartRoomSetup(QWidget* context, PropertyType initialType) {
    struct Outcome {
        bool saved = false;
        QString message;
        bool refreshFailed = false;
    };
    // Shared by this coroutine and the lambda, so it lives until both have let go of it.
    const auto outcome = std::make_shared<Outcome>();
    // Taken before the wait, since context may be gone afterwards. It turns null if the window is
    // destroyed meanwhile, and then no message is shown.
    QPointer<QWidget> host(context ? context->window() : nullptr);
    auto* setup = new QuickStartRoomSetup(initialType);
    QDialog* sheet = ScrollableBottomSheet::sheet(context, setup);
    QObject::connect(setup, &QuickStartRoomSetup::saved, sheet,
                     [outcome, sheet](const QString& message, bool refreshFailed) {
                         outcome->saved = true;
                         outcome->message = message;
                         outcome->refreshFailed = refreshFailed;
                         // Comes last because accepting ends the dialog, and the code after the
                         // wait reads the outcome.
                         sheet->accept();
                     });
    auto running = DialogProvider::instance().run(sheet);
    co_await std::move(running);
    if (!outcome->saved || !host) {
        co_return;
    }
    if (outcome->refreshFailed) {
        SnackBarMessenger::of(host)->showSnackBar(outcome->message, MessageType::warning);
    } else {
        SnackBarMessenger::of(host)->showSnackBar(outcome->message, MessageType::success, 4);
    }
}
