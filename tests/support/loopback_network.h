#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

// A network client that sends every request to the test backend instead of the host it names, so pictures
// from public addresses are served (or refused) by the test.
class LoopbackNetwork : public QNetworkAccessManager {
public:
    explicit LoopbackNetwork(QUrl target) : target_(std::move(target)) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        QUrl url = request.url();
        url.setScheme(target_.scheme());
        url.setHost(target_.host());
        url.setPort(target_.port());
        QNetworkRequest local(request);
        local.setUrl(url);
        return QNetworkAccessManager::createRequest(op, local, data);
    }

private:
    QUrl target_;
};
