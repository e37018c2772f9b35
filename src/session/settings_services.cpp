/*
 * Carries the property-level settings to and from the backend. Each method awaits one request on
 * the shared HttpClient and gives the response to a helper that builds the result: a list, a
 * single record or a plain JSON object. Nothing is kept between calls, so a caller holding a
 * fetched list has to update or fetch it again after a change.
 */
#include "session/settings_services.h"

#include "core/http_client.h"
#include "shared/service_support.h"

namespace {

// Each of these paths serves the whole collection as it stands and a single entry through
// pathWithId.
const QString taxPath = QStringLiteral("/api/tax/");
const QString menuPath = QStringLiteral("/api/menu/");
const QString categoriesPath = QStringLiteral("/api/menu/categories/");

// Adds the id of the dish's tax as a separate tax_id key to what toJson writes: a dish whose tax
// has id 5 gets "tax_id": 5. Creating and updating both use this body, so they cannot drift apart.
OrderedJsonObject menuItemBody(const MenuItem& item) {
    OrderedJsonObject body = item.toJson();
    body.insert(QStringLiteral("tax_id"), item.tax.id);
    return body;
}

}  // namespace

QCoro::Task<QList<BackendTax>> OrgConfigurationService::fetchTaxes() {
    const HttpResponse response = co_await HttpClient::instance().get(taxPath);
    co_return listAnswer<BackendTax>(response, BackendTax::fromJson);
}

// The record is taken by value because a coroutine keeps its parameters in its own frame; the
// caller's object may be gone before the answer arrives.
QCoro::Task<QJsonObject> OrgConfigurationService::createTax(BackendTax tax) {
    const HttpResponse response = co_await HttpClient::instance().post(taxPath, tax.toJson());
    co_return mapAnswer(response);
}

// The entry to change is chosen by the id argument alone, not by anything in the record.
QCoro::Task<QJsonObject> OrgConfigurationService::updateTax(BackendTax tax, qint64 id) {
    const HttpResponse response = co_await HttpClient::instance().put(pathWithId(taxPath, id), tax.toJson());
    co_return mapAnswer(response);
}

// Sends the record whole, so it should come from OrgConfigurableSettings::fromUserConfig; a
// default-constructed one would send false, 0 and empty texts for whatever was not filled in.
QCoro::Task<QJsonObject> OrgConfigurationService::updateOrg(OrgConfigurableSettings settings) {
    const HttpResponse response =
        co_await HttpClient::instance().put(QStringLiteral("/api/user/org/"), settings.toJson());
    co_return mapAnswer(response);
}

QCoro::Task<QList<OrgUser>> OrgConfigurationService::getOrgUsers() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/user/org-users/"));
    co_return listAnswer<OrgUser>(response, OrgUser::fromJson);
}

// Both values travel in the path and the request has no body: account 7 with role 100 becomes
// /api/user/org-users/7/100/. The id is that of OrgUser, not the one in its settings.
QCoro::Task<QJsonObject> OrgConfigurationService::updateOrgUser(qint64 id, qint64 role) {
    const QString path = QStringLiteral("/api/user/org-users/%1/%2/").arg(id).arg(role);
    const HttpResponse response = co_await HttpClient::instance().put(path);
    co_return mapAnswer(response);
}

QCoro::Task<QList<MenuItem>> OrgConfigurationService::fetchMenuItems() {
    const HttpResponse response = co_await HttpClient::instance().get(menuPath);
    co_return listAnswer<MenuItem>(response, MenuItem::fromJson);
}

// The returned dish is read from the response, so it holds what the backend answered and not a
// copy of the argument.
QCoro::Task<MenuItem> OrgConfigurationService::createMenuItem(MenuItem item) {
    const HttpResponse response = co_await HttpClient::instance().post(menuPath, menuItemBody(item));
    co_return recordAnswer<MenuItem>(response, MenuItem::fromJson);
}

QCoro::Task<MenuItem> OrgConfigurationService::updateMenuItem(MenuItem item, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(menuPath, id), menuItemBody(item));
    co_return recordAnswer<MenuItem>(response, MenuItem::fromJson);
}

QCoro::Task<QJsonObject> OrgConfigurationService::deleteMenuItem(qint64 id) {
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(menuPath, id));
    co_return mapAnswer(response);
}

QCoro::Task<QList<MenuCategory>> OrgConfigurationService::fetchMenuCategories() {
    const HttpResponse response = co_await HttpClient::instance().get(categoriesPath);
    co_return listAnswer<MenuCategory>(response, MenuCategory::fromJson);
}

// Unlike a dish, a category needs no extra key, so its toJson is the body as it is.
QCoro::Task<MenuCategory> OrgConfigurationService::createMenuCategory(MenuCategory category) {
    const HttpResponse response = co_await HttpClient::instance().post(categoriesPath, category.toJson());
    co_return recordAnswer<MenuCategory>(response, MenuCategory::fromJson);
}

QCoro::Task<MenuCategory> OrgConfigurationService::updateMenuCategory(MenuCategory category, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(categoriesPath, id), category.toJson());
    co_return recordAnswer<MenuCategory>(response, MenuCategory::fromJson);
}

// Sends one request for the category itself and none for dishes.
QCoro::Task<QJsonObject> OrgConfigurationService::deleteMenuCategory(qint64 id) {
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(categoriesPath, id));
    co_return mapAnswer(response);
}
