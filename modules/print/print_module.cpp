// The system print dialog, in a module of its own so that only a client that prints loads Qt Print Support.
// Nothing of the client is called but the callback it is handed.

#include "shared/ui/print_module.h"

#include <QPrintDialog>
#include <QPrinter>

#include <memory>
#include <type_traits>

namespace {

// Comes first among the dialog's bases so that the printer outlives the dialog that points at it.
struct PrinterHolder {
    std::unique_ptr<QPrinter> ownedPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
};

class OwnPrinterDialog : private PrinterHolder, public QPrintDialog {
public:
    explicit OwnPrinterDialog(QWidget* parent) : QPrintDialog(ownedPrinter.get(), parent) {}
};

}  // namespace

extern "C" Q_DECL_EXPORT QDialog* dovrelOpenPrintDialog(QWidget* parent, const PrintDialogSpec& spec) {
    auto* dialog = new OwnPrinterDialog(parent);
    QPrinter* printer = dialog->printer();
    printer->setDocName(spec.docName);
    printer->setCreator(spec.creator);
    dialog->setObjectName(spec.objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Connected before the caller can connect: the document is printed by the time the caller hears the
    // dialog finished.
    QObject::connect(dialog, &QDialog::finished, dialog, [printer, print = spec.print](int result) {
        if (result == QDialog::Accepted && print) {
            print(*printer);
        }
    });
    return dialog;
}

// The signature the client resolves it by.
static_assert(std::is_same_v<decltype(&dovrelOpenPrintDialog), OpenPrintDialogFunction>);
