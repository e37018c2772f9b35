/*
 * Lays out one chip per tag followed by an edit chip, all in a wrapping flow. The row never alters
 * its own tags: a click opens the tag dialog with them, and once it closes the owner's operation
 * is awaited to bring in fresh data. Since that may replace the row, the code after the wait
 * checks that the row still exists.
 */
#include "features/tags/ui/object_tags.h"

#include "core/utilities.h"
#include "features/tags/ui/tags_dialog.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/tap_area.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

// The transparent background lets the chip behind the text show through.
QLabel* chipText(const QString& text) {
    QLabel* label = plainLabel(text);
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

}  // namespace

ObjectTags::ObjectTags(QString model, qint64 objectId, QList<Tag> tags, ChangeOperation onChanged,
                       QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      objectId_(objectId),
      tags_(std::move(tags)),
      onChanged_(std::move(onChanged)) {
    // Reads model_, not model, because the parameter has already been moved from.
    setObjectName(QStringLiteral("object_tags_%1").arg(model_));
    auto* flow = new FlowLayout(this, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Tag& tag : tags_) {
        auto* chip =
            new Label({chipColor(tag.colorCode), chipText(tag.name), 4, QMargins(10, 4, 10, 4), true});
        // The pill's own name carries its style; the tag is found by its property.
        chip->setProperty("tagId", tag.id);
        flow->addWidget(chip);
    }
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(AppIcon::settings, themeColor(ColorRole::onSurfaceVariant), 14));
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(icon);
    row->addWidget(chipText(tags_.isEmpty() ? QStringLiteral("Add Tags") : QStringLiteral("Update")));
    auto* button = new TapArea(QColor(0, 0, 0, 14), 4);
    button->setObjectName(QStringLiteral("object_tags_edit"));
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* holder = new QHBoxLayout(button);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* pill = new Label({QColor(0xBD, 0xBD, 0xBD), content, 4, QMargins(10, 4, 10, 4), true});
    // The pill covers the whole tap area, so mouse events must pass through it for the button to
    // receive the click.
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->addWidget(pill);
    connect(button, &TapArea::clicked, this, [this] { openDialog(); });
    flow->addWidget(button);
}

// Walking the session's list gives its order and drops ids it does not know: session tags 3, 1, 2
// with ids 2, 3, 9 give 3, 2. An id listed twice still yields one tag.
QList<Tag> ObjectTags::tagsOf(const QList<Tag>& sessionTags, const QList<qint64>& tagIds) {
    QList<Tag> tags;
    for (const Tag& tag : sessionTags) {
        if (tagIds.contains(tag.id)) {
            tags.append(tag);
        }
    }
    return tags;
}

// Codes count from 1 and the table from 0, so code 1 reads entry 0. The range test must come
// before the cast, which would turn a code of 0 into a huge index.
QColor ObjectTags::chipColor(qint64 colorCode) {
    if (colorCode < 1 || colorCode > qint64(tagColorCodes.size())) {
        return QColor(0x9E, 0x9E, 0x9E);
    }
    return tagColorCodes.at(std::size_t(colorCode - 1));
}

QCoro::Task<> ObjectTags::openDialog() {
    QPointer<ObjectTags> self(this);
    // Copies: the row may be rebuilt (and this object deleted) while the dialog is open.
    const ChangeOperation onChanged = onChanged_;
    co_await TagsDialog::show(this, tags_, model_, objectId_);
    if (!self || !onChanged) {
        co_return;
    }
    // Awaits the local copy, since the operation may delete this row, and onChanged_ with it,
    // while still running.
    co_await onChanged();
}
