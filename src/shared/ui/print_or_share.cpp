/*
 * Shows a print dialog supplied by a separately loaded module and reports, as a coroutine result,
 * whether it was accepted. printOrShare moves the document into a paint callback and hands it to
 * printWithDialog, which looks up the module's open function, listens to the dialog it returns and
 * waits on a Completer.
 */
#include "shared/ui/print_or_share.h"

#include "core/completer.h"
#include "shared/ui/lazy_module.h"
#include "shared/ui/print_module.h"

#include <QDialog>

QCoro::Task<bool> printWithDialog(QWidget* parent, QString title,
                                  std::function<void(QPagedPaintDevice&)> paint) {
    const auto open = lazyModuleFunction<OpenPrintDialogFunction>(printModuleName, openPrintDialogSymbol);
    if (!open) {
        co_return false;
    }
    const PrintDialogSpec spec{.objectName = QStringLiteral("print_dialog"),
                               .docName = title,
                               .creator = QStringLiteral("Dovrel"),
                               .print = std::move(paint)};
    // The module paints on acceptance before this hears the dialog finished.
    QDialog* dialog = open(parent, spec);
    Completer<bool> accepted;
    QObject::connect(dialog, &QDialog::finished,
                     [accepted](int result) mutable { accepted.complete(result == QDialog::Accepted); });
    // A dialog can be destroyed without finishing, for instance together with its parent. This
    // second way out resumes the waiting coroutine then, with false.
    QObject::connect(dialog, &QObject::destroyed, [accepted]() mutable { accepted.complete(false); });
    // Returns at once, so both connections must already be in place.
    dialog->open();
    const bool printed = co_await accepted;
    co_return printed;
}

QCoro::Task<bool> printOrShare(QWidget* parent, PrintableDocument document) {
    const QString title = document.title;
    // Made outside the co_await: GCC mishandles a temporary closure in a co_await expression.
    QCoro::Task<bool> printing = printWithDialog(
        parent, title,
        [document = std::move(document)](QPagedPaintDevice& device) { document.paint(device); });
    const bool printed = co_await std::move(printing);
    co_return printed;
}
