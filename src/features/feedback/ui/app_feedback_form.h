#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

// The satisfaction prompt: five faces, then a question that depends on the chosen face, then a thank-you
// note.
class AppFeedbackForm : public QDialog {
    Q_OBJECT
public:
    // trigger says where the prompt came from and is sent with the answer; without a title the default
    // question is the title. A dismissible form closes with Escape; a milestone prompt stays until answered.
    AppFeedbackForm(std::optional<QString> title, QString trigger, bool dismissible,
                    QWidget* parent = nullptr);

    const QString& trigger() const { return trigger_; }

private:
    std::optional<QString> title_;
    QString trigger_;
    bool dismissible_;
};

// Counts bookings and restaurant orders made on this computer and asks for feedback at fixed milestones.
// Callers do not wait for these.
class FeedbackService {
public:
    static QCoro::Task<> roomReservationCreatedFeedback(QWidget* context);
    static QCoro::Task<> restaurantOrderCreatedFeedback(QWidget* context);
};
