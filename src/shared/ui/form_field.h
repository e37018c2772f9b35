#pragma once

#include "shared/ui/form_state.h"
#include "shared/validators.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// A named field of a form: it registers with the form state, which collects its value and validates it. The
// message of a failed validator shows under the field, in place of its help line when it has one.
class FormField : public QWidget {
    Q_OBJECT
public:
    using ValueConverter = std::function<QVariant(const QVariant& raw)>;

    FormField(FormState* form, QString name, QWidget* parent = nullptr);
    ~FormField() override;

    QString name() const { return name_; }
    FormState* form() const { return form_; }

    // The value as the user left it (text of a text field, data of a chosen entry).
    virtual QVariant rawValue() const = 0;
    // Sets the value from outside the field.
    virtual void setRawValue(const QVariant& value) = 0;
    // The raw value in a form setRawValue takes back and that compares (a page built again carries it over
    // to the same field of the new page): the raw value, unless the field says otherwise.
    virtual QVariant carryValue() const { return rawValue(); }
    // The value the form delivers: the raw value passed through the converter, when one is set.
    QVariant value() const;

    void setValidator(Validator validator);
    void setValueConverter(ValueConverter converter) { converter_ = std::move(converter); }

    // Runs the validator and shows its message; true when the value passes.
    bool validate();
    QString errorText() const { return errorText_; }
    void setErrorText(const QString& text);
    // A line of help under the input; a message takes its place while the field shows one, so the two never
    // stand together or repeat each other.
    void setHelpText(const QString& text);

    // Gives the keyboard focus to the field's input.
    virtual void focusInput() = 0;

Q_SIGNALS:
    void valueChanged();

protected:
    // Places the input between the optional label above and the message below.
    void setInput(QWidget* input, const QString& label);
    // Called after the field changed: a field that shows a message checks itself again.
    void onEdited();
    virtual void showErrorState(bool hasError) = 0;

private:
    QPointer<FormState> form_;
    QString name_;
    Validator validator_;
    ValueConverter converter_;
    QString errorText_;
    QVBoxLayout* layout_;
    QLabel* errorLabel_;
    QLabel* helpLabel_ = nullptr;
};
