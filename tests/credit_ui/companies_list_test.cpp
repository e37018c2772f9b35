/*
 * Drives the companies list and the form behind it: loading, sorting, the total, the notices,
 * adding, editing and opening a ledger. The fixture opens the list and waits for the first load to
 * end, so a test scripts that load's reply beforehand. Replies given with onOnce serve one request
 * each, in the order they were registered, and the standing reply serves the rest. The tests count
 * the recorded list requests to tell whether the list was loaded again.
 */
#include "features/credit/ui/companies_list.h"
#include "credit_ui_fixtures.h"
#include "features/credit/ui/company_form.h"
#include "features/credit/ui/company_ledger_screen.h"
#include "features/credit/ui/credit_page_body.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace credit_fixtures;

class CompaniesListTest : public CreditScreenTest {
protected:
    CompaniesList* openList(int width = 1200) {
        CompaniesList* list = open<CompaniesList>([] { return new CompaniesList; }, width);
        // Waits for the end of loading and not for companies, so it also returns after a load that
        // failed.
        waitUntil([list] { return !list->body()->isLoading(); });
        return list;
    }
    QList<RecordedRequest> listLoads() const { return sent("GET", "/api/credit/company/"); }
};

TEST_F(CompaniesListTest, ListsHighestBalanceFirstAndTotalsWhatIsOwed) {
    backend.on(
        "GET", "/api/credit/company/",
        ScriptedReply::json(200, QJsonArray{company(1, "Owes", "50.00"), company(2, "In credit", "-20.00"),
                                            company(3, "settled", 0)}));
    CompaniesList* list = openList();
    DvDataTable* table = list->table();
    // The balances 50.00, 0 and -20.00 put the settled company between the one that owes and the
    // one in credit.
    EXPECT_EQ(table->shownRowKeys(),
              (QStringList{"credit_company_1", "credit_company_3", "credit_company_2"}));
    ASSERT_EQ(table->summary().size(), 1);
    // The total adds up what is owed and leaves credit out: with the -20.00 netted it would read
    // €30.00.
    EXPECT_EQ(table->summary()[0].value, "€50.00");
    EXPECT_TRUE(table->summary()[0].emphasized);
    EXPECT_EQ(table->cellOfRow("credit_company_2", 3)->text, "-€20.00");
    const QList<DvTrailing> edit = table->trailingOfRow("credit_company_2");
    ASSERT_EQ(edit.size(), 1);
    EXPECT_EQ(edit[0].toolTip, "Edit company");
    saveShot(*navigator, "credit_companies_list");
    navigator->resize(640, 720);
    saveShot(*navigator, "credit_companies_list_narrow");

    // Sorting by name ignores case.
    table->tapColumnTitle(0);
    EXPECT_EQ(table->shownRowKeys(),
              (QStringList{"credit_company_2", "credit_company_1", "credit_company_3"}));
}

TEST_F(CompaniesListTest, NoCompaniesShowTheNoticeAndAFailedLoadOffersRefresh) {
    // The first load gets this failure; the refresh further down gets the standing empty list.
    backend.onOnce("GET", "/api/credit/company/", ScriptedReply::json(500, QJsonObject{{"detail", "boom"}}));
    backend.on("GET", "/api/credit/company/", ScriptedReply::json(200, QJsonArray{}));
    CompaniesList* list = openList();
    auto* failed = list->findChild<QWidget*>("load_failed_notice");
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->isVisible());
    const QString advice = failed->findChild<QLabel*>("title_subtitle_subtitle")->text();
    EXPECT_TRUE(advice.startsWith("Please try restarting or reloading the app in a few minutes."));
    EXPECT_EQ(failed->findChild<QLabel*>("title_subtitle_title")->text(), "Error Occurred");
    saveShot(*navigator, "credit_companies_failed");

    QTest::mouseClick(failed->findChild<QPushButton*>("full_page_notice_refresh"), Qt::LeftButton);
    // Both halves are needed: the count shows that the click sent a second request, the loading
    // flag that its answer has been dealt with.
    ASSERT_TRUE(waitUntil([&] { return listLoads().size() == 2 && !list->body()->isLoading(); }));
    auto* empty = list->findChild<QWidget*>("credit_no_companies");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    // The summary keeps its one line even when there are no companies to add up.
    EXPECT_TRUE(list->table()->summary().size() == 1);
}

TEST_F(CompaniesListTest, OverlappingReloadsApplyOnlyTheLatestAnswer) {
    backend.onOnce("GET", "/api/credit/company/",
                   ScriptedReply::json(200, QJsonArray{company(1, "First", "1")}));
    CompaniesList* list = openList();
    // Registered after the list has opened, so the opening load has already used up the first
    // reply. The next load gets this held answer and the one after it gets the answer that comes
    // at once.
    backend.onOnce("GET", "/api/credit/company/",
                   ScriptedReply::json(200, QJsonArray{company(2, "Stale", "1")}).heldBack());
    backend.onOnce("GET", "/api/credit/company/",
                   ScriptedReply::json(200, QJsonArray{company(3, "Latest", "1")}));
    // Two loads now overlap: the one from F5 waits on the held reply while the later one is
    // answered, which makes the newer answer arrive first.
    QTest::keyClick(list, Qt::Key_F5);
    list->reload(false);
    ASSERT_TRUE(waitUntil([&] { return list->companies().size() == 1 && list->companies()[0].id() == 3; }));
    ASSERT_TRUE(waitUntil([&] { return listLoads().size() == 3; }));
    // The older answer arrives last and must not overwrite the newer companies.
    backend.releaseHeld();
    // Without waiting for rest, the next check could pass merely because the held answer had not
    // arrived yet.
    ASSERT_TRUE(screenAtRest()) << "the held answer in";
    EXPECT_EQ(list->companies()[0].id(), 3);
    // Dropping the outdated answer does not lead to another load.
    EXPECT_EQ(listLoads().size(), 3);
}

TEST_F(CompaniesListTest, TheFormSendsEveryTextAndTheListReloadsAfterASave) {
    backend.on("GET", "/api/credit/company/", ScriptedReply::json(200, QJsonArray{}));
    CompaniesList* list = openList();
    QTest::mouseClick(list->findChild<QPushButton*>("credit_add_company"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CompanyForm*>(navigator->top()) != nullptr; }));
    auto* form = qobject_cast<CompanyForm*>(navigator->top());

    // Nothing is sent while the form is invalid.
    form->submit();
    EXPECT_EQ(form->form()->error(), CompanyForm::invalidFormText());
    EXPECT_TRUE(sent("POST", "/api/credit/company/").isEmpty());

    // Just these two fields are filled in; the other values in the body checked below come from
    // the form's defaults.
    form->form()->setValue("name", "Acme Travel");
    form->form()->setValue("contactNumber", "301234567");
    saveShot(*navigator, "credit_company_form");
    // The backend names the field at fault, and the form puts that name in front of the message.
    // The reply serves one request, so the second attempt can succeed.
    backend.onOnce("POST", "/api/credit/company/",
                   ScriptedReply::json(400, QJsonObject{{"name", QJsonArray{"Already exists."}}}));
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting(); }));
    EXPECT_EQ(form->form()->error(), "Name: Already exists.");
    // A refusal leaves the entered values in place for another try.
    EXPECT_EQ(form->form()->value("name").toString(), "Acme Travel");

    backend.on("POST", "/api/credit/company/", ScriptedReply::json(201, company(9, "Acme Travel", "0.00")));
    // Takes the place of the empty list before the form is sent, because the list reloads by
    // itself after a save.
    backend.on("GET", "/api/credit/company/",
               ScriptedReply::json(200, QJsonArray{company(9, "Acme Travel", "0")}));
    form->submit();
    // Waits for the reloaded list as well as for the form to close, since the reload's answer may
    // come in later.
    ASSERT_TRUE(waitUntil([&] { return navigator->top() == list && list->companies().size() == 1; }));
    // The refused attempt was recorded too; last() picks the accepted one.
    const QJsonObject body = sent("POST", "/api/credit/company/").last().json().toObject();
    EXPECT_EQ(body.value("name").toString(), "Acme Travel");
    for (const char* key : {"email", "tax_number", "address", "city_district_town", "pincode", "state"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(body.value(key).isString());
        EXPECT_EQ(body.value(key).toString(), "");
    }
    // Neither the country nor its dialing code was entered in this test, so both show what the
    // form starts with.
    EXPECT_EQ(body.value("country").toString(), "DE");
    EXPECT_EQ(body.value("contact_number_country_code").toInteger(), 49);
}

TEST_F(CompaniesListTest, EditingPutsToTheCompanysAddress) {
    backend.on("GET", "/api/credit/company/",
               ScriptedReply::json(200, QJsonArray{company(4, "Acme", "10.00")}));
    CompaniesList* list = openList();
    // Calls the edit button's handler directly, without a mouse click on the table.
    list->table()->trailingOfRow("credit_company_4").first().onTap();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CompanyForm*>(navigator->top()) != nullptr; }));
    auto* form = qobject_cast<CompanyForm*>(navigator->top());
    EXPECT_EQ(form->form()->value("name").toString(), "Acme");
    backend.on("PUT", "/api/credit/company/4/", ScriptedReply::json(200, company(4, "Acme GmbH", "10.00")));
    form->form()->setValue("name", "Acme GmbH");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return navigator->top() == list; }));
    // The tax number was not touched in the form, yet it is sent: an edit carries the whole
    // company and not just the changed name.
    EXPECT_EQ(sent("PUT", "/api/credit/company/4/").last().json().toObject().value("tax_number").toString(),
              "DE123");
    EXPECT_TRUE(waitUntil([&] { return listLoads().size() == 2; }));
}

TEST_F(CompaniesListTest, ARowOpensTheLedgerAndClosingItReloadsTheList) {
    backend.on("GET", "/api/credit/company/",
               ScriptedReply::json(200, QJsonArray{company(4, "Acme", "10.00")}));
    // With no answer to come, the ledger screen stays without data, and its title has to come from
    // the company in the list.
    backend.on("GET", "/api/credit/company/4/", ScriptedReply::never());
    CompaniesList* list = openList();
    // Kept and not awaited, since the test closes the ledger itself.
    auto running = list->openLedger(list->companies().first());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CompanyLedgerScreen*>(navigator->top()) != nullptr; }));
    EXPECT_EQ(navigator->top()->findChild<QLabel*>("app_bar_title")->text(), "Acme");
    navigator->pop();
    // The second request is the reload that follows the return from the ledger.
    EXPECT_TRUE(waitUntil([&] { return listLoads().size() == 2; }));
}

}  // namespace
