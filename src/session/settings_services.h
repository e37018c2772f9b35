#pragma once

#include "session/settings_models.h"
#include "shared/models/backend_tax.h"
#include "shared/models/menu_category.h"
#include "shared/models/menu_item.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

// The client of the property-level settings: taxes, the editable settings, user accounts and their roles,
// dishes and menu categories. Operations throw the HTTP client's error when the backend refuses, and a
// JsonReadError when the answer cannot be read.
class OrgConfigurationService {
public:
    static QCoro::Task<QList<BackendTax>> fetchTaxes();
    static QCoro::Task<QJsonObject> createTax(BackendTax tax);
    static QCoro::Task<QJsonObject> updateTax(BackendTax tax, qint64 id);

    static QCoro::Task<QJsonObject> updateOrg(OrgConfigurableSettings settings);

    static QCoro::Task<QList<OrgUser>> getOrgUsers();
    static QCoro::Task<QJsonObject> updateOrgUser(qint64 id, qint64 role);

    static QCoro::Task<QList<MenuItem>> fetchMenuItems();
    static QCoro::Task<MenuItem> createMenuItem(MenuItem item);
    static QCoro::Task<MenuItem> updateMenuItem(MenuItem item, qint64 id);
    static QCoro::Task<QJsonObject> deleteMenuItem(qint64 id);

    static QCoro::Task<QList<MenuCategory>> fetchMenuCategories();
    static QCoro::Task<MenuCategory> createMenuCategory(MenuCategory category);
    static QCoro::Task<MenuCategory> updateMenuCategory(MenuCategory category, qint64 id);
    static QCoro::Task<QJsonObject> deleteMenuCategory(qint64 id);
};
