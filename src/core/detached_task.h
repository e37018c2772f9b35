#pragma once

#include <QCoro/QCoroTask>

#include <utility>

// Lets a task run on that nobody awaits (a reload after a click, a refresh on showing a page). Whatever it
// throws is logged with `what` (a literal naming the task), so a failure never vanishes.
void detach(QCoro::Task<> task, const char* what);

namespace detail {
template <typename T>
QCoro::Task<> withoutResult(QCoro::Task<T> task) {
    co_await std::move(task);
}
}  // namespace detail

template <typename T>
void detach(QCoro::Task<T> task, const char* what) {
    detach(detail::withoutResult(std::move(task)), what);
}
