/*
 * Builds the JSON body of a booking update straight from the struct's fields and checks none of
 * them: ids and counts still at 0 and empty notes go out as they stand, while start and end pass
 * through momentValue.
 */
#include "features/folios/reservation_update_out.h"

#include "shared/json_record.h"
#include "shared/models/folio_json.h"

using namespace folio_json;

QJsonObject ReservationUpdateOut::toJson() const {
    return QJsonObject{{"room", json::valueOrNull(room)},
                       {"room_type", roomType},
                       {"guest", guest},
                       {"start", momentValue(start)},
                       {"end", momentValue(end)},
                       {"meal_plan", mealPlan},
                       {"adults", adults},
                       {"children", children},
                       {"notes", notes},
                       {"kitchen_notes", kitchenNotes},
                       {"skip_daily_service", skipDailyService}};
}
