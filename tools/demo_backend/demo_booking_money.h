#pragma once

#include <QJsonArray>

// The demo property's room add-on products, served in the essentials.
QJsonArray demoRoomAddons();
