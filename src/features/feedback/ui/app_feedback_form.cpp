#include "features/feedback/ui/app_feedback_form.h"

AppFeedbackForm::AppFeedbackForm(std::optional<QString> title, QString trigger, bool dismissible,
                                 QWidget* parent)
    : QDialog(parent), title_(std::move(title)), trigger_(std::move(trigger)), dismissible_(dismissible) {
    setObjectName(QStringLiteral("app_feedback_form"));
}

QCoro::Task<> FeedbackService::roomReservationCreatedFeedback(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}

QCoro::Task<> FeedbackService::restaurantOrderCreatedFeedback(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}
