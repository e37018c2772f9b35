#pragma once

#include "core/json_reader.h"

#include <QByteArray>

#include <optional>

namespace json {

// Parses a whole JSON text with simdjson, several times faster than Qt's parser on large answers, and gives
// its top value as a view for the strict readers. The views keep the parsed document alive. None when the
// bytes are not one well-formed JSON value.
std::optional<Value> parseWithSimdjson(const QByteArray& bytes);

}  // namespace json
