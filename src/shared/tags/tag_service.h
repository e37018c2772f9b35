#pragma once

#include "shared/crud_grid_paging.h"
#include "shared/models/tag.h"

#include <QCoro/QCoroTask>

// The client of the backend's tag definitions and assignments.
class TagService {
public:
    // The property's tags in the backend's order, in the page shape the card grid loads; the tag list is not
    // paged, so the total is always absent.
    static QCoro::Task<CrudPage<Tag>> getTags();
};
