/*
 * Turns a list of room ids into a wrapping row of coloured name labels, one for each id in the
 * given order, built once in the constructor.
 */
#include "features/board/ui/blocked_rooms_wrap.h"
#include "shared/ui/plain_label.h"

#include "shared/models/rooms_models.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/label.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>

namespace {

// Scans from the front for each id, so the first room that matches gives the name; 42 without a
// match gives "#42".
QString roomName(qint64 id, const QList<Room>& rooms) {
    for (const Room& room : rooms) {
        if (room.id == id) {
            return room.name;
        }
    }
    return QStringLiteral("#%1").arg(id);
}

}  // namespace

BlockedRoomsWrap::BlockedRoomsWrap(const QList<qint64>& roomIds, const QList<Room>& rooms, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("blocked_rooms_wrap"));
    auto* flow = new FlowLayout(this, 8, 8);
    for (qint64 id : roomIds) {
        auto* name = plainLabel(roomName(id, rooms));
        name->setFont(themeFont(TextRole::labelLarge));
        name->setStyleSheet(
            QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSecondaryContainer)));
        flow->addWidget(new Label({themeColor(ColorRole::secondaryContainer), name}));
    }
}
