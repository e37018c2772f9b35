#include "shared/ui/full_page_form.h"

#include "shared/ui/after_first_frame.h"
#include "shared/ui/form_error.h"
#include "shared/ui/full_page_form_bottom_sheet.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/window_width.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

FullPageForm::~FullPageForm() = default;

FullPageForm::FullPageForm(FormState* form, QWidget* fields, const QString& title, const QString& submitLabel,
                           QWidget* parent)
    : QWidget(parent),
      form_(form),
      scroll_(new QScrollArea),
      error_(new FormError),
      errorSlot_(new QWidget),
      bottom_(new FullPageFormBottomSheet(submitLabel)) {
    setObjectName(QStringLiteral("full_page_form"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, themeColor(ColorRole::surface));
    setPalette(palette);

    auto* page = withMaxWidth(fields, kMaxContentWidth);
    page->layout()->setContentsMargins(16, 16, 16, 16 + 24);
    scroll_->setObjectName(QStringLiteral("full_page_form_scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    keepKeyboardInView(scroll_);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(page);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("full_page_form_body"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll_, 1);
    errorSlot_->setObjectName(QStringLiteral("full_page_form_error_space"));
    auto* slot = new QVBoxLayout(errorSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    slot->setSpacing(0);
    slot->addWidget(error_);
    slot->addStretch(1);
    layout->addWidget(errorSlot_);
    layout->addWidget(bottom_);
    scaffold_ = new AppScaffold({.title = title,
                                 .appBarOnlyToGoBack = title.isEmpty(),
                                 .hideDrawer = hideDrawer_,
                                 .body = body,
                                 .background = themeColor(ColorRole::surface)});
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold_);

    error_->bindTo(form_);
    connect(form_, &FormState::errorChanged, this, &FullPageForm::updateErrorSpace);
    bottom_->setSubmitting(form_->isSubmitting());
    connect(form_, &FormState::submittingChanged, bottom_, &FullPageFormBottomSheet::setSubmitting);
    connect(bottom_, &FullPageFormBottomSheet::submitPressed, this, &FullPageForm::submit);
    connect(form_, &FormState::submitRequested, this, &FullPageForm::submit);
}

void FullPageForm::addAction(QWidget* action) {
    scaffold_->addAction(action);
}

void FullPageForm::setHideDrawer(bool hide) {
    hideDrawer_ = hide;
    scaffold_->setHideDrawer(hide);
}

void FullPageForm::setSubmitAction(FormState::SubmitAction action) {
    onSubmit_ = [this, action = std::move(action)] {
        // The task runs on by itself; the form state reports its outcome.
        auto running = form_->submit(action);
    };
}

void FullPageForm::submit() {
    if (onSubmit_ && !form_->isSubmitting()) {
        onSubmit_();
    }
}

void FullPageForm::reserveErrorSpace(const QStringList& texts) {
    reservedTexts_ = texts;
    if (!errorProbe_) {
        errorProbe_ = std::make_unique<FormError>();
    }
    updateErrorSpace();
}

void FullPageForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateErrorSpace();
}

void FullPageForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) {
        opened_ = true;
        // Once laid out and drawn, after the navigator has put the keyboard on the page it pushed.
        afterFirstFrame(this, [this] { focusFirstField(kFocusTries); });
    }
}

namespace {

// How long the keyboard waits for the parts of a form that load, at most: 30 looks a tenth of a second apart.
constexpr int kFocusRetry = 100;

bool takesTyping(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->isEditable();
    }
    return qobject_cast<QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

void FullPageForm::focusFirstField(int triesLeft) {
    QWidget* fields = scroll_->widget();
    if (!fields || !isVisible() || !isOnPushedPage(this)) {
        return;
    }
    // Only a keyboard on the page itself or its frame (the back button) moves; one the user or the form put
    // into a field, on the submit button (a click while the rooms still load) or outside the page stays.
    QWidget* focus = window()->focusWidget();
    if (focus && (fields->isAncestorOf(focus) || focus == bottom_ || bottom_->isAncestorOf(focus) ||
                  (focus != this && !focus->isAncestorOf(this) && !isAncestorOf(focus)))) {
        return;
    }
    // A part of the form still loading (the rooms free for a new booking) may yet push the fields down.
    const QList<BaseProgressIndicator*> spinners = fields->findChildren<BaseProgressIndicator*>();
    const bool loading =
        std::any_of(spinners.begin(), spinners.end(),
                    [](const BaseProgressIndicator* spinner) { return spinner->isVisible(); });
    if (loading && triesLeft > 0) {
        QTimer::singleShot(kFocusRetry, this, [this, triesLeft] { focusFirstField(triesLeft - 1); });
        return;
    }
    QWidget* first = nullptr;
    for (QWidget* next = fields->nextInFocusChain(); next != fields; next = next->nextInFocusChain()) {
        if (!fields->isAncestorOf(next) || !next->isVisible() || !next->isEnabled() || next->focusProxy() ||
            (next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) {
            continue;
        }
        // A field below the fold would open the form scrolled away from its top.
        const QRect shown(next->mapTo(scroll_->viewport(), QPoint(0, 0)), next->size());
        if (first && !scroll_->viewport()->rect().contains(shown)) {
            break;
        }
        if (takesTyping(next)) {
            first = next;
            break;
        }
        first = first ? first : next;
    }
    if (first) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

int FullPageForm::errorHeightFor(const QString& text) const {
    errorProbe_->setErrorText(text);
    return errorProbe_->hasHeightForWidth() ? errorProbe_->heightForWidth(width())
                                            : errorProbe_->sizeHint().height();
}

void FullPageForm::updateErrorSpace() {
    if (!errorProbe_) {
        return;
    }
    // A text longer than those reserved (a backend's message) keeps its room for the rest of the form's life.
    const QString shown = form_->error();
    if (!shown.isEmpty() && !reservedTexts_.contains(shown)) {
        reservedTexts_.append(shown);
    }
    int height = 0;
    for (const QString& text : std::as_const(reservedTexts_)) {
        height = std::max(height, errorHeightFor(text));
    }
    errorSlot_->setMinimumHeight(height);
}
