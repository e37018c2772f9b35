#include "shared/ui/print_or_share.h"

#include "core/completer.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

QPrintDialog* printDialog(QPrinter* printer, QWidget* parent, const QString& title) {
    printer->setDocName(title);
    printer->setCreator(QStringLiteral("Dovrel"));
    auto* dialog = new QPrintDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("print_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

}  // namespace

QCoro::Task<bool> printOrShare(QWidget* parent, PrintableDocument document) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog* dialog = printDialog(printer.get(), parent, document.title);
    Completer<bool> accepted;
    QObject::connect(dialog, &QDialog::finished,
                     [accepted](int result) mutable { accepted.complete(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [accepted]() mutable { accepted.complete(false); });
    dialog->open();
    const bool print = co_await accepted;
    if (print) {
        document.paint(*printer);
    }
    co_return print;
}
