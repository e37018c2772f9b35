#pragma once

#include "features/channel_manager/channex_models.h"

#include <QCoro/QCoroTask>

// The channel-manager link's report. Throws the HTTP client's error, or a read error for a body that cannot
// be read, so that both end as a failed load.
class ChannelManagerService {
public:
    static QCoro::Task<ChannexStatus> fetchStatus();
};
