#pragma once

#include "shared/models/guest.h"

#include <QWidget>

// The lasting notes of a guest, one bubble each for food allergies, special requests and notes for staff, in
// that order and trimmed; blank texts get no bubble, and with none the widget takes no space.
class GuestNotesBubbles : public QWidget {
    Q_OBJECT
public:
    explicit GuestNotesBubbles(const Guest& guest, QWidget* parent = nullptr);
};
