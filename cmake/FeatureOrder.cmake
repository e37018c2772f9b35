# The features from the bottom up: a feature may include the records and services (never the ui/ screens) of
# the features before it, and none after it. cmake/LayeringCheck.cmake enforces it.
set(DOVREL_FEATURE_ORDER
    tags feedback credit reports housekeeping folios rooms_setup channel_manager pricing settings staff
    authentication cashier_shift getting_started guests booking_money invoices inventory expense restaurant
    hall_reservations bookings day_list board online_orders night_audit audit search app_menu)

# Temporary: the includes that still break the layering while the features are being reshaped, as
# "<file or folder/> -> <include or folder/>" (paths under src/). Configuring reports the entries no longer
# needed; this list is to be emptied, never added to.
set(DOVREL_LAYERING_PENDING)
