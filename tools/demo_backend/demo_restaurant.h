#pragma once

#include <QJsonArray>

// The demo restaurant's menu for the property's essentials: its categories (one taken out) and the dishes
// beyond the breakfast ones (one taken out).
QJsonArray demoMenuCategories();
QJsonArray demoExtraDishes();
