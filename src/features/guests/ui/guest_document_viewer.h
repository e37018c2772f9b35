#pragma once

#include <QDialog>
#include <QUrl>

class QGraphicsView;
class QLabel;
class QNetworkAccessManager;
class QStackedWidget;

// A dialog that shows one identity photo from its short-lived address, fitted at first, panned by dragging
// and zoomed with the wheel. The photo is fetched by a plain client (the address carries its own permission),
// and decoded off the UI thread.
class GuestDocumentViewer : public QDialog {
    Q_OBJECT
public:
    GuestDocumentViewer(const QString& title, const QUrl& url, QWidget* parent = nullptr);

    enum class State { loading, loaded, failed };
    State state() const { return state_; }
    QGraphicsView* view() const { return view_; }

    // Tests point the viewer at their own network client; nullptr restores a fresh one per viewer.
    static void setNetworkAccessManager(QNetworkAccessManager* manager);

Q_SIGNALS:
    void stateChanged();

private:
    void load(const QUrl& url);
    void showImage(const QImage& image);
    void fail();

    State state_ = State::loading;
    QStackedWidget* stack_;
    QGraphicsView* view_;
    QLabel* failed_;
};
