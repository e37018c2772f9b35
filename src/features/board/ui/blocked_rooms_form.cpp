/*
 * Builds the page for a block of rooms and carries its values between the form and the folio
 * service. The constructor fills three named fields from the block, if one was given, and routes
 * the page's submit action to save, which reads the same names back out of the value map. Saving
 * and deleting run as coroutines that outlive a single event, so each checks through a QPointer
 * that the form still exists before touching it again.
 */
#include "features/board/ui/blocked_rooms_form.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/folios/folio_service.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// buildFields reads both blocker_ and form_, so the initialiser list has to set them before the
// body runs.
BlockedRoomsForm::BlockedRoomsForm(std::optional<BlockedRooms> blocker, QWidget* parent)
    : QWidget(parent), blocker_(std::move(blocker)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("blocked_rooms_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool editing = blocker_.has_value();
    page_ =
        new FullPageForm(form_, buildFields(), editing ? l10n.folioUpdateBlocker() : l10n.folioAddBlocker(),
                         editing ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setSubmitAction([this](QVariantMap values) { return save(std::move(values)); });
    if (editing) {
        deleteButton_ = new QPushButton(appIcon(AppIcon::deleteIcon, Qt::white, 18), l10n.commonDelete());
        deleteButton_->setObjectName(QStringLiteral("blocked_rooms_delete"));
        styleFilledButton(deleteButton_);
        // Appended after styleFilledButton has set its own sheet: of rules equally specific the
        // later one wins, so the red replaces the ordinary fill.
        deleteButton_->setStyleSheet(
            deleteButton_->styleSheet() +
            QStringLiteral("QPushButton { background: %1; color: white; }"
                           "QPushButton:disabled { background: %2; color: %3; }")
                .arg(redColor.name(), redColor.lighter(170).name(), QColor(Qt::white).name()));
        connect(deleteButton_, &QPushButton::clicked, this, &BlockedRoomsForm::deleteBlocker);
        page_->addAction(deleteButton_);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

QWidget* BlockedRoomsForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QDate today = Clock::instance().now().date();
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    std::optional<DateRange> initialRange;
    if (blocker_) {
        initialRange = DateRange{blocker_->start.toLocalTime().date(), blocker_->end.toLocalTime().date()};
    }
    // The selectable days are counted from today: on 10 March 2025 they run from 10 March 2024 to
    // 10 March 2027.
    column->addWidget(new FormDateRangeField(
        form_, QStringLiteral("date_range"),
        {l10n.commonDates(), l10n.folioSelectBlockedRange(), l10n.folioSelectBlockedRange(),
         today.addDays(-365), today.addDays(730), initialRange, Validators::required()}));
    column->addWidget(new FormTextAreaField(
        form_, QStringLiteral("reason"),
        {l10n.folioBlockReason(), blocker_ ? blocker_->reason : QString(), 2, 3, Validators::required()}));

    QList<FormFilterChipsField::Choice> choices;
    for (const Room& room : UserConfigInheritedWidget::of(this).rooms()) {
        choices.append({QVariant::fromValue(room.id), room.name});
    }
    QVariantList chosen;
    // The ids are wrapped as qint64 variants just like the choices' values, so that both lists
    // hold the same type.
    for (qint64 id : blocker_ ? blocker_->rooms : QList<qint64>()) {
        chosen.append(QVariant::fromValue(id));
    }
    column->addWidget(
        new FormFilterChipsField(form_, QStringLiteral("rooms"),
                                 {l10n.folioSelectMultipleRooms(), choices, chosen, Validators::required()}));
    return fields;
}

void BlockedRoomsForm::submit() {
    page_->submit();
}

// Nothing is caught here: a failed request leaves through the returned task to the page's submit,
// and closeWithResult is not reached.
QCoro::Task<> BlockedRoomsForm::save(QVariantMap values) {
    const QVariantList days = values.value(QStringLiteral("date_range")).toList();
    BlockedRooms draft;
    // The draft carries no id of its own; an update passes the existing block's id as a separate
    // argument.
    draft.id = 0;
    // Both picked days become local midnights, the end as the start of the last picked day. 3 June
    // is stored as 3 June 00:00 and comes back as 3 June through toLocalTime().date() in
    // buildFields.
    draft.start = days.value(0).toDate().startOfDay();
    draft.end = days.value(1).toDate().startOfDay();
    for (const QVariant& room : values.value(QStringLiteral("rooms")).toList()) {
        draft.rooms.append(room.toLongLong());
    }
    draft.reason = values.value(QStringLiteral("reason")).toString();

    QPointer<BlockedRoomsForm> self(this);
    if (blocker_) {
        co_await FolioService::updateBlockedRooms(draft, blocker_->id);
    } else {
        co_await FolioService::createBlockedRooms(draft);
    }
    if (self) {
        closeWithResult();
    }
}

void BlockedRoomsForm::closeWithResult() {
    Q_EMIT closedWithResult(true);
    // Pops only when this form is the navigator's top page, so that another page lying over it is
    // not closed instead.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(true);
    }
}

void BlockedRoomsForm::deleteBlocker() {
    // The first test also protects runDeletion, which dereferences blocker_ and deleteButton_;
    // both are set only when editing.
    if (!blocker_ || deleting_) {
        return;
    }
    // The coroutine starts at once and goes on by itself after this local task is dropped.
    auto running = runDeletion();
}

QCoro::Task<> BlockedRoomsForm::runDeletion() {
    // Set before the first co_await, so a second call made while the request runs ends at
    // deleteBlocker's guard.
    deleting_ = true;
    deleteButton_->setEnabled(false);
    QPointer<BlockedRoomsForm> self(this);
    // Carried out of the handler because co_await is not allowed inside a catch block, and the
    // failure branch below has to await the reload.
    std::exception_ptr failure;
    try {
        co_await FolioService::deleteRoomBlocker(*blocker_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    SnackBarMessenger* messenger = SnackBarMessenger::of(window());
    if (failure) {
        messenger->showSnackBar(backendWriteError(failure), MessageType::error);
        // A delete whose answer was lost may have been done: the board beneath shows whether the block
        // stands.
        co_await reloadIfUnknownWrite(this, failure);
        co_return;
    }
    messenger->showSnackBar(AppLocalizations::of(this).folioBlockerDeleted(), MessageType::success);
    Q_EMIT closedWithResult(true);
}
