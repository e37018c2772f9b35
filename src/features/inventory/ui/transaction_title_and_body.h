#pragma once

#include "shared/models/inventory_models.h"

#include <QWidget>

#include <utility>

// The card of one stock transaction: item, quantity and unit against the locations and the type; below them
// who recorded it and when, the booking (when asked for) and the notes.
std::pair<QWidget*, QWidget*> transactionTitleAndBody(const InventoryTransaction& transaction,
                                                      QWidget* context, bool showReservation);
