/*
 * Opens the pricing, restriction and channel screens against a scripted backend and checks both
 * what they show and the exact requests they send. Most tests follow one path: script the replies,
 * push a page on the navigator, change it through its fields or methods, submit, wait until it
 * settles, then read the recorded requests. Replies have to be scripted before the step that asks
 * for them. The fixture holds what the tests share: a signed-in session, a clock stopped on a
 * fixed day, a shown navigator and the slot that receives a closed page's result.
 */
#include "../folios/session_backend_test.h"
#include "core/clock.h"
#include "features/channel_manager/ui/channel_manager_home.h"
#include "features/pricing/ui/price_calendar_grid.h"
#include "features/pricing/ui/price_calendar_page.h"
#include "features/pricing/ui/pricing_settings.h"
#include "features/pricing/ui/rate_plans_page.h"
#include "features/pricing/ui/seasonal_overrides_list.h"
#include "features/pricing/ui/weekday_price_modifier_form.h"
#include "features/rooms_setup/ui/restriction_form.h"
#include "form_typing.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The fixture's clock stands on this day, so literal dates in the expectations follow from it: the
// first calendar window runs from 10 to 23 March, the next one starts on 24 March.
const QDate kToday(2026, 3, 10);

// Waits until the pushed page closes, then stores what it closed with. The slot is a shared
// pointer taken by value, so the suspended coroutine keeps it alive even after a test has put a
// fresh slot in the fixture. An empty outer optional means the page is still open.
QCoro::Task<> keepResult(Completer<QVariant> closed, std::shared_ptr<std::optional<QVariant>> out) {
    *out = co_await closed;
}

// The rule price stays at 100.00 whatever the price is, and the overridden flag is set on its own,
// so a night can be marked as overridden while its price equals the rule.
QJsonObject night(QDate date, const QString& price, bool overridden = false) {
    return {{"date", date.toString(Qt::ISODate)},
            {"price", price},
            {"rule_price", "100.00"},
            {"overridden", overridden}};
}

// Room type 7 with its base row and the rate plan 12, fourteen nights from the start, all at 100.
QJsonObject calendarAnswer(QDate start) {
    QJsonArray nights;
    // Night 5 is the one overridden night. From 10 March that is 15 March, the night whose
    // override the paging test takes back to the rule.
    for (int i = 0; i < 14; ++i) {
        nights.append(night(start.addDays(i), "100.00", i == 5));
    }
    // A null plan id marks the base row. It comes first in "rows", so tests address it as row 0
    // and plan 12 as row 1; both rows carry the same nights.
    const QJsonObject base{
        {"rate_plan_id", QJsonValue()}, {"name", "Double"}, {"meal_plan", 1}, {"nights", nights}};
    const QJsonObject plan{{"rate_plan_id", 12}, {"name", "Breakfast"}, {"meal_plan", 2}, {"nights", nights}};
    // The end date is inclusive: fourteen nights from 10 March end on 23 March, hence 13 days
    // added rather than 14.
    return {{"date_from", start.toString(Qt::ISODate)},
            {"date_to", start.addDays(13).toString(Qt::ISODate)},
            {"room_types", QJsonArray{QJsonObject{
                               {"room_type_id", 7}, {"name", "Double"}, {"rows", QJsonArray{base, plan}}}}}};
}

// Fixture for a signed-in user with room types 1 and 3 and two rate plans. Page tests go through
// push(), which ties the page's closing value to the result slot.
class PricingScreensTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The clock is stopped before sign-in and before a page is built, so code that asks it for
        // today gets 10 March from the start.
        clock = std::make_unique<ScopedManualClock>(QDateTime(kToday, QTime(9, 30)));
        QJsonObject essentials =
            fixtures::essentials({fixtures::room(12)}, {fixtures::roomType(1), fixtures::roomType(3)});
        // The two plans differ on purpose. Plan 12 is active, sold online, has only a multiplier
        // and is offered on the existing type 3. Plan 13 is inactive, has only a fixed amount,
        // carries no "sell_online" key and points to a meal plan and a room type that the
        // configuration lacks. The list test counts its pills and lines from these differences.
        essentials.insert("rate_plans", QJsonDocument::fromJson(R"([
            {"id": 12, "name": "Breakfast", "active": true, "price_multiplier": "1.20", "absolute_amount": null,
             "meal_plan": 2, "room_types": [3], "sell_online": true},
            {"id": 13, "name": "Corporate", "active": false, "price_multiplier": null, "absolute_amount": "-10.00",
             "meal_plan": 9, "room_types": [99]}])")
                                            .array());
        fixtures::signedIn(backend, 100, essentials);
        // If sign-in fails, this assertion ends SetUp before the navigator exists; the test body
        // is then not run, and TearDown copes because resetting an empty pointer does nothing.
        ASSERT_TRUE(await(session->getUserInfo()));
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new QWidget; });
        navigator->resize(1000, 760);
        // The navigator must be shown: Qt reports children of a hidden window as not visible, and
        // several tests look at isVisible().
        navigator->show();
    }
    void TearDown() override {
        // Pages go first, while the clock and the session they may use still exist; the base class
        // takes down its part last.
        navigator.reset();
        clock.reset();
        SessionTest::TearDown();
    }

    // Pushes the page and returns it as the asked type, or null when the top page is of another
    // type, which is why callers assert the pointer. The closing value arrives later in the result
    // slot current at the time of the call.
    template <typename Page>
    Page* push(std::function<QWidget*()> factory) {
        // The coroutine runs up to its first wait here and resumes when the page closes. The top
        // page is read straight after, so the push has to put the page in place without going
        // through the event loop.
        auto running = keepResult(navigator->push(std::move(factory)), result);
        return qobject_cast<Page*>(navigator->top());
    }

    // The scripted answer is fixed to the given start and does not look at the dates in the query,
    // so a test calls this again before each step to another window.
    void answerCalendar(QDate start) {
        backend.on("GET", "/api/price-modifiers/price-calendar/",
                   ScriptedReply::json(200, calendarAnswer(start)));
    }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<Navigator> navigator;
    // Tests that open several forms in a loop replace this slot on each pass, so that an earlier
    // form's closing is not taken for the current one's.
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
};

// Takes one form through a refused submit and then an accepted one, so it also shows that a
// refusal leaves the form usable.
TEST_F(PricingScreensTest, RatePlanFormRefusesLettersSendsBlankAsNullAndClosesEvenWhenTheReloadFails) {
    backend.on("POST", "/api/price-modifiers/rate-plans/",
               ScriptedReply::json(201, QJsonDocument::fromJson(R"({"id": 20, "name": "Weekend",
                   "active": true, "price_multiplier": null, "absolute_amount": "20.00", "meal_plan": 1})")
                                            .object()));
    // The reload after saving fails on purpose. The form must still close with true, because the
    // plan itself was stored.
    backend.on("GET", "/api/price-modifiers/rate-plans/",
               ScriptedReply::json(500, QJsonObject{{"detail", "down"}}));
    auto* form = push<RatePlanForm>([] { return new RatePlanForm; });
    ASSERT_TRUE(form);
    EXPECT_EQ(form->previewText(),
              "Add a Price Multiplier or Fixed amount. If you have added both, Fixed amount gets priority.");
    form->findChild<FormTextField*>("field_rate_plan_name")->lineEdit()->setText("Weekend");
    form->findChild<FormTextField*>("field_rate_plan_multiplier")->lineEdit()->setText("abc");
    form->submit();
    // Once outstanding requests are answered, an empty list of posts means the form refused the
    // value, not that the request was still on its way.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_TRUE(backend.requests("POST", "/api/price-modifiers/rate-plans/").isEmpty());
    bool refused = false;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        // Visibility counts as well as the text, since a label that carries the message but is
        // hidden tells the user nothing.
        refused = refused || (label->isVisible() && label->text() == "Please enter a valid number");
    }
    EXPECT_TRUE(refused);

    // Blanks replace the refused letters: they must count as no value and go out as null. With 20
    // as the fixed amount, the preview works from a base of 100 and arrives at 120.00.
    form->findChild<FormTextField*>("field_rate_plan_multiplier")->lineEdit()->setText("  ");
    form->findChild<FormTextField*>("field_rate_plan_amount")->lineEdit()->setText("20");
    EXPECT_EQ(
        form->previewText(),
        "If your base room rate is 100 per night, this rate plan will add a flat fee of 20.0, changing the "
        "nightly rate to 120.00.");
    saveShot(*navigator, "pricing_rate_plan_form");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); })) << form->form()->error().toStdString();
    // The first star reaches through the shared pointer, the second through the optional, leaving
    // the value the form closed with.
    EXPECT_EQ(**result, QVariant(true));
    const QList<RecordedRequest> posts = backend.requests("POST", "/api/price-modifiers/rate-plans/");
    // The whole body is compared, so a key too many or too few fails as well. The typed "20" goes
    // out as a number and the blank multiplier as null.
    ASSERT_EQ(posts.size(), 1);
    // A new plan starts active, not sold online, on the first meal plan when code 5 is not offered.
    EXPECT_EQ(posts.first().json().toObject(), QJsonDocument::fromJson(R"({"id": 0, "name": "Weekend",
        "active": true, "price_multiplier": null, "absolute_amount": 20, "meal_plan": 1, "room_types": [],
        "sell_online": false})")
                                                   .object());
    // Exactly one reload follows the post, even though it was answered with an error: the form
    // does not ask again.
    EXPECT_EQ(backend.requests("GET", "/api/price-modifiers/rate-plans/").size(), 1);
}

// Multipliers and counts below zero, and fixed amounts too large to read, are refused under their field and
// nothing is sent; zero, and a negative fixed amount, go out.
TEST_F(PricingScreensTest, PricingValuesThatCannotBeRightAreRefusedAndNothingIsSent) {
    using namespace form_typing;
    const QString negative = "Value must be greater than or equal to 0.";
    const QString invalid = "Please enter a valid number";
    // Runs over the turn of the year, from 15 December to 15 January. Its id 4 makes up the path
    // that the seasonal form's PUT is expected on.
    SeasonalOverride season;
    season.id = 4;
    season.description = QStringLiteral("Winter peak");
    season.startDay = 15;
    season.startMonth = 12;
    season.endDay = 15;
    season.endMonth = 1;
    season.priceMultiplier = 1.5;
    struct Refusal {
        const char* typed;
        QString message;
    };
    // One row for each field under test. The refused values are typed one after the other into the
    // same open page, then the accepted one, which must lead to exactly the request named in
    // "write", given as method and path.
    struct PricingForm {
        const char* name;
        std::function<QWidget*()> make;
        QString field;
        QList<Refusal> refused;
        const char* accepted;
        QString write;
    };
    // The limits differ by field. A multiplier of -0.5 is refused while a fixed amount of -10 is
    // accepted, as it lowers the price. 1e30 is a well-formed number but too large for an amount,
    // so it gets the same message as letters. A minimum stay of 2.5 is refused because nights are
    // whole, and "1,5" because a comma is not read as a decimal point.
    const QList<PricingForm> forms{
        {"rate-plan multiplier",
         [] { return new RatePlanForm; },
         "price_multiplier",
         {{"-0.5", negative}, {"abc", invalid}},
         "0",
         "POST /api/price-modifiers/rate-plans/"},
        {"rate-plan fixed amount",
         [] { return new RatePlanForm; },
         "absolute_amount",
         {{"1e30", invalid}, {"99999999999999999", invalid}},
         "-10",
         "POST /api/price-modifiers/rate-plans/"},
        {"restriction minimum stay",
         [] { return new RestrictionForm; },
         "min_stay_arrival",
         {{"-2", negative}, {"2.5", "This field requires a valid integer."}},
         "0",
         "POST /api/restriction/"},
        {"restriction maximum stay",
         [] { return new RestrictionForm; },
         "max_stay",
         {{"-1", negative}},
         "0",
         "POST /api/restriction/"},
        {"seasonal multiplier",
         [season] { return new SeasonalOverrideForm(season); },
         "price_multiplier",
         {{"-1.5", negative}},
         "0",
         "PUT /api/price-modifiers/seasonal-override/4/"},
        {"weekday multiplier",
         [] { return new WeekdayPriceModifierForm; },
         "monday",
         {{"-1", negative}, {"1,5", "Value must be numeric."}},
         "0",
         "PUT /api/price-modifiers/week-days/"},
    };
    // The replies below answer the accepted writes; the refused values must never reach them.
    backend.on("POST", "/api/price-modifiers/rate-plans/",
               ScriptedReply::json(201, QJsonDocument::fromJson(R"({"id": 20, "name": "Weekend",
                   "active": true, "price_multiplier": "0.00", "absolute_amount": null, "meal_plan": 1})")
                                            .object()));
    backend.on("POST", "/api/restriction/",
               ScriptedReply::json(201, QJsonDocument::fromJson(R"({"id": 1, "date_from": "2026-03-10",
                   "date_to": "2026-03-10"})")
                                            .object()));
    // The reply to the seasonal PUT repeats the season with the accepted zero as its multiplier,
    // written as text the way the other replies here write prices.
    QJsonObject stored = season.toJson();
    stored.insert("price_multiplier", "0.00");
    backend.on("PUT", "/api/price-modifiers/seasonal-override/4/", ScriptedReply::json(200, stored));
    backend.on("PUT", "/api/price-modifiers/week-days/", ScriptedReply::json(200, QJsonObject{}));
    for (const PricingForm& form : forms) {
        // Each pass gets its own slot; a form from an earlier pass that closes late still writes
        // to the old one.
        result = std::make_shared<std::optional<QVariant>>();
        QWidget* page = push<QWidget>(form.make);
        ASSERT_TRUE(page) << form.name;
        waitOutClosingClick();
        // A form with a name field gets one, so that a missing name cannot be what holds the
        // submit back. For a form without that field the lookup gives null and the step is
        // skipped.
        if (auto* name = input(page, "name")) {
            name->setText("Weekend");
        }
        // Forgets what earlier passes and the opening of this page sent, so the writes counted
        // below belong to this form alone.
        backend.clearRequests();
        for (const Refusal& bad : form.refused) {
            typeInto(page, form.field, QString::fromUtf8(bad.typed));
            pressSubmit(page);
            ASSERT_TRUE(requestsAnswered(backend));
            // A refused value sends nothing, so the page is still there to show its message.
            ASSERT_EQ(writes(backend).join(", ").toStdString(), "") << form.name << ": " << bad.typed;
            // The message is looked for under the field that was typed into, so the right text
            // under another field fails.
            EXPECT_EQ(errorUnder(page, form.field), bad.message) << form.name << ": " << bad.typed;
        }
        typeInto(page, form.field, QString::fromUtf8(form.accepted));
        pressSubmit(page);
        // Comparing with a list of one also fails when the form writes twice or writes to another
        // path.
        EXPECT_TRUE(waitUntil([&] { return writes(backend) == QStringList{form.write}; }))
            << form.name << ": " << writes(backend).join(", ").toStdString();
        if (form.field == "absolute_amount") {
            const QJsonObject body =
                backend.requests("POST", "/api/price-modifiers/rate-plans/").first().json().toObject();
            EXPECT_EQ(body.value("absolute_amount").toDouble(), -10.0);
        }
    }
}

TEST_F(PricingScreensTest, RatePlanListShowsPillsRuleLinesAndOfferedOn) {
    // The page is built before the push, so the test keeps a typed pointer to it while the
    // navigator gets it through the factory. The factory hands over this one object and can
    // therefore serve only one call.
    auto* page = new RatePlansPage;
    auto* host = push<QWidget>([page] { return page; });
    ASSERT_TRUE(host);
    ASSERT_TRUE(screenAtRest());
    QStringList rules;
    for (QLabel* label : page->findChildren<QLabel*>("rate_plan_card_rule")) {
        rules.append(label->text());
    }
    // Plan 12 gives the multiplier line and plan 13 the amount line, in the order of the
    // configuration; a plan gets no line for the value it lacks.
    EXPECT_EQ(rules, (QStringList{"Price Multiplier: 1.20", "Absolute Amount: -10.00"}));
    // The inactive pill belongs to plan 13 and the online pill to plan 12; the missing
    // "sell_online" key of plan 13 counts as not sold online.
    EXPECT_EQ(page->findChildren<QWidget*>("rate_plan_inactive_pill").size(), 1);
    EXPECT_EQ(page->findChildren<QWidget*>("rate_plan_online_pill").size(), 1);
    // Meal plan 9 is not in the configuration: no pill for it; room type 99 no longer exists: no line.
    EXPECT_EQ(page->findChildren<QWidget*>("rate_plan_meal_plan_pill").size(), 1);
    const QList<QLabel*> offered = page->findChildren<QLabel*>("rate_plan_card_room_types");
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first()->text(), "Offered on: Type 3");
    saveShot(*navigator, "pricing_rate_plans");
}

// Follows unsaved edits through paging, a refused save and a repeated one. The page holds the
// edits itself, apart from the loaded window, so paging away and back must not lose them.
TEST_F(PricingScreensTest, CalendarPagesEditsAcrossWindowsAndSavesThemInOneRequestInOrder) {
    answerCalendar(kToday);
    auto* page = push<PriceCalendarPage>([] { return new PriceCalendarPage; });
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->calendar().has_value() && !page->isLoading(); }));
    const QList<RecordedRequest> first = backend.requests("GET", "/api/price-modifiers/price-calendar/");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().queryValue("date_from"), "2026-03-10");
    EXPECT_EQ(first.first().queryValue("date_to"), "2026-03-23");
    // Nothing lies before the window that starts today, so there is no way back and no need for
    // the button that returns to today.
    EXPECT_FALSE(page->findChild<QToolButton*>("price_calendar_back")->isEnabled());
    EXPECT_FALSE(page->findChild<QPushButton*>("price_calendar_today")->isVisible());

    // Scripted before paging, since the step asks for its calendar at once. Fourteen nights on
    // from 10 March is 24 March.
    answerCalendar(kToday.addDays(14));
    page->page(1);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->start(), QDate(2026, 3, 24));
    EXPECT_TRUE(page->findChild<QToolButton*>("price_calendar_back")->isEnabled());
    // The arguments are positions in the window on show, not ids: room type 0, row 1, night 2,
    // then the price. Night 2 counted from 24 March is the 26th; after paging the same numbers
    // would mean another date.
    page->applyEdit(0, 1, 2, 90_money);  // rate plan 12 on 26 March
    answerCalendar(kToday);
    page->page(-1);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->start(), kToday);
    EXPECT_EQ(backend.requests("GET", "/api/price-modifiers/price-calendar/").last().queryValue("date_from"),
              "2026-03-10");
    page->applyEdit(0, 0, 0, 95_money);      // base row, today
    page->applyEdit(0, 0, 1, 100_money);     // the stored price: no edit
    page->applyEdit(0, 0, 5, std::nullopt);  // overridden night back to the rule
    // Three edits remain: 90 on 26 March from the other window, 95 on 10 March, and the removed
    // override on 15 March. Typing 100 where 100 is stored adds none.
    EXPECT_EQ(page->edits().count(), 3);
    EXPECT_EQ(page->findChild<QLabel*>("price_calendar_pending_count")->text(), "3 unsaved changes");
    saveShot(*navigator, "pricing_calendar_pending");

    // The first save is refused. The edits and their bar must stay, so the user can save again
    // without typing anything anew.
    backend.on("PUT", "/api/price-modifiers/price-overrides/",
               ScriptedReply::json(400, QJsonObject{{"detail", "No"}}));
    page->save();
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    EXPECT_EQ(page->edits().count(), 3);
    EXPECT_TRUE(page->findChild<QWidget*>("price_calendar_pending_bar")->isVisible());

    backend.on("PUT", "/api/price-modifiers/price-overrides/", ScriptedReply::json(200, QJsonObject{}));
    page->save();
    // A successful save empties the edits and loads the calendar again; waiting for both keeps the
    // checks below from running in the middle of the reload.
    ASSERT_TRUE(waitUntil([&] { return page->edits().isEmpty() && !page->isLoading(); }));
    const QList<RecordedRequest> puts = backend.requests("PUT", "/api/price-modifiers/price-overrides/");
    ASSERT_EQ(puts.size(), 2);
    // The refused and the accepted request carry the same bytes, so the failure neither dropped
    // nor reordered an edit.
    EXPECT_EQ(puts.first().body, puts.last().body);
    // Changes stand in the order they were made, so 26 March comes before 10 March. Each covers
    // one night, with equal first and last dates. A null plan means the base row, a null price
    // means back to the rule.
    EXPECT_EQ(puts.last().json().toObject(), QJsonDocument::fromJson(R"({"changes": [
        {"room_type_id": 7, "rate_plan_id": 12, "date_from": "2026-03-26", "date_to": "2026-03-26", "price": "90.00"},
        {"room_type_id": 7, "rate_plan_id": null, "date_from": "2026-03-10", "date_to": "2026-03-10", "price": "95.00"},
        {"room_type_id": 7, "rate_plan_id": null, "date_from": "2026-03-15", "date_to": "2026-03-15", "price": null}
    ]})")
                                                 .object());
    EXPECT_FALSE(page->findChild<QWidget*>("price_calendar_pending_bar")->isVisible());
}

// Two loads are under way at the same time and their answers come back in reverse order; the
// windows start on different days, so the first date in the grid tells which answer is on show.
TEST_F(PricingScreensTest, CalendarDropsAnAnswerOvertakenByALaterLoadAndKeepsTheGridOnFailure) {
    backend.on("GET", "/api/price-modifiers/price-calendar/",
               ScriptedReply::json(200, calendarAnswer(kToday)));
    auto* page = push<PriceCalendarPage>([] { return new PriceCalendarPage; });
    ASSERT_TRUE(waitUntil([&] { return page->calendar().has_value() && !page->isLoading(); }));
    // The first step forward answers late; the second answers at once and must stay shown.
    const qsizetype asked = backend.count("GET", "/api/price-modifiers/price-calendar/");
    backend.on("GET", "/api/price-modifiers/price-calendar/",
               ScriptedReply::json(200, calendarAnswer(kToday.addDays(14))).delayed(400));
    page->page(1);
    // The script may change only after the first step's request has reached the backend. Changed
    // sooner, that request could pick up the quick answer, and no late one would exist.
    ASSERT_TRUE(waitUntil([&] {
        return backend.count("GET", "/api/price-modifiers/price-calendar/") == asked + 1;
    })) << "the first step's calendar asked for";
    backend.on("GET", "/api/price-modifiers/price-calendar/",
               ScriptedReply::json(200, calendarAnswer(kToday.addDays(28))));
    page->page(1);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    // The quick answer alone ends the loading, so the test goes on waiting until the delayed one
    // has come in too. Checked earlier, the grid would look right even if the late answer replaced
    // it afterwards.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    EXPECT_EQ(page->grid()->dates().first(), kToday.addDays(28));

    // A failed load must show its message and leave the nights from 7 April in the grid rather
    // than empty it.
    backend.on("GET", "/api/price-modifiers/price-calendar/",
               ScriptedReply::json(500, QJsonObject{{"detail", "Broken"}}));
    page->goToToday();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_TRUE(page->errorText().contains("Broken")) << page->errorText().toStdString();
    EXPECT_EQ(page->grid()->dates().first(), kToday.addDays(28));
}

// The id travels only in the path, as 4, while the body carries 0. The same full comparison checks
// that the typed "2" goes out as a number.
TEST_F(PricingScreensTest, SeasonalEditSendsIdZeroToTheModifierPath) {
    SeasonalOverride season;
    season.id = 4;
    season.description = QStringLiteral("Winter peak");
    season.startDay = 15;
    season.startMonth = 12;
    season.endDay = 15;
    season.endMonth = 1;
    season.priceMultiplier = 1.5;
    // The title names day and month without a year, so a season whose end month comes before its
    // start month reads in its natural order.
    EXPECT_EQ(seasonalOverrideTitle(season), "15 December - 15 January");
    QJsonObject stored = season.toJson();
    stored.insert("price_multiplier", "2.00");
    backend.on("PUT", "/api/price-modifiers/seasonal-override/4/", ScriptedReply::json(200, stored));
    auto* form = push<SeasonalOverrideForm>([season] { return new SeasonalOverrideForm(season); });
    ASSERT_TRUE(form);
    // The stored 1.5 is shown with two decimals, although the text a user types may have fewer.
    EXPECT_EQ(form->findChild<FormTextField*>("field_seasonal_multiplier")->lineEdit()->text(), "1.50");
    form->findChild<FormTextField*>("field_seasonal_multiplier")->lineEdit()->setText("2");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); })) << form->form()->error().toStdString();
    const QList<RecordedRequest> puts = backend.requests("PUT", "/api/price-modifiers/seasonal-override/4/");
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts.first().json().toObject(),
              QJsonDocument::fromJson(R"({"id": 0, "description": "Winter peak",
        "start_day": 15, "start_month": 12, "end_day": 15, "end_month": 1, "price_multiplier": 2})")
                  .object());
}

// The order is the point here: first the PUT, then the read of the user's configuration, then the
// message. The form stays open, unlike the others that are saved in these tests.
TEST_F(PricingScreensTest, WeekdayUpdateSendsSevenNumbersThenReloadsTheConfigurationThenConfirms) {
    backend.on("PUT", "/api/price-modifiers/week-days/", ScriptedReply::json(200, QJsonObject{}));
    auto* form = push<WeekdayPriceModifierForm>([] { return new WeekdayPriceModifierForm; });
    ASSERT_TRUE(form);
    // Only Sunday is typed; the other six days keep the values the form opened with and are still
    // expected in the body as numbers.
    form->findChild<FormTextField*>("field_weekday_sunday")->lineEdit()->setText("0.9");
    // Sign-in has already read the user once. Without this, that read could stand first in the
    // list and be taken for the reload.
    backend.clearRequests();
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting(); }));
    QList<RecordedRequest> sent;
    // Taken from the log of all requests so that the order between the PUT and the GET is kept;
    // requests to other paths are left out.
    for (const RecordedRequest& request : backend.requests()) {
        if (request.method == "PUT" || request.path == "/api/user/") {
            sent.append(request);
        }
    }
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.at(0).method, "PUT");
    const QJsonObject body = sent.at(0).json().toObject();
    // QJsonObject returns its keys sorted by name, hence Friday first instead of the order of the
    // week.
    EXPECT_EQ(body.keys(),
              (QStringList{"friday", "monday", "saturday", "sunday", "thursday", "tuesday", "wednesday"}));
    for (const QString& day : body.keys()) {
        EXPECT_TRUE(body.value(day).isDouble()) << day.toStdString();
    }
    EXPECT_EQ(body.value("sunday").toDouble(), 0.9);
    EXPECT_EQ(sent.at(1).method, "GET");
    EXPECT_EQ(sent.at(1).path, "/api/user/");
    // The message is looked up from the form, which works only while the form is still in place;
    // its Sunday field is read again below.
    SnackBar* bar = SnackBarMessenger::of(form)->current();
    ASSERT_TRUE(bar);
    bool confirmed = false;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        confirmed = confirmed || label->text() == "Weekday overrides updated.";
    }
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(form->findChild<FormTextField*>("field_weekday_sunday")->lineEdit()->text(), "0.9");
}

TEST_F(PricingScreensTest, RestrictionRateAndScopeChoicesGoOutAsTheBackendExpects) {
    // The first two members are raw dropdown values, the next two the JSON text expected in the
    // request, so that null can be written down as well as a number.
    struct Case {
        qint64 roomType;
        qint64 rate;
        const char* roomTypeSent;
        const char* rateSent;
        bool baseOnly;
    };
    // Rate choices -1 and 0 both send a null plan; only the base-rate flag tells them apart, true
    // for -1 and false for 0. Room type 0 likewise goes out as null.
    const Case cases[] = {
        {0, -1, "null", "null", true},
        {0, 0, "null", "null", false},
        {3, 12, "3", "12", false},
    };
    backend.on("POST", "/api/restriction/",
               ScriptedReply::json(201, QJsonDocument::fromJson(R"({"id": 1, "date_from": "2026-03-10",
                   "date_to": "2026-03-10"})")
                                            .object()));
    for (const Case& c : cases) {
        // Without a fresh slot, the wait below would end at once on the second pass with the value
        // left by the first form.
        result = std::make_shared<std::optional<QVariant>>();
        auto* form = push<RestrictionForm>([] { return new RestrictionForm; });
        ASSERT_TRUE(form);
        auto* roomType = form->findChild<FormDropdownField*>("field_restriction_room_type");
        auto* rate = form->findChild<FormDropdownField*>("field_restriction_rate_plan");
        ASSERT_TRUE(roomType && rate);
        roomType->setRawValue(QVariant::fromValue(c.roomType));
        rate->setRawValue(QVariant::fromValue(c.rate));
        form->submit();
        ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
        const QJsonObject body = backend.requests("POST", "/api/restriction/").last().json().toObject();
        // A JSON document holds only an array or an object, so the value is wrapped in an array:
        // null prints as [null] and 3 as [3], which also tells the number from the text "3".
        EXPECT_EQ(QJsonDocument(QJsonArray{body.value("room_type_id")}).toJson(QJsonDocument::Compact),
                  QByteArray("[") + c.roomTypeSent + "]");
        EXPECT_EQ(QJsonDocument(QJsonArray{body.value("rate_plan_id")}).toJson(QJsonDocument::Compact),
                  QByteArray("[") + c.rateSent + "]");
        EXPECT_EQ(body.value("base_rate_only").toBool(), c.baseOnly);
        EXPECT_EQ(body.value("date_from").toString(), "2026-03-10");
        // The count is the same in all three cases, so a choice that sends null does not drop its
        // key from the body.
        EXPECT_EQ(body.size(), 11);
    }
}

TEST_F(PricingScreensTest, RestrictionOnADisabledRoomTypeKeepsItsScopeOnEdit) {
    // Signs in again over the fixture's session, with type 3 marked as deleted and without the two
    // rate plans, then reads the configuration anew so the form sees this state.
    QJsonObject essentials = fixtures::essentials({}, {fixtures::roomType(1)});
    QJsonObject disabled = fixtures::roomType(3);
    disabled.insert("deleted", true);
    essentials.insert("room_types", QJsonArray{fixtures::roomType(1), disabled});
    fixtures::signedIn(backend, 100, essentials);
    ASSERT_TRUE(await(session->getUserInfo()));
    RoomTypeRestriction rule;
    rule.id = 8;
    rule.roomType = 3;
    // The rule began on 7 March, three days before today. Saving it unchanged must keep that past
    // date, just as it keeps the disabled room type.
    rule.dateFrom = kToday.addDays(-3);
    rule.dateTo = kToday;
    backend.on("PUT", "/api/restriction/8/",
               ScriptedReply::json(200, QJsonDocument::fromJson(R"({"id": 8, "date_from": "2026-03-07",
                   "date_to": "2026-03-10"})")
                                            .object()));
    auto* form = push<RestrictionForm>([rule] { return new RestrictionForm(rule); });
    ASSERT_TRUE(form);
    // No active rate plans and no plan on the rule: no "Rate" field.
    EXPECT_FALSE(form->findChild<FormDropdownField*>("field_restriction_rate_plan"));
    EXPECT_EQ(form->findChild<FormDropdownField*>("field_restriction_room_type")->comboBox()->currentText(),
              "Type 3 (disabled)");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    const QJsonObject body = backend.requests("PUT", "/api/restriction/8/").last().json().toObject();
    EXPECT_EQ(body.value("room_type_id").toInteger(), 3);
    EXPECT_EQ(body.value("date_from").toString(), "2026-03-07");
}

TEST_F(PricingScreensTest, ChannelPageTurnsAnUnreadableAnswerIntoAnErrorWithRefresh) {
    // The answer is valid JSON with status 200, but an array where the page needs an object, so
    // the failure arises in reading it and not in the transfer.
    backend.on("GET", "/api/channex/status/", ScriptedReply::json(200, QJsonArray{1, 2}));
    auto* page = push<ChannelManagerHome>([] { return new ChannelManagerHome; });
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_TRUE(page->errorText().has_value());
    // The error page is shown once the event loop has laid it out.
    QPushButton* refresh = nullptr;
    // The button is searched anew on each try, since it may not exist or be visible yet; the last
    // match is kept for the click.
    ASSERT_TRUE(waitUntil([&] {
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text() == "Refresh") {
                refresh = button;
            }
        }
        return refresh != nullptr;
    }));
    // The fields come in loose types on purpose: "TRUE" as text, 1 for a yes, and "2" as text for
    // a count. The page must read them as yes, yes and 2.
    backend.on("GET", "/api/channex/status/",
               ScriptedReply::json(200, QJsonDocument::fromJson(R"({
        "enabled": "TRUE", "connected": 1, "property_id": "P-1", "webhook_registered": true,
        "pending_pushes": "2", "failed_pushes": 1, "unmapped_room_types": ["Loft"],
        "room_types": [{"room_type_name": "Double", "channex_room_type_id": "a", "channex_rate_plan_id": "b", "syncing": true}],
        "recent_pushes": [{"status": "queued", "response_status": 202, "attempts": 3, "date_from": "2026-03-10", "date_to": "2026-03-20"}],
        "recent_bookings": [{"ota_name": "Booking.com", "ota_reservation_code": "X1", "has_folio": false}]})")
                                            .object()));
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && page->status().has_value(); }));
    EXPECT_FALSE(page->errorText().has_value());
    ASSERT_TRUE(screenAtRest());
    QStringList values;
    for (QLabel* label : page->findChildren<QLabel*>("channex_stat_value")) {
        values.append(label->text());
    }
    // One room type is linked and one, Loft, is not, which gives 1/2; then come 2 pending and 1
    // failed push.
    EXPECT_EQ(values, (QStringList{"1/2", "2", "1"}));
    saveShot(*navigator, "channel_manager_home");

    // Health chips: a 14-pixel check or cancel icon in the state's colour, then the plain text.
    struct Chip {
        QString text;
        QRgb color;
    };
    // Compares the visible chips with the expected list in order. The assertions inside end only
    // this lambda, so the test itself carries on after one of them fails.
    const auto expectChips = [&](const QList<Chip>& expected) {
        QList<QWidget*> chips;
        for (QWidget* chip : page->findChildren<QWidget*>("channex_health_chip")) {
            if (chip->isVisible()) {
                chips.append(chip);
            }
        }
        ASSERT_EQ(chips.size(), expected.size());
        for (qsizetype i = 0; i < chips.size(); ++i) {
            SCOPED_TRACE(expected[i].text.toStdString());
            auto* text = chips[i]->findChild<QLabel*>("channex_health_chip_text");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), expected[i].text);
            auto* icon = chips[i]->findChild<QLabel*>("channex_health_chip_icon");
            ASSERT_NE(icon, nullptr);
            const QPixmap pixmap = icon->pixmap();
            // Measured in device-independent pixels, so the check holds on screens with a higher
            // pixel ratio, where the image itself is larger.
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(14, 14));
            const QImage image = pixmap.toImage();
            int opaque = 0;
            int otherColour = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // Only fully opaque pixels are compared, because the smoothed edges of an icon
                    // are partly transparent and their colour is not exact.
                    if (pixel.alpha() == 255) {
                        ++opaque;
                        otherColour += pixel.rgb() != expected[i].color;
                    }
                }
            }
            // Guards the colour check: an empty icon has no pixel of another colour either and
            // would pass it.
            EXPECT_GT(opaque, 20);
            EXPECT_EQ(otherColour, 0);
        }
    };
    const QRgb green = qRgb(0x2E, 0x7D, 0x32);
    const QRgb amber = qRgb(0xB2, 0x6A, 0x00);
    expectChips({{"Connection: Linked", green}, {"Webhook: Registered", green}});
    // An empty object is readable, unlike the array above: the missing fields count as not
    // connected and not registered, and no error is expected.
    backend.on("GET", "/api/channex/status/", ScriptedReply::json(200, QJsonObject{}));
    page->refresh();
    // The earlier status said connected, so waiting for the opposite makes sure that the new
    // answer is the one on show.
    ASSERT_TRUE(
        waitUntil([&] { return !page->isLoading() && page->status() && !page->status()->connected; }));
    ASSERT_TRUE(screenAtRest());
    expectChips({{"Connection: Offline", amber}, {"Webhook: Missing", amber}});
}

// Where the nights do not all fit, the grid shows each night's prices whole or not at all, at rest and after
// each step of the arrow keys: a price cut at the view's edge would read as another. Looked at over a range
// of widths, narrow and wide name columns alike.
TEST_F(PricingScreensTest, CalendarShowsEachNightWholeOrNotAtAll) {
    PriceCalendarGrid grid;
    grid.setData(PriceCalendar::fromJson(calendarAnswer(kToday)), {}, kToday);
    grid.show();
    int scrolled = 0;
    // Tries 25 widths, from 300 to 1188. The step of 37 keeps them from lining up with round
    // column widths.
    for (int width = 300; width <= 1200; width += 37) {
        SCOPED_TRACE(width);
        grid.resize(width, 400);
        // Lets the resize take effect, so that the scroll range and the name column are those of
        // the new width.
        QApplication::processEvents();
        QScrollBar* across = grid.horizontalScrollBar();
        // The part of the view to the right of the name column, in the viewport's own coordinates,
        // which is where prices may appear.
        const QRect prices(grid.nameColumnWidth(), 0, grid.viewport()->width() - grid.nameColumnWidth(),
                           grid.viewport()->height());
        // Visits the positions that single steps reach: a maximum of 300 with steps of 100 gives
        // 0, 100, 200 and 300. When everything fits, the maximum is 0 and the loop runs once; the
        // lower bound of 1 avoids a division by zero.
        for (int step = 0; step <= across->maximum() / std::max(1, across->singleStep()); ++step) {
            across->setValue(step * across->singleStep());
            for (int night = 0; night < grid.dates().size(); ++night) {
                const QRect cell = grid.cellRect(0, night);
                EXPECT_TRUE(prices.contains(cell) || !prices.intersects(cell))
                    << "night " << night << " at step " << step << " shows in part";
            }
        }
        scrolled += across->maximum() > 0 ? 1 : 0;
    }
    // A grid that never scrolls would pass the check above without showing anything, so more than
    // five of the widths must leave nights out of view.
    EXPECT_GT(scrolled, 5) << "the widths tried leave the nights room enough";
}

TEST_F(PricingScreensTest, PricingTabsFollowTheQuery) {
    EXPECT_EQ(PricingSettings::tabFromQuery(std::nullopt), 0);
    EXPECT_EQ(PricingSettings::tabFromQuery(QStringLiteral("")), 0);
    EXPECT_EQ(PricingSettings::tabFromQuery(QStringLiteral("2")), 2);
    // A number that names no tab falls back to the first one, as do a missing query and one that
    // is not a number.
    EXPECT_EQ(PricingSettings::tabFromQuery(QStringLiteral("7")), 0);
    EXPECT_EQ(PricingSettings::tabFromQuery(QStringLiteral("x")), 0);
    // The calendar and the seasonal list are both scripted before the push, so the settings page
    // gets an answer for either while its tabs are built.
    backend.on("GET", "/api/price-modifiers/price-calendar/",
               ScriptedReply::json(200, calendarAnswer(kToday)));
    backend.on("GET", "/api/price-modifiers/seasonal-override/", ScriptedReply::json(200, QJsonArray{}));
    auto* page = push<PricingSettings>([] { return new PricingSettings(0); });
    ASSERT_TRUE(page);
    ASSERT_TRUE(screenAtRest());
    saveShot(*navigator, "pricing_calendar");
    navigator->resize(1400, 800);
    ASSERT_TRUE(screenAtRest());
    saveShot(*navigator, "pricing_calendar_wide");
    page->tabs()->setCurrentIndex(3);
    ASSERT_TRUE(screenAtRest());
    saveShot(*navigator, "pricing_weekday");
}

}  // namespace
