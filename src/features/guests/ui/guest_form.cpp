/*
 * Builds the page for adding or updating a guest, turns its values into a Guest and hands the
 * stored record back to whoever opened it. An empty guest_ means adding, a filled one updating,
 * and most builders branch on that. When the name field of a new guest loses focus, a look-up
 * offers existing guests, and picking one closes the page with that guest instead of saving.
 * Submitting runs submitForm(), save() and closeWith() in turn. Network waits are coroutines that
 * hold a QPointer to the form and check it before touching members, and closing_ stops the look-up
 * once the page is on its way out.
 */
#include "features/guests/ui/guest_form.h"

#include "session/auth_utils.h"

#include "core/clock.h"
#include "core/utilities.h"
#include "features/guests/guest_service.h"
#include "features/guests/ui/guest_id_documents.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/loyalty_tier.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/form_date_field.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/party_common_fields.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/tap_area.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"
#include "shared/validators.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcGuestForm, "dovrel.guests.form")

struct Choices {
    // An empty list here makes buildFields() leave out the tier field altogether.
    QList<PyTupleIntStr> tiers;
    QList<PyTupleStrStr> countries;
    QList<PyTupleIntStr> idCards;
    QString orgCountry;
};

// Copies the pick lists out of the session. Without a session or its configuration all lists are
// empty, so the form still builds, with no countries or ID types to pick and no tier field.
Choices choicesOf(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    if (!session || !session->userConfig()) {
        return {};
    }
    const UserConfig& config = *session->userConfig();
    return {config.loyaltyTiers, config.countries, config.idCards, config.orgCountry};
}

// A missing or unset value becomes an empty string, so the text members of a Guest need no check
// of their own.
QString textValue(const QVariantMap& values, const char* name) {
    return values.value(QString::fromLatin1(name)).toString();
}

FormTextAreaField* noteField(FormState* form, const char* name, const QString& label, const QString& hint,
                             int lines, const QString& initial) {
    // The editor grows by at most two lines: 2 gives 2 to 4 lines, 3 gives 3 to 5.
    auto* field = new FormTextAreaField(
        form, QString::fromLatin1(name),
        {.label = label, .initialText = initial, .minLines = lines, .maxLines = lines + 2});
    field->editor()->setPlaceholderText(hint);
    return field;
}

// Coroutines take their texts from here: GCC 12 miscompiles QStringLiteral inside a coroutine body.
QString currentName(const FormState* form) {
    const QVariant value = form->value(QStringLiteral("name"));
    // An unset value cannot be converted. It yields an empty name, which _nameEntered() then drops
    // as too short.
    if (!value.canConvert<QString>()) {
        qCDebug(lcGuestForm) << "Name is null";
        return {};
    }
    return value.toString();
}

QueryParams similarNameQuery(const QString& name) {
    return QueryParams{{QStringLiteral("q"), name}};
}

}  // namespace

// The fields are built inside this constructor and read guest_ and form_, so both must be
// initialised before buildFields() runs. The session's lists are read at that time too; later
// changes to them do not reach fields already built.
GuestForm::GuestForm(std::optional<Guest> guest, QWidget* parent)
    : QWidget(parent), guest_(std::move(guest)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("guest_form"));
    page_ = new FullPageForm(
        form_, buildFields(),
        (guest_ ? QStringLiteral("Update") : QStringLiteral("Add")) + QStringLiteral(" Guest"),
        QStringLiteral("Save"));
    page_->setOnSubmit([this] { submitForm(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

// Puts the fields in page order. The hint panel sits right below the name it belongs to and is
// created here once; showSimilarGuests() later only swaps its rows and its visibility.
QWidget* GuestForm::buildFields() {
    const Choices choices = choicesOf(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = QStringLiteral("Name"),
                                    .initialText = guest_ ? guest_->party.name : QString(),
                                    .validator = Validators::required()});
    // Sends the editor's focus events through eventFilter(), which starts the look-up for similar
    // names.
    name->lineEdit()->installEventFilter(this);
    column->addWidget(name);

    similarPanel_ = new QFrame;
    similarPanel_->setObjectName(QStringLiteral("guest_similar_hint"));
    similarPanel_->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one panel, so the background and radius do not spread to the widgets
    // inside it.
    similarPanel_->setStyleSheet(
        QStringLiteral("#guest_similar_hint { background: #FFF9C4; border-radius: 8px; }"));
    auto* hintColumn = new QVBoxLayout(similarPanel_);
    hintColumn->setContentsMargins(12, 12, 12, 12);
    hintColumn->setSpacing(8);
    auto* hintText = new QLabel(QStringLiteral(
        "Guests with similar name found. Using existing guest helps track booking history and see the total "
        "business they've brought to your property over time."));
    hintText->setWordWrap(true);
    hintColumn->addWidget(hintText);
    similarRows_ = new QVBoxLayout;
    similarRows_->setSpacing(8);
    hintColumn->addLayout(similarRows_);
    similarPanel_->hide();
    column->addWidget(similarPanel_);

    for (QWidget* field :
         partyCommonFields(form_, guest_ ? &guest_->party : nullptr, choices.countries, choices.orgCountry)) {
        column->addWidget(field);
    }
    column->addWidget(identityGroup());
    column->addWidget(notesGroup());
    // tierField() takes the first tier as its fallback, so it must not be called with an empty
    // list.
    if (!choices.tiers.isEmpty()) {
        column->addWidget(tierField());
    }
    return fields;
}

// Collects birth date, nationality, ID card and ID photos. The first three are form values that
// guestFromValues() reads under the same names; the photos need the id of a stored guest and
// report through a callback instead.
QWidget* GuestForm::identityGroup() {
    const Choices choices = choicesOf(this);
    auto* group = new FormExpansionTile(QStringLiteral("DOB & identity"), QStringLiteral("Optional"),
                                        guest_.has_value());
    group->setObjectName(QStringLiteral("guest_identity_group"));
    std::optional<QDate> dob;
    if (guest_ && guest_->dob) {
        // The date is taken in local time because guestFromValues() stores local midnight. At
        // UTC+5:30, 10 May is stored as 9 May 18:30 UTC; taking the date without the conversion
        // could show the 9th.
        dob = guest_->dob->toLocalTime().date();
    }
    group->addChild(new FormDateField(form_, QStringLiteral("dob"),
                                      {.label = QStringLiteral("Date of birth"),
                                       .lastDate = Clock::instance().now().date(),
                                       .initial = dob}));

    QList<DropdownItem> countries;
    // Starts at orgCountry and gives way to the guest's nationality only if that is among the
    // listed countries, so the initial key does not name a guest's country that cannot be picked.
    QString initialNationality = choices.orgCountry;
    for (const PyTupleStrStr& country : choices.countries) {
        countries.append({country.key, country.label, QVariant::fromValue(country)});
        if (guest_ && guest_->nationality == country.key) {
            initialNationality = country.key;
        }
    }
    group->addChild(new SearchableDropdownField(form_, QStringLiteral("nationality"),
                                                {.label = QStringLiteral("Nationality"),
                                                 .items = std::move(countries),
                                                 .initialKey = initialNationality}));

    QList<FormDropdownField::Entry> idCards;
    for (const PyTupleIntStr& card : choices.idCards) {
        idCards.append({QVariant::fromValue(card.code), card.label});
    }
    // Stays an invalid QVariant when no card type is known, which the field takes as its initial
    // value; guestFromValues() likewise leaves idCardType unset for an invalid value.
    QVariant initialCard;
    if (guest_ && guest_->idCardType) {
        initialCard = QVariant::fromValue(*guest_->idCardType);
    }
    auto* cardType = new FormDropdownField(
        form_, QStringLiteral("idCardType"),
        {.label = QStringLiteral("ID type"), .entries = std::move(idCards), .initial = initialCard});
    auto* cardNumber =
        new FormTextField(form_, QStringLiteral("idCardNumber"),
                          {.label = QStringLiteral("ID number"),
                           .initialText = guest_ ? guest_->idCardNumber.value_or(QString()) : QString()});
    group->addChild(fieldHalves(cardType, cardNumber));

    if (guest_) {
        // The callback may come after the form is gone, hence the QPointer. When it is alive,
        // guest_ has a value, since this widget is built only for an existing guest. The flags are
        // updated here, apart from submitting, and passed on by documentsChanged.
        QPointer<GuestForm> self(this);
        group->addChild(new GuestIdDocuments(guest_->id, guest_->hasIdDocFront, guest_->hasIdDocBack,
                                             [self](bool front, bool back) {
                                                 if (!self) {
                                                     return;
                                                 }
                                                 self->guest_->hasIdDocFront = front;
                                                 self->guest_->hasIdDocBack = back;
                                                 Q_EMIT self->documentsChanged(front, back);
                                             }));
    } else {
        auto* later = new QLabel(QStringLiteral("Save the guest first to attach a photo of their ID."));
        later->setObjectName(QStringLiteral("guest_id_save_first"));
        later->setWordWrap(true);
        later->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outline)));
        group->addChild(later);
    }
    return group;
}

// The names given to the three fields are the keys guestFromValues() reads, so a rename has to be
// made in both places.
QWidget* GuestForm::notesGroup() {
    auto* group = new FormExpansionTile(QStringLiteral("Notes & preferences"),
                                        QStringLiteral("Shown on the guest card at every booking"),
                                        guest_ && guest_->hasProfileNotes());
    group->setObjectName(QStringLiteral("guest_notes_group"));
    group->addChild(noteField(form_, "foodAllergies", QStringLiteral("Food allergies"),
                              QStringLiteral("e.g. Severe peanut allergy"), 2,
                              guest_ ? guest_->foodAllergies : QString()));
    group->addChild(noteField(form_, "specialRequests", QStringLiteral("Special requests"),
                              QStringLiteral("e.g. Extra pillows, late check-out"), 2,
                              guest_ ? guest_->specialRequests : QString()));
    group->addChild(noteField(form_, "notes", QStringLiteral("Guest notes"),
                              QStringLiteral("Anything the next shift should know"), 3,
                              guest_ ? guest_->notes : QString()));
    return group;
}

// Needs at least one tier. A new guest starts at code 1, an existing one at its own tier; if that
// code is not offered, the first tier is chosen. With codes 2 and 3, a new guest starts at 2.
QWidget* GuestForm::tierField() {
    const QList<PyTupleIntStr> tiers = choicesOf(this).tiers;
    const qint64 wanted = guest_ ? guest_->loyaltyTier : 1;
    QList<FormFilterChipsField::Choice> chips;
    QVariant initial = QVariant::fromValue(tiers.first().code);
    for (const PyTupleIntStr& tier : tiers) {
        chips.append({QVariant::fromValue(tier.code), tier.label});
        if (tier.code == wanted) {
            initial = QVariant::fromValue(tier.code);
        }
    }
    auto* field = new FormFilterChipsField(form_, QStringLiteral("loyaltyTier"),
                                           {.title = QStringLiteral("Loyalty tier"),
                                            .choices = chips,
                                            .initial = {initial},
                                            .validator = Validators::required(),
                                            .singleChoice = true,
                                            .showCheckmark = false});
    // Pairs chips with tiers by position, so the chips have to keep the order of the list. The
    // double bound keeps the index inside both lists if their lengths differ.
    for (qsizetype i = 0; i < field->chips().size() && i < tiers.size(); ++i) {
        field->chips().at(i)->setIcon(appIcon(AppIcon::premiumBadge, loyaltyTierColor(tiers.at(i).code), 15));
        field->chips().at(i)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return field;
}

// Does not look at which object is watched, because the filter is installed on the name editor
// alone; another editor given this filter would start the look-up as well. The event is passed on,
// so the editor still handles its loss of focus.
bool GuestForm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the page takes the focus too; that is no reason to look the name up.
    if (event->type() == QEvent::FocusOut && !closing_ && isVisible()) {
        // The returned task is dropped on purpose of the flow: a QCoro task starts at once and
        // runs on without its handle.
        _nameEntered();
    }
    return QWidget::eventFilter(watched, event);
}

// Clears the old hints first, so they do not stay beside a changed name while the new answer is
// awaited. An existing guest gets no look-up, since there is nothing to replace it with.
QCoro::Task<> GuestForm::_nameEntered() {
    similarGuests_.clear();
    showSimilarGuests();
    if (guest_) {
        co_return;
    }
    const QString name = currentName(form_);
    // Five characters are the least that is looked up: "Anna" stops here, "Maria" goes on.
    if (name.size() <= 4) {
        co_return;
    }
    // Numbers the look-ups so that a slow answer cannot replace a newer one. If "Maria" gets 1 and
    // "Marian" gets 2 before the first answer is in, that answer finds 1 against 2 and is dropped.
    const quint64 check = ++nameCheck_;
    QPointer<GuestForm> self(this);
    std::optional<GuestPage> page;
    try {
        page = co_await GuestService::fetchGuests(similarNameQuery(name));
    } catch (...) {
        // The hint is a help, not a step: a failed look-up just shows none.
    }
    // self has to be tested first, because nameCheck_ is a member and may be read only while the
    // form exists. An empty page means the look-up failed.
    if (!self || !page || check != nameCheck_) {
        co_return;
    }
    similarGuests_ = page->items;
    showSimilarGuests();
}

// Rebuilds the rows from similarGuests_, so callers change that list first and then call this. An
// empty list leaves no rows and hides the panel.
void GuestForm::showSimilarGuests() {
    while (QLayoutItem* item = similarRows_->takeAt(0)) {
        // Later: the entry being clicked may be the one that asked for this.
        if (QLayout* row = item->layout()) {
            // The row has to be emptied before it is deleted, because deleting a layout does not
            // delete its widgets; they would stay behind in the panel.
            while (QLayoutItem* cell = row->takeAt(0)) {
                if (QWidget* widget = cell->widget()) {
                    // deleteLater() acts only once control is back in the event loop, so hiding
                    // keeps the old entry from showing among the new ones until then.
                    widget->hide();
                    widget->deleteLater();
                }
                delete cell;
            }
        }
        delete item;
    }
    similarPanel_->setVisible(!similarGuests_.isEmpty());
    const GridConfiguration grid{1, 2, 2};
    const QList<QList<int>> rows =
        responsiveRowSlots(int(similarGuests_.size()), isWideWindow(this) ? 1000 : 400, grid);
    for (const QList<int>& slots : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        for (int index : slots) {
            // A negative index is an empty place in the row. The stretch fills it, so in a row of
            // 2 and -1 the entry for guest 2 does not spread over the full width.
            if (index < 0) {
                row->addStretch(1);
            } else {
                row->addWidget(existingGuestButton(similarGuests_.at(index)), 1);
            }
        }
        similarRows_->addLayout(row);
    }
}

QWidget* GuestForm::existingGuestButton(const Guest& guest) {
    auto* entry = new TapArea(QColor(0, 0, 0, 14), 4);
    entry->setObjectName(QStringLiteral("existing_guest_%1").arg(guest.id));
    entry->setBackground(Qt::white);
    auto* text = new QLabel;
    // Rich text only for the bold parts; every value is escaped.
    text->setTextFormat(Qt::RichText);
    // All three values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a name containing "%2" would be taken for a marker.
    text->setText(QStringLiteral("<b>%1 | </b>%2<b> | </b>%3")
                      .arg(guest.party.name.toHtmlEscaped(), QString::number(guest.party.contactNumber),
                           guest.party.fullAddress().toHtmlEscaped()));
    text->setWordWrap(true);
    // Lets clicks on the text through to the TapArea below, which would otherwise react only at
    // its margins.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(entry);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(text);
    // The guest is captured by value, because similarGuests_ can be cleared or replaced while the
    // entry still exists.
    connect(entry, &TapArea::clicked, this, [this, guest] { closeWith(guest); });
    return entry;
}

// Builds a fresh Guest from the form values alone, apart from the tags. Both ids stay 0; for an
// update, save() passes the real id separately.
Guest GuestForm::guestFromValues(const QVariantMap& values) const {
    Guest guest;
    guest.party.id = 0;
    guest.party.name = textValue(values, "name");
    guest.party.email = textValue(values, "email");
    // Missing or non-numeric input becomes 0 here and in the number below, as toLongLong() does
    // not fail.
    guest.party.contactNumberCountryCode =
        values.value(QStringLiteral("contactNumberCountryCode")).toLongLong();
    guest.party.contactNumber = values.value(QStringLiteral("contactNumber")).toLongLong();
    guest.party.address = textValue(values, "address");
    guest.party.cityDistrictTown = textValue(values, "cityDistrictTown");
    guest.party.pincode = textValue(values, "pincode");
    guest.party.state = textValue(values, "state");
    guest.party.taxNumber = textValue(values, "taxNumber");
    guest.party.country = values.value(QStringLiteral("country")).value<PyTupleStrStr>().key;
    guest.id = 0;
    const QVariant idCardType = values.value(QStringLiteral("idCardType"));
    if (idCardType.isValid() && !idCardType.isNull()) {
        guest.idCardType = idCardType.toLongLong();
    }
    guest.idCardNumber = textValue(values, "idCardNumber");
    const QVariant nationality = values.value(QStringLiteral("nationality"));
    // The field holds the whole country tuple, of which only the key is kept. With nothing chosen,
    // nationality stays unset rather than becoming an empty key.
    if (nationality.canConvert<PyTupleStrStr>() && !nationality.value<PyTupleStrStr>().key.isEmpty()) {
        guest.nationality = nationality.value<PyTupleStrStr>().key;
    }
    const QDate dob = values.value(QStringLiteral("dob")).toDate();
    if (dob.isValid()) {
        // Local midnight, the counterpart of the local date that identityGroup() reads back.
        guest.dob = QDateTime(dob, QTime(0, 0));
    }
    const QVariant tier = values.value(QStringLiteral("loyaltyTier"));
    // The fallback is the same code 1 that tierField() wants for a new guest.
    guest.loyaltyTier = tier.isValid() && !tier.isNull() ? tier.toLongLong() : 1;
    guest.notes = textValue(values, "notes");
    guest.foodAllergies = textValue(values, "foodAllergies");
    guest.specialRequests = textValue(values, "specialRequests");
    // The form has no field for tags, so an update carries over those the guest came with;
    // otherwise the record sent would have none.
    guest.tags = guest_ ? guest_->tags : QList<qint64>();
    guest.hasIdDocFront = false;
    guest.hasIdDocBack = false;
    return guest;
}

// Ignores a second submit while one is running, so a double click does not create the guest twice.
// Invalid input stops here with an error on the form and sends nothing.
void GuestForm::submitForm() {
    if (form_->isSubmitting()) {
        return;
    }
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        return;
    }
    // The handle is dropped when this function returns, but the submit goes on, as destroying a
    // QCoro task does not cancel it.
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// Runs inside the form's submit. Nothing is caught here, so an exception from the write passes to
// form_->submit() through the returned task, and the page is not closed.
QCoro::Task<> GuestForm::save(QVariantMap values) {
    QPointer<GuestForm> self(this);
    // Lives in the coroutine's frame and so stays valid while the write is awaited.
    const Guest guest = guestFromValues(values);
    QCoro::Task<Guest> saving =
        guest_ ? GuestService::updateGuest(guest, guest_->id) : GuestService::createGuest(guest);
    const std::optional<Guest> saved = co_await awaitSavedWrite(this, std::move(saving));
    // The page may have been destroyed during the wait; from here on members are used, so this
    // check must stay ahead of them.
    if (!self) {
        co_return;
    }
    if (saved) {
        closeWith(*saved);
        co_return;
    }
    // Saved, but without a readable record there is no guest to hand back: the page closes like a back.
    closing_ = true;
    // Pops only while this form is the top page, so a page opened above it in the meantime is not
    // closed in its place.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant());
    }
}

// Serves both a saved guest and an existing one picked from the hints, so the receiver gets a
// Guest in the same way in either case. Without a navigator the signal is the only answer.
void GuestForm::closeWith(const Guest& guest) {
    closing_ = true;
    Q_EMIT closedWithGuest(guest);
    // Looked up after the signal, so if a handler has already taken this page off the navigator,
    // the page now on top is not popped too.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant::fromValue(guest));
    }
}
