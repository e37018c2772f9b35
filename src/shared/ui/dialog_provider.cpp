#include "shared/ui/dialog_provider.h"

#include "core/completer.h"

#include <QDialog>
#include <QPointer>

namespace {
DialogProvider* currentProvider = nullptr;
}

QCoro::Task<int> DialogProvider::run(QDialog* dialog) {
    Completer<int> finished;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [finished](int result) mutable { finished.complete(result); });
    QObject::connect(dialog, &QObject::destroyed,
                     [finished]() mutable { finished.complete(QDialog::Rejected); });
    // A QObject guard: when the dialog is destroyed, the coroutine resumes inside ~QObject, where the object
    // is no longer a QDialog and a QPointer<QDialog> would downcast it.
    QPointer<QObject> guard(dialog);
    dialog->open();
    const int result = co_await finished;
    if (guard) {
        guard->deleteLater();
    }
    co_return result;
}

DialogProvider& DialogProvider::instance() {
    static DialogProvider realProvider;
    return currentProvider ? *currentProvider : realProvider;
}

void DialogProvider::setInstance(DialogProvider* provider) {
    currentProvider = provider;
}
