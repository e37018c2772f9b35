#pragma once

#include "features/credit/credit_models.h"
#include "shared/printable_document.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>

struct UserConfig;

// The statement of account of one company: every ledger line with a running balance, the balance as at
// today and, while bills are open, their ageing. Fixed English; money in the currency-code form of the
// property's country. `now` is read once, for the date and the ages alike.
PdfContent companyStatementContent(const CompanyLedger& ledger, const QString& orgCountry,
                                   const QDateTime& now);

// The statement inside the property's document frame, titled "dovrel-statement-<company id>".
QCoro::Task<PrintableDocument> companyStatementDocument(UserConfig config, CompanyLedger ledger);
QCoro::Task<QByteArray> printableCompanyStatement(UserConfig config, CompanyLedger ledger);
