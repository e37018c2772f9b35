/*
 * Provides the room and date-time inputs of a booking form and the Escape shortcut of its page.
 * Both fields hand FormField an input widget, report changes through onEdited() and exchange their
 * value through rawValue() and setRawValue(). The room field keeps its choice apart from the combo
 * box, so refilling the list cannot lose it, whereas the date field's value lives in its editor.
 */
#include "shared/ui/booking_form_fields.h"

#include "core/utilities.h"

#include "router/ui/navigator.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

BookingRoomField::BookingRoomField(FormState* form, const QString& name, QWidget* parent)
    : FormField(form, name, parent) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    caption_ = plainLabel();
    caption_->setObjectName(name + QStringLiteral("_label"));
    caption_->setFont(themeFont(TextRole::bodySmall));
    caption_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    column->addWidget(caption_);
    combo_ = new QComboBox;
    combo_->setObjectName(name + QStringLiteral("_combo"));
    combo_->setMaxVisibleItems(12);
    combo_->setFont(themeFont(TextRole::bodyLarge));
    combo_->setMinimumHeight(40);
    combo_->setStyleSheet(FormTextField::inputStyleSheet(QStringLiteral("QComboBox")));
    caption_->setBuddy(combo_);
    column->addWidget(combo_);
    // activated fires only on a choice by the user. The index changes made by setRooms() and
    // setRawValue() therefore neither overwrite chosen_ nor count as edits; currentIndexChanged
    // would do both.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = combo_->itemData(index);
        // The dash entry carries an invalid QVariant, which becomes no room.
        chosen_ = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        onEdited();
    });
    // The field's own label is empty because the caption inside the box takes its place, where
    // setRooms() can change it.
    setInput(box, QString());
}

QString BookingRoomField::caption() const {
    return caption_->text();
}

void BookingRoomField::setRooms(const QList<std::pair<qint64, QString>>& rooms, const QString& caption,
                                bool enabled) {
    caption_->setText(caption);
    combo_->clear();
    combo_->addItem(QStringLiteral("-"), QVariant());
    for (const auto& [id, text] : rooms) {
        combo_->addItem(text, id);
    }
    // With room 7 chosen and only 3 and 9 listed, findData() gives -1 and the dash is shown, yet
    // rawValue() still returns 7. A later list containing 7 selects it again.
    const int index = chosen_ ? combo_->findData(*chosen_) : 0;
    // A room chosen before stays the form's value while the list is reloading.
    combo_->setCurrentIndex(index < 0 ? 0 : index);
    combo_->setEnabled(enabled);
}

QVariant BookingRoomField::rawValue() const {
    return chosen_ ? QVariant(*chosen_) : QVariant();
}

void BookingRoomField::setRawValue(const QVariant& value) {
    // The value may arrive before its room is listed: it is kept at once, and the next setRooms()
    // looks for its entry.
    chosen_ = value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    const int index = chosen_ ? combo_->findData(*chosen_) : 0;
    combo_->setCurrentIndex(index < 0 ? 0 : index);
}

void BookingRoomField::focusInput() {
    combo_->setFocus();
}

void BookingRoomField::showErrorState(bool hasError) {
    combo_->setProperty("error", hasError);
    combo_->setStyleSheet(
        hasError ? QStringLiteral("QComboBox { border: 1px solid %1; }").arg(themeColorName(ColorRole::error))
                 : QString());
}

BookingDateTimeField::BookingDateTimeField(FormState* form, const QString& name, const QString& label,
                                           const QDateTime& initial, QWidget* parent)
    : FormField(form, name, parent) {
    edit_ = new QDateTimeEdit(initial);
    edit_->setObjectName(name + QStringLiteral("_edit"));
    edit_->setCalendarPopup(true);
    edit_->setLocale(displayLocale());
    edit_->setDisplayFormat(dateTimeFmt.pattern());
    edit_->setFont(themeFont(TextRole::bodyLarge));
    edit_->setMinimumHeight(40);
    // Connected after the editor got its initial value, so that value is not reported as an edit.
    // Unlike the room field, a later setRawValue() that changes the date does reach onEdited().
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this] { onEdited(); });
    setInput(edit_, label);
}

QVariant BookingDateTimeField::rawValue() const {
    return edit_->dateTime();
}

void BookingDateTimeField::setRawValue(const QVariant& value) {
    // QDateTimeEdit ignores an invalid date-time, so a null value leaves the shown one in place.
    edit_->setDateTime(value.toDateTime());
}

void BookingDateTimeField::focusInput() {
    edit_->setFocus();
}

void BookingDateTimeField::showErrorState(bool hasError) {
    edit_->setStyleSheet(
        hasError
            ? QStringLiteral("QDateTimeEdit { border: 1px solid %1; }").arg(themeColorName(ColorRole::error))
            : QString());
}

void closeFormPageOnEscape(QWidget* page, FormState* form) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
    // Escape works only while the focus is in the page or one of its children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // The form may be destroyed before the page; the pointer then turns null and Escape does
    // nothing.
    QPointer<FormState> state(form);
    QObject::connect(escape, &QShortcut::activated, page, [page, state] {
        Navigator* navigator = Navigator::of(page);
        // pop() names no page, so this check keeps Escape from closing a different page that lies
        // on top.
        if (state && !state->isSubmitting() && navigator && navigator->top() == page) {
            navigator->pop();
        }
    });
}
