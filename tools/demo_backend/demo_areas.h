#pragma once

#include "test_backend.h"

#include <QJsonObject>

#include <functional>
#include <optional>

// Each area of the demo property answers its own requests in a file of its own (demo_<area>.cpp) and
// registers itself with a static DemoArea, so areas are added without touching a shared list. An answer of
// none passes the request on to the next area. Only signed-in requests reach the areas.
using DemoAnswer = std::function<std::optional<ScriptedReply>(const RecordedRequest&)>;

struct DemoArea {
    explicit DemoArea(DemoAnswer answer);
};

// The currency of the property the demo account is switched to ("EUR", or "KWD" for the Kuwaiti one).
QString demoPropertyCurrency();

// The registered areas' answers, in no particular order.
const std::vector<DemoAnswer>& demoAreas();

// Areas that keep session state of their own (the signed-in staff member, the open shift) adjust the
// configuration the property answers GET /api/user/ with.
using DemoConfigPatch = std::function<void(QJsonObject& config)>;

struct DemoConfigArea {
    explicit DemoConfigArea(DemoConfigPatch patch);
};

const std::vector<DemoConfigPatch>& demoConfigPatches();

// Whether the property asks for a staff sign-in while nobody is signed in on the session: the session may
// then look at everything but change nothing, and money lists are withheld.
bool demoStaffSignInMissing();

// Whether the property's prices hold their tax (the configuration's "product_prices_includes_tax", as the
// session reads it now): the invoices of table orders and event-space bookings then take the tax out of their
// prices instead of adding it on top, as a folio's invoice does by its own setting.
bool demoProductPricesIncludeTax();

// Areas whose lists the session loads with the essentials (stock items) add them to that answer.
struct DemoEssentialsArea {
    explicit DemoEssentialsArea(DemoConfigPatch patch);
};
const std::vector<DemoConfigPatch>& demoEssentialsPatches();
