/*
 * Builds a field heading as a single rich-text label, returned without a parent for the caller to
 * place. Title and hint are escaped before they enter the markup, so a "<" or "&" in them shows as
 * typed.
 */
#include "shared/ui/choice_chip_input_decoration.h"

#include <QLabel>

QWidget* choiceChipInputDecoration(const QString& title, const QString& hint) {
    // One rich-text label wraps title and hint like a run of words, aligned on their baselines.
    QString html =
        QStringLiteral("<span style=\"font-size:18px; font-weight:700; color:rgba(0,0,0,0.87);\">%1</span>")
            .arg(title.toHtmlEscaped());
    // Without a hint the separating spaces are left out too.
    if (!hint.isEmpty()) {
        html += QStringLiteral(
                    "&nbsp;&nbsp;&nbsp; <span style=\"font-size:14px; font-weight:400; "
                    "color:rgba(0,0,0,0.54);\">%1</span>")
                    .arg(hint.toHtmlEscaped());
    }
    auto* label = new QLabel(html);
    label->setObjectName(QStringLiteral("choice_chip_decoration"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setContentsMargins(0, 20, 0, 20);
    return label;
}
