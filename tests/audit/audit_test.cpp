/*
 * Tests the audit log from its labels and JSON records up to the screen, against a scripted
 * backend. The plain tests parse the record that auditEvent supplies, while the screen fixture
 * scripts the filter choices and a page of three events before a test shows the screen. Screen
 * tests then click or pick, wait for the expected requests and compare their queries or the texts
 * on the page. A manual clock fixes the default date range and the loading time shown.
 */
#include "features/audit/audit_labels.h"
#include "features/audit/audit_service.h"
#include "features/audit/ui/audit_log_screen.h"

#include "../cashier_shift/shift_screen_fixture.h"
#include "../folios/answering_dialogs.h"
#include "app_localizations.h"
#include "core/clock.h"
#include "core/json_read.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A complete event in the backend's form; tests change or remove keys of the returned object to
// get variants. Both object_id and folio_id are 812, the number the expected texts below carry.
QJsonObject auditEvent(qint64 id, qint64 action, const QJsonValue& metadata = QJsonValue::Null) {
    return {{"id", id},
            {"created", "2026-06-15T09:30:00"},
            {"action", action},
            {"action_label", "Backend label"},
            {"staff_id", 3},
            {"staff_name", "Ana"},
            {"device_user_email", QJsonValue::Null},
            {"model_name", "Folio"},
            {"object_id", 812},
            {"folio_id", 812},
            {"metadata", metadata},
            {"ip", QJsonValue::Null}};
}

TEST(AuditLabels, KnownCodesHaveTheirOwnWordingOthersTheBackendsLabel) {
    AppLocalizations::setCurrentLocale("en");
    struct Case {
        qint64 code;
        const char* label;
        const char* icon;
        bool notable;
    };
    // Codes 46 and 5 have no wording of their own: they fall back to the event's action_label and
    // the history icon, and are not notable.
    for (const Case& c : QList<Case>{{10, "Folio created", "folder_open", false},
                                     {12, "Booking cancelled", "cancel_outlined", true},
                                     {45, "Complimentary applied", "card_giftcard", true},
                                     {72, "PIN locked out", "lock_outline", true},
                                     {46, "Backend label", "history", false},
                                     {5, "Backend label", "history", false}}) {
        const AuditEvent event = AuditEvent::fromJson(auditEvent(1, c.code));
        EXPECT_EQ(auditActionLabel(AppLocalizations::current(), event), c.label) << c.code;
        EXPECT_EQ(auditActionIcon(c.code), c.icon) << c.code;
        EXPECT_EQ(auditActionIsNotable(c.code), c.notable) << c.code;
    }
    // The locale is a global setting; a failed EXPECT does not leave the test, so this reset is
    // still reached.
    AppLocalizations::setCurrentLocale(QString());
}

TEST(AuditRecords, MetadataKeepsTheAnswersKeyOrderAndAnythingButAnObjectIsEmpty) {
    for (const QJsonValue& value :
         {QJsonValue(QJsonArray{1}), QJsonValue("text"), QJsonValue(QJsonValue::Null),
          QJsonValue(QJsonValue::Undefined), QJsonValue(4)}) {
        // An array, text, null, an undefined value and a number each give empty metadata rather
        // than an error.
        EXPECT_TRUE(auditMetadataFromJson(value).isEmpty());
    }
    const QByteArray text = R"({"room": 101, "folio": 7, "amount": "10.00"})";
    // QJsonObject keeps its keys sorted, so the order has to come from the raw text: sorted,
    // "amount" would be first instead of "room".
    const AuditMetadata metadata =
        auditMetadataFromJson(QJsonDocument::fromJson(text).object(), JsonKeyOrder::fromText(text));
    ASSERT_EQ(metadata.size(), 3);
    EXPECT_EQ(metadata[0].first, "room");
    EXPECT_EQ(metadata[1].first, "folio");
    EXPECT_EQ(metadata[2].first, "amount");

    QJsonObject noModel = auditEvent(1, 10);
    // A missing model_name makes the whole record unreadable, while the five keys removed further
    // down may be absent.
    noModel.remove("model_name");
    EXPECT_THROW(AuditEvent::fromJson(noModel), JsonReadError);
    QJsonObject sparse = auditEvent(1, 10);
    for (const char* key : {"staff_id", "staff_name", "device_user_email", "folio_id", "ip"}) {
        sparse.remove(key);
    }
    EXPECT_FALSE(AuditEvent::fromJson(sparse).staffName);
}

using AuditServiceTest = BackendTest;

TEST_F(AuditServiceTest, PagesCarryTheTotalAndTheExportComesBackUnchanged) {
    const QByteArray page =
        R"({"count": 60, "items": [{"id": 1, "created": "2026-06-15T09:30:00", "action": 44,
        "action_label": "x", "model_name": "Invoice", "object_id": 5, "metadata": {"zeta": 1, "alpha": 2}}]})";
    // Sent as raw text, since an answer built from a QJsonObject would have its keys sorted and
    // "zeta" could not come before "alpha".
    backend.on("GET", "/api/audit/",
               ScriptedReply::text(200, page).withHeader("Content-Type", "application/json"));
    backend.on("GET", "/api/audit/export/", ScriptedReply::text(200, "a,b\r\n\"1,2\",3\n"));
    const CrudPage<AuditEvent> result = await(
        AuditService::fetch({{"offset", 25}, {"limit", 25}, {"end", "2026-06-15"}, {"start", "2026-06-09"}}));
    // The total comes from count, not from the single item on the page.
    EXPECT_EQ(result.total, 60);
    ASSERT_EQ(result.items.size(), 1);
    EXPECT_EQ(result.items[0].metadata.first().first, "zeta");
    EXPECT_EQ(backend.requests("GET", "/api/audit/").first().query,
              (QList<QPair<QString, QString>>{
                  {"limit", "25"}, {"offset", "25"}, {"start", "2026-06-09"}, {"end", "2026-06-15"}}));
    EXPECT_EQ(await(AuditService::exportCsv({{"start", "2026-06-09"}})), "a,b\r\n\"1,2\",3\n");
}

class AuditLogScreenTest : public ShiftScreenTest {
protected:
    void SetUp() override {
        ShiftScreenTest::SetUp();
        // The replies have to be in place before a test calls show, as the screen loads its list
        // when it opens.
        backend.on(
            "GET", "/api/audit/filters/",
            ScriptedReply::json(
                200,
                QJsonObject{
                    {"actions", QJsonArray{QJsonObject{{"value", 42}, {"label", "Invoice voided"}}}},
                    {"staff", QJsonArray{QJsonObject{{"id", 3}, {"name", "Ana"}, {"is_active", false}}}}}));
        // This event has a device e-mail but no staff name and the next has neither; with the
        // plain event they cover the three ways a card names who acted.
        QJsonObject device = auditEvent(2, 70);
        device["staff_name"] = QJsonValue::Null;
        device["device_user_email"] = "desk@hotel.test";
        device["model_name"] = "StaffMember";
        // Of these four metadata entries only rate_plan and room are expected as tags; the folio
        // number and the null note are left out.
        QJsonObject nobody = auditEvent(
            3, 12,
            QJsonObject{{"folio", 7}, {"room", 101}, {"note", QJsonValue::Null}, {"rate_plan", "BAR"}});
        nobody["staff_name"] = QJsonValue::Null;
        backend.on(
            "GET", "/api/audit/",
            ScriptedReply::json(
                200, QJsonObject{{"count", 3}, {"items", QJsonArray{auditEvent(1, 42), device, nobody}}}));
    }
    // The grid rebuilds its cards as it loads: the replaced ones go first.
    QStringList texts(const char* name) {
        // Widgets given to deleteLater stay children until that event is delivered; without this
        // the list could hold old and new texts together.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList list;
        for (QLabel* label : page->findChildren<QLabel*>(name)) {
            list.append(label->text());
        }
        return list;
    }
    bool listed() { return page->findChild<QWidget*>("audit_event_1") != nullptr; }

    // Made with the fixture, before SetUp runs, so the screen already sees this time when it works
    // out its default range.
    ScopedManualClock clock{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
};

TEST_F(AuditLogScreenTest, CardsSayWhoActedOnWhatAndFiltersAreSentInOrder) {
    show<AuditLogScreen>(std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    // The default range is seven days counting today: 9 to 15 June.
    EXPECT_EQ(backend.requests("GET", "/api/audit/").first().query,
              (QList<QPair<QString, QString>>{
                  {"limit", "25"}, {"offset", "0"}, {"start", "2026-06-09"}, {"end", "2026-06-15"}}));
    EXPECT_EQ(texts("audit_event_who"),
              (QStringList{"By Ana", "From desk@hotel.test - nobody was signed in", "No signed-in account"}));
    // Three cards but two record lines: the event whose model is StaffMember adds none.
    EXPECT_EQ(texts("audit_event_record"), (QStringList{"Folio #812", "Folio #812"}));
    // The test backend writes its keys sorted; the tags follow the answer's order.
    EXPECT_EQ(texts("audit_event_tag"), (QStringList{"rate plan: BAR", "room: 101"}));
    EXPECT_TRUE(page->findChild<QWidget*>("audit_event_1")
                    ->findChild<QLabel*>("audit_event_label")
                    ->property("notable")
                    .toBool());
    // Each of the three events carries folio_id 812, the StaffMember one too, so each card offers
    // to open the folio.
    EXPECT_EQ(page->findChildren<QPushButton*>("audit_only_this_record").size(), 3);
    EXPECT_EQ(page->findChildren<QPushButton*>("audit_open_folio").size(), 3);
    saveShot(window, "audit_log");

    page->findChild<QToolButton*>("audit_filter_toggle")->click();
    ASSERT_TRUE(waitUntil([&] {
        // Looked up anew at each poll, because the filter card is built again when the choices
        // arrive and an earlier pointer could dangle. The count of 2 is one fixed entry and Ana.
        return page->findChild<QComboBox*>("audit_filter_staff") != nullptr &&
               page->findChild<QComboBox*>("audit_filter_staff")->count() == 2;
    }));
    EXPECT_EQ(page->findChild<QComboBox*>("audit_filter_staff")->itemText(1), "Ana (no longer active)");
    auto* action = page->findChild<QComboBox*>("audit_filter_action");
    action->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's own choice, so the test
    // emits it.
    Q_EMIT action->activated(1);
    auto* staff = page->findChild<QComboBox*>("audit_filter_staff");
    staff->setCurrentIndex(1);
    Q_EMIT staff->activated(1);
    // One load on opening and one for each choice make three; the last carries both filters.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/audit/") >= 3; }));
    EXPECT_EQ(backend.requests("GET", "/api/audit/").last().query,
              (QList<QPair<QString, QString>>{{"limit", "25"},
                                              {"offset", "0"},
                                              {"start", "2026-06-09"},
                                              {"end", "2026-06-15"},
                                              {"action", "42"},
                                              {"staff_id", "3"}}));
}

// On a wide window the log says when it was loaded and can be loaded again as it stands, from its first page;
// the bar with the time and Refresh stays above the filter card, and on a narrow window Refresh is the F5
// key.
TEST_F(AuditLogScreenTest, RefreshReloadsTheLogAsItStandsAndSaysWhenItWasLoaded) {
    show<AuditLogScreen>(std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    // The window must be active for the setFocus below to take effect.
    QApplication::setActiveWindow(&window);
    page->findChild<QToolButton*>("audit_filter_toggle")->click();
    // The filter card is built again once the choices arrive.
    ASSERT_TRUE(waitUntil([&] {
        auto* staff = page->findChild<QComboBox*>("audit_filter_staff");
        return staff && staff->isVisible() && staff->count() == 2;
    }));
    auto* updated = page->findChild<QLabel*>("crud_grid_updated");
    auto* refresh = page->findChild<QPushButton*>("crud_grid_refresh");
    ASSERT_NE(updated, nullptr);
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(updated->isVisible());
    EXPECT_EQ(updated->text(), "Updated 10:00:00");
    ASSERT_TRUE(refresh->isVisible());
    // Where the widget shown under this name stands (a replaced one may wait for its deletion).
    const auto x = [&](const char* name) {
        for (QWidget* widget : page->findChildren<QWidget*>(name)) {
            if (widget->isVisible()) {
                return widget->mapTo(page.get(), QPoint(0, 0));
            }
        }
        ADD_FAILURE() << "no " << name;
        return QPoint();
    };
    EXPECT_EQ(refresh->parentWidget(), page->findChild<QWidget*>("audit_download")->parentWidget())
        << "one bar holds the title, the time, Refresh and the log's own actions";
    EXPECT_LT(x("crud_grid_refresh").x(), x("audit_download").x()) << "Refresh comes first";
    EXPECT_LT(x("crud_grid_refresh").y(), x("audit_filter_card").y()) << "the bar stands above the filters";

    // Time moves only by hand here, so the label can reach 10:05:00 only through a load made after
    // this step.
    clock->advance(std::chrono::minutes(5));
    const qsizetype before = backend.count("GET", "/api/audit/");
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/audit/") == before + 1; }));
    EXPECT_EQ(backend.requests("GET", "/api/audit/").last().queryValue("offset"), "0");
    EXPECT_TRUE(waitUntil([&] { return updated->text() == "Updated 10:05:00"; }));

    // 650 is under the 700 pixels of kWideWindowWidth, so the Refresh button goes and F5 is
    // pressed on the list instead.
    window.resize(650, 760);
    QCoreApplication::processEvents();
    EXPECT_FALSE(refresh->isVisible());
    auto* list = page->findChild<QWidget*>("crud_grid_scroll");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/audit/") == before + 2; }));
}

TEST_F(AuditLogScreenTest, ARecordFromTheRouteNarrowsUntilCleared) {
    show<AuditLogScreen>(QString("Folio"), 812);
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    EXPECT_EQ(page->findChild<QLabel*>("audit_title")->text(), "History: Folio #812");
    EXPECT_EQ(backend.requests("GET", "/api/audit/").first().queryValue("object_id"), "812");
    // A list already held to one record has nothing left to narrow, so no card offers it.
    EXPECT_TRUE(page->findChildren<QPushButton*>("audit_only_this_record").isEmpty());
    page->findChild<QPushButton*>("audit_filter_clear")->click();
    // The title is checked straight after the click, without waiting for the reload, so it has to
    // change at once.
    EXPECT_EQ(page->findChild<QLabel*>("audit_title")->text(), "Staff Accountability");
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/audit/") == 2; }));
    EXPECT_EQ(backend.requests("GET", "/api/audit/").last().queryValue("model_name"), "");

    show<AuditLogScreen>(QString("Folio"), std::nullopt);
    EXPECT_EQ(page->findChild<QLabel*>("audit_title")->text(), "History: Folio");
}

TEST_F(AuditLogScreenTest, RangesUpToNinetyTwoDaysAndTheRoleDecide) {
    AnsweringDialogs dialogs;
    show<AuditLogScreen>(std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    // Both ends count: 31 + 28 + 31 days up to the end of March and 3 in April make 93, one over
    // the limit.
    dialogs.days = {QDate(2026, 1, 1), QDate(2026, 4, 3)};  // 93 days
    page->findChild<QToolButton*>("audit_dates")->click();
    // A refused range gives no new request to wait for, so the test lets the requests settle and
    // then checks that the count is still 1, from the first load.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("GET", "/api/audit/"), 1);
    dialogs.days = {QDate(2026, 1, 1), QDate(2026, 4, 2)};  // 92 days
    page->findChild<QToolButton*>("audit_dates")->click();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/audit/") == 2; }));
    EXPECT_EQ(backend.requests("GET", "/api/audit/").last().queryValue("end"), "2026-04-02");

    loadConfig(true, 60);
    show<AuditLogScreen>(std::nullopt, std::nullopt);
    EXPECT_NE(page->findChild<QWidget*>("audit_no_access"), nullptr);
}

}  // namespace
