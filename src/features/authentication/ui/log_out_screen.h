#pragma once

#include "features/authentication/ui/change_org_screen.h"

// Signs the staff member and the user out, forgets the session token and reloads the session, whose redirect
// then leads to the login page.
class LogOutScreen : public SessionProgressPage {
    Q_OBJECT
public:
    explicit LogOutScreen(QWidget* parent = nullptr);

private:
    QCoro::Task<> run();
};
