#pragma once

#include "core/json_read.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

// Tells the user that a save went through although its answer could not be read: a warning snack bar on the
// window that holds the context (or the window beneath, when the context's page has closed). Nothing for a
// context that is gone.
void reportUnreadableSavedAnswer(QWidget* context);

// Awaits a write whose answer is the saved record. A refusal or a failed request raises as before, so the
// page stays open and shows it. A success whose answer cannot be read is still a save: the warning above is
// shown and none is returned, so the caller closes its page as saved and a retry can never send the record
// twice.
template <typename Record>
QCoro::Task<std::optional<Record>> awaitSavedWrite(QWidget* context, QCoro::Task<Record> write) {
    const QPointer<QWidget> page(context);
    const QPointer<QWidget> window(context ? context->window() : nullptr);
    bool unreadable = false;
    std::optional<Record> saved;
    try {
        saved = co_await std::move(write);
    } catch (const JsonReadError&) {
        unreadable = true;
    }
    if (unreadable) {
        reportUnreadableSavedAnswer(page ? page.data() : window.data());
    }
    co_return saved;
}
