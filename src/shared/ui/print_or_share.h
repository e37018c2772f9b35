#pragma once

#include "shared/printable_document.h"

#include <QCoro/QCoroTask>

class QWidget;

// Hands a finished document to the system print dialog (which also offers saving as PDF); true when it was
// printed. Saving the PDF into Downloads goes through saveOrDownloadBytes with document.toPdf().
QCoro::Task<bool> printOrShare(QWidget* parent, PrintableDocument document);
