#pragma once

#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

// The tag row of one object: an outlined chip per tag, then a chip that opens the tag dialog ("Add Tags", or
// "Update" when the object has tags). When the dialog closes, in whatever way, the row runs the owner's
// change operation and waits for it; the owner reloads the object and builds the row anew.
class ObjectTags : public QWidget {
    Q_OBJECT
public:
    using ChangeOperation = std::function<QCoro::Task<>()>;

    // The tags are the object's, taken from the session's list in that list's order.
    ObjectTags(QString model, qint64 objectId, QList<Tag> tags, ChangeOperation onChanged,
               QWidget* parent = nullptr);

    // The object's tags as the owner builds them: the session's tags whose id the object carries, in the
    // session list's order.
    static QList<Tag> tagsOf(const QList<Tag>& sessionTags, const QList<qint64>& tagIds);
    // The outline colour of a tag's colour code; codes outside 1 to 5 get a neutral grey.
    static QColor chipColor(qint64 colorCode);

    QCoro::Task<> openDialog();

private:
    QString model_;
    qint64 objectId_;
    QList<Tag> tags_;
    ChangeOperation onChanged_;
};
