#pragma once

#include "shared/ui/form_field.h"

#include <QList>

class FlowLayout;
class QToolButton;

// A group of filter chips with check marks under a title; several may be chosen. The value is the list of
// the chosen chips' values, in the order of the chips.
class FormFilterChipsField : public FormField {
    Q_OBJECT
public:
    struct Choice {
        QVariant value;
        QString label;
    };
    struct Options {
        QString title;
        QList<Choice> choices;
        QVariantList initial;
        Validator validator;
    };

    FormFilterChipsField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    QList<QToolButton*> chips() const { return chips_; }

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool hasError) override;

private:
    void restyle(QToolButton* chip);

    QList<Choice> choices_;
    QList<QToolButton*> chips_;
    QWidget* group_;
};
