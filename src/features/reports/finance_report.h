#pragma once

#include "features/reports/finance_data.h"
#include "session/user_config.h"
#include "shared/pdf_content.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

// The printed finance report of the overview's figures: fixed English, money with the currency symbol and
// two decimals, every category listed (no threshold, no "Other").
PdfContent financeReportBody(const FinanceData& data, const UserConfig& config);
// The document "dovrel-finance-report" inside the property's frame, titled "Finance Report".
QCoro::Task<QByteArray> printableFinanceReport(FinanceData data, UserConfig config);
// "dovrel-finance-report-<from>_<to>.pdf", the period's ends as local dates.
QString financeReportFileName(const FinanceData& data);
