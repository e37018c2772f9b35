#pragma once

#include "core/money.h"
#include "shared/printable_document.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/form_state.h"
#include "shared/validators.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QLabel;
class QToolButton;
class QWidget;
struct UserConfig;

inline const QColor whatsappGreen = QColor(0x25, 0xD3, 0x66);

// A small icon button of a money card; its tooltip says what it does.
QToolButton* moneyCardButton(AppIcon icon, const QColor& color, const QString& tooltip,
                             const QString& objectName);

// A line of a card's body in the given text role, plain text.
QLabel* moneyCardLine(const QString& text, bool bold = false, bool small = false);

// The signed-in configuration, or none outside a session.
const UserConfig* moneyConfig(const QWidget* context);

// Builds a document and hands it to the print dialog; a document that cannot be built shows an error snack
// bar, a cancelled print dialog nothing.
QCoro::Task<> printMoneyDocument(QWidget* context, std::function<QCoro::Task<PrintableDocument>()> build);

// The shared text of a form that failed its rules.
QString moneyFormProblemText();

// The submit of the money pages: a form that fails its rules shows the shared problem text and sends nothing;
// otherwise the action runs once, however often the button is pressed meanwhile.
void submitMoneyForm(FormState* form, FormState::SubmitAction action);

// The amount field of the money pages: required, and a decimal that reads as an exact amount.
Validator moneyAmountValidator();
// The amount of a field that passed moneyAmountValidator.
Money moneyAmountOf(const QVariant& value);
