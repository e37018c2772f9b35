/*
 * Fetches one picture over the network and paints it into a fixed box, moving from loading to
 * either loaded or failed. Construction starts the request; the finished reply's bytes go to a
 * worker for decoding, and the image comes back to the widget's own thread through a future
 * watcher. Both outcomes go through setState, which drops the scaled copy, repaints and tells
 * listeners. Painting makes the scaled copy again when the state, box, fit or pixel ratio has
 * changed.
 */
#include "shared/ui/network_image.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

namespace {

Q_LOGGING_CATEGORY(lcNetworkImage, "dovrel.network_image")

constexpr int kTransferTimeoutMs = 30000;
constexpr int kSpinnerSize = 20;
constexpr int kFailedIconSize = 32;
const QColor kBoxColor(0xF5F5F5);
const QColor kFailedIconColor(0x9E9E9E);

// Holds the manager weakly, without owning it: once its owner deletes it the pointer reads null
// and networkManager falls back to the shared one.
QPointer<QNetworkAccessManager>& replacementManager() {
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

QNetworkAccessManager* networkManager() {
    if (replacementManager()) {
        return replacementManager();
    }
    // One plain client for all pictures, living as long as the application.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared) {
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return shared;
}

// Runs on a background worker: a null image when the bytes are not a picture.
QImage decodeImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace

// The request starts in here, so for an address that start refuses, stateChanged has gone out
// before a caller can connect; callers must read state() as well.
NetworkImage::NetworkImage(const QUrl& url, const QSize& boxSize, QWidget* parent)
    : QWidget(parent), url_(url), spinner_(new BaseProgressIndicator(kSpinnerSize, std::nullopt, this)) {
    setObjectName(QStringLiteral("network_image"));
    setFixedSize(boxSize);
    placeSpinner();
    start();
}

NetworkImage::~NetworkImage() {
    if (reply_) {
        // abort emits finished at once, so the connection is cut first; otherwise onReplyFinished
        // would run on a half-destroyed widget.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void NetworkImage::setNetworkAccessManager(QNetworkAccessManager* manager) {
    replacementManager() = manager;
}

void NetworkImage::setBoxSize(const QSize& boxSize) {
    setFixedSize(boxSize);
}

void NetworkImage::setCoverWithRadius(int cornerRadius) {
    cover_ = true;
    cornerRadius_ = cornerRadius;
    scaled_ = QPixmap();
    update();
}

void NetworkImage::start() {
    // Addresses come from data: a file: or other local address would show a file of this computer.
    if (!isOpenableDataLink(url_)) {
        setState(State::failed);
        return;
    }
    QNetworkRequest request(url_);
    request.setTransferTimeout(kTransferTimeoutMs);
    reply_ = networkManager()->get(request);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // An answer of exactly the limit passes. Aborting runs onReplyFinished straight away with
        // a cancelled error, which clears reply_ and ends in the failed state.
        if (received > maxDownloadBytes && reply_) {
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &NetworkImage::onReplyFinished);
}

void NetworkImage::onReplyFinished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply) {
        return;
    }
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without a status code reads as 0 and is judged by its error alone; with one, just
    // 200 counts, so a 204 fails even though Qt reports no error.
    if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
        qCDebug(lcNetworkImage) << "GET" << url_.toString(QUrl::RemoveQuery) << "failed:" << status
                                << reply->error();
        setState(State::failed);
        return;
    }
    decode(reply->readAll());
}

void NetworkImage::decode(const QByteArray& bytes) {
    // The watcher belongs to this picture: when the picture goes first, the decoded image is dropped.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
        watcher->deleteLater();
        image_ = watcher->result();
        if (image_.isNull()) {
            qCDebug(lcNetworkImage) << "not a picture:" << url_.toString(QUrl::RemoveQuery);
            setState(State::failed);
            return;
        }
        setState(State::loaded);
    });
    // Set after the connect so that a quick finish is not missed. The worker gets its own
    // reference to the bytes and nothing of the widget, which may therefore go while decoding
    // runs.
    watcher->setFuture(QtConcurrent::run(decodeImage, bytes));
}

void NetworkImage::setState(State state) {
    state_ = state;
    spinner_->setVisible(state == State::loading);
    scaled_ = QPixmap();
    update();
    Q_EMIT stateChanged(state);
}

void NetworkImage::placeSpinner() {
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void NetworkImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSpinner();
    scaled_ = QPixmap();
}

void NetworkImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
        painter.setClipPath(clip);
    }
    if (state_ == State::loaded) {
        const qreal ratio = devicePixelRatioF();
        const QSize target = (QSizeF(size()) * ratio).toSize();
        const Qt::AspectRatioMode mode = cover_ ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
        // Sizes are compared in device pixels, so a screen with another ratio causes rescaling
        // too. For a 200x100 box at ratio 1.5 the target is 300x150: a 600x600 image becomes
        // 150x150 when fitted, drawn at (50, 0), and 300x300 in cover mode, drawn at (0, -50).
        if (scaled_.isNull() || scaled_.size() != image_.size().scaled(target, mode)) {
            scaled_ = QPixmap::fromImage(image_.scaled(target, mode, Qt::SmoothTransformation));
            scaled_.setDevicePixelRatio(ratio);
        }
        const QSizeF shown = QSizeF(scaled_.size()) / ratio;
        const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        painter.drawPixmap(origin, scaled_);
        return;
    }
    painter.fillRect(rect(), cover_ ? themeColor(ColorRole::surfaceContainerHighest) : kBoxColor);
    if (state_ == State::failed) {
        // In cover mode the sign shrinks with a narrow box: width 100 gives 32, width 40 gives 20
        // and width 24 gives 16.
        const int iconSize = cover_ ? qMin(kFailedIconSize, qMax(16, width() / 2)) : kFailedIconSize;
        const QPixmap icon = appIconPixmap(cover_ ? AppIcon::brokenImage : AppIcon::image, kFailedIconColor,
                                           iconSize, devicePixelRatioF());
        painter.drawPixmap((width() - iconSize) / 2, (height() - iconSize) / 2, icon);
    }
}
