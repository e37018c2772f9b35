#pragma once

#include "features/authentication/ui/change_org_screen.h"

#include <chrono>

// Signs the staff member and the user out, forgets the session token and reloads the session, whose redirect
// then leads to the login page.
class LogOutScreen : public SessionProgressPage {
    Q_OBJECT
public:
    explicit LogOutScreen(QWidget* parent = nullptr);

    // How long each of the two sign-out calls may take before the logout goes on without its answer.
    static constexpr std::chrono::milliseconds defaultCallDeadline{10000};
    static std::chrono::milliseconds callDeadline();
    // Replaces the deadline (tests); a zero or negative value restores the default.
    static void setCallDeadline(std::chrono::milliseconds deadline);

private:
    QCoro::Task<> run();
};
