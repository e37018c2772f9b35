#pragma once

#include <QJsonArray>

// The demo property's tags (bookings, folios and guests), served in the essentials and by /api/tags/.
QJsonArray demoTags();
