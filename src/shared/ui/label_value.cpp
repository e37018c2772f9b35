/*
 * Builds two wrapping labels once, in the constructor, and reads them back through the accessors,
 * so the labels themselves are the only store of the texts. The given alignment applies to both,
 * and only the value can be selected with the mouse.
 */
#include "shared/ui/label_value.h"

#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QVBoxLayout>

LabelValue::LabelValue(const QString& label, const QString& value, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), label_(plainLabel(label.toUpper())), value_(plainLabel(value)) {
    QFont labelFont = font();
    labelFont.setPixelSize(12);
    label_->setFont(labelFont);
    label_->setObjectName(QStringLiteral("label_value_label"));
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    label_->setWordWrap(true);
    label_->setAlignment(alignment);
    QFont valueFont = themeFont(TextRole::titleMedium);
    valueFont.setBold(true);
    value_->setFont(valueFont);
    value_->setObjectName(QStringLiteral("label_value_value"));
    value_->setWordWrap(true);
    value_->setAlignment(alignment);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(label_);
    column->addWidget(value_);
}

// Returns the text as shown, in capitals: a label given as "Nights" comes back as "NIGHTS".
QString LabelValue::label() const {
    return label_->text();
}

QString LabelValue::value() const {
    return value_->text();
}
