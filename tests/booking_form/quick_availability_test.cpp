/*
 * Drives the quick availability dialog against a scripted backend and checks the request it sends,
 * the order of its quote, its ticks, its error handling and the result it emits on Book. One
 * fixture fixes the clock and scripts a default reply, then a helper opens the dialog under a
 * shown host widget. A separate fixture signs in with property data so that a rate plan chip
 * appears. Replies must be scripted before the step that triggers a request, and assertions wait
 * until loading has ended.
 */
#include "../folios/answering_dialogs.h"
#include "../folios/session_backend_test.h"
#include "features/board/ui/quick_availability_dialog.h"
#include "screenshots.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

using Query = QList<QPair<QString, QString>>;

// Builds one room type entry of the availability reply. The price travels as a string with two
// decimals, so 300 becomes "300.00", while the count of free rooms stays a number.
QJsonObject quoteJson(qint64 type, const char* name, int available, double total) {
    return QJsonObject{{"desc", ""},
                       {"room_type_id", type},
                       {"room_type_name", name},
                       {"total", 3},
                       {"available", available},
                       {"available_room_ids_including_unassigned", QJsonArray{}},
                       {"available_room_ids_including_unassigned_names", QJsonArray{}},
                       {"blocked", 0},
                       {"pricing", QJsonObject{{"nightly_prices", QJsonArray{}},
                                               {"total", QString::number(total, 'f', 2)}}}};
}

class QuickAvailabilityTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // Fixed before any dialog exists, because the expected default stay, 31 March to 1 April,
        // follows from this date and crosses a month end.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 31), QTime(10, 0)));
        backend.on(
            "GET", "/api/rooms/availability/",
            ScriptedReply::json(200, QJsonArray{quoteJson(1, "Alpine", 1, 300), quoteJson(2, "Birch", 2, 250),
                                                quoteJson(3, "Cedar", 0, 100)}));
    }
    void TearDown() override {
        // The dialog goes while its host is still alive: a deleted child removes itself from its
        // parent, so the host will not delete it a second time.
        dialog.reset();
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Call it once per test, after the replies are scripted. The dialog is owned by the fixture
    // even though the host is its Qt parent.
    QuickAvailabilityDialog* open() {
        host = std::make_unique<QWidget>();
        host->resize(1000, 800);
        host->show();
        dialog.reset(new QuickAvailabilityDialog(host.get()));
        dialog->show();
        return dialog.get();
    }

    std::unique_ptr<ScopedManualClock> clock;
    // Declared before the dialog so that it is destroyed after it.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<QuickAvailabilityDialog> dialog;
};

TEST_F(QuickAvailabilityTest, QuotesTodayToTomorrowOnceAndListsFreeCheapestFirst) {
    QuickAvailabilityDialog* quote = open();
    ASSERT_TRUE(waitUntil([&] { return !quote->isLoading(); }));
    // Showing the dialog again must not send a second request. Waiting for outstanding requests
    // before counting lets a late duplicate show up.
    quote->hide();
    quote->show();
    ASSERT_TRUE(requestsAnswered(backend));
    const QList<RecordedRequest> requests = backend.requests("GET", "/api/rooms/availability/");
    ASSERT_EQ(requests.size(), 1) << "the first request runs once";
    EXPECT_EQ(requests[0].query, (Query{{"start", "2025-03-31T14:00:00"},
                                        {"end", "2025-04-01T11:00:00"},
                                        {"include_pricing", "true"}}));
    QList<qint64> order;
    for (const AvailabilityDataPerRoomType& entry : quote->quote()) {
        order.append(entry.roomTypeId);
    }
    // Type 2 at 250 comes before type 1 at 300. Type 3 is the cheapest at 100 but has no free
    // room, so it goes last.
    EXPECT_EQ(order, (QList<qint64>{2, 1, 3}));
    EXPECT_TRUE(quote->bookButton()->isEnabled()) << "free rooms: Book works even with nothing ticked";
    EXPECT_EQ(quote->findChild<QLabel*>("quote_total_2")->text(), "€250.00");
    EXPECT_EQ(quote->findChild<QLabel*>("quote_per_night_2")->text(), "€250.00 / night");
    EXPECT_FALSE(quote->findChild<QCheckBox*>("quote_check_3")->isEnabled()) << "sold out";
    quote->toggle(1);
    // The free counts 1 + 2 + 0 give 3, even with only type 1 ticked.
    EXPECT_EQ(quote->findChild<QLabel*>("quote_hint")->text(), "3 rooms available for these dates");
    saveShot(*quote, "quick_availability");

    std::optional<QuickAvailabilityResult> booked;
    QObject::connect(quote, &QuickAvailabilityDialog::booked,
                     [&booked](const QuickAvailabilityResult& result) { booked = result; });
    // The click emits the signal synchronously, so the result can be checked at once.
    quote->bookButton()->click();
    ASSERT_TRUE(booked.has_value());
    EXPECT_EQ(booked->stay.start, QDate(2025, 3, 31));
    EXPECT_EQ(booked->stay.end, QDate(2025, 4, 1));
    EXPECT_EQ(booked->roomTypeIds, QList<qint64>{1});
    // No plan was chosen, which the result reports as id 0.
    EXPECT_EQ(booked->ratePlan.id, 0);
}

TEST_F(QuickAvailabilityTest, NewQuoteDropsSoldOutTicksAndAFailureKeepsTheOldQuote) {
    QuickAvailabilityDialog* quote = open();
    ASSERT_TRUE(waitUntil([&] { return !quote->isLoading(); }));
    quote->toggle(1);
    quote->toggle(2);
    backend.onOnce(
        "GET", "/api/rooms/availability/",
        ScriptedReply::json(200, QJsonArray{quoteJson(1, "Alpine", 0, 0), quoteJson(2, "Birch", 1, 500)}));
    // Start and end on the same day make 0 nights, so there is no per-night price to show. The new
    // reply has no free room of type 1, which drops its tick and leaves type 2.
    quote->setStay(DateRange{QDate(2025, 4, 2), QDate(2025, 4, 2)});
    // This wait only means something if loading has already begun when setStay returns; otherwise
    // it would pass on the old quote.
    ASSERT_TRUE(waitUntil([&] { return !quote->isLoading(); }));
    EXPECT_EQ(quote->ticked(), QList<qint64>{2});
    EXPECT_EQ(quote->findChild<QLabel*>("quote_per_night_2")->text(), "Total for stay") << "0 nights";

    backend.onOnce("GET", "/api/rooms/availability/",
                   ScriptedReply::json(500, QJsonObject{{"detail", "Down"}}));
    // The failed reply's detail becomes the error text, while both entries, the tick on type 2 and
    // the Book button stay as they were.
    quote->setStay(DateRange{QDate(2025, 4, 2), QDate(2025, 4, 4)});
    ASSERT_TRUE(waitUntil([&] { return !quote->isLoading(); }));
    EXPECT_EQ(quote->errorText(), std::optional<QString>("Down"));
    EXPECT_NE(quote->findChild<QWidget*>("quote_error"), nullptr);
    EXPECT_EQ(quote->quote().size(), 2) << "the earlier quote stays";
    EXPECT_EQ(quote->ticked(), QList<qint64>{2});
    EXPECT_TRUE(quote->bookButton()->isEnabled());

    backend.onOnce("GET", "/api/rooms/availability/",
                   ScriptedReply::json(200, QJsonArray{quoteJson(1, "Alpine", 0, 0)}));
    // The only type returned has no free room, so Book is disabled and the fully booked notice
    // appears.
    quote->setStay(DateRange{QDate(2025, 4, 5), QDate(2025, 4, 6)});
    ASSERT_TRUE(waitUntil([&] { return !quote->isLoading(); }));
    EXPECT_FALSE(quote->bookButton()->isEnabled());
    EXPECT_NE(quote->findChild<QWidget*>("quote_fully_booked"), nullptr);
}

// A rate plan's name from the property's data shows as typed on its chip: its "&" is not eaten as a mnemonic.
class QuickAvailabilityPlanTest : public SessionTest {};

TEST_F(QuickAvailabilityPlanTest, ARatePlanChipKeepsTheAmpersandOfItsName) {
    QJsonObject essentials = fixtures::essentials({fixtures::room(12)}, {fixtures::roomType(1)});
    essentials.insert("rate_plans", QJsonArray{QJsonObject{{"id", 7},
                                                           {"name", "Bed & Breakfast"},
                                                           {"active", true},
                                                           {"price_multiplier", "1.15"},
                                                           {"meal_plan", 2},
                                                           {"room_types", QJsonArray{1}}}});
    fixtures::signedIn(backend, 100, essentials);
    backend.on("GET", "/api/rooms/availability/",
               ScriptedReply::json(200, QJsonArray{quoteJson(1, "Alpine", 1, 300)}));
    // The plan must be loaded into the session before the dialog is built, since its chip comes
    // from this data.
    ASSERT_TRUE(await(session->getUserInfo()));
    QWidget host;
    host.resize(1000, 800);
    host.show();
    auto* quote = new QuickAvailabilityDialog(&host);
    quote->show();
    ASSERT_TRUE(waitUntil([&] { return !quote->isLoading(); }));
    auto* chip = quote->findChild<QToolButton*>("quote_plan_7");
    ASSERT_NE(chip, nullptr);
    // Qt draws "&&" as a single ampersand, whereas a lone one would mark a shortcut letter and
    // vanish.
    EXPECT_EQ(chip->text(), "Bed && Breakfast");
    delete quote;
}

}  // namespace
