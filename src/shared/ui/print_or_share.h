#pragma once

#include "shared/printable_document.h"

#include <QCoro/QCoroTask>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// Hands a finished document to the system print dialog (which also offers saving as PDF); true when it was
// printed. Saving the PDF into Downloads goes through saveOrDownloadBytes with document.toPdf().
QCoro::Task<bool> printOrShare(QWidget* parent, PrintableDocument document);

// The system print dialog for anything that paints itself onto a printer: `paint` is called with the printer
// once the dialog is accepted; true when it was. False, with nothing shown, when the print module cannot be
// loaded.
QCoro::Task<bool> printWithDialog(QWidget* parent, QString title,
                                  std::function<void(QPagedPaintDevice&)> paint);
