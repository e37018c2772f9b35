#pragma once

#include "session/checklist_model.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The compact getting-started checklist of the side menu: progress header and, when open, one row per step.
// It keeps no state: the side menu rebuilds it with the session state and its own collapsed flag. It follows
// a refetched checklist by itself, and takes no space once every shown step is done.
class GettingStartedTile : public QWidget {
    Q_OBJECT
public:
    GettingStartedTile(QColor onPrimary, bool collapsed, std::function<void()> onToggle,
                       std::function<void(const QString& path)> onNavigate, QWidget* parent = nullptr);

    // Whether the tile starts collapsed while the user has never toggled it.
    static bool collapsedByDefault(const QList<ChecklistStep>& steps, bool wide);

private:
    void rebuild();
    void toggle();
    QWidget* buildHeader(const ChecklistProgress& progress, int stepCount);
    QWidget* buildRow(const ChecklistStep& step);

    QColor onPrimary_;
    bool collapsed_;
    std::function<void()> onToggle_;
    std::function<void(const QString&)> onNavigate_;
    QVBoxLayout* column_;
    bool hiddenWhileComplete_ = false;
};
