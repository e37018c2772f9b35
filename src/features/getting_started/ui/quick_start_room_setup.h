#pragma once

#include "features/getting_started/property_type.h"

#include <QCoro/QCoroTask>

class QWidget;

// Opens the sheet that creates a room type and all its rooms; completes when the sheet closes.
QCoro::Task<> showQuickStartRoomSetup(QWidget* context, PropertyType initialType = PropertyType::hotel);
