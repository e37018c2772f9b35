#pragma once

#include "features/cashier_shift/cashier_shift_models.h"
#include "shared/pdf_content.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

class AppLocalizations;
struct UserConfig;

// The printed shift report: the screen's figures in document form, in the report's order.
PdfContent shiftReportContent(const ShiftReport& report, const QString& country,
                              const AppLocalizations& l10n);

// The whole document, framed with the property's internal header and footer, as PDF bytes titled
// "dovrel-shift-report".
QCoro::Task<QByteArray> printableShiftReport(ShiftReport report, UserConfig config,
                                             const AppLocalizations& l10n);
