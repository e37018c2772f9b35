#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

using PathParams = QMap<QString, QString>;

// A path pattern of the route table: fixed segments and parameters written ":name", each matching one
// non-empty segment.
class RoutePattern {
public:
    explicit RoutePattern(QString pattern);

    const QString& fullPath() const { return pattern_; }
    // The parameters of a path that matches the whole pattern; nothing for any other path.
    std::optional<PathParams> match(const QString& path) const;

private:
    QString pattern_;
    QStringList segments_;
};

// A path parameter that the route needs as a whole number but that holds something else.
class RouteParameterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a path parameter strictly as a whole number.
qint64 pathInteger(const PathParams& params, const QString& name);

// Reads a query value leniently: absent when missing or not a whole number.
std::optional<qint64> lenientInteger(const std::optional<QString>& text);
