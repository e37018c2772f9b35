/*
 * Swaps a submit button's label for a centred progress indicator while it loads. The label is
 * stored apart from the button's text, so blanking the text loses nothing.
 */
#include "shared/ui/wide_submit_button_with_loading.h"

#include "shared/ui/button_styles.h"
#include "shared/ui/form_state.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/progress_indicators.h"

WideSubmitButtonWithLoading::WideSubmitButtonWithLoading(const QString& label, QWidget* parent)
    : QPushButton(escapeMnemonic(label), parent),
      label_(label),
      indicator_(new BaseProgressIndicator(24, std::nullopt, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    styleFilledButton(this);
    indicator_->hide();
}

void WideSubmitButtonWithLoading::setLabel(const QString& label) {
    label_ = label;
    // While loading, only label_ changes; setLoading(false) then puts it on the button.
    if (!loading_) {
        setText(escapeMnemonic(label_));
    }
}

void WideSubmitButtonWithLoading::setLoading(bool loading) {
    loading_ = loading;
    setEnabled(!loading);
    setText(loading ? QString() : escapeMnemonic(label_));
    indicator_->setVisible(loading);
}

void WideSubmitButtonWithLoading::bindTo(FormState* form) {
    // The signal reports later changes only, so a form already submitting is read first.
    setLoading(form->isSubmitting());
    connect(form, &FormState::submittingChanged, this, &WideSubmitButtonWithLoading::setLoading);
}

void WideSubmitButtonWithLoading::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // No layout places the indicator, so each resize centres it again.
    indicator_->move((width() - indicator_->width()) / 2, (height() - indicator_->height()) / 2);
}
