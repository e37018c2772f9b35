/*
 * Downloads one photo and shows it in a dialog with zoom and pan. The constructor stacks three
 * pages, for waiting, image and failure, and then calls load(), which fetches the bytes, has
 * decodePhoto run on a worker thread and returns to the UI thread through a QFutureWatcher. It
 * ends in showImage() or fail(), which switch the page, set state_ and emit stateChanged. The
 * reply and the watcher are children of the dialog, so destroying the dialog also drops their
 * pending callbacks.
 */
#include "features/guests/ui/guest_document_viewer.h"

#include "app_localizations.h"
#include "core/answer_ceiling.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A QPointer, so a client deleted elsewhere reads as null and load() falls back to one of its own.
QPointer<QNetworkAccessManager> sharedManager;

constexpr qint64 maxPhotoBytes = answer_ceiling::document;

// Runs on a worker thread, so it yields a QImage and leaves the QPixmap to showImage() on the UI
// thread. Unreadable bytes give a null image, which load() turns into fail().
QImage decodePhoto(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the photo, so a picture taken with the camera turned does
    // not lie on its side.
    reader.setAutoTransform(true);
    return reader.read();
}

// Wheel zooms around the pointer; dragging pans.
class ZoomView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

    // Does nothing while the scene is empty, so resizes during the download do not use up the one
    // fit. After it, resizes leave the user's zoom alone.
    void fitOnce() {
        if (!fitted_ && scene() && !scene()->items().isEmpty()) {
            fitInView(scene()->itemsBoundingRect(), Qt::KeepAspectRatio);
            fitted_ = true;
        }
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        const double factor = event->angleDelta().y() > 0 ? 1.2 : 1 / 1.2;
        // m11 is the current zoom, as both axes are scaled alike. From 18 a step in would give
        // 21.6, which is above 20, so it is dropped.
        const double scaleNow = transform().m11() * factor;
        if (scaleNow < 0.05 || scaleNow > 20) {
            return;
        }
        scale(factor, factor);
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override {
        QGraphicsView::resizeEvent(event);
        fitOnce();
    }

private:
    bool fitted_ = false;
};

}  // namespace

void GuestDocumentViewer::setNetworkAccessManager(QNetworkAccessManager* manager) {
    sharedManager = manager;
}

GuestDocumentViewer::GuestDocumentViewer(const QString& title, const QUrl& url, QWidget* parent)
    : QDialog(parent), stack_(new QStackedWidget), view_(new ZoomView), failed_(new QLabel) {
    setObjectName(QStringLiteral("guest_document_viewer"));
    setWindowTitle(title);
    useDialogSurface(this);
    if (parent) {
        const QSize room = parent->window()->size() - QSize(32, 32);
        // A parent window of 1024 x 768 gives 992 x 736; one of 300 x 200 still gives 320 x 240.
        resize(room.expandedTo(QSize(320, 240)));
    } else {
        resize(800, 600);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    auto* bar = new QHBoxLayout;
    QLabel* heading = plainLabel(title);
    heading->setFont(themeFont(TextRole::titleLarge));
    bar->addWidget(heading, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("guest_document_viewer_close"));
    close->setIcon(appIcon(AppIcon::close, themeColor(ColorRole::onSurface), 22));
    close->setToolTip(AppLocalizations::of(this).commonClose());
    styleIconButton(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    bar->addWidget(close);
    column->addLayout(bar);

    auto* waiting = new QWidget;
    auto* center = new QVBoxLayout(waiting);
    center->addWidget(new BaseProgressIndicator(36), 0, Qt::AlignCenter);
    stack_->addWidget(waiting);
    view_->setObjectName(QStringLiteral("guest_document_image"));
    view_->setScene(new QGraphicsScene(view_));
    view_->setDragMode(QGraphicsView::ScrollHandDrag);
    view_->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view_->setRenderHint(QPainter::SmoothPixmapTransform);
    view_->setFrameShape(QFrame::NoFrame);
    stack_->addWidget(view_);
    failed_->setObjectName(QStringLiteral("guest_document_failed"));
    failed_->setText(QStringLiteral(
        "Could not load the image. Close and try again \u2014 view links expire after a minute."));
    failed_->setWordWrap(true);
    failed_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(failed_);
    column->addWidget(stack_, 1);
    // Comes last because a refused link calls fail() at once, which needs the failure page in
    // stack_. stateChanged then fires before a caller can connect, so callers have to read state()
    // as well.
    load(url);
}

void GuestDocumentViewer::load(const QUrl& url) {
    // The view link comes from the backend: only a web address is fetched, never a file of this computer.
    if (!isOpenableDataLink(url)) {
        fail();
        return;
    }
    QNetworkAccessManager* manager = sharedManager;
    if (!manager) {
        manager = new QNetworkAccessManager(this);
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = manager->get(request);
    reply->setParent(this);
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxPhotoBytes) {
            // Aborting makes the reply finish with an error, so an oversized download reaches
            // fail() through the finished handler.
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            fail();
            return;
        }
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
            watcher->deleteLater();
            const QImage image = watcher->result();
            if (image.isNull()) {
                fail();
            } else {
                showImage(image);
            }
        });
        // The future is set after the connection, so a fast decode is not missed. The worker gets
        // its own byte array and touches neither the reply nor the dialog.
        watcher->setFuture(QtConcurrent::run(decodePhoto, reply->readAll()));
    });
}

void GuestDocumentViewer::showImage(const QImage& image) {
    view_->scene()->addPixmap(QPixmap::fromImage(image));
    view_->scene()->setSceneRect(image.rect());
    stack_->setCurrentWidget(view_);
    // Without this call the photo would stay at its pixel size until the next resize.
    static_cast<ZoomView*>(view_)->fitOnce();
    state_ = State::loaded;
    Q_EMIT stateChanged();
}

void GuestDocumentViewer::fail() {
    stack_->setCurrentWidget(failed_);
    state_ = State::failed;
    Q_EMIT stateChanged();
}
