#include "shared/ui/basic_container.h"

#include "shared/ui/theme_roles.h"

#include <QVBoxLayout>

namespace {
int containerCounter = 0;
}

BasicContainer::BasicContainer(QWidget* child, std::optional<QColor> color, int padding, int radius,
                               QWidget* parent)
    : QFrame(parent) {
    const QString name = QStringLiteral("basic_container_%1").arg(++containerCounter);
    setObjectName(name);
    // The sheet finds the container by a property: callers rename it to find it by their own names.
    setProperty("dovrelContainer", name);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("[dovrelContainer=\"%1\"] { background: %2; border-radius: %3px; }")
                      .arg(name, cssColor(color.value_or(themeColor(ColorRole::surfaceContainerLowest))))
                      .arg(radius));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    if (child) {
        layout->addWidget(child);
    }
}
