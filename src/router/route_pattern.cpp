/*
 * Compares paths with route patterns segment by segment, and reads text values from a path or
 * query as whole numbers.
 */
#include "router/route_pattern.h"

namespace {

QStringList segmentsOf(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

// segments_ is split from the member pattern_, since the argument is already moved from; pattern_
// must therefore stay declared first.
RoutePattern::RoutePattern(QString pattern) : pattern_(std::move(pattern)), segments_(segmentsOf(pattern_)) {}

std::optional<PathParams> RoutePattern::match(const QString& path) const {
    const QStringList parts = segmentsOf(path);
    if (parts.size() != segments_.size()) {
        return std::nullopt;
    }
    PathParams params;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& segment = segments_.at(i);
        if (segment.startsWith(QLatin1Char(':'))) {
            // "/rooms/:id" against "/rooms/7" stores "7" under "id".
            params.insert(segment.mid(1), parts.at(i));
        } else if (segment != parts.at(i)) {
            return std::nullopt;
        }
    }
    return params;
}

qint64 pathInteger(const PathParams& params, const QString& name) {
    bool ok = false;
    // A missing name yields an empty string, which fails the conversion and throws just as "7a"
    // does.
    const qint64 value = params.value(name).toLongLong(&ok);
    if (!ok) {
        throw RouteParameterError("path parameter " + name.toStdString() + " is not a whole number");
    }
    return value;
}

std::optional<qint64> lenientInteger(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    // " 2 " gives 2, "2x" gives nothing.
    const qint64 value = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}
