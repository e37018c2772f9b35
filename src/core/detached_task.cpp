#include "core/detached_task.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcDetached, "dovrel.tasks")

namespace {

QCoro::Task<> logDetachedFailure(QCoro::Task<> task, const char* what) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qCWarning(lcDetached).noquote() << what << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcDetached).noquote() << what << "failed";
    }
}

}  // namespace

void detach(QCoro::Task<> task, const char* what) {
    // A task dropped before it ends keeps running and frees itself when it is done.
    logDetachedFailure(std::move(task), what);
}
