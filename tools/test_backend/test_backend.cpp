/*
 * Runs a small HTTP/1.1 server on the loopback address that records what a client sends and
 * answers from a script. Bytes gather per socket in buffers_ until process() can cut a request out
 * of them; replyFor() then picks the answer, and record() stores and announces the request before
 * it closes the connection or passes the reply to answer(), which drops, parks, delays or writes
 * it. Call listen() before baseUrl(), since the port is known only then. Everything is driven by
 * Qt signals and timers, so nothing arrives or leaves unless the event loop runs.
 */
#include "test_backend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Upper-casing the method lets on("get", "/a") and a request for GET /a meet under the key "GET
// /a". The path stays case-sensitive.
QString routeKey(const QString& method, const QString& path) {
    return method.toUpper() + QLatin1Char(' ') + path;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 410:
            return "Gone";
        case 428:
            return "Precondition Required";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// The plus signs must be replaced before percent-decoding, or an encoded plus would turn into a
// space too: "a+b%2Bc" gives "a b+c".
QString decode(const QByteArray& text) {
    QByteArray plus = text;
    plus.replace('+', ' ');
    return QUrl::fromPercentEncoding(plus);
}

}  // namespace

// The first match wins when a header is repeated. An absent header and one sent with an empty
// value look the same here; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QJsonValue RecordedRequest::json() const {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isArray()) {
        return document.array();
    }
    if (document.isObject()) {
        return document.object();
    }
    return QJsonValue(QJsonValue::Null);
}

QString RecordedRequest::queryValue(const QString& key) const {
    for (const auto& [name, value] : query) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

ScriptedReply ScriptedReply::json(int status, const QJsonValue& body) {
    ScriptedReply reply;
    reply.status = status;
    if (body.isObject()) {
        reply.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    } else if (body.isArray()) {
        reply.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // QJsonDocument holds only an array or an object, so a bare value is serialised inside an
        // array and the brackets are cut off: 42 becomes "[42]", and the 2 bytes from index 1 are
        // "42".
        const QByteArray wrapped = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
        reply.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return reply;
}

ScriptedReply ScriptedReply::text(int status, const QByteArray& text) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = text;
    reply.contentType = "text/plain; charset=utf-8";
    return reply;
}

ScriptedReply ScriptedReply::html(int status, const QByteArray& html) {
    ScriptedReply reply = text(status, html);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// With the content type cleared, write() leaves the Content-Type header out altogether.
ScriptedReply ScriptedReply::empty(int status) {
    ScriptedReply reply;
    reply.status = status;
    reply.contentType.clear();
    return reply;
}

ScriptedReply ScriptedReply::never() {
    ScriptedReply reply;
    reply.hang = true;
    return reply;
}

// The close mode makes record() end the connection instead of calling answer(), so the status and
// body of this reply are not used.
ScriptedReply ScriptedReply::dropped() {
    ScriptedReply reply;
    reply.close = Close::afterRequest;
    return reply;
}

ScriptedReply ScriptedReply::cutMidRequest() {
    ScriptedReply reply;
    reply.close = Close::midRequest;
    return reply;
}

ScriptedReply ScriptedReply::streamed(qint64 totalBytes, qint64 chunkBytes, int intervalMs,
                                      bool announceLength) {
    ScriptedReply reply;
    reply.stream = Stream{totalBytes, chunkBytes, intervalMs, announceLength};
    return reply;
}

// Works on a copy, as heldBack() and withHeader() do, so the calls can be chained and the reply
// they start from can be reused.
ScriptedReply ScriptedReply::delayed(int milliseconds) const {
    ScriptedReply reply = *this;
    reply.delayMs = milliseconds;
    return reply;
}

ScriptedReply ScriptedReply::heldBack() const {
    ScriptedReply reply = *this;
    reply.held = true;
    return reply;
}

ScriptedReply ScriptedReply::withHeader(const QByteArray& name, const QByteArray& value) const {
    ScriptedReply reply = *this;
    reply.headers.append({name, value});
    return reply;
}

TestBackend::TestBackend(QObject* parent) : QObject(parent) {
    fallback_ =
        ScriptedReply::json(404, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
    connect(&server_, &QTcpServer::newConnection, this, &TestBackend::onNewConnection);
}

TestBackend::~TestBackend() {
    // The sockets outlive this object's members while QObject tears down its children: cut them loose first.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
        // This must come before abort(), which emits disconnected: the slot connected in
        // onNewConnection() would otherwise still run. server_ is declared first and so destroyed
        // last, and its child sockets would then signal into a buffers_ that is already gone.
        socket->disconnect(this);
        socket->abort();
    }
    server_.close();
}

// Port 0 lets the system choose a free port, which baseUrl() reads back from the server.
bool TestBackend::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

QUrl TestBackend::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

void TestBackend::on(const QString& method, const QString& path, const ScriptedReply& reply) {
    standing_.insert(routeKey(method, path), reply);
}

// Answers for the same route queue up and are used in the order they were added.
void TestBackend::onOnce(const QString& method, const QString& path, const ScriptedReply& reply) {
    queued_[routeKey(method, path)].append(reply);
}

void TestBackend::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void TestBackend::setFallback(const ScriptedReply& reply) {
    fallback_ = reply;
}

QList<RecordedRequest> TestBackend::requests(const QString& method, const QString& path) const {
    QList<RecordedRequest> matching;
    for (const auto& request : requests_) {
        if (request.method == method.toUpper() && request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

int TestBackend::count(const QString& method, const QString& path) const {
    return static_cast<int>(requests(method, path).size());
}

// n counts all the requests recorded since the last clearRequests(), including those that came
// before this call. Events are processed in slices of at most 20 ms so that the deadline is
// checked in between.
bool TestBackend::waitForRequests(int n, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (requests_.size() < n && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return requests_.size() >= n;
}

void TestBackend::releaseHeld() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& [socket, reply] : held) {
        // Without clearing the flag, answer() would park the reply again. A delay set on the reply
        // starts to count from here.
        reply.held = false;
        answer(socket, reply);
    }
}

void TestBackend::releaseFirstHeld() {
    if (held_.isEmpty()) {
        return;
    }
    // The entry may belong to a client that has since gone; its QPointer is then null and answer()
    // sends nothing, but the entry is still used up.
    auto [socket, reply] = held_.takeFirst();
    reply.held = false;
    answer(socket, reply);
}

void TestBackend::onNewConnection() {
    // One newConnection signal may stand for several waiting connections, hence the loop.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { process(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

// Called for each batch of bytes, which may hold part of a request or several. An incomplete
// request stays in the buffer and its head is parsed again on the next call, so nothing before
// record() may have a lasting effect.
void TestBackend::process(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        RecordedRequest request;
        request.method = QString::fromLatin1(requestLine.value(0));
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
                contentLength = value.toLongLong();
            }
        }
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
        if (question >= 0) {
            // The query is split before it is decoded, so an encoded "&" or "=" stays inside its
            // value. "a=1&b" gives ("a", "1") and ("b", "").
            for (const QByteArray& pair : target.mid(question + 1).split('&')) {
                const qsizetype equals = pair.indexOf('=');
                request.query.append({decode(equals < 0 ? pair : pair.left(equals)),
                                      equals < 0 ? QString() : decode(pair.mid(equals + 1))});
            }
        }
        if (cutsMidRequest(request)) {
            // Half of the body read, the rest left in the connection: closing it then resets it.
            const qsizetype half = contentLength / 2;
            if (buffer.size() < headerEnd + 4 + half) {
                return;
            }
            // The body is copied out first because buffer refers to the hash entry that the next
            // line removes. For a Content-Length of 10 it holds the first 5 bytes.
            request.body = buffer.mid(headerEnd + 4, half);
            buffers_.remove(socket);
            record(socket, request, replyFor(request));
            return;
        }
        // The 4 is the blank line that ends the head: with headerEnd at 60 and a Content-Length of
        // 10, the request is complete at 74 bytes. Without that header the body counts as empty.
        if (buffer.size() < headerEnd + 4 + contentLength) {
            return;
        }
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffer.remove(0, headerEnd + 4 + contentLength);
        record(socket, request, replyFor(request));
        // record() removes the entry when the reply closes the connection. The reference buffer is
        // then dangling, so the loop must not go round again.
        if (!buffers_.contains(socket)) {
            return;
        }
    }
}

// Looks at the queue without taking from it, since process() may ask several times while one
// request trickles in. The order of queued, standing and fallback answers must match replyFor(),
// which does the taking.
bool TestBackend::cutsMidRequest(const RecordedRequest& request) const {
    // A handler sees whole requests only; the scripted answers can be looked at before the body is in.
    if (handler_) {
        return false;
    }
    const QString key = routeKey(request.method, request.path);
    const auto queued = queued_.constFind(key);
    const ScriptedReply& next = queued != queued_.constEnd() && !queued->isEmpty() ? queued->first()
                                : standing_.contains(key)                          ? *standing_.constFind(key)
                                                                                   : fallback_;
    return next.close == ScriptedReply::Close::midRequest;
}

// The request is stored before the signal, so a slot already finds it in requests(). The reply was
// chosen before the call, so a slot that scripts a new answer affects later requests, not this
// one.
void TestBackend::record(QTcpSocket* socket, const RecordedRequest& request, const ScriptedReply& reply) {
    requests_.append(request);
    Q_EMIT requestReceived(request);
    if (reply.close == ScriptedReply::Close::midRequest) {
        // Removing the buffer tells process() to stop. abort() drops the connection at once, while
        // disconnectFromHost() below first lets pending output go out.
        buffers_.remove(socket);
        socket->abort();
    } else if (reply.close == ScriptedReply::Close::afterRequest) {
        buffers_.remove(socket);
        socket->disconnectFromHost();
    } else {
        answer(QPointer<QTcpSocket>(socket), reply);
    }
}

ScriptedReply TestBackend::replyFor(const RecordedRequest& request) {
    if (handler_) {
        if (auto reply = handler_(request)) {
            return *reply;
        }
    }
    const QString key = routeKey(request.method, request.path);
    auto queued = queued_.find(key);
    if (queued != queued_.end() && !queued->isEmpty()) {
        return queued->takeFirst();
    }
    return standing_.value(key, fallback_);
}

// A held reply is parked before its delay is looked at, so the delay begins on release. The
// QPointer turns null if the socket is deleted while the reply waits.
void TestBackend::answer(QPointer<QTcpSocket> socket, const ScriptedReply& reply) {
    if (reply.hang) {
        return;
    }
    if (reply.held) {
        held_.append({socket, reply});
        return;
    }
    if (reply.delayMs > 0) {
        QTimer::singleShot(reply.delayMs, this, [socket, reply] {
            if (socket) {
                write(socket, reply);
            }
        });
        return;
    }
    if (socket && reply.stream) {
        writeStream(socket, reply);
    } else if (socket) {
        write(socket, reply);
    }
}

void TestBackend::writeStream(QTcpSocket* socket, const ScriptedReply& reply) {
    const ScriptedReply::Stream stream = *reply.stream;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) {
        head += "Content-Type: " + reply.contentType + "\r\n";
    }
    // Without a length the client can tell the end of the body only by the connection closing, so
    // the head announces the close.
    head += stream.announceLength && stream.totalBytes >= 0
                ? "Content-Length: " + QByteArray::number(stream.totalBytes) + "\r\n"
                : QByteArray("Connection: close\r\n");
    socket->write(head + "\r\n");
    // Shared because connect() keeps its own copy of pump: the direct call and the signal-driven
    // ones must count down the same number.
    auto remaining = std::make_shared<qint64>(stream.totalBytes);
    const QByteArray chunk(stream.chunkBytes, 'x');
    QPointer<QTcpSocket> target(socket);
    // A few chunks wait in the socket at most, so the answer is made as fast as the client takes it.
    const auto pump = [this, target, remaining, chunk, paced = stream.intervalMs > 0] {
        do {
            // Also stops the calls that bytesWritten still triggers while a finished answer is
            // being flushed and closed.
            if (!target || target->state() != QAbstractSocket::ConnectedState) {
                return;
            }
            if (*remaining == 0) {
                target->disconnectFromHost();
                return;
            }
            // The count runs over all streams of this backend and is checked before a whole chunk
            // is written, so it can overshoot: a cap of 100 with chunks of 64 stops at 128.
            if (streamCap_ > 0 && streamedBytes_ >= streamCap_) {
                return;
            }
            // 10 bytes in chunks of 4 go out as 4, 4 and 2. An endless stream keeps its -1, which
            // never reaches 0, and sends full chunks.
            const qint64 size = *remaining < 0 ? chunk.size() : qMin<qint64>(chunk.size(), *remaining);
            target->write(chunk.constData(), size);
            streamedBytes_ += size;
            if (*remaining > 0) {
                *remaining -= size;
            }
        } while (!paced && target->bytesToWrite() < 4 * chunk.size());
    };
    if (stream.intervalMs > 0) {
        // As a child of the socket, the timer ends with it. Each tick sends one chunk, the first
        // after one full interval.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, this, pump);
        timer->start(stream.intervalMs);
    } else {
        connect(socket, &QTcpSocket::bytesWritten, this, pump);
        pump();
    }
}

void TestBackend::write(QTcpSocket* socket, const ScriptedReply& reply) {
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) {
        out += "Content-Type: " + reply.contentType + "\r\n";
    }
    for (const auto& [name, value] : reply.headers) {
        out += name + ": " + value + "\r\n";
    }
    // The exact length lets the client find the end of the body while the connection stays open
    // for its next request.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: keep-alive\r\n\r\n";
    out += reply.body;
    socket->write(out);
}
