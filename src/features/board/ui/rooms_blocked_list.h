#pragma once

#include "features/folios/blocked_rooms.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

class ArrowedText;

// The room blockers of a date range as cards, with the forms to add, change and delete them. It opens on the
// range from two weeks ago to 72 days ahead.
class RoomsBlockedList : public QWidget {
    Q_OBJECT
public:
    explicit RoomsBlockedList(QWidget* parent = nullptr);

    QDateTime listStart() const { return listStart_; }
    QDateTime listEnd() const { return listEnd_; }
    // A new range refetches the list when it differs from the one shown.
    void setListRange(const QDateTime& start, const QDateTime& end);

    GenericCrudGridPagination<BlockedRooms>* grid() const { return grid_; }

private:
    QVariantMap fetchArguments() const;
    QCoro::Task<> selectRange();
    QCoro::Task<QVariant> openForm(std::optional<BlockedRooms> blocker);
    std::pair<QWidget*, QWidget*> card(const BlockedRooms& blocker);

    QDateTime listStart_;
    QDateTime listEnd_;
    ArrowedText* rangeText_;
    GenericCrudGridPagination<BlockedRooms>* grid_;
};
