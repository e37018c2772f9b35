#pragma once

#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>
#include <utility>

// The client of the backend's tag definitions and assignments.
class TagService {
public:
    // The property's tags in the backend's order, with the total count that paged lists carry; the tag list
    // is not paged, so the count is always absent.
    static QCoro::Task<std::pair<QList<Tag>, std::optional<int>>> getTags();
};
