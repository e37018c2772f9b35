#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

// The close dialog's answer: what goes back to the guest and what the property keeps.
struct SecurityDepositCloseResult {
    Money returned;
    Money forfeited;
};

// The kept amount the dialog previews while typing: the text read as an amount and held within 0 and the
// deposit's amount; a text that cannot be read counts as 0.
Money depositKeptPreview(const QString& text, Money depositAmount);

// The result of a kept-amount text, or none when it is empty, unreadable, below 0 or above the deposit.
std::optional<SecurityDepositCloseResult> depositCloseResult(const QString& text, Money depositAmount);
