#include "shared/ui/full_page_form.h"

#include "shared/ui/form_error.h"
#include "shared/ui/full_page_form_bottom_sheet.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QResizeEvent>
#include <QScrollArea>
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
