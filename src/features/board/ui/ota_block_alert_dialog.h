#pragma once

#include "features/folios/ota_block.h"

#include <QDialog>

// The details of a travel-agency hold, with "Convert to Booking", which closes the dialog with the result
// convertToBooking so the caller opens the new-booking form for the hold.
class OtaBlockAlertDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int convertToBooking = 2;

    explicit OtaBlockAlertDialog(const OTABlock& hold, QWidget* parent = nullptr);
};
