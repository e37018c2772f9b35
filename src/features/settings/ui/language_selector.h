#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

// Lets the user choose the language of the application's texts or follow the operating system. The choice goes
// to the session state, which stores it and switches the language; the dialog stores nothing itself.
class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(QWidget* parent = nullptr);
};

// Opens the language dialog; completes when it closes.
QCoro::Task<> showLanguageDialog(QWidget* context);
