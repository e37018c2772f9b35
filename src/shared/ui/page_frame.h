#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// The frame follows the session its page belongs to (the banners due, the drawer button), but the session
// builds above the UI kit: the application hands over how to follow it at start. `changed` is called on
// every change of the session holding `page`, for as long as the page lives.
using PageSessionFollower = std::function<void(QWidget* page, std::function<void()> changed)>;
void setPageSessionFollower(PageSessionFollower follower);

// The banner area above the pages. Banners register themselves with a rule that says when they are due for
// the page frame (read from the session the area belongs to); the area takes no space while none is.
class AppBanners : public QWidget {
    Q_OBJECT
public:
    using IsVisibleFor = std::function<bool(const QWidget* area)>;
    using Factory = std::function<QWidget*(QWidget* parent)>;

    explicit AppBanners(QWidget* parent = nullptr);

    static void registerBanner(IsVisibleFor isVisibleFor, Factory factory);
    static bool isVisibleFor(const QWidget* area);

    // Builds the due banners again.
    void refresh();
};

// The frame of every page of the signed-in application: on wide windows the side menu beside the page and the
// banner area above both; on narrow ones the page alone, with the banner area when a banner is due.
class AppLayout : public QWidget {
    Q_OBJECT
public:
    explicit AppLayout(QWidget* page, QWidget* parent = nullptr);

    // The side menu shown on wide windows; the side-menu feature sets it once at start.
    static void setSideMenuFactory(std::function<QWidget*(QWidget* parent)> factory);
    bool isWide() const;
    QWidget* sideMenu() const { return sideMenu_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateForWidth();
    void refreshBanners();

    AppBanners* banners_;
    QWidget* sideMenu_ = nullptr;
    QWidget* page_;
};

// The login, sign-up, error and update-required frame: on wide windows a picture takes four ninths of the
// width beside the framed page.
class UnauthenticatedAppLayout : public QWidget {
    Q_OBJECT
public:
    explicit UnauthenticatedAppLayout(QWidget* framed, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeRow();

    QWidget* picture_;
    QWidget* framed_;
};

// The page frame of the unauthenticated screens: the logo, the product line and the running version above
// the page.
class UnauthenticatedScaffold : public QWidget {
    Q_OBJECT
public:
    // The version line under the product line is given by the application, which knows the running version.
    explicit UnauthenticatedScaffold(QWidget* page, QLabel* version = nullptr, QWidget* parent = nullptr);

    // Starts reading the logo on a worker thread, so that it is ready when the first page is built; without
    // it the logo is read when the scaffold is first built. Call once the application object exists.
    static void prepareLogo();
    // The logo as the scaffold shows it: the bundled word mark scaled smoothly to its width on the page.
    static QImage logoImage();
};

class AppBarLayout;

// Whether the widget lies on a page pushed on a navigation stack, which goes back to the page below it.
bool isOnPushedPage(const QWidget* widget);

// Whether a page frame with an app bar holds the widget on its page: that frame's bar offers the way back.
bool isUnderFrameAppBar(const QWidget* widget);

// The back button of a page that draws its own title bar instead of the page frame's: it shows whenever
// `owner` is shown on a pushed page and no page frame's bar above it already offers the way back, and a click
// goes back. The caller places it at the start of its title bar.
QToolButton* ownTitleBarBackButton(QWidget* owner, const QString& objectName);

// The page frame of feature screens: an app bar with the drawer or back button, the body, an optional bottom
// bar and floating button. On narrow windows a page that cannot go back offers the side menu as a drawer. A
// frame inside another frame's body leaves the back and drawer buttons to the outer one.
class AppScaffold : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        // Shown in place of the title text when given (a screen's own title controls).
        QWidget* titleWidget = nullptr;
        bool showAppBar = true;
        // The app bar shows only while the page can go back, then holding the back button alone: a page
        // without a title of its own must still be left the way it was reached.
        bool appBarOnlyToGoBack = false;
        QList<QWidget*> actions;  // on the trailing end of the app bar
        bool hideDrawer = false;
        QWidget* body = nullptr;
        QWidget* bottomBar = nullptr;
        QWidget* floating = nullptr;
        std::optional<QColor> background;
    };

    explicit AppScaffold(Options options, QWidget* parent = nullptr);

    // The drawer offered on narrow windows; the side-menu feature sets it once at start.
    static void setDrawerFactory(std::function<QWidget*(QWidget* parent)> factory);
    // Whether the drawer button carries its dot on the page (the drawer holds something that wants
    // attention); set with the drawer.
    static void setDrawerBadgeRule(std::function<bool(const QWidget* page)> rule);

    bool canGoBack() const;
    bool hasAppBar() const { return appBar_ != nullptr; }
    bool hasDrawer() const;
    void setHideDrawer(bool hide);
    // Adds an action at the trailing end of the app bar (after those given at construction).
    void addAction(QWidget* action);
    bool drawerBadgeShown() const;
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const { return drawer_ && drawer_->isVisible(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateLeading();
    void placeFloating();
    // Whether a frame around this one, on the same page, has an app bar that leads instead.
    bool insideAnotherAppBar() const;

    Options options_;
    QFrame* appBar_ = nullptr;
    AppBarLayout* barLayout_ = nullptr;
    QToolButton* leading_ = nullptr;
    QWidget* badge_ = nullptr;
    QLabel* title_ = nullptr;
    QPointer<QWidget> scrim_;
    QPointer<QWidget> drawer_;
};
