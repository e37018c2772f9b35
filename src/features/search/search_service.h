#pragma once

#include "features/search/search_models.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CancelToken;

// The global search. The backend does the matching and answers grouped in five sections.
class SearchService {
public:
    // GET /api/search/ with "q", then "type" and "limit" each only when given. A cancelled token fails the
    // request with the client's cancel kind; an answer that cannot be read raises JsonReadError.
    static QCoro::Task<SearchResults> search(QString q, std::optional<QString> type = std::nullopt,
                                             std::optional<int> limit = std::nullopt,
                                             std::shared_ptr<CancelToken> cancelToken = nullptr);
};
