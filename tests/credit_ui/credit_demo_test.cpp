/*
 * Walks the whole client through one credit workflow: the menu opens the companies list, a ledger
 * opened from it records a payment, and going back shows the list with the lowered balance. The
 * steps build on each other, as later ones use the widgets found by earlier ones. Screens and data
 * arrive asynchronously, so a step first waits until what it needs is there.
 */
#include "demo_app_test.h"
#include "features/credit/ui/companies_list.h"
#include "features/credit/ui/company_ledger_screen.h"
#include "features/credit/ui/record_payment_dialog.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/form_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The whole client against the demo backend the way scripts/run_client.sh --demo starts it.
using CreditDemoTest = DemoAppTest;

TEST_F(CreditDemoTest, CreditAccountsOpenFromTheMenuAndTheLedgerRecordsAPayment) {
    open();
    QAbstractButton* entry = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (entry = find<QAbstractButton>("menu_entry:/credit")) && entry->isVisible(); }));
    QTest::mouseClick(entry, Qt::LeftButton);
    CompaniesList* list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = find<CompaniesList>("credit_companies_list");
        return list && list->companies().size() == 3;
    }));
    EXPECT_EQ(location(), "/credit");
    EXPECT_EQ(list->table()->shownRowKeys(),
              (QStringList{"credit_company_1", "credit_company_2", "credit_company_3"}));
    EXPECT_EQ(list->companies().first().balance, 1250_money);
    saveShot(*window, "credit_demo_companies");

    const CreditCompany acme = list->companies().first();
    // The result is held and not awaited; the test goes on and polls for the ledger screen
    // instead.
    auto opening = list->openLedger(acme);
    CompanyLedgerScreen* ledger = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        ledger = find<CompanyLedgerScreen>("credit_ledger_screen");
        return ledger && ledger->ledger().has_value();
    }));
    EXPECT_EQ(ledger->ledger()->openCharges().size(), 4);
    saveShot(*window, "credit_demo_ledger");

    QTest::mouseClick(ledger->findChild<QPushButton*>("credit_record_payment"), Qt::LeftButton);
    RecordPaymentDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (dialog = window->findChild<RecordPaymentDialog*>()) && dialog->isVisible(); }));
    dialog->form()->setValue("amount", "250");
    dialog->form()->setValue("reference", "CHQ 1190");
    QTest::mouseClick(dialog->findChild<QPushButton*>("credit_payment_submit"), Qt::LeftButton);
    // 1250 less the 250 paid leaves 1000. The screen found before the payment is read again, so it
    // has to take in the new balance while it stays open.
    ASSERT_TRUE(waitUntil([&] { return ledger->ledger()->balance == 1000_money; }));
    EXPECT_EQ(ledger->ledger()->openTotal, 1000_money);

    // Nothing here asks the list to reload: it has to show the new balance by itself after the
    // return.
    Navigator::of(ledger)->pop();
    ASSERT_TRUE(
        waitUntil([&] { return list->isVisible() && list->companies().first().balance == 1000_money; }));
}

}  // namespace
