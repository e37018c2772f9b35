#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The demo property's tags (bookings, folios and guests), served in the essentials and by /api/tags/.
QJsonArray demoTags();

// The name of a guest of the register (one added through the demo included); empty for an unknown id.
QString demoGuestName(qint64 guestId);
// The guest record of the register as the guest list answers it; empty for an unknown id.
QJsonObject demoGuest(qint64 guestId);
// The guests added to the register in the demo (the search finds them too).
QJsonArray demoAddedGuests();
