#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

// Shown when the configuration request was refused: offers to delete the stored session and start again.
class AuthErrorScreen : public QWidget {
    Q_OBJECT
public:
    explicit AuthErrorScreen(QWidget* parent = nullptr);

    // Removes the stored session token (nothing else), reloads the session and goes to "/".
    QCoro::Task<> deleteCache();
};
