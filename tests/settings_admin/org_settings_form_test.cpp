/*
 * Tests the form for the property's settings and the tile layout of the settings home page. Each
 * form test signs in against a scripted backend, opens the form on the loaded configuration,
 * changes fields, submits, and compares the recorded requests and the body sent. A successful save
 * runs as PUT, then a reload, then one DELETE for each dropped picture, while a failed save ends
 * with the PUT and invalid input sends nothing. The form takes its values from the session, so a
 * changed configuration has to be scripted and loaded with getUserInfo() first. The recorded
 * requests are cleared before the submit under test, as order() lists what has come in since then.
 */
#include "features/settings/ui/org_settings_form.h"
#include "../folios/session_backend_test.h"
#include "features/settings/ui/settings_home.h"
#include "form_typing.h"
#include "screenshots.h"
#include "session/settings_models.h"
#include "session/user_config.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/url_launcher.h"
#include "tool_tip_text.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kLogo = QStringLiteral("http://127.0.0.1:1/logo.png");
// The order matters: the deletion test expects dropped photos in this sequence, whatever order the
// form holds them in.
const QStringList kPhotos{QStringLiteral("http://127.0.0.1:1/a.jpg"),
                          QStringLiteral("http://127.0.0.1:1/b.jpg"),
                          QStringLiteral("http://127.0.0.1:1/c.jpg")};

// The signed-in property with its pictures on an address that answers nothing.
QJsonObject pictureConfig() {
    QJsonObject config = fixtures::userConfig();
    config.insert("logo", kLogo);
    config.insert("photos", QJsonArray::fromStringList(kPhotos));
    return config;
}

// Signs in with pictureConfig() and scripts replies that accept saves and deletions. A test that
// needs a refusal scripts its own reply for the same path, which then takes effect.
class OrgSettingsFormTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fixtures::signedIn(backend);
        // This comes after signedIn() and before getUserInfo(), so that the first load already
        // carries the logo and the photos.
        backend.on("GET", "/api/user/", ScriptedReply::json(200, pictureConfig()));
        backend.on("PUT", "/api/user/org/", ScriptedReply::json(200, QJsonObject{}));
        backend.on("DELETE", "/api/user/photo/", ScriptedReply::json(200, QJsonObject{}));
        ASSERT_TRUE(await(session->getUserInfo()));
    }
    void TearDown() override {
        // The form goes before the base class takes down the session it works with.
        page.reset();
        SessionTest::TearDown();
    }

    // Shows the form in a new page and destroys the former page with its form. Without a section
    // no part is expanded; otherwise the text names the one to expand.
    OrgSettingsForm* open(std::optional<QString> section = std::nullopt) {
        page = std::make_unique<QWidget>();
        page->resize(900, 800);
        auto* layout = new QVBoxLayout(page.get());
        auto* form = new OrgSettingsForm(std::move(section));
        layout->addWidget(form);
        page->show();
        return form;
    }

    // The path of every request after the session's first load.
    QStringList order() const {
        // Four paths are left out whatever their method, so that their requests can't disturb the
        // exact comparisons. The rest is listed as method and path, for example "PUT
        // /api/user/org/".
        QStringList paths;
        for (const RecordedRequest& request : backend.requests()) {
            if (request.path != "/api/user/checklist/" && request.path != "/api/online-orders/summary/" &&
                request.path != "/api/online-payments/" && request.path != "/api/google/status/") {
                paths.append(request.method + " " + request.path);
            }
        }
        return paths;
    }

    std::unique_ptr<QWidget> page;
};

TEST_F(OrgSettingsFormTest, UntouchedSaveSendsTheConfigurationWithTodaysStaffValuesThenReloads) {
    OrgSettingsForm* form = open();
    // Staff settings changed elsewhere after the page opened: the save sends the newer values.
    QJsonObject newer = pictureConfig();
    newer.insert("staff_session_idle_minutes", 45);
    newer.insert("require_open_shift", true);
    backend.on("GET", "/api/user/", ScriptedReply::json(200, newer));
    // This renews the session's configuration while the open form keeps the field values it was
    // built with.
    ASSERT_TRUE(await(session->getUserInfo()));
    backend.clearRequests();
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return SnackBarMessenger::of(form)->current() != nullptr; }));
    EXPECT_EQ(SnackBarMessenger::of(form)->current()->type(), MessageType::success);
    // The pictures were not touched, so no DELETE follows the reload.
    EXPECT_EQ(order(), (QStringList{"PUT /api/user/org/", "GET /api/user/", "GET /api/user/essentials/"}));
    const QJsonObject body = backend.requests("PUT", "/api/user/org/").first().json().toObject();
    // The reload answers with the newer configuration again, so the session holds the values that
    // the save should have sent.
    const QJsonObject expected = OrgConfigurableSettings::fromUserConfig(*session->userConfig()).toJson();
    // The fixed count catches a key lost from toJson(), which the comparison below would miss if
    // both sides are built by it.
    EXPECT_EQ(body.size(), 40);
    EXPECT_EQ(body, expected);
    EXPECT_EQ(body.value("staff_session_idle_minutes").toInt(), 45);
    EXPECT_TRUE(body.value("require_open_shift").toBool());
    EXPECT_EQ(body.value("booking_engine_max_booking_window").toInt(), 365);
    EXPECT_EQ(body.value("paypal").toString(), "lakesideinn");
    EXPECT_EQ(body.value("facilities").toArray(), (QJsonArray{"wifi", "parking", "breakfast"}));
}

TEST_F(OrgSettingsFormTest, DroppedPicturesAreDeletedInOldOrderAfterTheReload) {
    struct Case {
        const char* what;
        QStringList photos;
        QVariant logo;
        QStringList deleted;
    };
    // Photos are compared as a set, so a new order deletes nothing. In the second case b.jpg
    // stays, and a.jpg, c.jpg and then the old logo are deleted. An invalid QVariant stands for a
    // removed logo.
    const QList<Case> cases{
        {"reordered", {kPhotos[2], kPhotos[0], kPhotos[1]}, kLogo, {}},
        {"two removed, logo replaced",
         {kPhotos[1]},
         QString("http://127.0.0.1:1/new-logo.png"),
         {kPhotos[0], kPhotos[2], kLogo}},
        {"logo removed", kPhotos, QVariant(), {kLogo}},
    };
    // The reload keeps answering with the original logo and photos, so each case starts from the
    // same pictures.
    for (const Case& c : cases) {
        OrgSettingsForm* form = open();
        form->form()->setValue("photos", c.photos);
        form->form()->setValue("logo", c.logo);
        backend.clearRequests();
        form->submit();
        // The message marks the end of the whole save; the deletions are read from the recorded
        // requests right after it.
        ASSERT_TRUE(waitUntil([&] { return SnackBarMessenger::of(form)->current() != nullptr; })) << c.what;
        SnackBarMessenger::of(form)->hideCurrentSnackBar();
        QStringList deleted;
        for (const RecordedRequest& request : backend.requests("DELETE", "/api/user/photo/")) {
            deleted.append(request.json().toObject().value("url").toString());
        }
        EXPECT_EQ(deleted, c.deleted) << c.what;
        const QJsonObject body = backend.requests("PUT", "/api/user/org/").first().json().toObject();
        // A removed logo compares as empty text on both sides.
        EXPECT_EQ(body.value("logo").toString(), c.logo.toString()) << c.what;
        EXPECT_EQ(body.value("photos").toArray(), QJsonArray::fromStringList(c.photos)) << c.what;
        if (!c.deleted.isEmpty()) {
            // The reload comes before the first deletion.
            const QStringList sent = order();
            EXPECT_LT(sent.indexOf("GET /api/user/"), sent.indexOf("DELETE /api/user/photo/")) << c.what;
        }
    }
}

TEST_F(OrgSettingsFormTest, AFailedSaveShowsTheErrorAndNeitherReloadsNorDeletes) {
    backend.on("PUT", "/api/user/org/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Check-in time is not valid."}}));
    OrgSettingsForm* form = open();
    // Removing the logo gives the save something to delete, so the missing DELETE below shows that
    // the failure stopped it.
    form->form()->setValue("logo", QVariant());
    backend.clearRequests();
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return !form->form()->error().isEmpty(); }));
    EXPECT_TRUE(form->form()->error().contains("Check-in time is not valid."))
        << form->form()->error().toStdString();
    EXPECT_EQ(order(), QStringList{"PUT /api/user/org/"});
    // The form has left its submitting state, so the user can correct the input and save again.
    EXPECT_FALSE(form->form()->isSubmitting());

    // A minimum stay that is no whole number is refused, sending nothing.
    form->form()->setValue("beMinLengthOfStay", "abc");
    // Forgets the PUT of the refused save, so the empty list below speaks for this second submit
    // alone.
    backend.clearRequests();
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting() && !form->form()->error().isEmpty(); }));
    EXPECT_TRUE(order().isEmpty());
}

// Check-in and check-out must be 24-hour times and the stay limits whole numbers of zero or more: anything
// else is refused under its field, a time by its own message in place of the field's help line, and nothing
// is sent. A stored time with seconds, as the backend sends it, goes out unchanged.
TEST_F(OrgSettingsFormTest, ImpossibleTimesAndNegativeCountsAreRefusedAndNothingIsSent) {
    using namespace form_typing;
    const QString time = "Enter a time from 00:00 to 23:59.";
    const QString negative = "Value must be greater than or equal to 0.";
    struct Case {
        const char* field;
        const char* typed;
        QString message;
    };
    // The times fail in different ways: hour and minute out of range, 24:00 as midnight, a dot as
    // separator, minute 60, and a written "am". The counts cover a negative value in each of the
    // four number fields and one fraction.
    const QList<Case> refused{
        {"roomCheckin", "25:99", time},           {"roomCheckin", "24:00", time},
        {"roomCheckin", "14.00", time},           {"roomCheckout", "11:60", time},
        {"roomCheckout", "11 am", time},          {"beMinLengthOfStay", "-2", negative},
        {"beMaxLengthOfStay", "-1", negative},    {"beAdvance", "-30", negative},
        {"beMaxBookingWindow", "-365", negative}, {"beMinLengthOfStay", "1.5", "Value must be an integer."},
    };
    OrgSettingsForm* form = open(QString("direct-bookings"));
    backend.clearRequests();
    for (const Case& c : refused) {
        // The valid value is put back at the end of each round, so each submit has a single wrong
        // field and its message can't come from an earlier case.
        const QString before = input(form, c.field)->text();
        typeInto(form, c.field, QString::fromUtf8(c.typed));
        pressSubmit(form);
        // Waits for whatever may have been sent, so that the empty list below is not just checked
        // too early.
        ASSERT_TRUE(requestsAnswered(backend));
        EXPECT_EQ(errorUnder(form, c.field), c.message) << c.field << " " << c.typed;
        EXPECT_EQ(order(), QStringList()) << c.field << " " << c.typed;
        // Stays null for the number fields, whose help line is not checked; the check after the
        // retyping relies on that.
        QLabel* help = nullptr;
        if (c.message == time) {
            help = form->findChild<QLabel*>(QString::fromUtf8(c.field) + "_help");
            ASSERT_NE(help, nullptr) << c.field;
            EXPECT_EQ(help->text(), "24-hour format");
            // isHidden() tells whether the label itself was hidden, independent of whether its
            // section is on screen.
            EXPECT_TRUE(help->isHidden()) << c.field << ": the message replaces the help line";
        }
        // Comparing addresses picks out the first case, so one picture is saved and not ten.
        if (&c == &refused.first()) {
            saveShot(*page, "org_settings_time_refused");
        }
        typeInto(form, c.field, before);
        // No submit happens in between: typing a possible time is enough to bring the help line
        // back.
        if (help) {
            EXPECT_FALSE(help->isHidden()) << c.field << ": the help line returns once the time is possible";
        }
    }
    // The accepted side of the same rules: a time with seconds, an hour of one digit, and zero as
    // the lowest count. The texts go out as typed, so "0:00" is not padded.
    typeInto(form, "roomCheckin", "14:00:00");
    typeInto(form, "roomCheckout", "0:00");
    typeInto(form, "beMinLengthOfStay", "0");
    pressSubmit(form);
    ASSERT_TRUE(waitUntil([&] { return !backend.requests("PUT", "/api/user/org/").isEmpty(); }));
    const QJsonObject body = backend.requests("PUT", "/api/user/org/").first().json().toObject();
    EXPECT_EQ(body.value("room_checkin").toString(), "14:00:00");
    EXPECT_EQ(body.value("room_checkout").toString(), "0:00");
    // With -1 as the default, a missing or non-numeric value can't pass for the expected 0.
    EXPECT_EQ(body.value("booking_engine_min_length_of_stay").toInt(-1), 0);
}

TEST_F(OrgSettingsFormTest, SectionsChecksStarsAndTheDepositSwitch) {
    // Section names are matched with their case: "Billing" expands nothing, "billing" expands the
    // tile named section_billing_tax. An empty expected name means that all tiles stay closed.
    for (const auto& [section, open_] :
         QList<std::pair<std::optional<QString>, QString>>{{std::nullopt, QString()},
                                                           {QString("Billing"), QString()},
                                                           {QString("billing"), "section_billing_tax"}}) {
        OrgSettingsForm* form = open(section);
        for (FormExpansionTile* tile : form->findChildren<FormExpansionTile*>()) {
            EXPECT_EQ(tile->isExpanded(), tile->objectName() == open_) << tile->objectName().toStdString();
        }
    }
    OrgSettingsForm* form = open(QString("housekeeping"));
    saveShot(*page, "org_settings_form_housekeeping");
    struct Check {
        QString text;
        bool passes;
    };
    // The interval has to be a whole number above zero: 0, 2.5 and empty text fail, 3 passes.
    for (const Check& c : {Check{"0", false}, Check{"2.5", false}, Check{"", false}, Check{"3", true}}) {
        form->form()->setValue("housekeepingStayoverEveryNNights", c.text);
        EXPECT_EQ(form->form()->field("housekeepingStayoverEveryNNights")->validate(), c.passes)
            << c.text.toStdString();
    }
    backend.clearRequests();
    form->form()->setValue("housekeepingStayoverEveryNNights", "0");
    form->submit();
    // The error is read without waiting, because the check of the fields refuses the save within
    // submit() itself.
    EXPECT_EQ(
        form->form()->error(),
        "There was a problem with the information you submitted. Please double-check what you entered and "
        "try again.");
    EXPECT_TRUE(order().isEmpty());
    // A valid interval has to be back in place, or the submit further down would be refused as
    // well.
    form->form()->setValue("housekeepingStayoverEveryNNights", "2");

    // The chosen star, tapped again, leaves none chosen.
    auto* stars = form->findChild<FormFilterChipsField*>("starRating");
    ASSERT_TRUE(stars);
    EXPECT_EQ(form->form()->value("starRating").toInt(), 3);
    // Index 2 is the third chip and stands for the value 3, the one already chosen, so the click
    // clears it. The field then holds an invalid QVariant, which the body carries as null.
    stars->chips().at(2)->click();
    EXPECT_FALSE(form->form()->value("starRating").isValid());

    // Collecting no deposit disables the percentage, which is still sent.
    auto* advance = form->findChild<FormTextField*>("beAdvance");
    ASSERT_TRUE(advance);
    EXPECT_TRUE(advance->isEnabled());
    form->form()->setValue("beCollectDeposit", false);
    EXPECT_FALSE(advance->isEnabled());
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return !backend.requests("PUT", "/api/user/org/").isEmpty(); }));
    const QJsonObject body = backend.requests("PUT", "/api/user/org/").first().json().toObject();
    EXPECT_TRUE(body.value("star_rating").isNull());
    EXPECT_FALSE(body.value("booking_engine_collect_deposit").toBool());
    // The disabled field keeps its 30, and the save includes it next to the deposit switch that is
    // off.
    EXPECT_EQ(body.value("booking_engine_advance").toInt(), 30);
    auto* button = form->findChild<QPushButton*>("booking_page_button");
    ASSERT_TRUE(button);
    // The whole address is read from the button's property, not from its visible text.
    EXPECT_EQ(button->property("fullText").toString(), "https://book.dovrel.com/book/lakeside-inn/");
}

// The booking page's path comes from the backend: joined with a slash, a value such as "@evil.example" can
// never name another host, and the tooltip shows the address as written.
TEST_F(OrgSettingsFormTest, TheBookingPageStaysOnTheBookingPageOrigin) {
    QJsonObject config = pictureConfig();
    // Without the slash, the text in front of the "@" would be read as user information and the
    // part behind it as the host. The tags are there for the tooltip, which Qt would otherwise
    // show as rich text.
    config.insert("org_booking_engine_url", "@evil.example/<b>x</b>");
    backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
    // The form reads the address from the session, so the changed configuration has to be loaded
    // before open().
    ASSERT_TRUE(await(session->getUserInfo()));
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    OrgSettingsForm* form = open();
    auto* button = form->findChild<QPushButton*>("booking_page_button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("fullText").toString(), "https://book.dovrel.com/@evil.example/<b>x</b>");
    EXPECT_EQ(shownToolTip(button->toolTip()), "https://book.dovrel.com/@evil.example/<b>x</b>");
    button->click();
    // TearDown() of this fixture does not reset the opener, which refers to the local list. The
    // reset stands before the assertion because a failing ASSERT leaves the test at once.
    setUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().host(), "book.dovrel.com");
}

TEST(SettingsHomeLayout, TilesPerRowAndEveryPage) {
    // The locale applies to the whole program, so it is set here to make the pictures independent
    // of the machine and put back at the end.
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    struct Case {
        int width;
        int perRow;
    };
    // The widths sit on both sides of each limit: two tiles per row start at 700 and three at
    // 1200.
    for (const Case& c : {Case{699, 1}, Case{700, 2}, Case{1199, 2}, Case{1200, 3}}) {
        EXPECT_EQ(SettingsHome::tilesPerRow(c.width), c.perRow) << c.width;
    }
    QStringList routes;
    for (const SettingsHome::Group& group : SettingsHome::groups()) {
        for (const SettingsHome::Tile& tile : group.tiles) {
            routes.append(tile.route);
        }
    }
    // The routes are collected group by group, so this fixes the order of the pages as well as
    // their number.
    EXPECT_EQ(routes, (QStringList{"/settings/rooms", "/settings/pricing", "/settings/restaurant",
                                   "/settings/hall", "/settings/users", "/settings/staff", "/settings/tags",
                                   "/settings/taxes", "/settings/organization"}));
    // One width for each layout: 699 gives one tile per row, 1000 gives two and 1300 gives three.
    for (const int width : {699, 1000, 1300}) {
        SettingsHome home;
        home.resize(width, 900);
        home.show();
        // Handles the pending resize and layout events, so that the widths measured below are
        // final.
        QCoreApplication::processEvents();
        EXPECT_EQ(home.shownTilesPerRow(), SettingsHome::tilesPerRow(width));
        // A short last row keeps the tile width of the full rows.
        const auto tiles = home.findChildren<SettingsTile*>();
        ASSERT_EQ(tiles.size(), 9);
        for (SettingsTile* tile : tiles) {
            // One pixel of tolerance allows for rounding when the width of a row can't be divided
            // evenly.
            EXPECT_NEAR(tile->width(), tiles.first()->width(), 1) << width;
        }
        saveShot(home, QStringLiteral("settings_home_%1").arg(width));
    }
    AppLocalizations::setCurrentLocale(QString());
}

}  // namespace
