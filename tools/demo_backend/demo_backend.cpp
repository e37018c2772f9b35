/*
 * Puts each request through one fixed chain: a scripted replacement, else the demo's own answer,
 * which may then be edited, dropped or held back. The public calls only queue rules; answer() uses
 * them up, and the first match in queue order is taken and removed. Only the drop of every n-th
 * write stays in force until it is changed.
 */
#include "demo_backend.h"

#include "demo_property.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

DemoBackend::DemoBackend(QObject* parent) : TestBackend(parent) {
    setHandler([this](const RecordedRequest& request) { return answer(request); });
}

void DemoBackend::holdNext(const QString& method, const QString& path) {
    holdNext([method, path](const RecordedRequest& request) {
        return request.method == method && request.path == path;
    });
}

void DemoBackend::holdNext(RequestMatch matches) {
    holds_.append(std::move(matches));
}

void DemoBackend::editNext(const QString& method, const QString& path, JsonEdit edit) {
    editNext([method, path](
                 const RecordedRequest& request) { return request.method == method && request.path == path; },
             std::move(edit));
}

void DemoBackend::editNext(RequestMatch matches, JsonEdit edit) {
    edits_.append(Edit{std::move(matches), std::move(edit)});
}

void DemoBackend::replyNext(RequestMatch matches, ScriptedReply reply) {
    replacements_.append(Replacement{std::move(matches), std::move(reply)});
}

void DemoBackend::dropAnswerNext(RequestMatch matches) {
    drops_.append(std::move(matches));
}

void DemoBackend::setDropEveryNthWrite(int n) {
    // A negative n counts as 0, which turns these drops off.
    dropEvery_ = std::max(0, n);
    writesSinceDrop_ = 0;
}

std::optional<ScriptedReply> DemoBackend::answer(const RecordedRequest& request) {
    // A replaced request never reaches the demo, and it leaves edits, drops and holds waiting for
    // a later one.
    for (qsizetype i = 0; i < replacements_.size(); ++i) {
        if (replacements_.at(i).matches(request)) {
            return replacements_.takeAt(i).reply;
        }
    }
    std::optional<ScriptedReply> reply = demoAnswer(request);
    if (!reply) {
        return reply;
    }
    for (qsizetype i = 0; i < edits_.size(); ++i) {
        if (edits_.at(i).matches(request)) {
            const JsonEdit edit = edits_.takeAt(i).edit;
            // An answer that is neither an array nor an object is handed to the edit as an empty
            // object.
            const QJsonDocument document = QJsonDocument::fromJson(reply->body);
            QJsonValue body =
                document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
            edit(body);
            reply->body = body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
            break;
        }
    }
    bool drop = false;
    for (qsizetype i = 0; i < drops_.size() && !drop; ++i) {
        if (drops_.at(i)(request)) {
            drops_.removeAt(i);
            drop = true;
        }
    }
    // With n = 3 two writes are answered and the third is dropped. A write that a one-off drop
    // already took is counted too.
    if (dropEvery_ > 0 && request.method != QLatin1String("GET") && ++writesSinceDrop_ >= dropEvery_) {
        writesSinceDrop_ = 0;
        drop = true;
    }
    if (drop) {
        // The demo's records already took the write; only its answer is lost.
        reply->close = ScriptedReply::Close::afterRequest;
        // Returning here keeps a matching hold for a later request.
        return reply;
    }
    for (qsizetype i = 0; i < holds_.size(); ++i) {
        if (holds_.at(i)(request)) {
            holds_.removeAt(i);
            return reply->heldBack();
        }
    }
    return reply;
}
