#pragma once

#include <QPushButton>

class BaseProgressIndicator;
class FormState;

// A filled submit button as wide as its place. While loading it cannot be pressed and shows a small progress
// indicator in place of its label.
class WideSubmitButtonWithLoading : public QPushButton {
    Q_OBJECT
public:
    explicit WideSubmitButtonWithLoading(const QString& label, QWidget* parent = nullptr);

    void setLoading(bool loading);
    // A label that changes with what the form holds (a count of entries).
    void setLabel(const QString& label);
    bool isLoading() const { return loading_; }
    // Loads while the form submits.
    void bindTo(FormState* form);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString label_;
    bool loading_ = false;
    BaseProgressIndicator* indicator_;
};
