#pragma once

#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHash>
#include <QList>

class FlowLayout;

// Attaches the property's tags of the object's kind to one object and detaches them. Every press sends its
// request at once and shows its check mark before the answer; there is no save step. A press the backend
// refuses returns its button to the stored state and says why in a snack bar; after a lost answer the views
// beneath load again. The owner reloads the object after the dialog closes.
class TagsDialog : public QDialog {
    Q_OBJECT
public:
    // The property's tags are the session's list, read once when the dialog opens.
    TagsDialog(QList<Tag> objectTags, QString model, qint64 objectId, QList<Tag> propertyTags,
               QWidget* parent = nullptr);

    const QList<Tag>& selected() const { return selected_; }
    bool isSelected(qint64 tagId) const;

    // Opens the dialog for the session's tags and completes when it is closed, however that happens.
    static QCoro::Task<> show(QWidget* context, QList<Tag> objectTags, QString model, qint64 objectId);

private:
    void rebuildButtons();
    void setSelected(const Tag& tag, bool selected);
    QCoro::Task<> toggle(Tag tag, bool wasSelected);

    QList<Tag> selected_;
    QString model_;
    qint64 objectId_;
    QList<Tag> candidates_;
    QWidget* buttons_ = nullptr;
    FlowLayout* flow_ = nullptr;
    // The presses of each tag's button so far: only the latest one's failure sets the button back.
    QHash<qint64, int> presses_;
};
