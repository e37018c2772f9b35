#pragma once

#include "session/settings_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

template <typename T>
class GenericCrudGridPagination;

// The property's team members with a role menu each. Nobody is made a property admin here and an admin's
// role is not changed here. A role change is stored, then the list is fetched again; a refused change is
// reported and the list reloaded, so every menu shows the role the backend holds.
class OrgUsersSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 adminRole = 100;

    explicit OrgUsersSettingsPage(QWidget* parent = nullptr);

    GenericCrudGridPagination<OrgUser>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> card(const OrgUser& user);
    QCoro::Task<> changeUserRole(OrgUser user, qint64 role);
    void reload();

    GenericCrudGridPagination<OrgUser>* grid_;
    QDateTime stamp_;
};
