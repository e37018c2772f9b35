/*
 * Holds the submit button in a row of limited width, turning its clicks into submitPressed and
 * setSubmitting into its loading state. It does not track a submit itself, so its owner must
 * report both start and end.
 */
#include "shared/ui/full_page_form_bottom_sheet.h"

#include "shared/ui/max_width_layout.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "shared/ui/window_width.h"

FullPageFormBottomSheet::FullPageFormBottomSheet(const QString& label, QWidget* parent)
    : QWidget(parent), button_(new WideSubmitButtonWithLoading(label)) {
    button_->setObjectName(QStringLiteral("form_submit"));
    auto* layout = new MaxWidthLayout(kMaxContentWidth, this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, &FullPageFormBottomSheet::submitPressed);
}

void FullPageFormBottomSheet::setSubmitting(bool submitting) {
    button_->setLoading(submitting);
}
