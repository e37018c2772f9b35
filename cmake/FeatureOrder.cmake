# The features from the bottom up: a feature may include the records and services (never the ui/ screens) of
# the features before it, and none after it. cmake/LayeringCheck.cmake enforces it.
set(DOVREL_FEATURE_ORDER
    app_update feedback tags credit housekeeping reports audit search expense authentication settings
    channel_manager staff cashier_shift getting_started guests folios hall_reservations restaurant inventory
    online_orders booking_money invoices night_audit app_menu)

# Temporary: the includes that still break the layering while the features are being reshaped, as
# "<file or folder/> -> <include or folder/>" (paths under src/). Configuring reports the entries no longer
# needed; this list is to be emptied, never added to.
set(DOVREL_LAYERING_PENDING
    "features/authentication/ui/email_login_screen.cpp -> features/app_update/ui/version_check.h"
    "features/authentication/ui/email_login_screen.cpp -> features/settings/ui/language_selector.h"
    "features/authentication/ui/log_out_screen.cpp -> features/staff/staff_services.h"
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
    "features/folios/ui/room_reservations_box_view.cpp -> features/app_update/ui/version_check.h"
    "features/folios/ui/room_reservations_home_container.cpp -> features/app_update/ui/version_check.h"
    "features/folios/ui/room_reservations_home_container.cpp -> features/getting_started/ui/help_screens.h"
    "features/folios/ui/room_selector.cpp -> features/housekeeping/ui/room_status_badge.h"
    "features/guests/guest_service.h -> features/folios/folio_models.h"
    "features/guests/ui/guest_booking_history.h -> features/folios/folio_models.h"
    "features/guests/ui/guest_box.cpp -> features/tags/ui/object_tags.h"
    "features/guests/ui/guest_searchable_dropdown.h -> features/folios/folio_models.h"
    "features/hall_reservations/ui/hall_money_tabs.cpp -> features/booking_money/ui/advance_payments_widget.h"
    "features/hall_reservations/ui/hall_money_tabs.cpp -> features/booking_money/ui/reservation_addons.h"
    "features/hall_reservations/ui/hall_money_tabs.cpp -> features/invoices/ui/invoice_detail_screen.h"
    "features/hall_reservations/ui/hall_money_tabs.cpp -> features/invoices/ui/invoice_draft_screen.h"
    "features/hall_reservations/ui/hall_reservation_detail.cpp -> features/guests/ui/guest_box.h"
    "features/hall_reservations/ui/hall_reservation_form.cpp -> features/guests/ui/guest_searchable_dropdown.h"
    "features/invoices/ui/invoice_settle_form.cpp -> features/credit/ui/company_form.h"
    "features/night_audit/ui/night_audit_snapshot_screen.cpp -> features/reports/ui/report_summary_views.h"
    "features/online_orders/ui/online_orders_screen.cpp -> features/folios/ui/booking_engine_payment_dialog.h"
    "features/reports/ui/reports_home.cpp -> features/app_update/ui/version_check.h"
    "features/restaurant/ui/add_reservation.cpp -> features/feedback/ui/app_feedback_form.h"
    "features/restaurant/ui/restaurant_open_orders.cpp -> features/app_update/ui/version_check.h"
    "features/restaurant/ui/restaurant_open_orders.cpp -> features/getting_started/ui/help_screens.h"
    "features/settings/ui/hall_configurations.cpp -> features/hall_reservations/hall_service.h"
    "features/settings/ui/restaurant_settings.cpp -> features/restaurant/restaurant_rules.h"
    "features/settings/ui/restaurant_settings.cpp -> features/restaurant/restaurant_service.h"
    "features/settings/ui/restaurant_settings.h -> features/restaurant/restaurant_table.h"
    "features/settings/ui/rooms_configuration.cpp -> features/channel_manager/ui/restrictions_list.h"
    "shared/models/inventory_models.h -> features/folios/folio_models.h"
    "shared/services/online_orders_service.h -> features/online_orders/online_room_order.h"
    "shared/services/room_services.h -> features/folios/availability_models.h"
    "shared/services/room_services.h -> features/settings/price_calendar_models.h"
    "shared/services/settings_services.h -> features/settings/models.h")
