#pragma once

#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

#include <optional>

class QTabWidget;
template <typename T>
class GenericCrudGridPagination;

// The property's rooms set-up: the rooms, room types, add-ons and stay restrictions, one tab each.
class RoomsConfiguration : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabCount = 4;

    explicit RoomsConfiguration(std::optional<int> initialTab = std::nullopt, QWidget* parent = nullptr);

    // The tab a route's "tab" text opens: its whole-number value from 0 to 3, else the first tab.
    static int tabFromQuery(const std::optional<QString>& tab);

    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
};

// The session's rooms as cards, disabled ones included; refreshing asks the session to reload them.
class RoomListPage : public QWidget {
    Q_OBJECT
public:
    explicit RoomListPage(QWidget* parent = nullptr);

    GenericCrudGridPagination<Room>* grid() const { return grid_; }

    // "Default Rate: " and the room type's nightly price with two decimals (a
    // currency's own three where it has them), no currency.
    static QString defaultRateText(const Room& room);

private:
    std::pair<QWidget*, QWidget*> card(const Room& room) const;

    GenericCrudGridPagination<Room>* grid_;
};
