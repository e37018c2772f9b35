#pragma once

#include <QString>

struct UserConfig;

// The label of a payment mode by its code text ("4"): the first of the configuration's payment modes with
// that code. The code text itself when no mode has it or the text is not a whole number; no built-in labels.
QString paymentModeLabel(const UserConfig& config, const QString& code);
