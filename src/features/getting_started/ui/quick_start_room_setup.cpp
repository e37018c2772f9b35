#include "features/getting_started/ui/quick_start_room_setup.h"

#include <QWidget>

QCoro::Task<> showQuickStartRoomSetup(QWidget* context, PropertyType initialType) {
    Q_UNUSED(context);
    Q_UNUSED(initialType);
    co_return;
}
