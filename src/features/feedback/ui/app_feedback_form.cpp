/*
 * Asks the user for a score from 1 to 5 with an optional text, sends it, and decides when such a
 * prompt appears. FeedbackService keeps counts and "already asked" flags in QSettings and opens
 * the dialog at certain milestones, or on request from the side menu. In the dialog, picking a
 * face reveals the text field and the submit button; a successful send swaps the form page for the
 * thank-you page. A form that isn't dismissible can be closed only after a send has succeeded or
 * failed.
 */
#include "features/feedback/ui/app_feedback_form.h"
#include "app_localizations.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "core/app_version.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/feedback/app_feedback_service.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "shared/ui/window_width.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcFeedback, "dovrel.feedback")

namespace {

// The name is a pointer to a member function, so the text is looked up in the current localization
// when the form is built, not when the list is.
struct Face {
    int score;
    QString (AppLocalizations::*name)() const;
    QColor color;
};

// The order here is the order on screen, and the scores must match the cases in
// SentimentIcon::paintEvent and the range setScore accepts.
const QList<Face>& faces() {
    static const QList<Face> list = {
        {1, &AppLocalizations::feedbackVeryDissatisfied, QColor(0xB71C1C)},
        {2, &AppLocalizations::feedbackDissatisfied, QColor(0xE57373)},
        {3, &AppLocalizations::feedbackNeutral, QColor(0xF57C00)},
        {4, &AppLocalizations::feedbackSatisfied, QColor(0x43A047)},
        {5, &AppLocalizations::feedbackVerySatisfied, QColor(0x1B5E20)},
    };
    return list;
}

// Added on both sides of the face: a face of 40 gives a widget of 48 by 48.
constexpr int kFacePadding = 4;
constexpr int kReviewMinLines = 3;
constexpr int kReviewMaxLines = 6;
constexpr int kNoteMaxLines = 3;

const QString thanksTitle = QStringLiteral("Got it, thank you!");
const QString thanksText = QStringLiteral(
    "We appreciate you taking the time to help us improve. If you have more ideas, you can always find the "
    "'Feedback' button in the main menu.");

QLabel* centredTitle(const QString& text, const QString& objectName) {
    auto* label = plainLabel(text);
    label->setObjectName(objectName);
    label->setFont(themeFont(TextRole::headlineSmall));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurface)));
    return label;
}

// The window the form stands over: its size goes with the answer and decides the face size.
const QWidget* hostWindow(const QWidget* form) {
    // A form without a parent is its own host; fitToHost recognises that case by comparing the
    // result with this.
    return form->parentWidget() ? form->parentWidget()->window() : form;
}

// Prefers the version held by the session and falls back to that of the running program when there
// is no session or it holds none.
QString runningVersionText(const QObject* context) {
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context)) {
        if (session->appVersion()) {
            return session->appVersion()->toString();
        }
    }
    return runningAppVersion().toString();
}

void logSendFailure(const QString& detail) {
    qCDebug(lcFeedback).noquote() << QStringLiteral("Error while submitting app feedback: ") + detail;
}

}  // namespace

SentimentIcon::SentimentIcon(int score, QColor color, QWidget* parent)
    : QAbstractButton(parent), score_(score), color_(std::move(color)) {
    setCursor(Qt::PointingHandCursor);
    // A click leaves the focus where it was (usually the text field); the keyboard reaches the faces by Tab.
    setFocusPolicy(Qt::TabFocus);
}

void SentimentIcon::setSelected(bool selected) {
    selected_ = selected;
    update();
}

// sizeHint() is computed from faceSize_, so the new size must be stored before the fixed size is
// set.
void SentimentIcon::setFaceSize(int size) {
    faceSize_ = size;
    setFixedSize(sizeHint());
    update();
}

QSize SentimentIcon::sizeHint() const {
    return {faceSize_ + 2 * kFacePadding, faceSize_ + 2 * kFacePadding};
}

// Paints from back to front: the card of the selected face, the hover or press tint, the focus
// ring, then the face itself. Changing the order would let a background cover the drawing.
void SentimentIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side keeps the one-pixel outline inside the widget instead of
    // cutting it at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected_) {
        painter.setPen(QPen(themeColor(ColorRole::onSecondary), 1));
        painter.setBrush(themeColor(ColorRole::surface));
        painter.drawRoundedRect(box, 4, 4);
    }
    if (underMouse() || isDown()) {
        QColor hover = color_;
        hover.setAlphaF(isDown() ? 0.16 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(box, 4, 4);
    }
    // The focus ring only once the keyboard moves the focus, as Qt's own controls do.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(themeColor(ColorRole::primary), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    }

    // A round face whose mouth goes from a deep frown (1) to a wide open smile (5).
    const QPointF centre = QRectF(rect()).center();
    // All parts of the face scale from this radius: size 40 gives 16.8 and size 32 gives 13.44. It
    // stays below half the size, which leaves room for the outline.
    const qreal radius = faceSize_ * 0.42;
    // Size 40 gives a line of about 3.1; the lower bound of 1.5 takes over only below a size of
    // 19.5.
    const qreal stroke = qMax<qreal>(1.5, faceSize_ / 13.0);
    QPen pen(color_, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);

    const qreal eyeX = radius * 0.38;
    // The y axis points down, so subtracting places the eyes above the centre.
    const qreal eyeY = centre.y() - radius * 0.22;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(QPointF(centre.x() - eyeX, eyeY), stroke * 0.9, stroke * 0.9);
    painter.drawEllipse(QPointF(centre.x() + eyeX, eyeY), stroke * 0.9, stroke * 0.9);

    // The eyes were filled without an outline; the mouth needs the opposite, so pen and brush are
    // switched back.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal half = radius * 0.45;
    QPainterPath mouth;
    // A quadratic curve passes halfway between its ends and its control point. For score 1 the
    // ends lie at 0.58 radius below the centre and the control point at 0.02, so the middle is at
    // 0.30, higher than the corners: a frown. For score 4 the values 0.30 and 0.72 put the middle
    // at 0.51, lower than the corners: a smile.
    switch (score_) {
        case 1:
            // Frowning brows over a deep frown.
            painter.drawLine(QPointF(centre.x() - eyeX - radius * 0.2, eyeY - radius * 0.32),
                             QPointF(centre.x() - eyeX + radius * 0.15, eyeY - radius * 0.16));
            painter.drawLine(QPointF(centre.x() + eyeX + radius * 0.2, eyeY - radius * 0.32),
                             QPointF(centre.x() + eyeX - radius * 0.15, eyeY - radius * 0.16));
            mouth.moveTo(centre.x() - half, centre.y() + radius * 0.58);
            mouth.quadTo(centre.x(), centre.y() + radius * 0.02, centre.x() + half,
                         centre.y() + radius * 0.58);
            break;
        case 2:
            // The control point is closer to the corners than for score 1, so the middle rises by
            // 0.14 radius instead of 0.28.
            mouth.moveTo(centre.x() - half, centre.y() + radius * 0.52);
            mouth.quadTo(centre.x(), centre.y() + radius * 0.24, centre.x() + half,
                         centre.y() + radius * 0.52);
            break;
        case 3:
            mouth.moveTo(centre.x() - half * 0.8, centre.y() + radius * 0.42);
            mouth.lineTo(centre.x() + half * 0.8, centre.y() + radius * 0.42);
            break;
        case 4:
            mouth.moveTo(centre.x() - half, centre.y() + radius * 0.3);
            mouth.quadTo(centre.x(), centre.y() + radius * 0.72, centre.x() + half,
                         centre.y() + radius * 0.3);
            break;
        // Score 5 lands here. The line and the curve back to its start enclose an area, and the
        // brush set below fills it as an open mouth; the other mouths are drawn with no brush.
        default:
            mouth.moveTo(centre.x() - half * 1.1, centre.y() + radius * 0.18);
            mouth.lineTo(centre.x() + half * 1.1, centre.y() + radius * 0.18);
            mouth.quadTo(centre.x(), centre.y() + radius * 1.0, centre.x() - half * 1.1,
                         centre.y() + radius * 0.18);
            painter.setBrush(color_);
            break;
    }
    painter.drawPath(mouth);
}

// Without a title the default one is shown. The trigger isn't displayed; it goes out with the
// answer to tell which occasion opened the form.
AppFeedbackForm::AppFeedbackForm(std::optional<QString> title, QString trigger, bool dismissible,
                                 QWidget* parent)
    : QDialog(parent), title_(std::move(title)), trigger_(std::move(trigger)), dismissible_(dismissible) {
    setObjectName(QStringLiteral("app_feedback_form"));
    const QString shownTitle = title_.value_or(defaultTitle);
    setWindowTitle(shownTitle);
    useDialogSurface(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // Two pages in one column, one of them hidden: the dialog takes the height of the page it shows.
    formPage_ = buildFormPage(shownTitle);
    // Built up front and kept hidden, so a successful send only has to swap visibility.
    thanksPage_ = buildThanksPage();
    thanksPage_->hide();
    layout->addWidget(formPage_);
    layout->addWidget(thanksPage_);
    // faces_ is filled by buildFormPage, so this must come after it.
    faces_.first()->setFocus(Qt::OtherFocusReason);
    fitToHost();
}

// Besides the page it returns, this fills the members the other methods rely on: faces_, the
// review widgets, error_, submit_ and closeAfterFailure_. dismiss_ is created only for a
// dismissible form.
QWidget* AppFeedbackForm::buildFormPage(const QString& title) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("app_feedback_form_page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titleLabel = centredTitle(title, QStringLiteral("app_feedback_title"));
    if (dismissible_) {
        // Balances the close button so the title stays centred over the faces.
        header->addSpacing(32);
        header->addWidget(titleLabel, 1);
        dismiss_ = new QToolButton;
        dismiss_->setObjectName(QStringLiteral("app_feedback_dismiss"));
        dismiss_->setIcon(appIcon(AppIcon::close, themeColor(ColorRole::onSurfaceVariant), 20));
        dismiss_->setIconSize(QSize(20, 20));
        dismiss_->setFixedSize(32, 32);
        dismiss_->setToolTip(AppLocalizations::of(this).commonClose());
        dismiss_->setAccessibleName(dismiss_->toolTip());
        styleIconButton(dismiss_);
        // Goes through the overridden reject(), as do Escape and the button shown after a failed
        // send.
        connect(dismiss_, &QToolButton::clicked, this, &QDialog::reject);
        header->addWidget(dismiss_, 0, Qt::AlignTop);
    } else {
        header->addWidget(titleLabel, 1);
    }
    column->addLayout(header);

    auto* faceRow = new QHBoxLayout;
    faceRow->setContentsMargins(0, 8, 0, 8);
    faceRow->setSpacing(2);
    faceRow->addStretch();
    for (const Face& face : faces()) {
        auto* icon = new SentimentIcon(face.score, face.color);
        icon->setObjectName(QStringLiteral("app_feedback_face_%1").arg(face.score));
        const QString name = (AppLocalizations::of(this).*face.name)();
        icon->setToolTip(name);
        icon->setAccessibleName(name);
        // Clicking reports the score to setScore, which updates the selection of all faces; an
        // icon doesn't select itself.
        connect(icon, &SentimentIcon::clicked, this, [this, score = face.score] { setScore(score); });
        faces_.append(icon);
        faceRow->addWidget(icon);
    }
    faceRow->addStretch();
    column->addLayout(faceRow);

    reviewBox_ = new QWidget;
    auto* reviewColumn = new QVBoxLayout(reviewBox_);
    reviewColumn->setContentsMargins(0, 0, 0, 0);
    reviewColumn->setSpacing(6);
    reviewLabel_ = plainLabel();
    reviewLabel_->setObjectName(QStringLiteral("app_feedback_review_label"));
    reviewLabel_->setFont(themeFont(TextRole::bodyMedium));
    reviewLabel_->setWordWrap(true);
    reviewColumn->addWidget(reviewLabel_);
    review_ = new QPlainTextEdit;
    review_->setObjectName(QStringLiteral("app_feedback_review"));
    review_->setFont(themeFont(TextRole::bodyLarge));
    review_->setStyleSheet(FormTextField::inputStyleSheet(QStringLiteral("QPlainTextEdit")));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can get
    // out of the field.
    review_->setTabChangesFocus(true);
    review_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    reviewLabel_->setBuddy(review_);
    // Sizes the field to its text between the two line limits: one line still gets the height of
    // three, nine lines get that of six and scroll.
    const auto fitReviewHeight = [this] {
        const int lines = qBound(kReviewMinLines, review_->document()->lineCount(), kReviewMaxLines);
        const int frame =
            2 * (review_->frameWidth() + static_cast<int>(review_->document()->documentMargin())) + 14;
        const int height = lines * review_->fontMetrics().lineSpacing() + frame;
        // setFixedHeight also sets the maximum height, so this compares with the last height
        // applied and skips needless layout passes while typing. The first call goes through
        // because no such limit is set yet.
        if (height != review_->maximumHeight()) {
            review_->setFixedHeight(height);
        }
    };
    fitReviewHeight();
    connect(review_, &QPlainTextEdit::textChanged, this, fitReviewHeight);
    reviewColumn->addWidget(review_);
    reviewNote_ = plainLabel();
    reviewNote_->setObjectName(QStringLiteral("app_feedback_review_note"));
    reviewNote_->setFont(themeFont(TextRole::bodySmall));
    reviewNote_->setWordWrap(true);
    reviewNote_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    // Limits the note to the height of three lines in its own font, so the font has to be set
    // first.
    reviewNote_->setMaximumHeight(kNoteMaxLines * reviewNote_->fontMetrics().lineSpacing());
    reviewColumn->addWidget(reviewNote_);

    error_ = plainLabel();
    error_->setObjectName(QStringLiteral("app_feedback_error"));
    error_->setFont(themeFont(TextRole::bodyMedium));
    error_->setWordWrap(true);
    error_->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 4px; padding: 8px;")
            .arg(themeColorName(ColorRole::onErrorContainer), themeColorName(ColorRole::errorContainer)));
    error_->hide();
    reviewColumn->addSpacing(10);
    reviewColumn->addWidget(error_);

    submit_ = new WideSubmitButtonWithLoading(QStringLiteral("Submit"));
    submit_->setObjectName(QStringLiteral("app_feedback_submit"));
    submit_->setMinimumHeight(40);
    submit_->setDefault(true);
    // The click handler can't await, so the coroutine is handed to detach(); submitFeedback
    // catches the send errors itself and shows them in the form.
    connect(submit_, &QPushButton::clicked, this, [this] { detach(submitFeedback(), "submitFeedback"); });
    reviewColumn->addWidget(submit_);

    // Only after a failed send: the user may give up, so a milestone prompt never holds the window for good.
    closeAfterFailure_ = new QPushButton(QStringLiteral("Close"));
    closeAfterFailure_->setObjectName(QStringLiteral("app_feedback_close_unsent"));
    // Push buttons in a QDialog are auto-default unless told otherwise; turning it off keeps
    // Submit as the button that Enter triggers.
    closeAfterFailure_->setAutoDefault(false);
    styleTextButton(closeAfterFailure_);
    connect(closeAfterFailure_, &QPushButton::clicked, this, &QDialog::reject);
    closeAfterFailure_->hide();
    reviewColumn->addWidget(closeAfterFailure_, 0, Qt::AlignHCenter);

    // The text field and the submit button stay out of sight until setScore receives the first
    // score, so nothing can be sent without one.
    reviewBox_->hide();
    column->addWidget(reviewBox_);
    if (dismiss_) {
        // The faces come first for the keyboard; Escape already closes this form.
        QWidget::setTabOrder(closeAfterFailure_, dismiss_);
    }
    column->addStretch();
    return page;
}

// The page reached after a successful send. Its button calls accept(), which doesn't pass through
// the mayClose() check in reject().
QWidget* AppFeedbackForm::buildThanksPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("app_feedback_thanks_page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(centredTitle(thanksTitle, QStringLiteral("app_feedback_thanks_title")));
    auto* text = plainLabel(thanksText);
    text->setObjectName(QStringLiteral("app_feedback_thanks_text"));
    text->setFont(themeFont(TextRole::bodyMedium));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // A fixed width and the height it needs there: a centred label would otherwise be sized for one long
    // line.
    text->setFixedWidth(200);
    // The height depends on font, word wrap and alignment, so it's measured after those are set,
    // and for the same 200 pixels as the fixed width.
    text->setMinimumHeight(text->heightForWidth(200));
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("app_feedback_close"));
    styleTonalButton(close);
    close->setMinimumHeight(40);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

// Scores fall into three bands: 1 and 2 are unhappy, 3 and 4 could be better, 5 is happy. A
// neutral 3 thus gets the same question as a 4.
QString AppFeedbackForm::reviewLabel(int score) {
    if (score <= 2) {
        return QStringLiteral("We're sorry. Could you tell us what went wrong?");
    }
    if (score <= 4) {
        return QStringLiteral("What could we do to make your experience better?");
    }
    return QStringLiteral("What did you love most?");
}

// Uses the same bands as reviewLabel; the two must change together or the note won't suit the
// question above it.
QString AppFeedbackForm::reviewNote(int score) {
    if (score <= 2) {
        return QStringLiteral("Your feedback is crucial for us to fix this.");
    }
    if (score <= 4) {
        return QStringLiteral("We'd love to know what we can improve on.");
    }
    return QStringLiteral("Knowing what we got right helps us do more of it.");
}

// Ignores scores outside 1 to 5 and anything after a successful send. The score may be changed as
// often as the user likes, and the typed text is kept. A change during a running send doesn't
// alter that send, which holds its own copy of the score.
void AppFeedbackForm::setScore(int score) {
    if (score < 1 || score > 5 || submitted_) {
        return;
    }
    const bool first = !score_.has_value();
    score_ = score;
    for (SentimentIcon* face : faces_) {
        face->setSelected(face->score() == score);
    }
    reviewLabel_->setText(reviewLabel(score));
    reviewNote_->setText(reviewNote(score));
    // Only the first choice moves the focus to the text field; later ones leave it where it is.
    // The box must be shown before the field inside it can take the focus.
    if (first) {
        reviewBox_->show();
        review_->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<> AppFeedbackForm::submitFeedback() {
    // Stops a second click during a send, and a repeat after success, from posting the answer
    // twice.
    if (!score_ || submitting_ || submitted_) {
        co_return;
    }
    // Set before the first co_await, since control returns to the event loop there and another
    // click could arrive.
    setSubmitting(true);
    error_->hide();
    AppFeedback feedback;
    feedback.score = *score_;
    feedback.review = review_->toPlainText();
    feedback.screen = screenSizeText(QSizeF(hostWindow(this)->size()));
    feedback.appVersion = runningVersionText(this);
    feedback.trigger = trigger_;

    // The form can be closed and destroyed while the request runs, so after the await it may be
    // reached only through this pointer.
    QPointer<AppFeedbackForm> self(this);
    // Stays empty on success. The handlers only fill it in; the form is updated after the try
    // block, once it's known to still exist.
    std::optional<QString> failure;
    try {
        auto sending = AppFeedbackService::submit(std::move(feedback));
        co_await std::move(sending);
    } catch (const HttpError& error) {
        logSendFailure(QStringLiteral("POST /api/user/app-feedback/ %1 %2")
                           .arg(httpErrorKindName(error.kind))
                           .arg(error.statusCode()));
        // std::current_exception() yields the error only inside the handler, so the message has to
        // be made here.
        failure = backendWriteError(std::current_exception());
    } catch (const std::exception& error) {
        logSendFailure(QString::fromUtf8(error.what()));
        failure = backendFormError(error);
    }
    if (!self) {
        co_return;
    }
    setSubmitting(false);
    if (failure) {
        showSendFailure(*failure);
        co_return;
    }
    // From here on mayClose() returns true, so a milestone prompt can be closed with Escape too.
    submitted_ = true;
    formPage_->hide();
    thanksPage_->show();
    // The focus was on the page just hidden, so it moves to the remaining button. The lookup
    // depends on the object name given in buildThanksPage; both must stay the same.
    thanksPage_->findChild<QPushButton*>(QStringLiteral("app_feedback_close"))->setFocus();
    setWindowTitle(thanksTitle);
}

// Keeps the flag, the loading state of Submit and the button for giving up in step, so a failed
// form can't be abandoned through that button during a retry.
void AppFeedbackForm::setSubmitting(bool submitting) {
    submitting_ = submitting;
    submit_->setLoading(submitting);
    closeAfterFailure_->setEnabled(!submitting);
}

// A lost answer is not thanked for: the form keeps what was typed, says why it was not sent and offers
// another try or a way out.
void AppFeedbackForm::showSendFailure(const QString& message) {
    // This isn't reset by another try: after one failure the form can be closed for good, even if
    // it was opened as not dismissible.
    sendFailed_ = true;
    error_->setText(AppLocalizations::of(this).feedbackSendFailed(message));
    error_->show();
    closeAfterFailure_->show();
}

bool AppFeedbackForm::mayClose() const {
    return dismissible_ || submitted_ || sendFailed_;
}

// QDialog also routes Escape and closing the window through here, so this one check holds a
// milestone prompt open until it may close.
void AppFeedbackForm::reject() {
    if (mayClose()) {
        QDialog::reject();
    }
}

bool AppFeedbackForm::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The form grows and shrinks with its content (the question appears, the text field gains lines, the
    // thank-you note replaces the form); its width stays the one fitted to the window.
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        // Runs after the base class has handled the event. A hidden form is skipped because
        // showEvent fits it anyway.
        adjustSize();
    }
    return handled;
}

// The host window may have been resized since the form was built, so the fit is repeated just
// before it appears.
void AppFeedbackForm::showEvent(QShowEvent* event) {
    fitToHost();
    QDialog::showEvent(event);
}

void AppFeedbackForm::fitToHost() {
    const QWidget* host = hostWindow(this);
    const bool wide = host == this || host->width() >= kWideWindowWidth;
    for (SentimentIcon* face : faces_) {
        // Five faces of 32 need 5 * 40 plus four gaps of 2, or 208 pixels, which fits the 232 left
        // at the minimum width of 280 after the margins.
        face->setFaceSize(wide ? 40 : 32);
    }
    const int available = host == this ? 460 : host->width() - 32;
    // Leaves 16 pixels on each side of the host within fixed limits: a host of 360 gives 328, one
    // of 300 would give 268 and is raised to 280, and one of 1000 is cut to 460.
    setFixedWidth(qBound(280, available, 460));
    adjustSize();
}

namespace {

// These keys name values already stored on users' machines; renaming one restarts its count or
// brings its prompt back.
const QString reservationsCountKey = QStringLiteral("total_room_reservations_created");
const QString firstReservationKey = QStringLiteral("has_given_feedback_after_first_reservation");
const QString tenthReservationKey = QStringLiteral("has_given_feedback_after_tenth_reservation");
const QString ordersCountKey = QStringLiteral("total_restaurant_orders_created");
const QString tenthOrderKey = QStringLiteral("has_given_feedback_after_tenth_restaurant_order");
const QString seventiethOrderKey = QStringLiteral("has_given_feedback_after_seventieth_restaurant_order");

// Adds one to a stored count and returns the new count, written through before the prompts are decided.
int incrementStoredCount(const QString& key) {
    QSettings settings;
    // A missing key reads as 0, so the first call returns 1.
    const int count = settings.value(key, 0).toInt() + 1;
    settings.setValue(key, count);
    settings.sync();
    return count;
}

bool storedFlag(const QString& key) {
    return QSettings().value(key, false).toBool();
}

void storeFlag(const QString& key) {
    QSettings settings;
    settings.setValue(key, true);
    settings.sync();
}

}  // namespace

// Counts the reservation even if no prompt follows. The first prompt depends only on its flag, not
// on the count, so it also appears for a user who already has reservations. If neither flag is set
// at count 10, both prompts appear one after the other.
QCoro::Task<> FeedbackService::roomReservationCreatedFeedback(QWidget* context) {
    QPointer<QWidget> caller(context);
    const bool firstGiven = storedFlag(firstReservationKey);
    const bool tenthGiven = storedFlag(tenthReservationKey);
    const int count = incrementStoredCount(reservationsCountKey);

    if (caller && !firstGiven) {
        auto shown =
            showFeedbackDialog(caller, QStringLiteral("1st_reservation"), AppFeedbackForm::milestoneTitle);
        co_await std::move(shown);
        // Stored once the dialog has closed, whether or not an answer was sent. If the program
        // ends while the dialog is open, the prompt comes again next time.
        storeFlag(firstReservationKey);
    }
    // The caller is tested again because it may be gone after the first dialog. The count must be
    // exactly 10: if the prompt is missed then, the eleventh reservation doesn't bring it.
    if (caller && !tenthGiven && count == 10) {
        auto shown = showFeedbackDialog(caller, QStringLiteral("10th_reservation"), std::nullopt);
        co_await std::move(shown);
        storeFlag(tenthReservationKey);
    }
}

QCoro::Task<> FeedbackService::restaurantOrderCreatedFeedback(QWidget* context) {
    if (!context) {
        co_return;
    }
    // Orders of properties with rooms are not counted.
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    if (!session || !session->rooms().isEmpty()) {
        co_return;
    }
    // The order page closes right after the order is opened; the prompt stands over the main window instead.
    QPointer<QWidget> root(context->window());
    const bool tenthGiven = storedFlag(tenthOrderKey);
    const bool seventiethGiven = storedFlag(seventiethOrderKey);
    const int count = incrementStoredCount(ordersCountKey);

    // Unlike for reservations, a missed prompt is made up for later, and an order brings at most
    // one. With neither flag set at count 72 the tenth-order prompt appears, and order 73 brings
    // the seventieth.
    if (root && !tenthGiven && count >= 10) {
        auto shown = showFeedbackDialog(root, QStringLiteral("10th_restaurant_order"),
                                        AppFeedbackForm::milestoneTitle);
        co_await std::move(shown);
        storeFlag(tenthOrderKey);
    } else if (root && !seventiethGiven && count >= 70) {
        auto shown = showFeedbackDialog(root, QStringLiteral("70th_restaurant_order"), std::nullopt);
        co_await std::move(shown);
        storeFlag(seventiethOrderKey);
    }
}

QCoro::Task<> FeedbackService::showFromSideMenu(QWidget* context) {
    // Opened by the user's own choice, so it's dismissible from the start and touches neither
    // counts nor flags.
    auto* form = new AppFeedbackForm(std::nullopt, QStringLiteral("app_drawer"), true, context->window());
    auto shown = DialogProvider::instance().run(form);
    co_await std::move(shown);
}

// Shared by the milestone prompts: opens a form that isn't dismissible and returns once it has
// closed, so callers can store their flag afterwards.
QCoro::Task<> FeedbackService::showFeedbackDialog(QWidget* context, QString trigger,
                                                  std::optional<QString> title) {
    auto* form = new AppFeedbackForm(std::move(title), std::move(trigger), false, context->window());
    auto shown = DialogProvider::instance().run(form);
    co_await std::move(shown);
}
