#pragma once

#include <QCoro/QCoroTask>

class QDialog;

// Runs the application's modal prompts. Screens await run() instead of a nested event loop; tests replace
// the provider to answer the prompts themselves.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;

    // Opens the dialog window-modally (QDialog::open) and resumes with its result code once it is finished; a
    // dialog destroyed before it finished counts as rejected. The dialog is deleted afterwards.
    virtual QCoro::Task<int> run(QDialog* dialog);

    static DialogProvider& instance();
    // Replaces the process-wide provider; nullptr restores the real one. The caller keeps ownership.
    static void setInstance(DialogProvider* provider);
};
