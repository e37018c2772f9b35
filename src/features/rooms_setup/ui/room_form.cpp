/*
 * Builds and saves the form for one room and the form that adds many rooms of one type. Each
 * constructor copies the session's room types before the chips are built, because a chip's value
 * is a position in that copy and save looks the type up in the same copy. Submitting validates and
 * then hands save to the form state; save turns the values into models, awaits RoomService,
 * reloads the session's rooms and leaves through the navigator. A form can be destroyed while a
 * request runs, so save checks a QPointer after each await before it touches the page again.
 */
#include "features/rooms_setup/ui/room_form.h"

#include "app_localizations.h"
#include "features/rooms_setup/room_form_rules.h"
#include "router/ui/navigator.h"
#include "session/auth_utils.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/services/room_services.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "shared/validators.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Null when no session is found for the widget, so callers must test the result before using it.
const UserConfigInheritedWidget* sessionOf(const QWidget* context) {
    return UserConfigInheritedWidget::maybeOf(context);
}

// Empty without a session and also without a user config. RoomForm::submit uses this to tell a
// missing status list from a status that was left unchosen.
QList<PyTupleIntStr> roomStatusPairs(const QWidget* context) {
    const UserConfigInheritedWidget* session = sessionOf(context);
    return session && session->userConfig() ? session->userConfig()->roomStatus : QList<PyTupleIntStr>();
}

// One chip per room type, disabled ones included and struck through; a chip's value is the type's place in
// the list.
FormFilterChipsField* roomTypeChips(FormState* form, const QList<RoomType>& roomTypes,
                                    std::optional<qsizetype> initial) {
    const AppLocalizations& l10n = AppLocalizations::current();
    FormFilterChipsField::Options options;
    options.title = l10n.commonCategory();
    // Three types get the values 0, 1 and 2. Such a position only has meaning for this list, so
    // chosenRoomType must be given the same list, unchanged.
    for (qsizetype i = 0; i < roomTypes.size(); ++i) {
        options.choices.append({QVariant::fromValue(i), roomTypes.at(i).toString()});
    }
    if (initial) {
        options.initial = {QVariant::fromValue(*initial)};
    }
    options.validator = Validators::required();
    options.singleChoice = true;
    options.showCheckmark = false;
    auto* field = new FormFilterChipsField(form, QStringLiteral("room_type"), std::move(options));
    field->setObjectName(QStringLiteral("field_room_type"));
    const QList<QToolButton*> chips = field->chips();
    // Relies on the chips coming in the order of the choices. The double bound keeps the index
    // valid in both lists.
    for (qsizetype i = 0; i < chips.size() && i < roomTypes.size(); ++i) {
        if (roomTypes.at(i).deleted) {
            QFont font = chips.at(i)->font();
            font.setStrikeOut(true);
            chips.at(i)->setFont(font);
        }
    }
    return field;
}

std::optional<RoomType> chosenRoomType(const QVariant& value, const QList<RoomType>& roomTypes) {
    // ok turns false for a missing or non-numeric value. With three types, 0 to 2 give a type,
    // while -1 and 3 give none.
    bool ok = false;
    const qsizetype index = value.toLongLong(&ok);
    if (!ok || index < 0 || index >= roomTypes.size()) {
        return std::nullopt;
    }
    return roomTypes.at(index);
}

void popIfTop(QWidget* page, const QVariant& result = {}) {
    // Pops only while the page is still on top. If another page was opened above it during an
    // await, a plain pop would close that one instead.
    if (Navigator* navigator = Navigator::of(page); navigator && navigator->top() == page) {
        navigator->pop(result);
    }
}

}  // namespace

// Holds the session by reference across the await, so the session has to outlive the reload.
QCoro::Task<> refetchRooms(UserConfigInheritedWidget& session) {
    co_await session.fetchRooms();
}

RoomForm::RoomForm(std::optional<Room> room, QWidget* parent)
    : QWidget(parent), room_(std::move(room)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("room_form"));
    // Must run before buildFields, which makes the chips and finds the initial type from
    // roomTypes_. Without a session the list stays empty and there is no type to choose.
    if (const UserConfigInheritedWidget* session = sessionOf(this)) {
        roomTypes_ = session->roomTypes();
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ = new FullPageForm(form_, buildFields(),
                             room_ ? l10n.settingsUpdateRoomTitle() : l10n.settingsAddRoomTitle(),
                             room_ ? l10n.settingsUpdateRoomButton() : l10n.settingsAddRoomButton());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

// Creates the inputs under the keys name, room_type, status and blocks. save reads the values back
// by these keys and submit looks up status, so a key has to change in all those places together.
QWidget* RoomForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    if (!room_) {
        auto* prompt = new QPushButton(l10n.settingsBulkAddPrompt().trimmed());
        prompt->setObjectName(QStringLiteral("room_bulk_prompt"));
        prompt->setFlat(true);
        prompt->setCursor(Qt::PointingHandCursor);
        prompt->setLayoutDirection(Qt::RightToLeft);  // the arrow after the text
        prompt->setIcon(appIcon(AppIcon::arrowForward, QColor(0xFF1E88E5), 16));
        prompt->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; border: none; padding: 4px; }"));
        connect(prompt, &QPushButton::clicked, this, [this] { openBulkAdd(); });
        column->addWidget(new MessageBubble({.type = MessageType::warning, .child = prompt}));
    }

    auto* name = new FormTextField(
        form_, QStringLiteral("name"),
        {.label = l10n.settingsRoomNameLabel(),
         .initialText = room_ ? room_->name : QString(),
         .validator =
             Validators::compose({Validators::required(), [](const QVariant& value) {
                                      // An empty string means the name passes: "101" is accepted
                                      // and "101,102" is refused. In the bulk form the comma is
                                      // what separates one name from the next.
                                      return value.toString().contains(QLatin1Char(','))
                                                 ? AppLocalizations::current().settingsRoomNameNoCommas()
                                                 : QString();
                                  }})});
    name->setObjectName(QStringLiteral("field_room_name"));
    column->addWidget(settings_form::withHelp(name, l10n.settingsRoomNameHelp()));

    std::optional<qsizetype> initialType;
    if (room_) {
        // The type is matched by equality. Without a match no chip starts selected, and the
        // required validator holds back saving until one is picked.
        const qsizetype index = roomTypes_.indexOf(room_->roomType);
        if (index >= 0) {
            initialType = index;
        }
    }
    column->addWidget(roomTypeChips(form_, roomTypes_, initialType));

    // An edited room whose code the list does not hold keeps it, marked, so an unrelated edit never rewrites
    // its status.
    const QList<PyTupleIntStr> statuses = roomStatusPairs(this);
    FormFilterChipsField::Options status;
    status.title = l10n.settingsRoomConditionStatus();
    bool known = false;
    for (const PyTupleIntStr& pair : statuses) {
        status.choices.append({QVariant::fromValue(pair.code), pair.label});
        known = known || (room_ && pair.code == room_->status);
    }
    // With codes 1 and 2 in the list and a room at 7, known stays false, so a third chip with the
    // value 7 is added and can be preselected below.
    if (room_ && !known) {
        status.choices.append(
            {QVariant::fromValue(room_->status), l10n.settingsRoomStatusUnknown(room_->status)});
    }
    // A new room starts with the first status of the list. With an empty list nothing is
    // preselected, and submit then reports the missing list.
    if (room_) {
        status.initial = {QVariant::fromValue(room_->status)};
    } else if (!statuses.isEmpty()) {
        status.initial = {QVariant::fromValue(statuses.first().code)};
    }
    status.validator = Validators::required();
    status.singleChoice = true;
    auto* statusField = new FormFilterChipsField(form_, QStringLiteral("status"), std::move(status));
    statusField->setObjectName(QStringLiteral("field_room_status"));
    column->addWidget(statusField);

    FormFilterChipsField::Options links;
    const QList<Room> rooms = sessionOf(this) ? sessionOf(this)->rooms() : QList<Room>();
    for (const Room& other : rooms) {
        // An edited room is left out of its own choices, so it cannot be linked to itself. A new
        // room has no id to compare and is offered every room.
        if (!room_ || other.id != room_->id) {
            links.choices.append({QVariant::fromValue(other.id), other.name});
        }
    }
    if (room_) {
        for (qint64 id : initialLinkedRooms(*room_, rooms)) {
            links.initial.append(QVariant::fromValue(id));
        }
    }
    // There is no validator here: a room without links is valid, and save then builds an empty
    // list of blocks.
    auto* linked = new FormFilterChipsField(form_, QStringLiteral("blocks"), std::move(links));
    linked->setObjectName(QStringLiteral("field_room_blocks"));
    QLabel* linkedHelp = plainLabel(l10n.settingsLinkedRoomsHelp());
    linkedHelp->setWordWrap(true);
    column->addWidget(
        new FormExpansionTile(l10n.settingsLinkedRooms(), QString(), false, {linkedHelp, linked}));
    column->addStretch(1);
    return fields;
}

void RoomForm::openBulkAdd() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->push([] { return new RoomBulkAddForm; });
    }
}

void RoomForm::submit() {
    // Drops a second press while a save is still running, which would otherwise send the same room
    // again.
    if (form_->isSubmitting()) {
        return;
    }
    // Without any status to choose the room cannot be saved; say why rather than "field required".
    if (!form_->value(QStringLiteral("status")).isValid() && roomStatusPairs(this).isEmpty()) {
        // The result is not needed, as submit ends here either way; the error set next names the
        // real cause.
        form_->validate();
        form_->setError(AppLocalizations::current().settingsRoomStatusListMissing());
        return;
    }
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        return;
    }
    // A QCoro task starts at once and carries on after its handle is destroyed, so running may go
    // out of scope here without stopping the save.
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RoomForm::save(QVariantMap values) {
    const std::optional<RoomType> roomType =
        chosenRoomType(values.value(QStringLiteral("room_type")), roomTypes_);
    bool statusOk = false;
    const qint64 status = values.value(QStringLiteral("status")).toLongLong(&statusOk);
    // Status and type are both checked before any request, so a FormProblem thrown here means that
    // nothing was sent.
    if (!statusOk) {
        throw FormProblem(AppLocalizations::current().settingsRoomStatusListMissing());
    }
    if (!roomType) {
        throw FormProblem(invalidFormText());
    }
    Room room;
    // The model carries id 0 for new and edited rooms alike; updateRoom gets the id of the edited
    // room as a separate argument.
    room.id = 0;
    room.name = values.value(QStringLiteral("name")).toString();
    room.status = status;
    room.roomType = *roomType;
    QList<qint64> blocks;
    for (const QVariant& id : values.value(QStringLiteral("blocks")).toList()) {
        blocks.append(id.toLongLong());
    }
    room.blocks = RoomBlocks(blocks);
    room.deleted = false;

    // Becomes null when the page is destroyed. It has to be taken before the first await, while
    // this is still valid.
    QPointer<RoomForm> self(this);
    // If the request throws, the reload and the closing below are skipped.
    if (room_) {
        co_await RoomService::updateRoom(room, room_->id);
    } else {
        co_await RoomService::createRoom(room);
    }
    if (!self) {
        co_return;
    }
    co_await refetchAfterSave(this, &refetchRooms);
    if (!self) {
        co_return;
    }
    popIfTop(this, QVariant(true));
}

RoomBulkAddForm::RoomBulkAddForm(QWidget* parent) : QWidget(parent), form_(new FormState(this)) {
    setObjectName(QStringLiteral("room_bulk_add_form"));
    if (const UserConfigInheritedWidget* session = sessionOf(this)) {
        roomTypes_ = session->roomTypes();
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* names = new FormTextAreaField(form_, QStringLiteral("rooms"),
                                        {.label = l10n.settingsBulkRoomNamesLabel(),
                                         .minLines = 3,
                                         .maxLines = 10,
                                         .validator = Validators::required()});
    names->setObjectName(QStringLiteral("field_room_bulk_names"));
    // Keeps roomNames_ and the count on the button in step with the text. roomsUpdated reaches the
    // button through page_, which is set further down, so nothing may change the text before then.
    connect(names->editor(), &QPlainTextEdit::textChanged, this,
            [this, names] { roomsUpdated(names->editor()->toPlainText()); });
    column->addWidget(settings_form::withHelp(names, l10n.settingsBulkRoomsHelp()));
    column->addWidget(roomTypeChips(form_, roomTypes_, std::nullopt));
    column->addStretch(1);

    page_ = new FullPageForm(form_, fields, l10n.settingsAddRoomsInBulkTitle(),
                             l10n.settingsAddRoomsCountButton(0));
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

// Finds the button by its object name inside page_. The result is null if no child has that name,
// which roomsUpdated tolerates through its cast.
QPushButton* RoomBulkAddForm::submitButton() const {
    return page_->findChild<QPushButton*>(QStringLiteral("form_submit"));
}

void RoomBulkAddForm::roomsUpdated(const QString& text) {
    // save sends this parsed list and not the form's raw text, so it has to be refreshed on every
    // edit. When the text parses to two names, the button shows a count of 2.
    roomNames_ = parseBulkRoomNames(text);
    if (auto* button = qobject_cast<WideSubmitButtonWithLoading*>(submitButton())) {
        button->setLabel(AppLocalizations::current().settingsAddRoomsCountButton(int(roomNames_.size())));
    }
}

void RoomBulkAddForm::submit() {
    if (form_->isSubmitting()) {
        return;
    }
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RoomBulkAddForm::save(QVariantMap values) {
    const std::optional<RoomType> roomType =
        chosenRoomType(values.value(QStringLiteral("room_type")), roomTypes_);
    if (!roomType) {
        throw FormProblem(invalidFormText());
    }
    // Built before the first await, so edits made while the request runs do not change what is
    // sent. Every entry gets the id of the one chosen type.
    QList<QString> entries;
    for (const QString& name : roomNames_) {
        entries.append(RoomService::bulkRoomEntry(name, roomType->id));
    }
    QPointer<RoomBulkAddForm> self(this);
    co_await RoomService::createRoomsInBulk(entries);
    if (!self) {
        co_return;
    }
    co_await refetchAfterSave(this, &refetchRooms);
    if (!self) {
        co_return;
    }
    // Back on the room list: this page and the single-room form beneath it both close.
    Navigator* navigator = Navigator::of(this);
    // If another page is on top by now, nothing is closed.
    if (!navigator || navigator->top() != this) {
        co_return;
    }
    // From here on only the local navigator pointer is used and no member, since the page has just
    // been taken off the navigator.
    navigator->pop();
    // The page beneath closes only if it is a RoomForm; when the bulk form was opened from
    // somewhere else, that page stays. The cast also yields null when there is no page left.
    if (qobject_cast<RoomForm*>(navigator->top())) {
        navigator->pop();
    }
}
