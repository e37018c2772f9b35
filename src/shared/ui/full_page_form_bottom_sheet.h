#pragma once

#include <QWidget>

class WideSubmitButtonWithLoading;

// The submit button at the bottom of a full-page form ("form_submit"), at most 700 wide.
class FullPageFormBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit FullPageFormBottomSheet(const QString& label, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    WideSubmitButtonWithLoading* button() const { return button_; }

Q_SIGNALS:
    void submitPressed();

private:
    WideSubmitButtonWithLoading* button_;
};
