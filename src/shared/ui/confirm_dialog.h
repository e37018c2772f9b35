#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

// A question with a confirming and a cancelling button ("confirm_dialog_confirm", "confirm_dialog_cancel").
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString message;
        QString confirmLabel;  // the catalogue's "Confirm" when empty
        QString cancelLabel;   // the catalogue's "Cancel" when empty
        // Deletes, disables or undoes: the confirming button in the error colour, and Cancel the default.
        bool destructive = false;
        // Cancel is the button Enter presses, the confirming one keeping its usual look.
        bool cancelByDefault = false;
    };

    explicit ConfirmDialog(Options options, QWidget* parent = nullptr);

    // Asks through the dialog provider; true when the user confirmed.
    static QCoro::Task<bool> ask(QWidget* parent, Options options);
};
