#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class WideSubmitButtonWithLoading;

// One face of the score row: drawn in its colour, boxed while it is the chosen one.
class SentimentIcon : public QAbstractButton {
    Q_OBJECT
public:
    // score 1 (very unhappy) to 5 (very happy) picks the face.
    SentimentIcon(int score, QColor color, QWidget* parent = nullptr);

    int score() const { return score_; }
    QColor color() const { return color_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The face's height: 40 in wide windows, 32 in narrow ones.
    void setFaceSize(int size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int score_;
    QColor color_;
    bool selected_ = false;
    int faceSize_ = 40;
};

// The satisfaction prompt: five faces, then a question that depends on the chosen face, then a thank-you
// note.
class AppFeedbackForm : public QDialog {
    Q_OBJECT
public:
    static inline const QString defaultTitle = QStringLiteral("How are you feeling about Dovrel today?");
    static inline const QString milestoneTitle = QStringLiteral("How was that?");

    // trigger says where the prompt came from and is sent with the answer; without a title the default
    // question is the title. A dismissible form closes with Escape; a milestone prompt stays until answered.
    AppFeedbackForm(std::optional<QString> title, QString trigger, bool dismissible,
                    QWidget* parent = nullptr);

    const QString& trigger() const { return trigger_; }
    const std::optional<QString>& title() const { return title_; }
    bool isDismissible() const { return dismissible_; }
    std::optional<int> score() const { return score_; }
    bool isSubmitting() const { return submitting_; }
    bool isSubmitted() const { return submitted_; }

    void setScore(int score);
    // Sends the answer; without a score nothing happens.
    QCoro::Task<> submitFeedback();

    // The question and the note under the text field for a score.
    static QString reviewLabel(int score);
    static QString reviewNote(int score);

public Q_SLOTS:
    // A milestone prompt cannot be put away before it has been answered.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFormPage(const QString& title);
    QWidget* buildThanksPage();
    void setSubmitting(bool submitting);
    void showSendFailure(const QString& message);
    void fitToHost();
    bool mayClose() const;

    std::optional<QString> title_;
    QString trigger_;
    bool dismissible_;
    std::optional<int> score_;
    bool submitting_ = false;
    bool submitted_ = false;
    bool sendFailed_ = false;

    QWidget* formPage_ = nullptr;
    QWidget* thanksPage_ = nullptr;
    QList<SentimentIcon*> faces_;
    QWidget* reviewBox_ = nullptr;
    QLabel* reviewLabel_ = nullptr;
    QPlainTextEdit* review_ = nullptr;
    QLabel* reviewNote_ = nullptr;
    QLabel* error_ = nullptr;
    WideSubmitButtonWithLoading* submit_ = nullptr;
    QPushButton* closeAfterFailure_ = nullptr;
    QToolButton* dismiss_ = nullptr;
};

// Counts bookings and restaurant orders made on this computer and asks for feedback at fixed milestones.
// Callers do not wait for these.
class FeedbackService {
public:
    static QCoro::Task<> roomReservationCreatedFeedback(QWidget* context);
    static QCoro::Task<> restaurantOrderCreatedFeedback(QWidget* context);
    // The side menu's entry: the form without a title, which Escape or its close button put away.
    static QCoro::Task<> showFromSideMenu(QWidget* context);

private:
    // Shows the form over the context's window, not dismissible; completes when it is closed.
    static QCoro::Task<> showFeedbackDialog(QWidget* context, QString trigger, std::optional<QString> title);
};
