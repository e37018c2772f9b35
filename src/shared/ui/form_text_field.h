#pragma once

#include "shared/ui/form_field.h"

#include <QIcon>

class QLabel;
class QLineEdit;

// A single-line text field; Enter in it asks the form to submit. Its value is the text, "" when left empty.
class FormTextField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString initialText;
        QString placeholder;
        QIcon prefixIcon;
        bool password = false;
        Validator validator;
        ValueConverter converter;
    };

    FormTextField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return edit_; }
    QString text() const;
    // A muted text at the end of the input, after what is typed (a unit); empty for none.
    void setSuffix(const QString& suffix);
    QString suffix() const;

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

    // The look of the kit's single-line inputs, also used by other fields.
    static QString inputStyleSheet(const QString& selector);

protected:
    void showErrorState(bool hasError) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeSuffix();

    QLineEdit* edit_;
    QLabel* suffix_ = nullptr;
};
