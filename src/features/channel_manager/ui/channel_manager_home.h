#pragma once

#include "features/channel_manager/channex_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QStackedLayout;
class QToolButton;

// The read-only dashboard of the channel-manager link: connection, counters, room-type mapping, recent
// pushes and bookings. A failed load shows its error with Refresh.
class ChannelManagerHome : public QWidget {
    Q_OBJECT
public:
    explicit ChannelManagerHome(QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    std::optional<QString> errorText() const { return error_; }
    const std::optional<ChannexStatus>& status() const { return status_; }

    void refresh();

private:
    QCoro::Task<> fetchStatus();
    void showState();
    QWidget* dashboard(const ChannexStatus& status);

    bool loading_ = true;
    std::optional<QString> error_;
    std::optional<ChannexStatus> status_;
    QWidget* content_;
    QToolButton* refreshButton_;
};
