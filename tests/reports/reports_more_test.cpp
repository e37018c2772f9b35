/*
 * Exercises the daily reports screen against a scripted backend, with the clock held at
 * 2025-03-31. The fixture builds the screen after pinning the clock and drops the requests made
 * before a test starts, so request counts begin at zero. Tests script an answer, then expand a
 * section or start a download, and wait on the event loop until the screen shows the outcome. Held
 * answers keep a request in flight so that repeated taps, a change of day or a closed screen can
 * happen in the middle of it. Downloads are checked as files in the home directory's Downloads
 * folder.
 */
#include "features/reports/ui/reports_more.h"
#include "../folios/session_backend_test.h"
#include "core/clock.h"
#include "features/reports/ui/report_summary_views.h"
#include "report_fixtures.h"
#include "screenshots.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/date_picker_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

using namespace report_fixtures;

// One day before the fixture's clock date, in the form the date query and the file names use.
const QString yesterday = QStringLiteral("2025-03-30");

// Gathers the text of the labels at any depth below the widget, so a test can look for a message
// without knowing which label carries it.
QString moreShownText(QWidget* widget) {
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts.join(' ');
}

QString downloads(const QString& name) {
    return QDir::homePath() + "/Downloads/" + name;
}

// Notes every request the client sends and every answer it gets, in the order they happen.
class RecordingInterceptor : public Interceptor {
public:
    QCoro::Task<InterceptorStep> onRequest(HttpRequest& request) override {
        // Other traffic is left out, so the size of the list equals the number of report requests
        // and answers so far.
        if (request.path.startsWith("/api/report/")) {
            events.append("request " + request.path);
        }
        co_return InterceptorStep::next();
    }
    QCoro::Task<InterceptorStep> onResponse(const HttpResponse& response) override {
        if (response.request.path.startsWith("/api/report/")) {
            events.append("answer " + response.request.path);
        }
        co_return InterceptorStep::next();
    }
    QStringList events;
};

// Picks a day in the date picker and notes the bounds it offered.
class PickingDialogs : public DialogProvider {
public:
    // Installs itself as the application's dialog provider and uninstalls itself when destroyed,
    // so an instance must exist before the screen asks for a dialog and two must not overlap.
    PickingDialogs() { DialogProvider::setInstance(this); }
    ~PickingDialogs() override { DialogProvider::setInstance(nullptr); }

    // Stands in for showing the dialog: it reads the bounds and the opening day, picks the
    // scripted day and answers at once. A dialog that is not a date picker is rejected.
    QCoro::Task<int> run(QDialog* dialog) override {
        auto* picker = qobject_cast<DatePickerDialog*>(dialog);
        if (picker) {
            offered = {picker->firstDate(), picker->lastDate()};
            initial = picker->selectedDate();
            // The pick happens even when the answer will be a rejection, so a rejecting test shows
            // that the caller goes by the result.
            picker->pick(day);
        }
        // Deletion waits for the event loop, which leaves the dialog readable by the caller right
        // after the answer.
        dialog->deleteLater();
        co_return picker&& accept ? QDialog::Accepted : QDialog::Rejected;
    }

    QDate day;
    bool accept = true;
    QPair<QDate, QDate> offered;
    QDate initial;
};

class ReportsMoreTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // The night the clocks went forward in much of Europe: yesterday is still the 30th by the calendar.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 31), QTime(9, 30)));
        // Files left by an earlier test would make the checks for saved files pass or fail
        // wrongly.
        QDir(QDir::homePath() + "/Downloads").removeRecursively();
        window.resize(1000, 900);
        // The clock has to be pinned by now, because the opening day is taken from it.
        screen = new ReportsMore(&window);
        screen->resize(1000, 900);
        window.show();
        backend.clearRequests();
    }
    // The screen goes first, while the clock and the backend it uses still exist. A test that has
    // deleted it sets the pointer to null, which makes this delete do nothing.
    void TearDown() override {
        delete screen;
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Scripts the backend's answer for one report. A later call for the same name takes over for
    // requests made after it, and a held answer waits until releaseHeld is called.
    void answer(const QString& name, const QByteArray& text, bool held = false) {
        ScriptedReply reply;
        reply.body = text;
        backend.on("GET", "/api/report/" + name, held ? reply.heldBack() : reply);
    }

    // Covers the reports the manager report is made of; the guest register is not among them and
    // has to be scripted by the test that wants it.
    void answerAll(bool held = false) {
        answer("occupancy", occupancy(yesterday), held);
        answer("revenue", revenue(yesterday), held);
        answer("folios", folios(yesterday), held);
        answer("exceptions", exceptions(yesterday), held);
        answer("expenses", expenses(yesterday), held);
        answer("housekeeping", housekeeping(yesterday), held);
        answer("channel-mix", channelMix(yesterday), held);
    }

    QList<RecordedRequest> reportRequests() const {
        QList<RecordedRequest> reports;
        for (const RecordedRequest& request : backend.requests()) {
            if (request.path.startsWith("/api/report/")) {
                reports.append(request);
            }
        }
        return reports;
    }

    ReportButton* tile(const QString& label) const {
        for (ReportButton* button : screen->tiles()) {
            if (button->label() == label) {
                return button;
            }
        }
        return nullptr;
    }

    SnackBar* snackBar() { return SnackBarMessenger::of(&window)->current(); }

    // The manager report's seven requests out and waiting, the backend holding six and the client's
    // connection pool (six connections to a host at most) the seventh; looked at over two turns of the event
    // loop, so that a request a tap would add is out too.
    ::testing::AssertionResult downloadRequestsOut() {
        int looks = 0;
        if (waitUntil([&] {
                QCoreApplication::processEvents();
                // With six held, seven unanswered requests pass a look, since 7 <= 6 + 1; an
                // eighth puts the count back to zero, so the two good looks must follow each
                // other.
                looks = unansweredRequestCount() <= backend.heldCount() + 1 ? looks + 1 : 0;
                return looks >= 2;
            })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << unansweredRequestCount() << " requests out, " << backend.heldCount() << " of them held";
    }

    std::unique_ptr<ScopedManualClock> clock;
    QWidget window;
    ReportsMore* screen = nullptr;
};

TEST_F(ReportsMoreTest, OpensOnYesterdayByTheCalendarWithAYearOfDaysToPick) {
    EXPECT_EQ(screen->selectedDate(), QDate(2025, 3, 30));
    // The range is counted from the clock's day, the 31st, and not from the selected 30th: a year
    // back and one day ahead.
    EXPECT_EQ(screen->firstSelectableDate(), QDate(2024, 3, 31));
    EXPECT_EQ(screen->lastSelectableDate(), QDate(2025, 4, 1));
    EXPECT_EQ(screen->findChild<QPushButton*>("report_date_button")->text(), "Mar 30, 2025");
    EXPECT_FALSE(screen->occupancySection()->isExpanded());
    EXPECT_TRUE(reportRequests().isEmpty());
    QStringList labels;
    for (ReportButton* button : screen->tiles()) {
        labels.append(button->label());
    }
    EXPECT_EQ(labels, QStringList({"Manager Report", "Occupancy", "Revenue", "Folios", "Channel Mix",
                                   "Housekeeping", "Expenses", "Guest Register"}));
}

TEST_F(ReportsMoreTest, ThePickerOffersAYearBackToTomorrowAndItsDayClearsTheSections) {
    answer("revenue", revenue(yesterday));
    screen->revenueSection()->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<RevenueSummaryView*>() != nullptr; }));
    PickingDialogs dialogs;
    dialogs.accept = false;
    await(screen->chooseDate());
    EXPECT_EQ(dialogs.offered, qMakePair(QDate(2024, 3, 31), QDate(2025, 4, 1)));
    EXPECT_EQ(dialogs.initial, QDate(2025, 3, 30));
    EXPECT_EQ(screen->selectedDate(), QDate(2025, 3, 30));
    EXPECT_NE(screen->findChild<RevenueSummaryView*>(), nullptr);

    dialogs.accept = true;
    dialogs.day = QDate(2025, 1, 15);
    // The new answer is scripted before the day changes, because the open section asks for the new
    // day without another tap.
    answer("revenue", revenue("2025-01-15"));
    await(screen->chooseDate());
    EXPECT_EQ(screen->selectedDate(), QDate(2025, 1, 15));
    EXPECT_EQ(screen->findChild<QPushButton*>("report_date_button")->text(), "Jan 15, 2025");
    ASSERT_TRUE(waitUntil([&] { return reportRequests().size() == 2; }));
    EXPECT_EQ(reportRequests().at(1).queryValue("date"), "2025-01-15");
}

TEST_F(ReportsMoreTest, ASectionLoadsOnceWhileItsRequestIsInFlightAndKeepsItsReport) {
    answer("occupancy", occupancy(yesterday), true);
    screen->occupancySection()->setExpanded(true);
    ASSERT_TRUE(backend.waitForRequests(1));
    // Closing and reopening while the answer is held must not send a second request.
    screen->occupancySection()->setExpanded(false);
    screen->occupancySection()->setExpanded(true);
    ASSERT_TRUE(requestsAnswered(backend));
    ASSERT_EQ(reportRequests().size(), 1);
    EXPECT_EQ(reportRequests().at(0).path, "/api/report/occupancy");
    EXPECT_EQ(reportRequests().at(0).query, (QList<QPair<QString, QString>>{{"date", yesterday}}));
    EXPECT_NE(screen->findChild<QWidget*>("report_section_progress"), nullptr);

    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<OccupancySummaryView*>() != nullptr; }));
    // With the report loaded, closing and reopening shows it again without asking the backend, and
    // the count stays at one.
    screen->occupancySection()->setExpanded(false);
    screen->occupancySection()->setExpanded(true);
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(reportRequests().size(), 1);

    answer("revenue", revenue(yesterday));
    screen->revenueSection()->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<RevenueSummaryView*>() != nullptr; }));
    ASSERT_TRUE(screenAtRest());
    saveShot(*screen, "reports_daily_sections_open");
    window.resize(520, 900);
    screen->resize(520, 900);
    ASSERT_TRUE(screenAtRest());
    saveShot(*screen, "reports_daily_sections_open_narrow");
}

TEST_F(ReportsMoreTest, AFailedOrUnreadableLoadShowsItsErrorAndRetriesOnTheNextExpand) {
    backend.onOnce("GET", "/api/report/revenue",
                   ScriptedReply::json(400, QJsonObject{{"detail", "Revenue is being recalculated."}}));
    screen->revenueSection()->setExpanded(true);
    ASSERT_TRUE(
        waitUntil([&] { return screen->findChild<MessageBubble*>("report_section_error") != nullptr; }));
    EXPECT_TRUE(moreShownText(screen->revenueSection()).contains("Revenue is being recalculated."));

    // An answer whose amounts are numbers cannot be read: it fails like a refused request.
    QJsonObject wrong = QJsonDocument::fromJson(revenue(yesterday)).object();
    wrong.insert("revenue", 2480.5);
    backend.onOnce("GET", "/api/report/revenue", ScriptedReply::json(200, wrong));
    screen->revenueSection()->setExpanded(false);
    screen->revenueSection()->setExpanded(true);
    // The bubble of the first failure has the same object name, so the second request and the
    // generic text are waited for, not the bubble alone.
    ASSERT_TRUE(waitUntil([&] { return reportRequests().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] {
        return screen->findChild<MessageBubble*>("report_section_error") &&
               moreShownText(screen->revenueSection()).contains(genericErrorText());
    }));
    EXPECT_EQ(screen->findChild<RevenueSummaryView*>(), nullptr);
}

TEST_F(ReportsMoreTest, AnOpenSectionLoadsTheNewDayAndDropsTheOldDaysAnswer) {
    answer("occupancy", occupancy(yesterday), true);
    screen->occupancySection()->setExpanded(true);
    ASSERT_TRUE(backend.waitForRequests(1));
    // The held request keeps the old day's body; this answer serves the requests made from here
    // on.
    answer("occupancy", occupancy("2025-03-12"));
    screen->selectDate(QDate(2025, 3, 12));
    // The new day is asked for (a slow machine may also have retried the held request of the old day).
    ASSERT_TRUE(waitUntil([&] {
        const auto sent = reportRequests();
        return std::any_of(sent.begin(), sent.end(), [](const RecordedRequest& request) {
            return request.queryValue("date") == "2025-03-12";
        });
    }));
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<OccupancySummaryView*>() != nullptr; }));
    // The old day's answer arrives last. If the screen took it, the view would jump back to the
    // 30th.
    backend.releaseHeld();
    ASSERT_TRUE(screenAtRest()) << "the held answer in";
    const auto* view = screen->findChild<OccupancySummaryView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->report().date.date(), QDate(2025, 3, 12));
    EXPECT_EQ(screen->findChild<QPushButton*>("report_date_button")->text(), "Mar 12, 2025");
}

TEST_F(ReportsMoreTest, TheManagerReportSendsSevenRequestsAtOnceAndSavesOneDocument) {
    auto recorder = std::make_shared<RecordingInterceptor>();
    client->addInterceptor(recorder);
    answerAll(true);
    QTest::mouseClick(tile("Manager Report"), Qt::LeftButton);
    // The client starts all seven before any answer; the connection pool may hold the last one back.
    ASSERT_TRUE(waitUntil([&] { return recorder->events.size() >= 7 && backend.heldCount() >= 6; }));
    QStringList paths;
    for (const QString& event : recorder->events) {
        // Cuts the 20 characters of the prefix, leaving for example occupancy. An answer event has
        // a shorter prefix and would leave ccupancy, so the comparison also shows that no answer
        // has come in.
        paths.append(event.mid(QStringLiteral("request /api/report/").size()));
    }
    EXPECT_EQ(paths, QStringList({"occupancy", "revenue", "folios", "exceptions", "expenses", "housekeeping",
                                  "channel-mix"}));
    for (const RecordedRequest& request : reportRequests()) {
        EXPECT_EQ(request.queryValue("date"), yesterday);
    }

    // One at a time: the running tile spins, the others are dimmed and ignore taps.
    EXPECT_EQ(screen->runningDownload(), "Manager Report");
    EXPECT_TRUE(tile("Manager Report")->isBusy());
    EXPECT_FALSE(tile("Manager Report")->isDimmed());
    for (ReportButton* button : screen->tiles()) {
        EXPECT_FALSE(button->isReacting());
        if (button != tile("Manager Report")) {
            EXPECT_TRUE(button->isDimmed());
            EXPECT_NE(qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()), nullptr);
        }
    }
    ASSERT_TRUE(downloadRequestsOut());
    saveShot(*screen, "reports_daily_download_running");
    // One attempt goes through the tile and one straight to the method, since the guard has to
    // hold for both.
    QTest::mouseClick(tile("Occupancy"), Qt::LeftButton);
    screen->startDownload("Folios");
    ASSERT_TRUE(downloadRequestsOut());
    EXPECT_EQ(recorder->events.size(), 7);

    const QString file = downloads("dovrel-manager-report-2025-03-30.pdf");
    ASSERT_TRUE(waitUntil(
        [&] {
            // Released on each pass, because the seventh request may reach the backend only when a
            // finished answer frees a connection, and is then held in turn.
            backend.releaseHeld();
            return !screen->runningDownload().has_value();
        },
        20000));
    EXPECT_EQ(reportRequests().size(), 7);
    ASSERT_TRUE(QFile::exists(file));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    for (ReportButton* button : screen->tiles()) {
        EXPECT_TRUE(button->isReacting());
        EXPECT_FALSE(button->isDimmed());
    }
}

TEST_F(ReportsMoreTest, OneFailedRequestOfTheManagerReportSavesNothing) {
    answerAll();
    // Replaces the good revenue answer set just above; the other six still succeed.
    backend.on("GET", "/api/report/revenue",
               ScriptedReply::json(400, QJsonObject{{"detail", "Revenue not ready."}}));
    screen->startDownload("Manager Report");
    ASSERT_TRUE(waitUntil([&] { return !screen->runningDownload().has_value(); }));
    ASSERT_NE(snackBar(), nullptr);
    EXPECT_EQ(snackBar()->type(), MessageType::error);
    EXPECT_EQ(snackBar()->displayTime(), std::chrono::seconds(7));
    EXPECT_TRUE(moreShownText(snackBar()).contains("Revenue not ready."));
    EXPECT_FALSE(QDir(QDir::homePath() + "/Downloads").exists() &&
                 !QDir(QDir::homePath() + "/Downloads").entryList(QDir::Files).isEmpty());
}

TEST_F(ReportsMoreTest, SingleReportsAndTheGuestRegisterLandInDownloads) {
    answerAll();
    // A quoted comma, CRLF line ends and UTF-8 letters let the final comparison catch a rewriting
    // of the bytes. The letter e is written \x65 because a hex escape swallows every hex digit
    // after it: \xB1e would be read as one escape.
    const QByteArray csv = "Guest,Room\r\n\"Rossi, Maria\",204\r\nJos\xC3\xA9 N\xC3\xBA\xC3\xB1\x65z,205";
    ScriptedReply text = ScriptedReply::text(200, csv);
    text.contentType = "text/csv; charset=utf-8";
    backend.on("GET", "/api/report/guest-register", text);
    const QList<QPair<QString, QString>> downloadsByTile = {
        {"Occupancy", "dovrel-occupancy-report-2025-03-30.pdf"},
        {"Revenue", "dovrel-revenue-report-2025-03-30.pdf"},
        {"Folios", "dovrel-folios-report-2025-03-30.pdf"},
        {"Channel Mix", "dovrel-channel-mix-report-2025-03-30.pdf"},
        {"Housekeeping", "dovrel-housekeeping-report-2025-03-30.pdf"},
        {"Expenses", "dovrel-expenses-report-2025-03-30.pdf"},
        {"Guest Register", "dovrel-guest-register-2025-03-30.csv"},
    };
    for (const auto& [label, name] : downloadsByTile) {
        screen->startDownload(label);
        // The next download may start only when this one is over, as a running one blocks the
        // others.
        ASSERT_TRUE(waitUntil([&] { return !screen->runningDownload().has_value(); }, 20000))
            << label.toStdString();
        EXPECT_TRUE(QFile::exists(downloads(name))) << name.toStdString();
    }
    const RecordedRequest request = backend.requests("GET", "/api/report/guest-register").first();
    // The register takes a start and an end instead of a single date; for one day both are the
    // same.
    EXPECT_EQ(request.query, (QList<QPair<QString, QString>>{{"start", yesterday}, {"end", yesterday}}));
    QFile file(downloads("dovrel-guest-register-2025-03-30.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), csv);
}

TEST_F(ReportsMoreTest, AClosedTabSavesAndShowsNothing) {
    answer("expenses", expenses(yesterday), true);
    screen->startDownload("Expenses");
    ASSERT_TRUE(backend.waitForRequests(1));
    // Destroyed with its request still out, so the answer released below comes back to a screen
    // that no longer exists.
    delete screen;
    screen = nullptr;
    backend.releaseHeld();
    ASSERT_TRUE(requestsAnswered(backend)) << "the held answer in";
    EXPECT_FALSE(QFile::exists(downloads("dovrel-expenses-report-2025-03-30.pdf")));
    EXPECT_EQ(snackBar(), nullptr);
}

}  // namespace
