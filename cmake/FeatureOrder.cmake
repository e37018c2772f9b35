# The features from the bottom up: a feature may include the records and services (never the ui/ screens) of
# the features before it, and none after it. cmake/LayeringCheck.cmake enforces it.
set(DOVREL_FEATURE_ORDER
    tags feedback credit reports housekeeping folios rooms_setup channel_manager pricing settings staff
    authentication cashier_shift getting_started guests booking_money invoices inventory expense restaurant
    hall_reservations bookings board online_orders night_audit audit search app_menu)

# Temporary: the includes that still break the layering while the features are being reshaped, as
# "<file or folder/> -> <include or folder/>" (paths under src/). Configuring reports the entries no longer
# needed; this list is to be emptied, never added to.
set(DOVREL_LAYERING_PENDING
    "features/board/ui/room_reservations_home_container.cpp -> features/getting_started/ui/help_screens.h"
    "features/bookings/ui/folio_and_bulk_reservation_form.cpp -> features/feedback/ui/app_feedback_form.h"
    "features/bookings/ui/folio_and_bulk_reservation_form.cpp -> features/guests/ui/guest_searchable_dropdown.h"
    "features/bookings/ui/reservation_detail_block.cpp -> features/tags/ui/object_tags.h"
    "features/bookings/ui/room_reservation_detail.cpp -> features/guests/ui/guest_box.h"
    "features/bookings/ui/room_reservation_form.cpp -> features/feedback/ui/app_feedback_form.h"
    "features/bookings/ui/room_reservation_form.cpp -> features/guests/ui/guest_searchable_dropdown.h"
    "features/folios/ui/folio_detail_screen.cpp -> features/guests/ui/guest_box.h"
    "features/folios/ui/folio_detail_screen.cpp -> features/tags/ui/object_tags.h"
    "features/folios/ui/folio_update_form.cpp -> features/guests/ui/guest_searchable_dropdown.h"
    "features/guests/ui/guest_box.cpp -> features/tags/ui/object_tags.h")
