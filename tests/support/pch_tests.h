#pragma once
#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include "core/money.h"

#include <ostream>

// Failed expectations show an amount as its decimal text rather than its bytes.
inline void PrintTo(const Money& amount, std::ostream* out) {
    *out << amount.toDecimalText().toStdString();
}
