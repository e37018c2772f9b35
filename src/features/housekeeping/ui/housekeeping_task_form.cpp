/*
 * Builds the fields of the task page, turns their values into a HousekeepingTask and sends it as a
 * create or an update. The constructor gives the fields to a FullPageForm, whose submit action
 * calls save(); that goes through buildTask(), awaits the service, refetches the session's rooms
 * and pops the page with true. The choice between room and event space lives in taskFor_, which
 * decides what is shown, what is required and which id is sent. buildFields() has to run before
 * followTaskFor(), because it creates the two fields that followTaskFor() shows or hides.
 */
#include "features/housekeeping/ui/housekeeping_task_form.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "features/housekeeping/housekeeping_service.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/validators.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// A field is built with one of these keys and buildTask() reads its value back by the same key.
// The roomOrHall value is the exception: it reaches the task through taskFor_.
const QString taskTypeKey = QStringLiteral("taskType");
const QString notesKey = QStringLiteral("notes");
const QString staffKey = QStringLiteral("assignedStaff");
const QString roomOrHallKey = QStringLiteral("roomOrHall");
const QString roomKey = QStringLiteral("room");
const QString hallKey = QStringLiteral("hall");

// Required only while shown: the hidden one of room and hall is never asked for.
Validator requiredWhen(std::function<bool()> asked) {
    // The condition is asked when the validator runs, not when the field is built, so it follows a
    // later switch between room and event space. The empty string means no error.
    return [asked](const QVariant& value) { return asked() ? Validators::required()(value) : QString(); };
}

// A list gives its first entry, so [7] becomes 7, while a plain 7 has no list form and comes back
// as it is.
QVariant firstOf(const QVariant& value) {
    const QVariantList list = value.toList();
    return list.isEmpty() ? value : list.first();
}

// A key that is absent from the values map yields an invalid QVariant, which ends here as nullopt
// rather than as id 0.
std::optional<qint64> chosenId(const QVariant& value) {
    const QVariant chosen = firstOf(value);
    if (!chosen.isValid() || chosen.isNull()) {
        return std::nullopt;
    }
    return chosen.toLongLong();
}

// The chips fields take their preselection as a list; nullopt becomes an empty list, so nothing is
// chosen at first.
QVariantList initial(const std::optional<qint64>& value) {
    return value ? QVariantList{*value} : QVariantList{};
}

}  // namespace

HousekeepingTaskForm::HousekeepingTaskForm(std::optional<HousekeepingTask> task,
                                           QList<HousekeepingStaff> staff, QWidget* parent)
    : QWidget(parent), task_(std::move(task)), staff_(std::move(staff)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("housekeeping_task_form"));
    // An existing task without a room counts as one for an event space; a new task keeps the
    // default, room. This must be settled before buildFields(), which preselects the room-or-hall
    // chip from taskFor_.
    if (task_ && !task_->room) {
        taskFor_ = TaskFor::hall;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ = new FullPageForm(form_, buildFields(),
                             task_ ? l10n.housekeepingUpdateTaskTitle() : l10n.housekeepingNewTaskTitle(),
                             task_ ? l10n.commonUpdate() : l10n.commonCreate());
    page_->setSubmitAction([this](QVariantMap values) { return save(std::move(values)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    // Hides the field that does not apply at the start; later switches come through the chip's
    // valueChanged.
    followTaskFor();
}

QWidget* HousekeepingTaskForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    const UserConfig config = session.userConfig().value_or(UserConfig{});
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QList<FormFilterChipsField::Choice> types;
    std::optional<qint64> initialType;
    for (const PyTupleIntStr& type : config.housekeepingTaskTypes) {
        types.append({type.code, type.label});
        // The type is preselected only if the configuration still lists it. Otherwise no chip is
        // chosen and the required validator makes the user pick one.
        if (task_ && task_->taskType == type.code && !initialType) {
            initialType = type.code;
        }
    }
    column->addWidget(new FormFilterChipsField(
        form_, taskTypeKey,
        {l10n.commonCategory(), types, initial(initialType), Validators::required(), true, false}));
    column->addWidget(new FormTextAreaField(
        form_, notesKey, {l10n.housekeepingTaskNotesLabel(), task_ ? task_->notes : QString(), 2, 3, {}}));
    // With no staff the field is left out altogether, and buildTask() tests the same list to know
    // that it has no value to read.
    if (!staff_.isEmpty()) {
        QList<FormFilterChipsField::Choice> people;
        for (const HousekeepingStaff& member : staff_) {
            people.append({member.id, member.label});
        }
        column->addWidget(new FormFilterChipsField(form_, staffKey,
                                                   {l10n.housekeepingAssignTo(),
                                                    people,
                                                    initial(task_ ? task_->assignedStaff : std::nullopt),
                                                    {},
                                                    true,
                                                    false}));
    }
    // The enum values serve as choice ids, 0 for room and 1 for hall, so reordering TaskFor
    // changes the ids on both sides of the comparison below.
    auto* roomOrHall =
        new FormFilterChipsField(form_, roomOrHallKey,
                                 {l10n.housekeepingTaskForQuestion(),
                                  {{static_cast<int>(TaskFor::room), l10n.housekeepingTaskForRoom()},
                                   {static_cast<int>(TaskFor::hall), l10n.housekeepingTaskForHall()}},
                                  {static_cast<int>(taskFor_)},
                                  Validators::required(),
                                  true,
                                  false});
    connect(roomOrHall, &FormField::valueChanged, this, [this, roomOrHall] {
        if (const std::optional<qint64> chosen = chosenId(roomOrHall->rawValue())) {
            // taskFor_ has to change before followTaskFor() reads it. An id other than that of
            // hall counts as room.
            taskFor_ = *chosen == static_cast<int>(TaskFor::hall) ? TaskFor::hall : TaskFor::room;
            followTaskFor();
        }
    });
    column->addWidget(roomOrHall);

    QList<FormFilterChipsField::Choice> rooms;
    for (const Room& room : session.rooms()) {
        rooms.append({room.id, room.name});
    }
    // Both the room and the hall field are built whatever taskFor_ says; switching changes their
    // visibility and which of the two validators asks for a value.
    room_ = new FormFilterChipsField(
        form_, roomKey,
        {l10n.housekeepingSelectRoom(), rooms, initial(task_ ? task_->room : std::nullopt),
         requiredWhen([this] { return taskFor_ == TaskFor::room; }), true, false});
    column->addWidget(room_);
    QList<FormFilterChipsField::Choice> halls;
    for (const Hall& hall : session.halls()) {
        halls.append({hall.id, hall.name});
    }
    hall_ = new FormFilterChipsField(
        form_, hallKey,
        {l10n.housekeepingSelectEventSpace(), halls, initial(task_ ? task_->hall : std::nullopt),
         requiredWhen([this] { return taskFor_ == TaskFor::hall; }), true, false});
    column->addWidget(hall_);
    column->addStretch();
    return fields;
}

void HousekeepingTaskForm::followTaskFor() {
    room_->setVisible(taskFor_ == TaskFor::room);
    hall_->setVisible(taskFor_ == TaskFor::hall);
}

// Combines the form's values with what the form does not ask for: id and status come from the task
// being changed, or are 0 and 1 for a new one.
HousekeepingTask HousekeepingTaskForm::buildTask(const QVariantMap& values) const {
    HousekeepingTask task;
    const QDateTime now = Clock::instance().now().toLocalTime();
    task.id = task_ ? task_->id : 0;
    task.created = now;
    task.updated = now;
    task.taskType = chosenId(values.value(taskTypeKey)).value_or(0);
    task.status = task_ ? task_->status : 1;
    task.notes = values.value(notesKey).toString();
    // Only the side named by taskFor_ is copied, so a choice left behind in the hidden field is
    // not sent.
    if (taskFor_ == TaskFor::room) {
        task.room = chosenId(values.value(roomKey));
    } else {
        task.hall = chosenId(values.value(hallKey));
    }
    if (staff_.isEmpty()) {
        // Without the "Assign to" choices the assignee stays as it was.
        task.assignedStaff = task_ ? task_->assignedStaff : std::nullopt;
    } else {
        task.assignedStaff = chosenId(values.value(staffKey));
    }
    task.trigger = 1;
    return task;
}

// A failed create or update is not caught here: the exception leaves through the returned task
// before the pop is reached, so this method does not close the page on a failed write.
QCoro::Task<> HousekeepingTaskForm::save(QVariantMap values) {
    const HousekeepingTask task = buildTask(values);
    // The page can be destroyed while a request is pending, so self is tested after each await
    // before a member is touched.
    QPointer<HousekeepingTaskForm> self(this);
    if (task_) {
        auto request = HousekeepingService::updateHousekeepingTask(task);
        co_await request;
    } else {
        auto request = HousekeepingService::createHousekeepingTask(task);
        co_await request;
    }
    if (!self) {
        co_return;
    }
    // The task is stored: a failed refetch must not keep the form open and invite a second save.
    bool refetched = true;
    try {
        auto refetch = UserConfigInheritedWidget::of(this).fetchRooms();
        co_await refetch;
    } catch (...) {
        refetched = false;
    }
    if (!self) {
        co_return;
    }
    Navigator* navigator = Navigator::of(this);
    if (!refetched) {
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
            messenger->showSnackBar(AppLocalizations::of(this).housekeepingSavedRefreshFailed(),
                                    MessageType::warning);
        }
    }
    // Pops only while this page is still on top; otherwise the pop would close a page opened above
    // it.
    if (navigator && navigator->top() == this) {
        navigator->pop(true);
    }
}
