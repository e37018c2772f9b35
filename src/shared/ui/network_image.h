#pragma once

#include "core/answer_ceiling.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class BaseProgressIndicator;
class QNetworkAccessManager;
class QNetworkReply;

// A picture from a public web address (the maker's documentation, a photo or logo the backend names), shown
// scaled to fit a fixed box without cropping. Only http and https addresses are fetched; any other (file:,
// data:, qrc:) shows as a picture that cannot be loaded. It is fetched by a plain network client of its own,
// never through the signed-in HTTP client, so no session token leaves for another host; the bytes are decoded
// on a background worker. While it loads the box shows a small spinner on a very light grey ground; when it
// cannot be loaded the same box shows a grey picture sign.
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };
    Q_ENUM(State)

    NetworkImage(const QUrl& url, const QSize& boxSize, QWidget* parent = nullptr);
    ~NetworkImage() override;

    QUrl url() const { return url_; }
    State state() const { return state_; }
    void setBoxSize(const QSize& boxSize);
    // Fills the whole box instead, cutting what overflows, with rounded corners; an unloadable picture then
    // shows a broken-picture sign.
    void setCoverWithRadius(int cornerRadius);

    // Replaces the network client used by pictures created afterwards (tests point it at a local server);
    // nullptr restores the default one.
    static void setNetworkAccessManager(QNetworkAccessManager* manager);

    // Answers larger than this are refused rather than decoded.
    static constexpr qint64 maxDownloadBytes = answer_ceiling::image;

Q_SIGNALS:
    void stateChanged(NetworkImage::State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void start();
    void onReplyFinished();
    void decode(const QByteArray& bytes);
    void setState(State state);
    void placeSpinner();

    QUrl url_;
    State state_ = State::loading;
    QPointer<QNetworkReply> reply_;
    QImage image_;
    QPixmap scaled_;  // the image fitted to the current box, made again when the box changes
    bool cover_ = false;
    int cornerRadius_ = 0;
    BaseProgressIndicator* spinner_;
};
