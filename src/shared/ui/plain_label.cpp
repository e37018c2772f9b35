/*
 * Makes labels and tooltips that show markup as plain characters, and recolours a label through
 * its palette.
 */
#include "shared/ui/plain_label.h"

#include <QPalette>
#include <QTextDocument>

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Set before the text, so that QLabel does not guess a format.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString& text) {
    // Empty text stays empty, because Qt shows no tooltip for it.
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setTextInk(QWidget* label, const QColor& color) {
    QPalette palette = label->palette();
    // The roles a style sheet's colour sets, in every state.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, color);
    }
    label->setPalette(palette);
}
