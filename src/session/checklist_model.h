#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One step of the getting-started checklist. A target of 0 means the step has no counter.
struct ChecklistStep {
    QString key;
    bool done = false;
    int current = 0;
    int target = 0;

    static ChecklistStep fromJson(const QJsonObject& json);
    // Reads every element, keeping the backend's order.
    static QList<ChecklistStep> listFromJson(const QJsonArray& list);

    bool operator==(const ChecklistStep& other) const = default;
};

size_t qHash(const ChecklistStep& step, size_t seed = 0);

// The step keys the getting-started tile shows; steps with other keys are kept but never shown or counted.
const QStringList& checklistShownKeys();

// Progress over a list of steps. The tile applies doneCount, isComplete and fraction to the renderable steps.
class ChecklistProgress {
public:
    explicit ChecklistProgress(QList<ChecklistStep> steps) : steps_(std::move(steps)) {}

    // The steps with a shown key, in the list's own order.
    QList<ChecklistStep> renderable() const;
    int doneCount() const;
    // True for an empty list.
    bool isComplete() const;
    // Between 0 and 1; 1 for an empty list.
    double fraction() const;
    // True while some shown step is not done: the tile and the menu badge show, the session keeps refreshing.
    bool needsAttention() const;

private:
    QList<ChecklistStep> steps_;
};
