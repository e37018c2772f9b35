/*
 * Checks taxes at three levels: the arithmetic of the preview, the short pill texts, and the form
 * that saves a tax to a scripted backend. The first two are plain function calls on values built
 * here. The form tests sign in with one editable and one read-only tax, push a form on a
 * navigator, fill it and submit, then look at the recorded requests and at what the session holds
 * afterwards. Tests that expect no request first wait until outstanding ones are answered.
 */
#include "../folios/session_backend_test.h"
#include "core/clock.h"
#include "features/settings/ui/tax_admin_page.h"
#include "form_typing.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/form_state.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Turns a list into the form's numbered keys, counting from 1. A second part {"City", "2", true}
// becomes comp_2 = "City", comp_2_rate = "2" and comp_2_compound = true. Components beyond the
// list get no keys at all.
QVariantMap components(QList<std::tuple<QString, QVariant, bool>> parts) {
    QVariantMap values;
    for (int index = 0; index < parts.size(); ++index) {
        const auto& [name, rate, compound] = parts.at(index);
        values.insert(QStringLiteral("comp_%1").arg(index + 1), name);
        values.insert(QStringLiteral("comp_%1_rate").arg(index + 1), rate);
        values.insert(QStringLiteral("comp_%1_compound").arg(index + 1), compound);
    }
    return values;
}

TEST(TaxPreview, RowsAndTotals) {
    struct Case {
        const char* what;
        QVariantMap values;
        QStringList rows;  // "name rate on amount"
        double total;
    };
    // Each case taxes an amount of 100. A plain component is worked out on that 100, a compound
    // one on 100 plus the taxes before it. In "third on 120", A and B add 10 each, C takes 10
    // percent of 120, which is 12, and the total is 132. A component without a usable number gives
    // no row, and so does an unnamed one after the first.
    const QList<Case> cases{
        {"only component 1", components({{"VAT", "5", false}}), {"VAT 5 100 5"}, 105},
        {"compound on 105",
         components({{"VAT", "5", false}, {"City", "2", true}}),
         {"VAT 5 100 5", "City 2 105 2.1"},
         107.1},
        {"not compound",
         components({{"VAT", "5", false}, {"City", "2", false}}),
         {"VAT 5 100 5", "City 2 100 2"},
         107},
        {"third on 120",
         components({{"A", "10", false}, {"B", "10", false}, {"C", "10", true}}),
         {"A 10 100 10", "B 10 100 10", "C 10 120 12"},
         132},
        {"unnamed component 2", components({{"VAT", "5", false}, {"", "7", false}}), {"VAT 5 100 5"}, 105},
        {"unnamed component 1 counts", components({{"", "4", false}}), {" 4 100 4"}, 104},
        {"no number", components({{"VAT", "", false}, {"City", "abc", false}}), {}, 100},
    };
    for (const Case& c : cases) {
        const TaxPreview preview = computeTaxPreview(c.values);
        QStringList rows;
        for (const TaxSummery& row : preview.rows) {
            // arg() prints doubles in short general form, so 5.0 reads "5" and 2.1 reads "2.1";
            // this keeps the expected rows simple. The total is compared as a number with a
            // tolerance instead.
            rows.append(QStringLiteral("%1 %2 %3 %4")
                            .arg(row.name)
                            .arg(row.rate)
                            .arg(row.on.toDouble())
                            .arg(row.amount.toDouble()));
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_NEAR(preview.total.toDouble(), c.total, 1e-9) << c.what;
    }
}

TEST(TaxPills, ComponentOneAlwaysOthersWhenNamed) {
    BackendTax tax;
    tax.comp1 = "";
    tax.comp1Rate = 9;
    tax.comp2 = "City";
    tax.comp2Rate = 2.5;
    tax.comp3Rate = 4;
    // Component 1 gives a pill even without a name, hence the leading space in " 9.0%". Component
    // 3 has a rate of 4 but no name and is left out. Rates show one decimal.
    EXPECT_EQ(taxPillTexts(tax), (QStringList{" 9.0%", "City 2.5%"}));
}

// Describes a tax with all five components present but only the first one named. Rates are strings
// with two decimals here, whereas the saved body is read back as numbers.
QJsonObject backendTaxJson(int id, const char* title, bool editable) {
    return QJsonObject{{"id", id},
                       {"title", title},
                       {"editable", editable},
                       {"comp_1", "VAT"},
                       {"comp_1_rate", "5.00"},
                       {"comp_2", ""},
                       {"comp_2_rate", "0.00"},
                       {"comp_3", ""},
                       {"comp_3_rate", "0.00"},
                       {"comp_4", ""},
                       {"comp_4_rate", "0.00"},
                       {"comp_5", ""},
                       {"comp_5_rate", "0.00"},
                       {"comp_2_compound", false},
                       {"comp_3_compound", false},
                       {"comp_4_compound", false},
                       {"comp_5_compound", false}};
}

// Waits for the form to close. The task object is dropped when push() returns, long before that,
// so the coroutine has to hold its own share of the result.
QCoro::Task<> keepTaxResult(Completer<QVariant> closed, std::shared_ptr<std::optional<QVariant>> out) {
    *out = co_await closed;
}

class TaxFormTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        QJsonObject lists = fixtures::essentials();
        // Tests pick these by position: first() is the editable tax with id 2, at(1) the read-only
        // one with id 3.
        lists.insert("taxes",
                     QJsonArray{backendTaxJson(2, "VAT 5%", true), backendTaxJson(3, "Fixed", false)});
        fixtures::signedIn(backend, 100, lists);
        ASSERT_TRUE(await(session->getUserInfo()));
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new QWidget; });
        navigator->resize(900, 900);
        navigator->show();
    }
    void TearDown() override {
        navigator.reset();
        SessionTest::TearDown();
    }
    // Without a tax the form starts a new one. All pushes of a test report into the same result,
    // and the returned pointer is null if the page on top is not a TaxForm.
    TaxForm* push(std::optional<BackendTax> tax) {
        auto running = keepTaxResult(navigator->push([tax] { return new TaxForm(tax); }), result);
        return qobject_cast<TaxForm*>(navigator->top());
    }

    std::unique_ptr<Navigator> navigator;
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
};

TEST_F(TaxFormTest, AnUpdateSendsIdZeroWithTheIdInThePathThenReloadsTheTaxes) {
    // Must exist before the form is pushed, so that the delay of the first preview runs on this
    // clock and the test decides when it ends.
    ScopedManualClock clock;
    backend.on("PUT", "/api/tax/2/", ScriptedReply::json(200, backendTaxJson(2, "VAT 5%", false)));
    backend.on("GET", "/api/tax/",
               ScriptedReply::json(200, QJsonArray{backendTaxJson(2, "VAT + City", false)}));
    TaxForm* form = push(session->taxes().first());
    // The preview of an edited tax appears shortly after the page opened.
    EXPECT_TRUE(form->preview().rows.isEmpty());
    clock->advance(std::chrono::milliseconds(300));
    ASSERT_EQ(form->preview().rows.size(), 1);
    // A title change does not recompute it; a component change does.
    form->form()->setValue("comp_2_rate", "7");
    form->form()->setValue("comp_2", "City");
    EXPECT_NEAR(form->preview().total.toDouble(), 112, 1e-9);
    form->form()->setValue("comp_2", "");  // unnamed: no row, but its rate is sent
    EXPECT_NEAR(form->preview().total.toDouble(), 105, 1e-9);
    form->form()->setValue("comp_3", "Levy");  // named with an empty rate: sent as 0
    saveShot(*navigator, "tax_form_edit");
    backend.clearRequests();
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    // One star reaches through the shared pointer, the other through the optional; true is the
    // value the form closes with after a save.
    EXPECT_EQ(**result, QVariant(true));
    QStringList order;
    for (const RecordedRequest& request : backend.requests()) {
        if (request.path.startsWith("/api/tax/")) {
            order.append(request.method + " " + request.path);
        }
    }
    EXPECT_EQ(order, (QStringList{"PUT /api/tax/2/", "GET /api/tax/"}));
    const QJsonObject body = backend.requests("PUT", "/api/tax/2/").first().json().toObject();
    EXPECT_EQ(body.value("id").toInt(), 0);
    // The opened tax has editable set to true, so a body that merely copied it would fail here.
    EXPECT_FALSE(body.value("editable").toBool());
    EXPECT_EQ(body.value("comp_2").toString(), "");
    EXPECT_EQ(body.value("comp_2_rate").toDouble(), 7);
    EXPECT_EQ(body.value("comp_3").toString(), "Levy");
    EXPECT_EQ(body.value("comp_3_rate").toDouble(), 0);
    // The PUT reply says "VAT 5%" and only the list reply says "VAT + City", so this title proves
    // that the session took the reloaded list.
    EXPECT_EQ(session->taxes().first().title, "VAT + City");
}

TEST_F(TaxFormTest, ReadOnlyTaxesAndBadRatesSendNothing) {
    backend.clearRequests();
    TaxForm* fresh = push(std::nullopt);
    EXPECT_NEAR(fresh->preview().total.toDouble(), 100, 1e-9);
    fresh->form()->setValue("title", "Local");
    fresh->form()->setValue("comp_1", "VAT");
    fresh->form()->setValue("comp_1_rate", "5");
    // Component 4 has no name, yet a rate that is not a number still stops the save.
    fresh->form()->setValue("comp_4_rate", "five");
    fresh->submit();
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_FALSE(fresh->form()->field("comp_4_rate")->errorText().isEmpty());

    TaxForm* fixed = push(session->taxes().at(1));
    // Had the push failed to bring up a new form, the cast would return the first one and the
    // checks below would test the wrong page.
    ASSERT_NE(fixed, fresh);
    fixed->submit();
    EXPECT_EQ(fixed->form()->error(),
              "This is a read-only tax configuration. If you need to make changes, please create a new one.");
    ASSERT_TRUE(requestsAnswered(backend));
    for (const RecordedRequest& request : backend.requests()) {
        EXPECT_FALSE(request.path.startsWith("/api/tax/")) << request.path.toStdString();
    }
}

TEST_F(TaxFormTest, ARateBelowZeroIsRefusedAndZeroIsSent) {
    using namespace form_typing;
    backend.on("POST", "/api/tax/", ScriptedReply::json(201, backendTaxJson(9, "New", false)));
    TaxForm* fresh = push(std::nullopt);
    typeInto(fresh, "title", "Local");
    typeInto(fresh, "comp_1", "VAT");
    backend.clearRequests();
    // Round one puts -5 in the first rate. Round two sets that rate back to 5, so that -0.5 in the
    // second is the only bad value. The last line of each round replaces the bad value with 0,
    // which leaves 5 and 0 for the final submit.
    for (const auto& [field, typed] : {std::pair{"comp_1_rate", "-5"}, std::pair{"comp_2_rate", "-0.5"}}) {
        typeInto(fresh, "comp_1_rate", "5");
        typeInto(fresh, field, typed);
        pressSubmit(fresh);
        ASSERT_TRUE(requestsAnswered(backend));
        ASSERT_EQ(writes(backend).join(", ").toStdString(), "") << field;
        EXPECT_EQ(errorUnder(fresh, field), "Value must be greater than or equal to 0.") << field;
        typeInto(fresh, field, "0");
    }
    pressSubmit(fresh);
    ASSERT_TRUE(waitUntil([&] { return writes(backend) == QStringList{"POST /api/tax/"}; }));
    const QJsonObject body = backend.requests("POST", "/api/tax/").first().json().toObject();
    EXPECT_EQ(body.value("comp_1_rate").toDouble(), 5);
    // The default of -1 would show up if the key were missing or not a number, so a 0 here was
    // really sent.
    EXPECT_EQ(body.value("comp_2_rate").toDouble(-1), 0);
}

TEST_F(TaxFormTest, AFailedReloadAfterTheWriteClosesAsSaved) {
    backend.on("POST", "/api/tax/", ScriptedReply::json(201, backendTaxJson(9, "New", false)));
    // The tax is already stored when this reload fails, so the form has to close; staying open
    // would invite a second submit and a duplicate tax.
    backend.on("GET", "/api/tax/", ScriptedReply::json(500, QJsonObject{}));
    TaxForm* fresh = push(std::nullopt);
    fresh->form()->setValue("title", "Local");
    fresh->form()->setValue("comp_1", "VAT");
    fresh->form()->setValue("comp_1_rate", "5");
    fresh->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(backend.requests("POST", "/api/tax/").size(), 1);
    const QJsonObject body = backend.requests("POST", "/api/tax/").first().json().toObject();
    EXPECT_EQ(body.value("comp_2_rate").toDouble(), 0);
    EXPECT_FALSE(body.value("comp_5_compound").toBool());
}

}  // namespace
