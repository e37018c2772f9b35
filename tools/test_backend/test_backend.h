#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpSocket;

struct RecordedRequest {
    QString method;
    QString path;                          // decoded, without the query
    QList<QPair<QString, QString>> query;  // decoded, in the order sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
    bool hasHeader(const QByteArray& name) const;
    QJsonValue json() const;  // the body parsed as JSON (null when empty or not JSON)
    QString queryValue(const QString& key) const;
};

struct ScriptedReply {
    // A body made while it is sent, never held whole (see streamed()).
    struct Stream {
        qint64 totalBytes = 0;  // -1: the answer never ends
        qint64 chunkBytes = 64 * 1024;
        int intervalMs = 0;
        bool announceLength = false;
    };

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool hang = false;  // never answered
    bool held = false;  // answered when the test calls releaseHeld()
    // The connection is closed without an answer: once the whole request was read (dropped), or as soon as
    // half of its body (of a request without one: its head) has arrived, the rest left unread (cut).
    enum class Close { no, afterRequest, midRequest };
    Close close = Close::no;
    std::optional<Stream> stream;

    static ScriptedReply json(int status, const QJsonValue& body);
    static ScriptedReply text(int status, const QByteArray& text);
    static ScriptedReply html(int status, const QByteArray& html);
    static ScriptedReply empty(int status = 204);
    static ScriptedReply never();
    // As a link that forwards the request and then loses the connection: the request counts as received.
    static ScriptedReply dropped();
    static ScriptedReply cutMidRequest();
    // A 200 answer of `totalBytes` bytes of "x" (-1: without end), written a chunk at a time as the
    // connection takes them, or one chunk every `intervalMs` when that is set. With `announceLength` the
    // length is sent first; otherwise the answer has none and ends when the connection closes (see also
    // setStreamCap).
    static ScriptedReply streamed(qint64 totalBytes, qint64 chunkBytes, int intervalMs = 0,
                                  bool announceLength = false);

    ScriptedReply delayed(int milliseconds) const;
    ScriptedReply heldBack() const;
    ScriptedReply withHeader(const QByteArray& name, const QByteArray& value) const;
};

class TestBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<std::optional<ScriptedReply>(const RecordedRequest&)>;

    explicit TestBackend(QObject* parent = nullptr);
    ~TestBackend() override;

    bool listen(quint16 port = 0);
    QUrl baseUrl() const;

    // Answers every request with this method and path (the query is ignored) until replaced.
    void on(const QString& method, const QString& path, const ScriptedReply& reply);
    // Answers the next matching request only; queued answers are used before the standing ones.
    void onOnce(const QString& method, const QString& path, const ScriptedReply& reply);
    // Consulted before the scripted answers; returning nothing falls through to them.
    void setHandler(Handler handler);
    // Served when nothing matches: 404 with {"detail": "Not found."}.
    void setFallback(const ScriptedReply& reply);

    QList<RecordedRequest> requests() const { return requests_; }
    QList<RecordedRequest> requests(const QString& method, const QString& path) const;
    int count(const QString& method, const QString& path) const;
    void clearRequests() { requests_.clear(); }

    // Processes events until at least n requests have arrived or the time runs out.
    bool waitForRequests(int n, int timeoutMs = 5000);
    int heldCount() const { return held_.size(); }
    // The bytes of streamed bodies handed to the connections so far.
    qint64 streamedBytes() const { return streamedBytes_; }
    // Streamed bodies stop growing past this many bytes (0: no limit), their connection left open: a test of
    // a client that would read without end then waits instead of filling the memory.
    void setStreamCap(qint64 bytes) { streamCap_ = bytes; }
    void releaseHeld();
    // Answers only the earliest held request: for a test that needs answers to arrive in a given order.
    void releaseFirstHeld();

Q_SIGNALS:
    void requestReceived(const RecordedRequest& request);

private:
    struct Connection;
    void onNewConnection();
    void process(QTcpSocket* socket);
    ScriptedReply replyFor(const RecordedRequest& request);
    // True when the answer waiting for this request cuts it off half-way (nothing is taken from the queue).
    bool cutsMidRequest(const RecordedRequest& request) const;
    void record(QTcpSocket* socket, const RecordedRequest& request, const ScriptedReply& reply);
    void answer(QPointer<QTcpSocket> socket, const ScriptedReply& reply);
    static void write(QTcpSocket* socket, const ScriptedReply& reply);
    void writeStream(QTcpSocket* socket, const ScriptedReply& reply);

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QString, ScriptedReply> standing_;
    QHash<QString, QList<ScriptedReply>> queued_;
    Handler handler_;
    ScriptedReply fallback_;
    QList<RecordedRequest> requests_;
    QList<QPair<QPointer<QTcpSocket>, ScriptedReply>> held_;
    qint64 streamedBytes_ = 0;
    qint64 streamCap_ = 0;
};
