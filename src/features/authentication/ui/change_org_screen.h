#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

// The progress page of the property switch and the logout: a centred indicator, no controls.
class SessionProgressPage : public QWidget {
    Q_OBJECT
public:
    explicit SessionProgressPage(QWidget* parent = nullptr);
    static constexpr int startDelayMs = 200;
};

// Switches the signed-in user to another property, reloads the session and opens that property's home screen.
class ChangeOrgScreen : public SessionProgressPage {
    Q_OBJECT
public:
    explicit ChangeOrgScreen(qint64 changeTo, QWidget* parent = nullptr);

    qint64 changeTo() const { return changeTo_; }

private:
    QCoro::Task<> run();

    qint64 changeTo_;
};
