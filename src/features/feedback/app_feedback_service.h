#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QSizeF>
#include <QString>

// One answer of the satisfaction prompt, as the backend takes it.
struct AppFeedback {
    // The form's layout generation; the backend tells answers of different forms apart by it.
    static constexpr int variant = 2;

    int score = 0;  // 1 (very unhappy) to 5 (very happy)
    QString review;
    QString screen;  // see screenSizeText
    QString appVersion;
    QString trigger;

    QJsonObject toJson() const;
};

class AppFeedbackService {
public:
    // Sends the answer; the backend's reply carries nothing the client reads. Throws the HTTP client's error.
    static QCoro::Task<> submit(AppFeedback feedback);
};
