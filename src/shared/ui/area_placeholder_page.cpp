/*
 * Builds a fixed page in its constructor: a centred column with the area's name, a note and the
 * location, placed inside an AppScaffold that fills the page. Nothing changes after construction,
 * and only the area's name is kept for later reading.
 */
#include "shared/ui/area_placeholder_page.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/page_frame.h"
#include "shared/ui/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>

AreaPlaceholderPage::AreaPlaceholderPage(const QString& area, const QString& location, QWidget* parent)
    : QWidget(parent), area_(area) {
    setObjectName(QStringLiteral("area_placeholder"));
    // Created without a parent; it is handed to the scaffold at the end, once the column is
    // filled.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    // With the stretch of 2 at the bottom, 300 spare pixels split into 100 above and 200 below, so
    // the text sits above the middle.
    column->addStretch(1);
    auto* title = plainLabel(area, body);
    title->setObjectName(QStringLiteral("area_placeholder_title"));
    title->setFont(themeFont(TextRole::headlineSmall));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* note = plainLabel(QStringLiteral("This area is not part of this version of Dovrel yet."), body);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    column->addWidget(note);
    auto* where = plainLabel(location, body);
    where->setObjectName(QStringLiteral("area_placeholder_location"));
    where->setAlignment(Qt::AlignCenter);
    where->setFont(themeFont(TextRole::bodySmall));
    where->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outline)));
    column->addWidget(where);
    column->addStretch(2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppScaffold({.title = area, .body = body}, this));
}
