/*
 * Builds the dialog's widgets and runs the coroutines that write tag changes. The constructor
 * filters the property's tags into candidates_, and rebuildButtons draws their buttons from
 * selected_. A click goes to toggle, which changes selected_ through setSelected, redraws, and
 * then awaits TagService. The count in presses_ ties an answer to its press, so an outdated
 * failure leaves a newer choice alone. Since the dialog can be destroyed during a wait, the code
 * after it checks a guarded pointer before touching members.
 */
#include "features/tags/ui/tags_dialog.h"

#include "app_localizations.h"
#include "session/user_config_inherited_widget.h"
#include "shared/tags/tag_service.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcTags, "dovrel.tags")

QLabel* wrappedText(const QString& text) {
    auto* label = new QLabel(text);
    // Plain text keeps Qt from reading markup into the message, so angle brackets would show as
    // typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodyMedium));
    return label;
}

}  // namespace

TagsDialog::TagsDialog(QList<Tag> objectTags, QString model, qint64 objectId, QList<Tag> propertyTags,
                       QWidget* parent)
    : QDialog(parent), selected_(std::move(objectTags)), model_(std::move(model)), objectId_(objectId) {
    setObjectName(QStringLiteral("tags_dialog"));
    setWindowTitle(QStringLiteral("Tags"));
    useDialogSurface(this);
    setMaximumWidth(700);
    const qint64 category = TagService::categoryOfModel(model_);
    // The object's own tags are not filtered this way: one of another category stays in selected_
    // but gets no button.
    for (const Tag& tag : propertyTags) {
        if (tag.category == category) {
            candidates_.append(tag);
        }
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Tags"));
    title->setFont(themeFont(TextRole::headlineSmall));
    column->addWidget(title);
    // In this branch buttons_ and flow_ stay null. rebuildButtons dereferences both, so it may run
    // only after the other branch has created them.
    if (candidates_.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("tags_dialog_empty"));
        auto* texts = new QVBoxLayout(empty);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(12);
        texts->addWidget(wrappedText(AppLocalizations::of(this).settingsNoTagsBody()));
        texts->addWidget(wrappedText(QStringLiteral("You can add new Tags from Settings -> Tags.")));
        column->addWidget(empty);
    } else {
        buttons_ = new QWidget;
        buttons_->setObjectName(QStringLiteral("tags_dialog_buttons"));
        flow_ = new FlowLayout(buttons_, 8, 8);
        flow_->setContentsMargins(0, 0, 0, 0);
        column->addWidget(buttons_);
        rebuildButtons();
    }
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("tags_dialog_close"));
    styleFilledButton(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(close);
    column->addLayout(actions);
    // Keeps the width between 420 and 700: a hint of 300 gives 420, 500 stays 500, and 900 gives
    // 700.
    resize(std::min(700, std::max(420, sizeHint().width())), sizeHint().height());
}

// Compares ids alone, so a copy of a tag with another name still counts as selected.
bool TagsDialog::isSelected(qint64 tagId) const {
    return std::any_of(selected_.cbegin(), selected_.cend(),
                       [tagId](const Tag& tag) { return tag.id == tagId; });
}

void TagsDialog::rebuildButtons() {
    // A layout item does not own its widget, so the two are deleted separately. takeAt returns
    // null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = flow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Tag& tag : candidates_) {
        const bool selected = isSelected(tag.id);
        auto* button = new QPushButton(tag.name);
        button->setObjectName(QStringLiteral("tags_dialog_tag_%1").arg(tag.id));
        // The button holds no checked state of its own; selected_ decides, and a redraw shows it
        // through the icon.
        button->setCheckable(false);
        button->setProperty("selectedTag", selected);
        if (selected) {
            button->setIcon(appIcon(AppIcon::check, themeColor(ColorRole::onSecondaryContainer), 18));
        }
        styleTonalButton(button);
        // The state when the button was drawn decides: a second press before the redraw repeats that action.
        connect(button, &QPushButton::clicked, this, [this, tag, selected] { toggle(tag, selected); });
        flow_->addWidget(button);
    }
    buttons_->updateGeometry();
}

// Drops the entries with the tag's id and then appends the tag if it is to be selected. With [A,
// B], selecting A gives [B, A], so the id does not end up in the list twice.
void TagsDialog::setSelected(const Tag& tag, bool selected) {
    // The list is replaced, never changed in place, so the owner's list stays as it was.
    QList<Tag> next;
    for (const Tag& entry : selected_) {
        if (entry.id != tag.id) {
            next.append(entry);
        }
    }
    if (selected) {
        next.append(tag);
    }
    selected_ = next;
    rebuildButtons();
}

// Takes the tag by value because it must outlive the clicked button: setSelected deletes that
// button, and the copy captured by its handler goes with it while the request is still pending.
QCoro::Task<> TagsDialog::toggle(Tag tag, bool wasSelected) {
    // Say press 1 assigns and press 2 unassigns. If press 1 then fails, the count is 2 and not 1,
    // so the button is left as press 2 set it.
    const int press = ++presses_[tag.id];
    setSelected(tag, !wasSelected);
    QPointer<TagsDialog> self(this);
    QPointer<QWidget> beneath(parentWidget());
    // Local copies live in the coroutine's frame, so the request does not depend on members of a
    // dialog that may be gone before the answer.
    const QString model = model_;
    const qint64 objectId = objectId_;
    std::exception_ptr failure;
    try {
        if (wasSelected) {
            co_await TagService::unassignTag(model, objectId, tag);
        } else {
            co_await TagService::assignTag(model, objectId, tag);
        }
    } catch (const std::exception& error) {
        qCWarning(lcTags).noquote() << (wasSelected ? "Failed to unassign tag" : "Failed to assign tag")
                                    << error.what();
        // C++ forbids co_await inside a catch handler, so the exception is kept here and reported
        // further down.
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    // From here on members may be used only if the dialog still exists; presses_ and setSelected
    // below rely on this check.
    if (!self) {
        // Closed meanwhile: the owner reloads the object, and the window beneath tells why the tag differs.
        co_await reportFailedWrite(beneath, failure);
        co_return;
    }
    // The button returns to what the backend last held, unless a later press of it has spoken since. After a
    // lost answer the views beneath load again, so that the row there shows whether the change was made.
    if (presses_.value(tag.id) == press) {
        setSelected(tag, wasSelected);
    }
    co_await reportFailedWrite(this, failure);
}

QCoro::Task<> TagsDialog::show(QWidget* context, QList<Tag> objectTags, QString model, qint64 objectId) {
    QList<Tag> propertyTags;
    // Without a session the list stays empty, and the dialog shows its hint instead of buttons.
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context)) {
        propertyTags = session->tags();
    }
    auto* dialog = new TagsDialog(std::move(objectTags), std::move(model), objectId, std::move(propertyTags),
                                  context ? context->window() : nullptr);
    co_await DialogProvider::instance().run(dialog);
}
