#pragma once

#include <QColor>
#include <QString>

#include <optional>

struct UserConfig;

// The colour and label a travel agency's bookings and holds are shown with.
struct OtaBrand {
    QColor color;
    QString label;
};

// The label of an agency code from the configuration's agency list; the code itself when it is not listed.
QString otaLabel(const UserConfig& config, const QString& code);

// None for the empty code (a front-desk booking has no brand); otherwise the agency's brand colour, fully
// opaque, and its label.
std::optional<OtaBrand> otaBrand(const UserConfig& config, const QString& code);
