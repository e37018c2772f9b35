/*
 * Prepares a signed-in session with scripted stock and expense settings, and shows one page at a
 * time inside a navigator. The replies are scripted on the backend first, then the session loads
 * its user from them, so a page opened by a test finds the settings in place.
 */
#pragma once

#include "../folios/session_backend_test.h"
#include "router/ui/navigator.h"
#include "screenshots.h"

#include <QJsonArray>

#include <functional>
#include <memory>

// A signed-in property whose store keeps towels and soap at two locations and whose office books expenses.
class StoreScreenTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        QJsonObject config = fixtures::userConfig();
        config.insert(
            "inventory_transaction_types",
            QJsonArray{QJsonArray{1, "Return"}, QJsonArray{10, "Transfer"}, QJsonArray{50, "Purchase"},
                       QJsonArray{60, "Loss"}, QJsonArray{70, "Damage"}, QJsonArray{80, "Theft"}});
        config.insert("inventory_locations",
                      QJsonArray{QJsonArray{5, "Main store"}, QJsonArray{15, "Guest room"}});
        config.insert("units", QJsonArray{QJsonArray{"PCS", "Pieces"}});
        // Each option is an id and its label, so a test that picks "Utilities" deals with id 2.
        config.insert("expense_categories",
                      QJsonArray{QJsonArray{1, "Supplies"}, QJsonArray{2, "Utilities"}});
        config.insert("payment_modes", QJsonArray{QJsonArray{1, "Cash"}, QJsonArray{2, "Card"}});
        QJsonObject essentials = fixtures::essentials({fixtures::room(12)}, {fixtures::roomType(1)});
        essentials.insert(
            "inventory_stock_items",
            QJsonArray{QJsonObject{{"id", 1}, {"name", "Towel"}, {"unit", "PCS"}, {"par_level", 5}},
                       QJsonObject{{"id", 2}, {"name", "Soap"}, {"unit", "PCS"}, {"par_level", 0}}});
        fixtures::signedIn(backend, 100, essentials);
        // Has to be scripted before the request below, which is what brings the configuration into
        // the session.
        backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
        ASSERT_TRUE(await(session->getUserInfo()));
    }
    void TearDown() override {
        // The navigator is a member and would otherwise outlive the base teardown, leaving its
        // pages alive after the session's cleanup.
        navigator.reset();
        SessionTest::TearDown();
    }

    // Returns null when the base page is not a Page. A second call replaces the navigator and
    // deletes the earlier one.
    template <typename Page>
    Page* open(std::function<QWidget*()> factory, int width = 1000) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase(std::move(factory));
        navigator->resize(width, 720);
        navigator->show();
        return qobject_cast<Page*>(navigator->basePage());
    }

    std::unique_ptr<Navigator> navigator;
};
