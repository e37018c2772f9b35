#pragma once

#include "shared/crud_grid_paging.h"
#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

// The client of the backend's tag definitions and assignments.
class TagService {
public:
    // The property's tags in the backend's order, in the page shape the card grid loads; the tag list is not
    // paged, so the total is always absent.
    static QCoro::Task<CrudPage<Tag>> getTags();
    static QCoro::Task<Tag> createTag(Tag tag);
    static QCoro::Task<Tag> updateTag(Tag tag, qint64 id);
    // Attach and detach one tag on one object ("reservation", "folio", "guest"); neither sends a body, and
    // neither changes the property's tag list.
    static QCoro::Task<QJsonObject> assignTag(QString model, qint64 objectId, Tag tag);
    static QCoro::Task<QJsonObject> unassignTag(QString model, qint64 objectId, Tag tag);

    // The category of the tags that fit the objects of a model name; 0 (no tag has it) for an unknown name.
    static qint64 categoryOfModel(const QString& model);
};
