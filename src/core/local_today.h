#pragma once

#include "core/clock.h"

#include <QDate>

// Today's calendar day where the desk is, on the application's clock (tests move it).
inline QDate localToday() {
    return Clock::instance().now().toLocalTime().date();
}
