#include "features/getting_started/ui/getting_started_tile.h"

GettingStartedTile::GettingStartedTile(QColor onPrimary, bool collapsed, std::function<void()> onToggle,
                                       std::function<void(const QString& path)> onNavigate, QWidget* parent)
    : QWidget(parent),
      onPrimary_(onPrimary),
      collapsed_(collapsed),
      onToggle_(std::move(onToggle)),
      onNavigate_(std::move(onNavigate)) {
    setObjectName(QStringLiteral("getting_started_tile"));
}

bool GettingStartedTile::collapsedByDefault(const QList<ChecklistStep>& steps, bool wide) {
    return wide || ChecklistProgress(steps).doneCount() >= 3;
}
