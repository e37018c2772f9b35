#pragma once

#include "shared/backend_error.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

class QHBoxLayout;
class QScrollArea;

// The body of a history screen: a row of controls (the range, a filter) above an area that shows the loading
// indicator, an error, a notice or the list, and the loads that fill it, of which only the newest counts.
class HistoryListView : public QWidget {
    Q_OBJECT
public:
    explicit HistoryListView(QWidget* parent = nullptr);

    // The row above the area; its margins are the screen's.
    QHBoxLayout* controls() const { return controls_; }
    // Shows content in the area in place of what it showed.
    void setContent(QWidget* content);
    // The rows in a scrolling column, no wider than maxWidth.
    static QScrollArea* rowList(const QList<QWidget*>& rows, int maxWidth, const QString& objectName);

    // Starts a load, of which only the newest counts: a loud one shows the loading indicator until it ends.
    // Clears the last failure.
    int startLoad(bool loud);
    // Awaits the load started with ticket. Unless the view is gone or a later load (a new range or filter)
    // has superseded it, ends the loading and hands on the answer, or none with the failure kept in error().
    template <typename T>
    QCoro::Task<> finishLoad(int ticket, QCoro::Task<T> request,
                             std::type_identity_t<std::function<void(std::optional<T>)>> settled);
    // Sets aside every load still running; nothing is loading then.
    void dropLoads();

    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }

private:
    QHBoxLayout* controls_;
    QWidget* area_;
    int generation_ = 0;
    bool loading_ = true;
    std::optional<QString> error_;
};

template <typename T>
QCoro::Task<> HistoryListView::finishLoad(
    int ticket, QCoro::Task<T> request, std::type_identity_t<std::function<void(std::optional<T>)>> settled) {
    QPointer<HistoryListView> self(this);
    std::exception_ptr failure;
    std::optional<T> answer;
    try {
        answer = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || ticket != generation_) {
        co_return;
    }
    if (failure) {
        error_ = backendFormError(failure);
    }
    loading_ = false;
    settled(std::move(answer));
}
