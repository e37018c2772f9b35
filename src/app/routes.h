#pragma once

#include "router/ui/app_router.h"

class QObject;

// The navigator ids of the application's shells.
namespace shells {
inline const QString layout = QStringLiteral("layout_shell");
inline const QString unauthenticated = QStringLiteral("unauthenticated_shell");
inline const QString hall = QStringLiteral("hall_reservation_shell");
inline const QString restaurant = QStringLiteral("restaurant_shell");
inline const QString inventory = QStringLiteral("inventory_shell");
inline const QString expense = QStringLiteral("expense_shell");
}  // namespace shells

// The route table of the whole application: the authenticated shell with its four feature shells, then the
// unauthenticated shell.
QList<RouteDef> appRouteTable();
QList<ShellDef> appShells();

// The application-wide router, created on first use.
AppRouter& routes();
// The root navigator: prompts and dialogs over the whole application open on it.
Navigator* rootNavigatorKey();
// Observes the restaurant shell's navigator: the open-orders screen learns from it when it shows again.
QObject* restaurantRouteObserver();
