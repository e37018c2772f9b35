/*
 * Exercises the getting-started help screens, their row of preview cards and NetworkImage with
 * real widgets, against the scripted backend that BackendTest provides. The fixture swaps in
 * global hooks (locale, image network, URL opener) before each test and resets them afterwards, so
 * a click on a manual button ends up in a list and image requests go to the backend. Tests find
 * widgets by object name, click or resize them, then read back text, router location or image
 * state. Image loading and some layout changes finish in the event loop, so those checks go
 * through waitUntil.
 */
#include "features/getting_started/ui/help_screens.h"

#include "app_localizations.h"
#include "loopback_network.h"
#include "router/ui/app_router.h"
#include "shared/ui/network_image.h"
#include "shared/url_launcher.h"
#include "test_helpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTcpServer>
#include <QTextBlock>

#include <functional>
#include <memory>

namespace {

// A text document stores an inline image as this one character, so it marks the place of each
// arrow picture when plain text is compared.
const QChar kArrow(QChar::ObjectReplacementCharacter);

// Encodes a plain 54 x 70 picture as PNG in memory. The buffer writes straight into the byte
// array, so nothing touches the disk.
QByteArray pngBytes() {
    QImage image(54, 70, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A port on loopback where nothing listens.
QUrl unreachableUrl() {
    // With no port given, the system picks a free one. The number is read before close(), since a
    // closed server reports port 0.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/pic.png").arg(port));
}

// Gives each test a clean set of global hooks. They hold pointers into this object, so whatever
// SetUp installs has to be taken out again in TearDown.
class HelpScreensTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Some expectations are literal English text, so the locale is fixed instead of being
        // taken from the machine.
        AppLocalizations::setCurrentLocale(QStringLiteral("en"));
        network = std::make_unique<LoopbackNetwork>(backend.baseUrl());
        NetworkImage::setNetworkAccessManager(network.get());
        // Records the address and reports success, which lets a test check what a click opened
        // without a browser.
        setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this fixture and the network manager is owned by it, so both are
        // withdrawn while the fixture still exists.
        setUrlOpener({});
        NetworkImage::setNetworkAccessManager(nullptr);
        // The router a test installs is a local of the test body and is already gone here; the
        // global pointer must not outlive it into the next test.
        AppRouter::setInstance(nullptr);
        AppLocalizations::setCurrentLocale(QString());
        BackendTest::TearDown();
    }

    static QString labelText(const QWidget& screen, const QString& name) {
        const auto* label = screen.findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Owned here; NetworkImage is handed only the raw pointer.
    std::unique_ptr<LoopbackNetwork> network;
    QList<QUrl> opened;
};

TEST_F(HelpScreensTest, EachScreenShowsItsTextsAndOpensItsManualPage) {
    const AppLocalizations& l10n = AppLocalizations::current();
    struct Case {
        // A factory rather than a ready widget, so that each screen is built and destroyed within
        // its own round of the loop.
        std::function<HelpScreen*()> make;
        QString title;
        QString subtitle;
        DocsPage docsPage;
    };
    const QList<Case> cases = {
        {[] { return new NoRoomTypeHelpScreen; }, l10n.getStartedRoomsTitle(), l10n.getStartedRoomsSubtitle(),
         DocsPage::propertySetup},
        {[] { return new NoRoomHelpScreen; }, l10n.getStartedNoRoomTitle(), l10n.getStartedNoRoomSubtitle(),
         DocsPage::propertySetup},
        {[] { return new NoMenuCategoryHelpScreen; }, l10n.restaurantHelpNoCategoryTitle(),
         l10n.restaurantHelpNoCategorySubtitle(), DocsPage::restaurant},
        {[] { return new NoRestaurantTableHelpScreen; }, l10n.restaurantHelpNoTableTitle(),
         l10n.restaurantHelpNoTableSubtitle(), DocsPage::restaurant},
    };
    for (const Case& c : cases) {
        std::unique_ptr<HelpScreen> screen(c.make());
        EXPECT_EQ(labelText(*screen, QStringLiteral("help_screen_title")), c.title);
        EXPECT_EQ(labelText(*screen, QStringLiteral("help_screen_subtitle")), c.subtitle);
        EXPECT_EQ(screen->docsPage(), c.docsPage);
        // Emptied before the click, so the equality below proves that this click opened exactly
        // one address.
        opened.clear();
        screen->findChild<QPushButton*>(QStringLiteral("need_help_manual"))->click();
        EXPECT_EQ(opened, QList<QUrl>{QUrl(docsPageUrl(c.docsPage))}) << c.title.toStdString();
    }

    // Looks for the label itself rather than for blank text: with an empty subtitle no such widget
    // may exist.
    HelpScreen bare(new QLabel, QStringLiteral("Title"), QString(), nullptr, DocsPage::home);
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("help_screen_subtitle")), nullptr)
        << "an empty subtitle is left out";
}

TEST_F(HelpScreensTest, ButtonsGoToTheRoomSettingsTabs) {
    // One route is enough: the tab travels in the query, so tab=0 and tab=1 both land on
    // /settings/rooms.
    RouteDef settings;
    settings.path = QStringLiteral("/settings/rooms");
    settings.shell = QStringLiteral("main");
    settings.builder = [](const RouteContext&) { return new QWidget; };
    AppRouter router({{QStringLiteral("main"), QString(), {}}}, {settings});
    AppRouter::setInstance(&router);

    NoRoomTypeHelpScreen noRoomType;
    auto* setUp = noRoomType.findChild<QPushButton*>(QStringLiteral("get_started_setup_rooms"));
    ASSERT_NE(setUp, nullptr);
    EXPECT_EQ(setUp->text(), AppLocalizations::current().getStartedSetUpMyRooms());
    EXPECT_EQ(noRoomType.propertyType(), PropertyType::hotel);
    setUp->click();
    noRoomType.findChild<QPushButton*>(QStringLiteral("get_started_do_it_in_settings"))->click();
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/settings/rooms?tab=1"));

    // The router still stands at tab=1 from the clicks above, so this check passes only if the
    // button really navigates.
    NoRoomHelpScreen noRoom;
    noRoom.findChild<QPushButton*>(QStringLiteral("get_started_create_rooms"))->click();
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/settings/rooms?tab=0"));
}

TEST_F(HelpScreensTest, PathTextPutsBoldStepsBetweenSentenceAndEnding) {
    const AppLocalizations& l10n = AppLocalizations::current();
    NoMenuCategoryHelpScreen screen;
    const auto* path = screen.findChild<PathRichText*>(QStringLiteral("help_screen_path"));
    ASSERT_NE(path, nullptr);
    // Arrows stand only between steps: three steps, Settings, Restaurant and Categories, give two
    // arrows, and the ending follows the last step directly.
    EXPECT_EQ(path->plainText(),
              QStringLiteral(" To add a menu category, from the main menu go to Settings") + kArrow +
                  QStringLiteral("Restaurant") + kArrow + QStringLiteral("Categories."));
    EXPECT_EQ(path->arrowCount(), 2);

    QStringList bold;
    QString plain;
    // Walks the fragments of the first text block only, so the whole path has to be one paragraph.
    for (auto it = path->document().begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The arrows are image fragments. Left in, they would add their replacement character to
        // the collected text.
        if (fragment.charFormat().isImageFormat()) {
            continue;
        }
        // Neighbouring text of equal format forms one fragment; the arrow images between the steps
        // keep them as three separate entries.
        if (fragment.charFormat().fontWeight() == QFont::Bold) {
            bold.append(fragment.text());
        } else {
            plain += fragment.text();
        }
    }
    EXPECT_EQ(bold, (QStringList{l10n.drawerSettings(), l10n.settingsNavRestaurant(),
                                 l10n.settingsTabCategories()}));
    EXPECT_EQ(plain, l10n.restaurantHelpNoCategoryPath() + QStringLiteral("."));

    // The lower edge: a single step has nothing to be separated from, so no arrow appears.
    const PathRichText single(QStringLiteral("Go to "), QStringLiteral("."), {QStringLiteral("Settings")});
    EXPECT_EQ(single.plainText(), QStringLiteral("Go to Settings."));
    EXPECT_EQ(single.arrowCount(), 0);
}

TEST_F(HelpScreensTest, PreviewCardsFollowTheWindowShape) {
    struct Case {
        QSizeF window;
        double cardWidth;
        double cardHeight;
        double gap;
    };
    // A wide and a tall window. In both, the height is the width times 70/54: 200 gives 259.259
    // and 480 gives 622.222.
    for (const Case& c : {Case{{1000, 800}, 200, 259.259, 32}, Case{{600, 900}, 480, 622.222, 8}}) {
        const auto metrics = PromisedLandNoRoomTypeRow::metricsFor(c.window);
        EXPECT_DOUBLE_EQ(metrics.cardWidth, c.cardWidth);
        // The expected heights are rounded to three decimals, hence a tolerance where width and
        // gap are compared as exact doubles.
        EXPECT_NEAR(metrics.cardHeight, c.cardHeight, 0.001);
        EXPECT_DOUBLE_EQ(metrics.gap, c.gap);
    }

    NoRoomHelpScreen screen;
    screen.resize(1000, 800);
    screen.show();
    const auto* row = screen.findChild<PromisedLandNoRoomTypeRow*>();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->cards().size(), 5);
    // Widget sizes are whole pixels, so the computed height of 259.259 becomes 259.
    EXPECT_EQ(row->cards().first()->image()->size(), QSize(200, 259));
    EXPECT_EQ(row->cards().first()->imageUrl(),
              getStartedDocForType(AppLocalizations::current(), PropertyType::hotel).calendarImageUrl)
        << "the room help always previews the hotel calendar";
    screen.resize(600, 900);
    // The new window shape may reach the cards only after events are processed, so the width is
    // awaited rather than read at once.
    EXPECT_TRUE(waitUntil([&] { return row->cards().first()->image()->width() == 480; }));
}

TEST_F(HelpScreensTest, PreviewsComeFromTheDocumentationWithoutSessionToken) {
    // Only this one picture gets an answer; the other previews are left to fail, which puts both
    // outcomes side by side in one row.
    backend.on(QStringLiteral("GET"), QStringLiteral("/images/previews/product-screenshots.003.png"),
               ScriptedReply::text(200, pngBytes()).withHeader("Content-Type", "image/png"));
    NoRoomTypeHelpScreen screen;
    screen.resize(1400, 900);
    screen.show();
    const QList<RowImageChild*> cards = screen.findChild<PromisedLandNoRoomTypeRow*>()->cards();
    ASSERT_EQ(cards.size(), 5);
    // Waits until no card is loading, whether it succeeded or not; by then each request has been
    // recorded.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(cards.begin(), cards.end(), [](RowImageChild* card) {
            return card->image()->state() != NetworkImage::State::loading;
        });
    }));
    QStringList paths;
    for (const RecordedRequest& request : backend.requests()) {
        paths.append(request.path);
        EXPECT_FALSE(request.hasHeader("X-Session-Token"));
    }
    // The downloads run side by side and may arrive in any order. Comparing the full sorted list
    // also catches a repeated or extra request.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/images/previews/product-screenshots.002.png"),
                                  QStringLiteral("/images/previews/product-screenshots.003.png"),
                                  QStringLiteral("/images/previews/product-screenshots.004.png"),
                                  QStringLiteral("/images/previews/product-screenshots.007.png"),
                                  QStringLiteral("/images/previews/product-screenshots.010.png")}));
    EXPECT_EQ(cards.at(1)->image()->state(), NetworkImage::State::loaded);
    EXPECT_EQ(cards.at(0)->image()->state(), NetworkImage::State::failed) << "404 shows the placeholder";
    // A failed card keeps the size of a loaded one, so the row does not shift when a picture is
    // missing.
    EXPECT_EQ(cards.at(0)->image()->size(), cards.at(1)->image()->size());
}

TEST_F(HelpScreensTest, NetworkImageShowsThePlaceholderWhenTheAnswerFails) {
    // Takes out the manager the fixture installed; the good picture must still load without one.
    NetworkImage::setNetworkAccessManager(nullptr);
    backend.on(QStringLiteral("GET"), QStringLiteral("/good.png"), ScriptedReply::text(200, pngBytes()));
    // Succeeds as an HTTP answer but cannot be decoded as a picture, so status 200 alone must not
    // count as loaded.
    backend.on(QStringLiteral("GET"), QStringLiteral("/text.png"), ScriptedReply::text(200, "not a picture"));
    struct Case {
        QUrl url;
        NetworkImage::State expected;
    };
    const QList<Case> cases = {
        {backend.baseUrl().resolved(QUrl(QStringLiteral("/good.png"))), NetworkImage::State::loaded},
        {backend.baseUrl().resolved(QUrl(QStringLiteral("/missing.png"))), NetworkImage::State::failed},
        {backend.baseUrl().resolved(QUrl(QStringLiteral("/text.png"))), NetworkImage::State::failed},
        {unreachableUrl(), NetworkImage::State::failed},
    };
    for (const Case& c : cases) {
        NetworkImage image(c.url, QSize(120, 150));
        image.show();
        // Holds even for the refused connection: the outcome is delivered by the event loop, which
        // has not run yet.
        EXPECT_EQ(image.state(), NetworkImage::State::loading);
        ASSERT_TRUE(waitUntil([&] { return image.state() != NetworkImage::State::loading; }))
            << c.url.toString().toStdString();
        EXPECT_EQ(image.state(), c.expected) << c.url.toString().toStdString();
        EXPECT_EQ(image.size(), QSize(120, 150));
        // Grabbing paints the widget, so the drawing code runs for the picture as well as for the
        // placeholder.
        EXPECT_FALSE(image.grab().isNull());
    }

    // An address from data that names a file of this computer, or carries the picture itself, is not read:
    // the logo stays the placeholder although the file is a good picture.
    const QString logoPath = QDir::homePath() + QStringLiteral("/logo.png");
    {
        // The inner block closes the file, and so flushes it, before any image is pointed at it.
        QFile logo(logoPath);
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        logo.write(pngBytes());
    }
    // The same picture by three routes: a file address, one with its scheme in capitals, and the
    // bytes inside the address.
    for (const QUrl& local :
         {QUrl::fromLocalFile(logoPath), QUrl(QStringLiteral("FILE://") + logoPath),
          QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngBytes().toBase64()))}) {
        NetworkImage image(local, QSize(120, 150));
        image.show();
        // The result is not checked here, because an image still loading after the wait fails the
        // comparison below anyway.
        waitUntil([&] { return image.state() != NetworkImage::State::loading; });
        EXPECT_EQ(image.state(), NetworkImage::State::failed) << local.toString().left(40).toStdString();
    }

    // A picture closed while its answer is still pending drops the answer.
    backend.on(QStringLiteral("GET"), QStringLiteral("/slow.png"), ScriptedReply::never());
    auto pending = std::make_unique<NetworkImage>(
        backend.baseUrl().resolved(QUrl(QStringLiteral("/slow.png"))), QSize(50, 50));
    // The request must have reached the backend first; otherwise the widget would be destroyed
    // with no answer outstanding.
    ASSERT_TRUE(
        waitUntil([&] { return backend.count(QStringLiteral("GET"), QStringLiteral("/slow.png")) == 1; }));
    pending.reset();
    // Runs what the destruction left queued, so a handler still reaching for the deleted image
    // would show up within this test.
    QCoreApplication::processEvents();
}

}  // namespace
