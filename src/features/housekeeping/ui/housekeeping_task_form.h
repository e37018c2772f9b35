#pragma once

#include "features/housekeeping/housekeeping_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormField;
class FormState;
class FullPageForm;

// Whether a task is for a room or an event space.
enum class TaskFor { room, hall };

// The page that creates a housekeeping task or changes one: type, notes, assignee (when there is staff to
// choose from) and the room or event space. It closes with true once saved.
class HousekeepingTaskForm : public QWidget {
    Q_OBJECT
public:
    HousekeepingTaskForm(std::optional<HousekeepingTask> task, QList<HousekeepingStaff> staff,
                         QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    FullPageForm* page() const { return page_; }
    TaskFor taskFor() const { return taskFor_; }
    // The task the form would send for these values.
    HousekeepingTask buildTask(const QVariantMap& values) const;

private:
    QWidget* buildFields();
    void followTaskFor();
    QCoro::Task<> save(QVariantMap values);

    std::optional<HousekeepingTask> task_;
    QList<HousekeepingStaff> staff_;
    TaskFor taskFor_ = TaskFor::room;
    FormState* form_;
    FullPageForm* page_ = nullptr;
    FormField* room_ = nullptr;
    FormField* hall_ = nullptr;
};
