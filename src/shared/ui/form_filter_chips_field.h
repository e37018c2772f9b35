#pragma once

#include "shared/ui/form_field.h"

#include <QIcon>
#include <QList>

class FlowLayout;
class QToolButton;

// A group of chips under a title, the chosen ones with a check mark unless the options leave it out. Several
// may be chosen: the value is the list of the chosen chips' values, in the order of the chips. In
// single-choice mode choosing a chip clears the others and the value is the chosen chip's value, or an
// invalid QVariant when none is chosen.
class FormFilterChipsField : public FormField {
    Q_OBJECT
public:
    struct Choice {
        QVariant value;
        QString label;
        // Drawn on the chip in every state (a colour swatch, say), in place of the check mark.
        QIcon icon;
    };
    struct Options {
        QString title;
        QList<Choice> choices;
        QVariantList initial;
        Validator validator;
        bool singleChoice = false;
        bool showCheckmark = true;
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
    bool singleChoice_;
    bool showCheckmark_;
    QList<QToolButton*> chips_;
    QWidget* group_;
};
