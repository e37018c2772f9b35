/*
 * Sends each organisation, menu and tag request to a scripted backend and compares method, path,
 * query and body with a table. Expected bodies for taxes and settings come from the records' own
 * writers, so those entries check that the record is passed on, not how it is written. Category
 * bodies are compared with literal JSON. A second test scripts refusals and unreadable replies and
 * checks which kind of error reaches the caller.
 */
#include "session/settings_services.h"
#include "examples.h"
#include "request_cases.h"
#include "shared/tags/tag_service.h"

namespace {

using json_edit::parse;
using OrgConfigurationServiceTest = RequestCaseTest;

// The rates are texts, and components without a use are sent with a rate of "0" instead of being
// left out.
QJsonObject taxJson() {
    return parse(R"({"id": 2, "title": "VAT", "editable": true, "comp_1": "CGST", "comp_1_rate": "9.00",
      "comp_2": "SGST", "comp_2_rate": "9.00", "comp_3": "", "comp_3_rate": "0", "comp_4": "", "comp_4_rate": "0",
      "comp_5": "", "comp_5_rate": "0", "comp_2_compound": false, "comp_3_compound": false,
      "comp_4_compound": false, "comp_5_compound": false})")
        .toObject();
}

// A dish is the shared product answer plus menu properties, so it keeps id 6 and tax id 2; the
// menu paths and the tax_id below rely on that.
QJsonObject dishJson() {
    QJsonObject dish = examples::product();
    dish.insert("properties", parse(R"({"category": 3, "priority": 50, "best_seller": true})"));
    return dish;
}

QJsonObject categoryJson() {
    return parse(R"({"id": 3, "name": "Starters", "priority": 1, "deleted": false})").toObject();
}

TEST_F(OrgConfigurationServiceTest, EachOperationSendsItsRequest) {
    const BackendTax tax = BackendTax::fromJson(taxJson());
    const MenuItem dish = MenuItem::fromJson(dishJson());
    QJsonObject dishBody = dish.toJson();
    // The dish's writer does not provide this key on its own; the expected request has the tax id
    // added beside what toJson() gives. The update uses the same body.
    dishBody.insert("tax_id", 2);
    const MenuCategory category = MenuCategory::fromJson(categoryJson());
    OrgConfigurableSettings settings;
    // Changing one setting makes the body differ from that of a default record, so a call that
    // ignored its argument would fail.
    settings.requireOpenShift = true;
    const QJsonObject ok{{"ok", true}};
    // Undefined means that no body is expected, as for the reads, the deletes and updateOrgUser,
    // which puts both of its values, 42 and 80, in the path.
    const QJsonValue none = QJsonValue(QJsonValue::Undefined);
    // The login history must be present but may be empty.
    const QJsonObject user = parse(R"({"settings": {"id": 5, "role": 80, "login_history": []}, "id": 42,
        "email": "frontdesk@example.com"})")
                                 .toObject();

    // The results differ in kind: createTax hands back the reply map as it came, while
    // createMenuItem and createMenuCategory read the reply into a record equal to the one sent.
    // The two menu deletes show that both a 200 with a body and an empty 204 count as success.
    expectRequests({
        {"fetchTaxes",
         [] { EXPECT_EQ(await(OrgConfigurationService::fetchTaxes()).first().comp2, "SGST"); },
         "GET",
         "/api/tax/",
         {},
         none,
         ScriptedReply::json(200, QJsonArray{taxJson()})},
        {"createTax",
         [&] { EXPECT_EQ(await(OrgConfigurationService::createTax(tax)), ok); },
         "POST",
         "/api/tax/",
         {},
         tax.toJson(),
         ScriptedReply::json(201, ok)},
        {"updateTax",
         [&] { await(OrgConfigurationService::updateTax(tax, 2)); },
         "PUT",
         "/api/tax/2/",
         {},
         tax.toJson(),
         ScriptedReply::json(200, ok)},
        {"updateOrg",
         [&] { await(OrgConfigurationService::updateOrg(settings)); },
         "PUT",
         "/api/user/org/",
         {},
         settings.toJson(),
         ScriptedReply::json(200, ok)},
        {"getOrgUsers",
         [] { EXPECT_EQ(await(OrgConfigurationService::getOrgUsers()).first().id, 42); },
         "GET",
         "/api/user/org-users/",
         {},
         none,
         ScriptedReply::json(200, QJsonArray{user})},
        {"updateOrgUser",
         [] { await(OrgConfigurationService::updateOrgUser(42, 80)); },
         "PUT",
         "/api/user/org-users/42/80/",
         {},
         none,
         ScriptedReply::json(200, ok)},
        {"fetchMenuItems",
         [] { EXPECT_EQ(await(OrgConfigurationService::fetchMenuItems()).size(), 1); },
         "GET",
         "/api/menu/",
         {},
         none,
         ScriptedReply::json(200, QJsonArray{dishJson()})},
        {"createMenuItem",
         [&] { EXPECT_EQ(await(OrgConfigurationService::createMenuItem(dish)), dish); },
         "POST",
         "/api/menu/",
         {},
         dishBody,
         ScriptedReply::json(201, dishJson())},
        {"updateMenuItem",
         [&] { await(OrgConfigurationService::updateMenuItem(dish, 6)); },
         "PUT",
         "/api/menu/6/",
         {},
         dishBody,
         ScriptedReply::json(200, dishJson())},
        {"deleteMenuItem",
         [] { await(OrgConfigurationService::deleteMenuItem(6)); },
         "DELETE",
         "/api/menu/6/",
         {},
         none,
         ScriptedReply::json(200, ok)},
        {"fetchMenuCategories",
         [] { EXPECT_EQ(await(OrgConfigurationService::fetchMenuCategories()).size(), 1); },
         "GET",
         "/api/menu/categories/",
         {},
         none,
         ScriptedReply::json(200, QJsonArray{categoryJson()})},
        {"createMenuCategory",
         [&] { EXPECT_EQ(await(OrgConfigurationService::createMenuCategory(category)), category); },
         "POST",
         "/api/menu/categories/",
         {},
         categoryJson(),
         ScriptedReply::json(201, categoryJson())},
        {"updateMenuCategory",
         [&] { await(OrgConfigurationService::updateMenuCategory(category, 3)); },
         "PUT",
         "/api/menu/categories/3/",
         {},
         categoryJson(),
         ScriptedReply::json(200, categoryJson())},
        {"deleteMenuCategory",
         [] { await(OrgConfigurationService::deleteMenuCategory(3)); },
         "DELETE",
         "/api/menu/categories/3/",
         {},
         none,
         ScriptedReply::empty(204)},
        {"getTags",
         [] {
             // The backend answers with a plain array, which becomes a page holding the items and
             // no total. The missing total means that the count is not known, which is different
             // from 0.
             const CrudPage<Tag> page = await(TagService::getTags());
             // A failed ASSERT here leaves only the lambda, not the whole test, but that is enough
             // to keep the index 1 below from being used on a shorter list.
             ASSERT_EQ(page.items.size(), 2);
             EXPECT_EQ(page.items[1].name, "VIP");
             EXPECT_FALSE(page.total.has_value());
         },
         "GET",
         "/api/tags/",
         {},
         none,
         ScriptedReply::json(200, parse(R"([{"id": 1, "name": "Honeymoon", "category": 20, "color_code": 5},
                                            {"id": 2, "name": "VIP", "category": 40, "color_code": 1}])"))},
    });
}

TEST_F(OrgConfigurationServiceTest, FailuresReachTheCaller) {
    // The role is part of the path, so the reply has to be registered under 100 to match the call.
    // The 403 then arrives with its status intact.
    backend.on("PUT", "/api/user/org-users/42/100/",
               ScriptedReply::json(403, parse(R"({"detail": "Forbidden"})")));
    EXPECT_EQ(awaitHttpError(OrgConfigurationService::updateOrgUser(42, 100)).statusCode(), 403);

    // The reply is a proper list, but its only user lacks `settings` and `email`, so the whole
    // call fails and no partly filled user is returned.
    backend.on("GET", "/api/user/org-users/", ScriptedReply::json(200, parse(R"([{"id": 1}])")));
    EXPECT_THROW(await(OrgConfigurationService::getOrgUsers()), JsonReadError);

    // Here the outer array is right and the element is wrong: 3 is a number where a tag object is
    // needed.
    backend.on("GET", "/api/tags/", ScriptedReply::json(200, parse(R"([3])")));
    EXPECT_THROW(await(TagService::getTags()), JsonReadError);

    // The status says success, but the text "saved" is not JSON. Since updateOrg has to return a
    // map, this is a read error and not an HttpError.
    backend.on("PUT", "/api/user/org/", ScriptedReply::text(200, "saved"));
    EXPECT_THROW(await(OrgConfigurationService::updateOrg({})), JsonReadError);

    // A default-built tax is enough here, because the outcome depends on the scripted 500 alone.
    // Server errors take the same way to the caller as the 403 above.
    backend.on("POST", "/api/tax/", ScriptedReply::json(500, parse(R"({"detail": "Server error"})")));
    EXPECT_EQ(awaitHttpError(OrgConfigurationService::createTax({})).statusCode(), 500);
}

}  // namespace
