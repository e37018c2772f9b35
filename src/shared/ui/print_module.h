#pragma once

// What the print module (dovrel_print, opened on first use through lazyModuleSymbol) is handed to show the
// system print dialog. The module calls nothing of the client's but the callback given here.

#include <QString>

#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

struct PrintDialogSpec {
    QString objectName;
    QString docName;
    QString creator;
    // Called with the printer once the dialog is accepted, before finished() is emitted.
    std::function<void(QPagedPaintDevice& printer)> print;
};

// Returns the dialog, not yet shown, deleted when closed; it owns its printer.
using OpenPrintDialogFunction = QDialog* (*)(QWidget* parent, const PrintDialogSpec& spec);
inline constexpr char printModuleName[] = "dovrel_print";
inline constexpr char openPrintDialogSymbol[] = "dovrelOpenPrintDialog";
