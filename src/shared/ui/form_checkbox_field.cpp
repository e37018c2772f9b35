/*
 * Shows a check box beside a separate rich-text label and stores the box's state as the field's
 * value. The text isn't the box's own, because QCheckBox can't show rich text or links; clicking
 * the text therefore doesn't tick the box. A change of the box reports an edit to the base field,
 * whether the user or setRawValue caused it.
 */
#include "shared/ui/form_checkbox_field.h"

#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

FormCheckboxField::FormCheckboxField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent), box_(new QCheckBox), label_(new QLabel(options.labelHtml)) {
    box_->setObjectName(name + QStringLiteral("_checkbox"));
    // Set before toggled is connected, so the starting state doesn't count as an edit.
    box_->setChecked(options.initial);
    box_->setCursor(Qt::PointingHandCursor);
    label_->setObjectName(name + QStringLiteral("_text"));
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    label_->setFont(themeFont(TextRole::bodyMedium));
    label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Keeps QLabel from opening the link itself, as it emits linkActivated only when this is off.
    label_->setOpenExternalLinks(false);
    connect(label_, &QLabel::linkActivated, this, [](const QString& link) { launchUrl(QUrl(link)); });
    connect(box_, &QCheckBox::toggled, this, [this] { onEdited(); });

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(box_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 1, Qt::AlignVCenter);
    setValidator(std::move(options.validator));
    // The field's own label stays empty, since the text already stands beside the box.
    setInput(row, QString());
    setFocusProxy(box_);
}

Validator FormCheckboxField::mustBeChecked(QString message) {
    // An empty result means valid; a null value converts to false and gives the message.
    return [message = std::move(message)](const QVariant& value) {
        return value.toBool() ? QString() : message;
    };
}

QVariant FormCheckboxField::rawValue() const {
    return box_->isChecked();
}

void FormCheckboxField::setRawValue(const QVariant& value) {
    // Emits toggled only when the state really changes, so setting the same value again reports no
    // edit.
    box_->setChecked(value.toBool());
}

void FormCheckboxField::focusInput() {
    box_->setFocus(Qt::OtherFocusReason);
}

void FormCheckboxField::showErrorState(bool hasError) {
    box_->setStyleSheet(hasError
                            ? QStringLiteral("QCheckBox { color: %1; }").arg(themeColorName(ColorRole::error))
                            : QString());
}
