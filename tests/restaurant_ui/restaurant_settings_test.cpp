/*
 * Drives the restaurant settings page and its dish, table and category forms against a scripted
 * backend, checking what they show and which requests they send. The fixture signs a session in
 * with a few dishes, two categories and one tax, then opens pages on a Navigator through push,
 * which also catches the value a page closes with. Form tests script the reply first, then fill in
 * the form, submit it and wait for the result or the recorded request. The tab query cases need
 * neither session nor window, so they stand apart from the fixture.
 */
#include "features/restaurant/ui/restaurant_settings.h"
#include "../folios/session_backend_test.h"
#include "../restaurant/restaurant_fixtures.h"
#include "form_typing.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

// Prices go in as strings, as the backend's lists carry them, while a saved dish is expected to
// send them back as numbers. Category, priority and the best seller flag sit in the nested
// properties object.
QJsonObject menuDishJson(qint64 id, const char* name, const char* price, const char* mode2, qint64 category,
                         bool deleted = false) {
    return QJsonObject{
        {"id", id},
        {"name", name},
        {"unit", "UNT"},
        {"stock_keeping_unit", 100},
        {"tax", QJsonObject{{"id", 1}, {"title", "VAT"}}},
        {"price", price},
        {"price_mode2", mode2},
        {"price_mode3", "0"},
        {"apply_discount", true},
        {"levy_basis", 0},
        {"deleted", deleted},
        {"properties", QJsonObject{{"category", category}, {"priority", 7}, {"best_seller", false}}}};
}

// The tax has five numbered component slots, and only the first is in use: comp_1 is "VAT" at
// 7.00, while comp_2 to comp_5 have an empty name and a rate of 0.00.
QJsonObject taxJson() {
    QJsonObject tax{{"id", 1}, {"title", "VAT"}, {"editable", false}};
    for (int i = 1; i <= 5; ++i) {
        tax.insert(QStringLiteral("comp_%1").arg(i), i == 1 ? "VAT" : "");
        tax.insert(QStringLiteral("comp_%1_rate").arg(i), i == 1 ? "7.00" : "0.00");
    }
    return tax;
}

// Stays suspended until the page closes, long after push has returned. Both parameters are taken
// by value so that the coroutine's frame owns them: with references it would resume on variables
// that are gone.
QCoro::Task<> keepSettingsResult(Completer<QVariant> closed, std::shared_ptr<std::optional<QVariant>> out) {
    *out = co_await closed;
}

class RestaurantSettingsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Each dish has a part to play: 7 is an ordinary one, 8 has a second price and belongs to
        // a deleted category, and 9 is itself deleted, so the table must leave it out.
        QJsonObject lists =
            fixtures::essentials({}, {},
                                 QJsonArray{menuDishJson(7, "Caesar Salad", "12.50", "0", 2),
                                            menuDishJson(8, "Salmon", "18.00", "19.00", 3),
                                            menuDishJson(9, "Old Salad", "5.00", "0", 2, true)});
        lists.insert(
            "menu_categories",
            QJsonArray{QJsonObject{{"id", 2}, {"name", "Starters"}, {"priority", 5}, {"deleted", false}},
                       QJsonObject{{"id", 3}, {"name", "Fish"}, {"priority", 4}, {"deleted", true}}});
        lists.insert("taxes", QJsonArray{taxJson()});
        // The sign-in replies have to be scripted before getUserInfo asks for them, and that call
        // has to finish before a page is built, since the tests take their dishes from the
        // session.
        fixtures::signedIn(backend, 100, lists);
        ASSERT_TRUE(await(session->getUserInfo()));
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new QWidget; });
        navigator->resize(1000, 700);
        // The window is really shown because isVisible is false for any widget whose window is
        // hidden, and the search error is checked that way.
        navigator->show();
    }
    void TearDown() override {
        // The pages are destroyed before the base fixture's own teardown runs, so none of them
        // outlives what that teardown takes down.
        navigator.reset();
        SessionTest::TearDown();
    }
    template <typename Page>
    Page* push(std::function<QWidget*()> factory) {
        // The result is shared with the coroutine and stays empty while the page is open, so
        // result->has_value() is how a test learns that the page has closed.
        auto running = keepSettingsResult(navigator->push(std::move(factory)), result);
        // The cast gives null when the page on top is of another type, which is why callers assert
        // the pointer before using it.
        return qobject_cast<Page*>(navigator->top());
    }

    std::unique_ptr<Navigator> navigator;
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
};

TEST(RestaurantSettingsTabs, TheTabQueryOpensDishesUnlessItNamesAnotherTab) {
    // Only "1" and "2" pick another tab. A missing, empty, negative or non-numeric query falls
    // back to tab 0, and so does "3", which is one past the last tab.
    const struct {
        std::optional<QString> query;
        int tab;
    } cases[] = {{std::nullopt, 0}, {"", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}, {"tables", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RestaurantSettings::tabFromQuery(c.query), c.tab)
            << c.query.value_or("<none>").toStdString();
    }
}

TEST_F(RestaurantSettingsTest, DishesTableHidesTakenOutDishesAndSearchNeedsThreeCharacters) {
    auto* settings = push<RestaurantSettings>([] { return new RestaurantSettings(0); });
    ASSERT_TRUE(settings);
    auto* page = settings->findChild<KitchenMenuSettingsPage*>();
    ASSERT_TRUE(page);
    saveShot(*navigator, "restaurant_settings_dishes");
    EXPECT_EQ(page->table()->shownRowKeys(), (QStringList{"menu_item_row_7", "menu_item_row_8"}));
    // A disabled category still names the dish's category; a price of 0 is an empty cell.
    EXPECT_EQ(page->table()->cellOfRow("menu_item_row_8", 1)->text, "Fish");
    // Dish 7 has "0" for both of its extra prices, so this cell has to be empty rather than show a
    // zero.
    EXPECT_EQ(page->table()->cellOfRow("menu_item_row_7", 3)->text, "");
    EXPECT_FALSE(page->table()->cellOfRow("menu_item_row_7", 5)->text.isEmpty());
    EXPECT_TRUE(page->table()->cellOfRow("menu_item_row_7", 5)->text.contains("12.50"));

    // The search text is trimmed and its case ignored: "  SAL " becomes "sal", which is found in
    // both "Caesar Salad" and "Salmon". One letter more, "sala", leaves only dish 7. "Old Salad"
    // would match as well but stays hidden because it is deleted.
    page->search()->setText("  SAL ");
    EXPECT_EQ(page->table()->shownRowKeys(), (QStringList{"menu_item_row_7", "menu_item_row_8"}));
    page->search()->setText("  SALA ");
    EXPECT_EQ(page->table()->shownRowKeys(), (QStringList{"menu_item_row_7"}));
    page->search()->setText("sa");  // too short: the message shows and the last filter stays
    EXPECT_EQ(page->filter(), "sala");
    auto* error = page->findChild<QLabel*>("menu_item_search_error");
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), "Enter at-least three characters to search");
    // An empty search is not treated as too short: it takes the message away and drops the "sala"
    // filter, so both rows are back.
    page->search()->clear();
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(page->table()->shownRowKeys().size(), 2);

    settings->tabs()->setCurrentIndex(1);
    saveShot(*navigator, "restaurant_settings_categories");
}

TEST_F(RestaurantSettingsTest, EditedDishSendsIdZeroAndClosesAsSavedEvenWhenTheRefetchFails) {
    backend.on("PUT", "/api/menu/7/", ScriptedReply::json(200, menuDishJson(7, "Caesar", "13", "0", 2)));
    // The save itself succeeds and only the reload of the dish list fails. The form must still
    // close with true, since the dish is already stored by then.
    backend.on("GET", "/api/menu/", ScriptedReply::json(500, QJsonObject{{"detail", "down"}}));
    // The dish is copied, and the factory below captures the copy, so the form does not depend on
    // the session's list, which a reload may replace.
    const MenuItem dish = session->menuItems().first();
    auto* form = push<MenuItemForm>([dish] { return new MenuItemForm(dish); });
    ASSERT_TRUE(form);
    form->findChild<FormTextField*>("field_menu_item_price")->lineEdit()->setText("13");
    saveShot(*navigator, "restaurant_settings_dish_form");
    form->submit();
    form->submit();  // a second tap while busy sends nothing more
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    // The first star goes through the shared pointer and the second through the optional, which is
    // known to be filled after the wait above.
    EXPECT_EQ(**result, QVariant(true));
    const QList<RecordedRequest> puts = backend.requests("PUT", "/api/menu/7/");
    ASSERT_EQ(puts.size(), 1);
    // Comparing the whole body as text works because QJsonObject writes its keys in sorted order.
    // The id is 0 although the URL names dish 7, the typed "13" and the stored "0" go out as
    // numbers, and tax_id is sent beside the tax object.
    EXPECT_EQ(
        QString::fromUtf8(QJsonDocument(puts.first().json().toObject()).toJson(QJsonDocument::Compact)),
        R"({"apply_discount":true,"deleted":false,"id":0,"levy_basis":0,"name":"Caesar Salad","price":13,)"
        R"("price_mode2":0,"price_mode3":0,"properties":{"best_seller":false,"category":2,"priority":7},)"
        R"("stock_keeping_unit":100,"tax":{"id":1,"title":"VAT"},"tax_id":1,"unit":"UNT"})");
    EXPECT_EQ(backend.requests("GET", "/api/menu/").size(), 1);
}

TEST_F(RestaurantSettingsTest, ADishPriceBelowZeroOrTooLargeToReadIsRefusedAndNothingIsSent) {
    using namespace form_typing;
    backend.on("PUT", "/api/menu/7/", ScriptedReply::json(200, menuDishJson(7, "Caesar", "0", "0", 2)));
    const MenuItem dish = session->menuItems().first();
    auto* form = push<MenuItemForm>([dish] { return new MenuItemForm(dish); });
    ASSERT_TRUE(form);
    // Requests made up to here are dropped, so what is recorded from now on comes from the form.
    backend.clearRequests();
    struct Case {
        const char* field;
        const char* typed;
        QString message;
    };
    // Two kinds of refusal are covered: a readable number below the lower bound, and a number too
    // large to be taken as one, which gets the "numeric" message although it is written in digits.
    for (const Case& c : {Case{"price", "-13", "Value must be greater than or equal to 0."},
                          Case{"price", "1e30", "Value must be numeric."},
                          Case{"priceMode2", "-1", "Value must be greater than or equal to 0."},
                          Case{"priceMode3", "99999999999999999", "Value must be numeric."}}) {
        // The good text is remembered and typed back at the end of the round, so each case has
        // just one bad field and the last submit starts from a valid form.
        const QString before = input(form, c.field)->text();
        typeInto(form, c.field, c.typed);
        pressSubmit(form);
        ASSERT_TRUE(requestsAnswered(backend));
        ASSERT_EQ(writes(backend).join(", ").toStdString(), "") << c.field << " " << c.typed;
        EXPECT_EQ(errorUnder(form, c.field), c.message) << c.field << " " << c.typed;
        typeInto(form, c.field, before);
    }
    // Zero is the lowest price allowed, so the same form that refused -13 must now send its PUT.
    typeInto(form, "price", "0");
    pressSubmit(form);
    ASSERT_TRUE(waitUntil([&] { return writes(backend) == QStringList{"PUT /api/menu/7/"}; }));
    // The fallback of -1 tells a price that is missing or not a number apart from a real 0.
    EXPECT_EQ(backend.requests("PUT", "/api/menu/7/").first().json().toObject().value("price").toDouble(-1),
              0);
}

TEST_F(RestaurantSettingsTest, TableFormCountsTheNamesButSendsTheWholeText) {
    backend.on("POST", "/api/restaurant/tables/",
               ScriptedReply::json(201, restaurant_fixtures::tableJson(30, "T1")));
    auto* form = push<RestaurantTableForm>([] { return new RestaurantTableForm; });
    ASSERT_TRUE(form);
    auto* submit = form->findChild<QPushButton*>("form_submit");
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->text(), "Add");
    // The text mixes four separators: a comma, a full-width comma, an ideographic comma and a line
    // break. It splits into T1, T2, T3, T4 and T1 again, and the repeated name counts once, which
    // gives the 4 on the button.
    const QString typed = QString::fromUtf8("T1, T2，T3、T4\nT1");
    form->findChild<FormTextAreaField*>("field_table_name")->editor()->setPlainText(typed);
    EXPECT_EQ(submit->text(), "Add 4 tables");
    saveShot(*navigator, "restaurant_settings_table_form");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    const QList<RecordedRequest> posts = backend.requests("POST", "/api/restaurant/tables/");
    ASSERT_EQ(posts.size(), 1);
    // The count is only for the button: the request carries the text as typed, with its separators
    // and the second T1. Comparing whole objects also catches any extra key.
    EXPECT_EQ(posts.first().json().toObject(), (QJsonObject{{"id", 0}, {"name", typed}, {"deleted", false}}));
}

TEST_F(RestaurantSettingsTest, SavedCategoryRefetchesTheSessionCategories) {
    backend.on("POST", "/api/menu/categories/",
               ScriptedReply::json(
                   201, QJsonObject{{"id", 4}, {"name", "Drinks"}, {"priority", 50}, {"deleted", false}}));
    backend.on(
        "GET", "/api/menu/categories/",
        ScriptedReply::json(
            200,
            QJsonArray{QJsonObject{{"id", 2}, {"name", "Starters"}, {"priority", 5}, {"deleted", false}},
                       QJsonObject{{"id", 4}, {"name", "Drinks"}, {"priority", 50}, {"deleted", false}}}));
    auto* form = push<MenuCategoryForm>([] { return new MenuCategoryForm; });
    ASSERT_TRUE(form);
    form->findChild<FormTextField*>("field_menu_category_name")->lineEdit()->setText("Drinks");
    auto* priority = form->findChild<FormTextField*>("field_menu_category_priority");
    EXPECT_EQ(priority->lineEdit()->text(), "50");
    // A priority has to be a whole number, so 12.5 is refused and no POST goes out. The form stays
    // usable, and the same instance is submitted again once the field reads 50.
    priority->lineEdit()->setText("12.5");
    form->submit();
    EXPECT_TRUE(backend.requests("POST", "/api/menu/categories/").isEmpty());
    priority->lineEdit()->setText("50");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(backend.requests("POST", "/api/menu/categories/").first().json().toObject(),
              (QJsonObject{{"id", 0}, {"name", "Drinks"}, {"priority", 50}, {"deleted", false}}));
    EXPECT_EQ(session->menuCategories().size(), 2);
}

}  // namespace
