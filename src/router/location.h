#pragma once

#include "core/http_client.h"

#include <QString>

#include <optional>

// A place in the application: a path with an optional ordered query, as the router reports and matches it.
struct Location {
    QString path = QStringLiteral("/");
    QueryParams query;

    // Reads "/settings/rooms?tab=2"; a missing leading "/" is added and a trailing "/" dropped (except for
    // "/").
    static Location parse(const QString& text);
    QString toString() const;

    std::optional<QString> queryValue(const QString& key) const;
    bool operator==(const Location& other) const = default;
};
