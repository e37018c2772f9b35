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
    "features/folios/ui/room_reservation_form.cpp -> features/guests/guest_service.h"
    "features/folios/ui/booking_list_rows.cpp -> features/housekeeping/ui/room_status_badge.h"
    "features/folios/ui/folio_and_bulk_reservation_form.cpp -> features/feedback/ui/app_feedback_form.h"
    "features/folios/ui/folio_and_bulk_reservation_form.cpp -> features/guests/ui/guest_searchable_dropdown.h"
    "features/folios/ui/folio_detail_screen.cpp -> features/guests/ui/guest_box.h"
    "features/folios/ui/folio_detail_screen.cpp -> features/tags/ui/object_tags.h"
    "features/folios/ui/folio_update_form.cpp -> features/guests/ui/guest_searchable_dropdown.h"
    "features/folios/ui/reservation_detail_block.cpp -> features/housekeeping/ui/room_status_badge.h"
    "features/folios/ui/reservation_detail_block.cpp -> features/tags/ui/object_tags.h"
    "features/folios/ui/reservation_inventory_screen.cpp -> features/inventory/ui/inventory_transaction_form.h"
    "features/folios/ui/reservation_inventory_screen.cpp -> features/inventory/ui/transaction_title_and_body.h"
    "features/folios/ui/room_reservation_detail.cpp -> features/guests/ui/guest_box.h"
    "features/folios/ui/room_reservation_form.cpp -> features/feedback/ui/app_feedback_form.h"
    "features/folios/ui/room_reservation_form.cpp -> features/guests/ui/guest_searchable_dropdown.h"
    "features/folios/ui/room_reservations_home_container.cpp -> features/getting_started/ui/help_screens.h"
    "features/folios/ui/room_selector.cpp -> features/housekeeping/ui/room_status_badge.h"
    "features/guests/ui/guest_box.cpp -> features/tags/ui/object_tags.h"
    "features/online_orders/ui/online_orders_screen.cpp -> features/folios/ui/booking_engine_payment_dialog.h"
    "shared/models/inventory_models.h -> features/folios/folio_models.h"
    "shared/services/online_orders_service.h -> features/online_orders/online_room_order.h"
    "shared/services/room_services.h -> features/folios/availability_models.h")
