#include "app/routes.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "shared/ui/bundled_image.h"
#include "shared/ui/page_frame.h"
#include "test_helpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Installs stand-ins for the side menu and the drawer, which their own feature provides.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppLayout::setSideMenuFactory([](QWidget* parent) {
            auto* menu = new QLabel(QStringLiteral("menu"), parent);
            menu->setObjectName(QStringLiteral("side_menu"));
            return menu;
        });
        AppScaffold::setDrawerFactory(
            [](QWidget* parent) { return new QLabel(QStringLiteral("drawer"), parent); });
    }
    void TearDown() override {
        AppLayout::setSideMenuFactory({});
        AppScaffold::setDrawerFactory({});
    }
};

}  // namespace

TEST_F(LayoutTest, SideMenuBesideThePageFrom700AndADrawerBelow) {
    for (const int width : {699, 700, 1400}) {
        auto* scaffold = new AppScaffold({.title = QStringLiteral("Page")});
        AppLayout layout(scaffold);
        layout.resize(width, 600);
        layout.show();
        QCoreApplication::processEvents();
        const bool wide = width >= 700;
        EXPECT_EQ(layout.sideMenu()->isVisible(), wide) << width;
        EXPECT_EQ(scaffold->hasDrawer(), !wide) << width;
        if (!wide) {
            scaffold->openDrawer();
            EXPECT_TRUE(scaffold->isDrawerOpen());
            layout.resize(900, 600);
            QCoreApplication::processEvents();
            EXPECT_FALSE(scaffold->hasDrawer());
        }
    }
}

// A page whose content is wider or taller than the room beside the side menu scrolls inside that room: it
// never raises the layout's minimum, which would widen the window the user sized.
TEST_F(LayoutTest, APageWiderThanItsRoomScrollsInsteadOfWideningTheWindow) {
    auto* page = new QWidget;
    page->setMinimumSize(900, 1200);
    QWidget window;
    auto* frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* layout = new AppLayout(page);
    frame->addWidget(layout);
    window.resize(700, 720);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(700, 720));
    EXPECT_LT(window.minimumSizeHint().width(), 700);
    EXPECT_LT(window.minimumSizeHint().height(), 720);
    EXPECT_EQ(page->size(), QSize(900, 1200)) << "the page keeps the room it needs";
    auto* room = layout->findChild<QScrollArea*>(QStringLiteral("app_layout_page_room"));
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(room->verticalScrollBar()->isVisible());
    room->horizontalScrollBar()->setValue(room->horizontalScrollBar()->maximum());
    EXPECT_EQ(page->mapTo(&window, QPoint(page->width(), 0)).x(),
              room->viewport()->mapTo(&window, QPoint(room->viewport()->width(), 0)).x())
        << "the page's right edge can be scrolled into view";

    // A page that fits fills the room exactly, without scroll bars.
    page->setMinimumSize(0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->size(), room->viewport()->size());
    EXPECT_FALSE(room->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(room->verticalScrollBar()->isVisible());
}

TEST_F(LayoutTest, PushedPagesGoBackInsteadOfOfferingTheDrawer) {
    Navigator navigator(QStringLiteral("test"));
    navigator.resize(600, 500);
    navigator.show();
    AppScaffold* base = nullptr;
    navigator.setBase([&] { return base = new AppScaffold({.title = QStringLiteral("Base")}); });
    AppScaffold* pushed = nullptr;
    navigator.push([&] { return pushed = new AppScaffold({.title = QStringLiteral("Pushed")}); });
    auto* hidden = new AppScaffold({.title = QStringLiteral("Hidden"), .hideDrawer = true});
    navigator.push([&] { return hidden; });
    EXPECT_FALSE(base->canGoBack());
    EXPECT_TRUE(base->hasDrawer());
    EXPECT_TRUE(pushed->canGoBack());
    EXPECT_FALSE(pushed->hasDrawer());
    EXPECT_FALSE(hidden->hasDrawer());
}

// The frame knows nothing of the session: the drawer button's dot follows the rule handed over with the
// drawer, read again on every change of the session reported through the follower the application sets.
TEST_F(LayoutTest, DrawerDotFollowsItsRuleOnEverySessionChange) {
    bool wantsAttention = false;
    AppScaffold::setDrawerBadgeRule([&](const QWidget*) { return wantsAttention; });
    QList<std::function<void()>> followers;
    setPageSessionFollower(
        [&](QWidget*, std::function<void()> changed) { followers.append(std::move(changed)); });
    const auto sessionChanged = [&] {
        for (const auto& changed : followers) {
            changed();
        }
    };
    {
        auto* scaffold = new AppScaffold({.title = QStringLiteral("Page")});
        AppLayout layout(scaffold);
        layout.resize(600, 500);
        layout.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(scaffold->hasDrawer());
        EXPECT_FALSE(scaffold->drawerBadgeShown());
        EXPECT_EQ(followers.size(), 2) << "the page's scaffold and its layout follow the session";

        wantsAttention = true;
        EXPECT_FALSE(scaffold->drawerBadgeShown()) << "nothing changes until the session does";
        sessionChanged();
        EXPECT_TRUE(scaffold->drawerBadgeShown());
        wantsAttention = false;
        sessionChanged();
        EXPECT_FALSE(scaffold->drawerBadgeShown());
    }
    setPageSessionFollower({});
    AppScaffold::setDrawerBadgeRule({});
}

// The sign-in pages' frame shows the running version, which the application hands it.
TEST(AppShellsTest, UnauthenticatedFrameShowsTheRunningVersion) {
    for (const ShellDef& shell : appShells()) {
        if (shell.id != shells::unauthenticated) {
            continue;
        }
        std::unique_ptr<QWidget> frame(shell.frame(new Navigator(shell.id)));
        const auto* version = frame->findChild<QLabel*>(QStringLiteral("app_version_text"));
        ASSERT_NE(version, nullptr);
        EXPECT_TRUE(version->text().startsWith(QLatin1Char('v'))) << version->text().toStdString();
        return;
    }
    FAIL() << "no unauthenticated shell";
}

// The logo read ahead on a worker thread shows the very pixels of the word mark scaled as a pixmap.
TEST(UnauthenticatedScaffoldTest, PreparedLogoIsTheWordMarkScaledAsAPixmap) {
    UnauthenticatedScaffold::prepareLogo();
    const QImage logo = UnauthenticatedScaffold::logoImage();
    const QImage expected = bundledPixmap(QStringLiteral(":/assets/images/logo-black.png"), "png")
                                .scaledToWidth(127, Qt::SmoothTransformation)
                                .toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(logo.width(), 127);
    EXPECT_EQ(QPixmap::fromImage(logo).toImage(), expected);

    UnauthenticatedScaffold scaffold(new QWidget);
    const auto* label = scaffold.findChild<QLabel*>(QStringLiteral("unauthenticated_logo"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().toImage(), expected);
}

// The picture takes four ninths of a wide window whatever page stands beside it, so it is decoded once per
// window size; it gives way only to a page that would not fit, and hides in a narrow window.
TEST(UnauthenticatedAppLayoutTest, PictureKeepsFourNinthsWhateverThePageBesideIt) {
    auto* framed = new QWidget;
    auto* page = new QLabel(QStringLiteral("loading"), framed);
    auto* column = new QVBoxLayout(framed);
    column->addWidget(page);
    UnauthenticatedAppLayout layout(framed);
    layout.resize(1280, 800);
    layout.show();
    auto* picture = layout.findChild<QWidget*>(QStringLiteral("accounts_picture"));
    ASSERT_NE(picture, nullptr);
    const auto pictureWidth = [&] {
        QCoreApplication::sendPostedEvents();
        return picture->isVisible() ? picture->width() : 0;
    };
    EXPECT_EQ(pictureWidth(), 1280 * 4 / 9);

    page->setMinimumWidth(600);  // a wider form still fits in the other five ninths
    layout.resize(1281, 800);
    layout.resize(1280, 800);
    EXPECT_EQ(pictureWidth(), 1280 * 4 / 9);

    page->setMinimumWidth(1000);
    layout.resize(1281, 800);
    EXPECT_EQ(pictureWidth(), 1281 - framed->minimumSizeHint().width());

    page->setMinimumWidth(0);
    layout.resize(640, 800);
    EXPECT_EQ(layout.width(), 640) << "the picture never holds the window wide";
    EXPECT_EQ(pictureWidth(), 0);
}

// The picture is decoded away from the GUI thread but painted at once, at its size, cut to its centre; a new
// size gets a new decode.
TEST(UnauthenticatedAppLayoutTest, PicturePaintsItsCoverAtEverySize) {
    auto* framed = new QWidget;
    framed->setMinimumWidth(300);
    UnauthenticatedAppLayout layout(framed);
    auto* picture = layout.findChild<QWidget*>(QStringLiteral("accounts_picture"));
    ASSERT_NE(picture, nullptr);
    for (const QSize window : {QSize(1280, 800), QSize(1000, 700)}) {
        layout.resize(window);
        layout.show();
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(picture->isVisible());
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = readBundledImageCovering(QStringLiteral(":/assets/images/accounts-bg.jpg"),
                                                         "jpg", picture->size())
                                    .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(shown, expected) << window.width();
    }
}

// The window icon is read from the picture whenever a size of it is asked for (the window system copies it
// when it is set): the very pixels of the picture at its own size, scaled smoothly below it.
TEST(BundledIconTest, UnkeptIconGivesThePicturesPixelsAtEverySizeAskedFor) {
    const QString path = QStringLiteral(":/assets/images/app-icon.png");
    const QImage picture = readBundledImage(path, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(picture.isNull());
    const QIcon icon = bundledIconUnkept(path, "png");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{picture.size()});
    EXPECT_EQ(icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              picture);
    const QImage small = icon.pixmap(QSize(32, 32)).toImage();
    EXPECT_EQ(small.size(), QSize(32, 32));
    EXPECT_EQ(icon.actualSize(QSize(1024, 1024)), picture.size()) << "never larger than the picture";
    EXPECT_TRUE(bundledIconUnkept(QStringLiteral(":/assets/images/none.png"), "png").isNull());
}
