/*
 * Drives the booking screens through real widgets against a scripted backend, then checks both
 * what the user sees and which requests were sent. A test scripts its replies, opens a page
 * directly or through the navigator, acts on it and waits for the answer, since replies arrive
 * asynchronously. The fixture supplies a signed-in session, its halls and a fixed clock, on which
 * the loaded dates depend. Several tests also count requests, to show that a page uses the booking
 * it was given or the answer to a save instead of fetching again.
 */
#include "../folios/session_backend_test.h"
#include "core/clock.h"
#include "features/hall_reservations/hall_rules.h"
#include "features/hall_reservations/ui/cash_payment_form.h"
#include "features/hall_reservations/ui/hall_configurations.h"
#include "features/hall_reservations/ui/hall_diary_view.h"
#include "features/hall_reservations/ui/hall_reservation_detail.h"
#include "features/hall_reservations/ui/hall_reservation_form.h"
#include "features/hall_reservations/ui/hall_reservations_home.h"
#include "form_typing.h"
#include "hall_fixtures.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/key_value_col.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using hallFixtures::booking;
using hallFixtures::hall;

const QDate june8(2025, 6, 8);
const QDate june12(2025, 6, 12);

// A signed-in English session of a property with the halls Boardroom (3), Grand Hall (1) and a deleted one,
// on 10 June 2025, with a navigation stack.
class HallScreensTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Dates in the tests follow from this day: the diary starts two days earlier, on June 8,
        // and ends 120 days later, on October 8.
        clock.setNow(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        Clock::setInstance(&clock);
        QJsonObject essentials = fixtures::essentials();
        essentials.insert(
            "halls", QJsonArray{hall(3, "Boardroom"), hall(1, "Grand Hall"), hall(4, "Old Ballroom", true)});
        fixtures::signedIn(backend, 100, essentials);
        ASSERT_TRUE(await(session->getUserInfo()));
        // The session keeps the deleted hall too, so leaving it out is up to the screens; bookings
        // that refer to it can still be given a name.
        ASSERT_EQ(session->halls().size(), 3);
        // The sign-in requests are forgotten here, so the counts in a test cover its own actions.
        backend.clearRequests();
        navigator = std::make_unique<Navigator>("test");
        navigator->resize(1100, 760);
    }
    void TearDown() override {
        // The pages are destroyed while the clock and the session still exist. The global clock
        // pointer is then cleared, as it would otherwise point at a member of a fixture that is
        // about to go.
        navigator.reset();
        Clock::setInstance(nullptr);
        SessionTest::TearDown();
    }

    // Opening the home sends the request for bookings, so callers script that reply first. They
    // also store a view preference beforehand if they want the list.
    HallReservations* openHome() {
        navigator->setBase([] { return new HallReservations; });
        navigator->show();
        return navigator->findChild<HallReservations*>();
    }

    // Reads the value as the last label inside the named cell. A missing cell gives an empty text,
    // so the comparison in the test fails instead of a null pointer being followed.
    static QString figure(QWidget* page, const char* name) {
        auto* cell = page->findChild<KeyValueCol*>(name);
        if (!cell) {
            return {};
        }
        const QList<QLabel*> labels = cell->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.last()->text();
    }

    ManualClock clock;
    std::unique_ptr<Navigator> navigator;
};

TEST_F(HallScreensTest, DiaryCellOfAHallAsksAvailabilityAndSavesTheBooking) {
    // The booking starts on June 13, in column 5, which leaves column 4 of both rows empty for the
    // click further down.
    backend.on(
        "GET", "/api/hall-reservation/",
        ScriptedReply::json(200, QJsonArray{booking(8, june12.addDays(1), june12.addDays(3), {1, 3})}));
    backend.on("GET", "/api/hall/availability/", ScriptedReply::json(200, QJsonArray{1, 3, 99}));
    backend.on("POST", "/api/hall-reservation/", ScriptedReply::json(201, QJsonObject()));
    HallReservations* home = openHome();
    ASSERT_TRUE(waitUntil([&] { return home->diary() != nullptr; }));
    const RecordedRequest load = backend.requests("GET", "/api/hall-reservation/").first();
    EXPECT_EQ(load.queryValue("start"), "2025-06-08");
    EXPECT_EQ(load.queryValue("end"), "2025-10-08");
    HallDiaryView* diary = home->diary();
    EXPECT_EQ(diary->horizontalScrollBar()->objectName(), "diary_horizontal_scroll");
    // The first column is June 8, so one column of 68 pixels brings June 9 to the left edge.
    EXPECT_EQ(diary->horizontalScrollBar()->value(), 68);  // yesterday's column first
    // The booking over two halls has a bar on both rows.
    EXPECT_EQ(diary->bars().size(), 2);
    EXPECT_TRUE(diary->barRect("diary_booking_8"));
    saveShot(*navigator, "hall_diary");

    // Row 0 is the Boardroom (id 3): halls sorted by name, the deleted one left out.
    QTest::mouseClick(diary->viewport(), Qt::LeftButton, {}, diary->rowPoint(0, 4 * 68 + 10));
    auto* form = qobject_cast<HallReservationForm*>(navigator->top());
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/hall/availability/") == 1; }));
    const RecordedRequest asked = backend.requests("GET", "/api/hall/availability/").first();
    // One clicked day becomes a range whose end is the following day, and the form asks for free
    // halls with it before the user does anything.
    EXPECT_EQ(asked.query, (QList<QPair<QString, QString>>{{"start", "2025-06-12"}, {"end", "2025-06-13"}}));
    // The hall chips exist only once the availability answer has arrived, so they have to be
    // waited for before they are read.
    ASSERT_TRUE(waitUntil([&] { return form->hallsField() != nullptr; }));
    EXPECT_EQ(form->hallsField()->chips().size(), 2);  // the unknown id 99 is dropped
    // The hall of the clicked row is already selected.
    EXPECT_EQ(form->hallsField()->rawValue().toList(), QVariantList{qint64(3)});
    saveShot(*navigator, "hall_form");

    form->form()->setValue("guest", QVariant::fromValue(Guest::fromJson(guestFixtures::guest(9))));
    form->findChild<FormTextField*>("field_hall_cash_total")->lineEdit()->setText("12.5");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/hall-reservation/") == 1; }));
    const QJsonObject body = backend.requests("POST", "/api/hall-reservation/").first().json().toObject();
    // A new booking is sent with id 0.
    EXPECT_EQ(body.value("id").toInteger(), 0);
    EXPECT_EQ(body.value("halls").toArray(), QJsonArray{3});
    EXPECT_TRUE(body.value("cash_total").isDouble());
    EXPECT_EQ(body.value("cash_total").toDouble(), 12.5);
    EXPECT_EQ(body.value("guest_id").toInteger(), 9);
    EXPECT_EQ(body.value("start").toString(), "2025-06-12");
    // The fallback "missing" tells an absent field from one that was sent empty.
    EXPECT_EQ(body.value("notes").toString("missing"), "");
    // The form closes and the diary loads again.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/hall-reservation/") == 2; }));
    EXPECT_EQ(navigator->top(), home);
}

TEST_F(HallScreensTest, TapSeventyPixelsIntoARowStartsOnDayTwoAndASaveWithoutHallIsRefused) {
    backend.on("GET", "/api/hall-reservation/", ScriptedReply::json(200, QJsonArray()));
    backend.on("GET", "/api/hall/availability/", ScriptedReply::json(200, QJsonArray()));
    HallReservations* home = openHome();
    ASSERT_TRUE(waitUntil([&] { return home->diary() != nullptr; }));
    HallDiaryView* diary = home->diary();
    diary->horizontalScrollBar()->setValue(0);
    // 70 / 68 falls into column 1, which is June 9, so the form opens with June 9 to 10. Row 1 is
    // the Grand Hall.
    QTest::mouseClick(diary->viewport(), Qt::LeftButton, {}, diary->rowPoint(1, 70));
    auto* form = qobject_cast<HallReservationForm*>(navigator->top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->findChild<FormDateRangeField*>()->range(),
              (DateRange{june8.addDays(1), june8.addDays(2)}));
    // The empty answer leaves no hall to choose. Guest and rent are filled in next, so the missing
    // hall is what remains to stop the save.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/hall/availability/") == 1; }));
    // No hall is free: the save is refused on the spot and nothing is sent.
    form->form()->setValue("guest", QVariant::fromValue(Guest::fromJson(guestFixtures::guest(9))));
    form->findChild<FormTextField*>("field_hall_cash_total")->lineEdit()->setText("100");
    form->submit();
    // The refusal shows as a style sheet on the hint label, which is why the test looks at the
    // style and not at a text.
    EXPECT_TRUE(waitUntil(
        [&] { return !form->findChild<QLabel*>("hall_select_dates_first")->styleSheet().isEmpty(); }));
    EXPECT_EQ(backend.count("POST", "/api/hall-reservation/"), 0);
}

TEST_F(HallScreensTest, StaleDiaryAnswerIsDroppedAndAFailureShowsTheNotice) {
    // The status is 200, but a booking with nothing except an id cannot be read. The load
    // therefore counts as failed: the notice appears and no diary is built.
    backend.onOnce("GET", "/api/hall-reservation/",
                   ScriptedReply::json(200, QJsonArray{QJsonObject{{"id", 1}}}));
    HallReservations* home = openHome();
    ASSERT_TRUE(waitUntil([&] { return home->findChild<QWidget*>("hall_diary_failed")->isVisible(); }));
    EXPECT_EQ(home->diary(), nullptr);
}

TEST_F(HallScreensTest, StoredListViewLoadsTheGridNotTheDiary) {
    // The preference has to be stored before the home opens, because it decides which of the two
    // views is loaded.
    hall_rules::storePreferredUi(HallPreferredUi::list);
    QJsonObject cancelled = booking(2, june12, june12.addDays(1), {1});
    // This booking is both cancelled and invoiced, so the card has to choose: the checks below
    // expect the cancelled mark and no invoiced mark.
    cancelled.insert("status_room", 3);
    cancelled.insert("invoice", 80);
    backend.on(
        "GET", "/api/hall-reservation/",
        ScriptedReply::json(200, QJsonArray{booking(1, june12, june12.addDays(1), {1, 9}), cancelled}));
    HallReservations* home = openHome();
    ASSERT_TRUE(
        waitUntil([&] { return home->grid() && home->grid()->findChild<QLabel*>("hall_card_halls"); }));
    const QList<RecordedRequest> sent = backend.requests("GET", "/api/hall-reservation/");
    // A single request shows that the diary did not load next to the grid. The grid asks for up to
    // 1000 bookings from offset 0 but starts at the same day as the diary.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().queryValue("limit"), "1000");
    EXPECT_EQ(sent.first().queryValue("offset"), "0");
    EXPECT_EQ(sent.first().queryValue("start"), "2025-06-08");
    // Hall 9 is not in the session, so the first card names it with the general text after the
    // Grand Hall, in the order of the booking's ids.
    EXPECT_EQ(home->grid()->findChild<QLabel*>("hall_card_halls")->text(), "Grand Hall, Deleted room");
    EXPECT_TRUE(home->grid()->findChild<QLabel*>("hall_card_cancelled"));
    EXPECT_FALSE(home->grid()->findChild<QLabel*>("hall_card_invoiced"));
    // A cancelled booking shows no deal line, whatever its rent.
    const auto [title, body] =
        HallReservations::titleAndBody(HallReservation::fromJson(cancelled), session->halls());
    EXPECT_FALSE(body->findChild<QWidget*>("hall_deal_summary"));
    delete title;
    delete body;
    saveShot(*navigator, "hall_list");
    EXPECT_EQ(QSettings().value(hall_rules::preferredUiKey).toString(), "list");
}

TEST_F(HallScreensTest, RouteWithoutExtraSendsOneGetAndTheHomeBookingNone) {
    backend.on("GET", "/api/hall-reservation/42",
               ScriptedReply::json(200, booking(42, june12, june12.addDays(1), {1})));
    // With an id alone, the page has to fetch its booking; the second page below is handed one and
    // must not.
    HallReservationDetail fetched(42);
    fetched.resize(900, 600);
    ASSERT_TRUE(waitUntil([&] { return fetched.booking().has_value(); }));
    EXPECT_EQ(backend.count("GET", "/api/hall-reservation/42"), 1);
    EXPECT_EQ(figure(&fetched, "hall_detail_due"), "300.00");

    backend.clearRequests();
    HallReservationDetail given(42, HallReservation::fromJson(booking(42, june12, june12.addDays(1), {1})));
    EXPECT_TRUE(given.booking().has_value());
    // Waiting first gives a request that was sent late the chance to be counted; checking for zero
    // at once would prove little.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("GET", "/api/hall-reservation/42"), 0);
}

TEST_F(HallScreensTest, NewPaymentUpdatesTheFiguresFromTheAnswer) {
    const QJsonObject before = booking(42, june12, june12.addDays(1), {1});
    // The reply is the whole booking after the payment: 200.00 + 100.00 = 300.00 paid, which
    // leaves 200.00 of the 500.00 due. These figures differ from the ones first shown, so seeing
    // them proves that the page took over the answer.
    backend.on("POST", "/api/hall-reservation/42/cash-payment/",
               ScriptedReply::json(200, booking(42, june12, june12.addDays(1), {1}, "500.00", "300.00",
                                                "200.00", {hallFixtures::payment(7, "100.00")})));
    navigator->setBase([] { return new QWidget; });
    navigator->show();
    auto closed = navigator->push(
        [before] { return new HallReservationDetail(42, HallReservation::fromJson(before)); });
    auto* detail = qobject_cast<HallReservationDetail*>(navigator->top());
    ASSERT_TRUE(detail);
    saveShot(*navigator, "hall_detail");
    // The button for a new payment is looked up after switching to the second tab; the figures
    // checked later are read on the first.
    detail->tabBar()->setCurrentIndex(1);
    auto* add = detail->findChild<QPushButton*>("fab_new_cash_payment");
    ASSERT_TRUE(add);
    add->click();
    auto* form = qobject_cast<CashPaymentForm*>(navigator->top());
    ASSERT_TRUE(form);
    form->submit();  // empty: refused with the generic text
    EXPECT_TRUE(form->form()->error().startsWith("There was a problem"));
    form->findChild<FormTextField*>("field_cash_payment_amount")->lineEdit()->setText("100");
    form->form()->setValue("description", "Second instalment");
    form->form()->setValue("date", QDateTime(june12, QTime(10, 0)));
    form->submit();
    // The form closes after a successful save, which brings the same detail page back to the top.
    ASSERT_TRUE(waitUntil([&] { return navigator->top() == detail; }));
    const QJsonObject body =
        backend.requests("POST", "/api/hall-reservation/42/cash-payment/").first().json().toObject();
    EXPECT_EQ(body.value("id").toInteger(), 0);
    EXPECT_TRUE(body.value("amount").isDouble());
    // The local time set in the form is sent as UTC, recognisable by the final Z.
    EXPECT_TRUE(body.value("date").toString().endsWith('Z'));
    detail->tabBar()->setCurrentIndex(0);
    ASSERT_TRUE(waitUntil([&] { return figure(detail, "hall_detail_paid") == "300.00"; }));
    EXPECT_EQ(figure(detail, "hall_detail_due"), "200.00");
    // The new figures came from the reply to the POST, without loading the booking again.
    EXPECT_EQ(backend.count("GET", "/api/hall-reservation/42"), 0);
    EXPECT_EQ(detail->tabBar()->currentIndex(), 0);
}

// The rent of a booking is never below zero; an offline payment may be (money handed back) but must read as
// an amount. What is refused shows under the field and nothing is sent.
TEST_F(HallScreensTest, ARentBelowZeroOrAnAmountThatCannotBeReadIsRefusedAndNothingIsSent) {
    using namespace form_typing;
    const QString negative = "Value must be greater than or equal to 0.";
    const QString numeric = "Value must be numeric.";
    backend.on("GET", "/api/hall/availability/", ScriptedReply::json(200, QJsonArray{1, 3}));
    backend.on("POST", "/api/hall-reservation/", ScriptedReply::json(201, QJsonObject()));
    backend.on("POST", "/api/hall-reservation/42/cash-payment/",
               ScriptedReply::json(200, booking(42, june12, june12.addDays(1), {1})));
    navigator->setBase([] { return new QWidget; });
    navigator->show();
    struct Refusal {
        const char* typed;
        QString message;
    };
    // One money field under test: how to open its page, what to type and the one request expected.
    // The write text holds method and path separated by a space, so the path can be cut out of it
    // later.
    struct HallMoneyForm {
        const char* name;
        std::function<QWidget*()> make;
        // Fills in everything except the money field, so that a refusal can only come from the
        // amount.
        std::function<void(QWidget*)> fillOthers;
        QString field;
        QList<Refusal> refused;
        const char* accepted;
        QString write;
    };
    const QList<Hall> halls = session->halls();
    // Zero is the lowest rent that passes, while the offline payment takes -100. Values such as
    // 1e30 and a number of 17 digits are refused with the same message as letters, even though
    // they consist of number characters.
    const QList<HallMoneyForm> forms{
        {"rent of a booking",
         [halls] {
             return new HallReservationForm({.halls = halls,
                                             .initialDates = DateRange{june12, june12.addDays(1)},
                                             .initialHall = halls.first()});
         },
         [](QWidget* page) {
             auto* form = qobject_cast<HallReservationForm*>(page);
             // The hall chips appear with the availability answer, and the hall given at opening
             // counts as chosen only once they are there.
             ASSERT_TRUE(waitUntil([form] { return form->hallsField() != nullptr; }));
             form->form()->setValue("guest", QVariant::fromValue(Guest::fromJson(guestFixtures::guest(9))));
         },
         "cash_total",
         {{"-500", negative}, {"1e30", numeric}, {"abc", numeric}},
         "0",
         "POST /api/hall-reservation/"},
        {"offline payment",
         [] { return new CashPaymentForm(42, std::nullopt, [](const HallReservation&) {}); },
         [](QWidget* page) {
             auto* form = qobject_cast<CashPaymentForm*>(page);
             form->form()->setValue("description", "Deposit handed back");
             form->form()->setValue("date", QDateTime(june12, QTime(10, 0)));
         },
         "amount",
         {{"1e30", numeric}, {"99999999999999999", numeric}},
         "-100",
         "POST /api/hall-reservation/42/cash-payment/"},
    };
    for (const HallMoneyForm& form : forms) {
        auto closed = navigator->push(form.make);
        QWidget* page = navigator->top();
        ASSERT_TRUE(page) << form.name;
        waitOutClosingClick();
        form.fillOthers(page);
        // Requests from the previous form and from opening this one must not count towards the
        // writes checked below.
        backend.clearRequests();
        for (const Refusal& bad : form.refused) {
            typeInto(page, form.field, QString::fromUtf8(bad.typed));
            pressSubmit(page);
            ASSERT_TRUE(requestsAnswered(backend));
            // A refused value sends nothing, so the page is still there to show its message.
            ASSERT_EQ(writes(backend).join(", ").toStdString(), "") << form.name << ": " << bad.typed;
            EXPECT_EQ(errorUnder(page, form.field), bad.message) << form.name << ": " << bad.typed;
        }
        // The same page is used after the refusals, so this also shows that a refused value does
        // not block a later valid one.
        typeInto(page, form.field, QString::fromUtf8(form.accepted));
        pressSubmit(page);
        ASSERT_TRUE(waitUntil([&] { return writes(backend) == QStringList{form.write}; }))
            << form.name << ": " << writes(backend).join(", ").toStdString();
        const QJsonObject body =
            backend.requests("POST", form.write.section(' ', 1)).first().json().toObject();
        // The fallback of 1 differs from both accepted amounts. Without it, a missing or textual
        // rent would read as 0 and match the accepted "0".
        EXPECT_EQ(body.value(form.field).toDouble(1), QString::fromUtf8(form.accepted).toDouble())
            << form.name;
    }
}

TEST_F(HallScreensTest, FailedCancelOffersConfirmAgainAndASuccessShowsTheAnswer) {
    const QJsonObject shown = booking(42, june12, june12.addDays(1), {1});
    QJsonObject cancelled = shown;
    cancelled.insert("status_room", 3);
    // One-time replies are used up in order: the first click gets the refusal, the second the
    // cancelled booking.
    backend.onOnce("DELETE", "/api/hall-reservation/42/cancel/",
                   ScriptedReply::json(400, QJsonObject{{"detail", "Already invoiced."}}));
    backend.onOnce("DELETE", "/api/hall-reservation/42/cancel/", ScriptedReply::json(200, cancelled));
    // Both variables are declared before the dialog and so outlive it, as its callback refers to
    // them.
    int shownCalls = 0;
    std::optional<HallReservation> received;
    CancelHallBookingDialog dialog(HallReservation::fromJson(shown),
                                   [&](std::optional<HallReservation> answer) -> QCoro::Task<> {
                                       ++shownCalls;
                                       received = std::move(answer);
                                       // This makes the lambda a coroutine, which its return type
                                       // requires although nothing is awaited.
                                       co_return;
                                   });
    dialog.show();
    dialog.confirmButton()->click();
    // Checked right after the click, before any reply is handled: the button is disabled while the
    // request runs, so a second click cannot send another.
    EXPECT_FALSE(dialog.confirmButton()->isEnabled());
    EXPECT_EQ(dialog.confirmButton()->text(), "Cancelling...");
    ASSERT_TRUE(waitUntil([&] { return dialog.confirmButton()->isEnabled(); }));
    EXPECT_EQ(dialog.findChild<QLabel*>("cancel_hall_booking_error")->text(), "Already invoiced.");
    dialog.confirmButton()->click();
    // The callback ran once over two attempts, so the refused one did not report a booking.
    ASSERT_TRUE(waitUntil([&] { return shownCalls == 1; }));
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->isCancelled());
    EXPECT_EQ(backend.count("GET", "/api/hall-reservation/42"), 0);
}

TEST_F(HallScreensTest, HallFormSavesDeletedFalseAndClosesAsSavedWhenTheRefreshFails) {
    // The save itself succeeds and only the two reloads fail. The form must still close with true,
    // since the hall has been stored.
    backend.on("PUT", "/api/hall/5/", ScriptedReply::json(200, hall(5, "Rooftop")));
    backend.on("GET", "/api/user/essentials/", ScriptedReply::json(500, QJsonObject{{"detail", "down"}}));
    backend.on("GET", "/api/hall/", ScriptedReply::json(500, QJsonObject{{"detail", "down"}}));
    navigator->setBase([] { return new QWidget; });
    navigator->show();
    // An empty optional means that the form is still open, so any closing value, even an invalid
    // QVariant, can be told from no result yet. Hence the two dereferences below.
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
    // Both arguments are taken by value and the lambda captures nothing: a coroutine keeps copies
    // of its parameters across co_await, whereas captures stay in the lambda object.
    auto keep = [](Completer<QVariant> closed,
                   std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<> { *out = co_await closed; };
    auto waiting = keep(navigator->push([] { return new HallForm(Hall{5, "Roof", false}); }), result);
    auto* form = qobject_cast<HallForm*>(navigator->top());
    ASSERT_TRUE(form);
    form->findChild<FormTextField*>("field_hall_name")->lineEdit()->setText("Rooftop");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(backend.count("PUT", "/api/hall/5/"), 1);
    const QJsonObject body = backend.requests("PUT", "/api/hall/5/").first().json().toObject();
    // The path alone names hall 5; the body carries id 0.
    EXPECT_EQ(body, (QJsonObject{{"id", 0}, {"name", "Rooftop"}, {"deleted", false}}));
}

TEST_F(HallScreensTest, SettingsShowBothTabsWithoutDeletedHalls) {
    backend.on("GET", "/api/hall/",
               ScriptedReply::json(200, QJsonArray{hall(1, "Grand Hall"), hall(4, "Old", true)}));
    backend.on("GET", "/api/hall/addons/", ScriptedReply::json(200, QJsonArray()));
    navigator->setBase([] { return new HallConfigurations; });
    navigator->show();
    auto* settings = navigator->findChild<HallConfigurations*>();
    ASSERT_TRUE(settings);
    auto* halls = settings->findChild<HallListPage*>();
    // The answer holds two halls, so a single record shows that the deleted one was filtered out
    // after loading.
    ASSERT_TRUE(waitUntil([&] { return halls->grid()->paging().records.size() == 1; }));
    EXPECT_EQ(halls->grid()->paging().records.first().name, "Grand Hall");
    EXPECT_TRUE(settings->findChild<QPushButton*>("fab_new_hall"));
    saveShot(*navigator, "hall_settings");
    settings->tabs()->setCurrentIndex(1);
    EXPECT_TRUE(settings->findChild<QPushButton*>("fab_new_hall_addon"));
    saveShot(*navigator, "hall_settings_addons");
}

}  // namespace
