/*
 * Drives the real window through one new booking and checks that it survives the form being
 * rebuilt on each language switch. The test fills the form, takes a snapshot of it, switches
 * languages and polls the newly built form until it matches that snapshot. Snapshots depend on the
 * chosen room and the price field's name prefix, so both must be recorded before the first one is
 * taken. During the second round of switches the room availability answer is held back, so a form
 * is replaced while it is still loading. The last part reads the saved request's body and looks
 * for the booking on the reloaded board.
 */
#include "app/root_view.h"
#include "app_localizations.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/folio_and_bulk_reservation_form.h"
#include "features/bookings/ui/room_selector.h"
#include "journey_harness.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_state.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QToolButton>

namespace {

// A front desk in Portuguese half-way through a new booking switches the screens to Thai, and back and forth
// again: the open form stays as the user left it, and once saved the board that opened it loads again and
// shows the booking.
class OpenPageLanguageJourney : public ::testing::Test {
protected:
    // Runs after a failed assertion too, possibly before sign-in finished, hence the check for a
    // session.
    void TearDown() override {
        // The language chosen stays with this process's other tests.
        if (UserConfigInheritedWidget* session = app.window().session()) {
            session->setLocale(std::nullopt);
        }
    }

    // Looked up anew on each call, so no pointer to a board is kept across a rebuild of the
    // screens.
    RoomReservationHomeContainer* home() {
        return app.find<RoomReservationHomeContainer>(QStringLiteral("room_reservations_home"));
    }
    // A widget that no longer exists and one that is merely hidden both count as gone.
    bool isGone(const QString& name) {
        QWidget* widget = app.find(name);
        return !widget || !widget->isVisible();
    }
    // Waits up to ten seconds for a visible board without its loading overlay; false means the
    // time ran out.
    bool boardLoaded() {
        return app.waitUntil(
            [&] {
                return home() && home()->isVisible() && isGone(QStringLiteral("bookings_loading_overlay"));
            },
            10000);
    }
    FolioAndBulkReservationForm* form() {
        return app.find<FolioAndBulkReservationForm>(QStringLiteral("folio_and_bulk_reservation_form"));
    }

    // Chooses a language in the side menu's language dialog, as a user does.
    void switchTo(const QString& code) {
        // The ASSERTs below return from this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        JourneyHarness::waitOutClosingClick();
        ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("handler/language")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("language_") + code));
        ASSERT_TRUE(app.click(QStringLiteral("language_") + code));
        // Compares the start of the locale name, so "pt" accepts both "pt" and a regional "pt_BR".
        ASSERT_TRUE(app.waitUntil([&] { return AppLocalizations::current().localeName().startsWith(code); }))
            << "the screens are not in " << code.toStdString();
    }

    // What the user left on the form: the room counted, the room chosen, the price typed, the guest and where
    // the form was scrolled to.
    struct Left {
        QString count;
        bool chipChosen = false;
        QString price;
        bool priceUnlocked = false;
        QString guest;
        int scrolled = 0;
        // How far this form can scroll, which may differ from one build of the form to the next.
        int scrollMaximum = 0;
    };
    // Reads the page without changing it. Parts that are not found keep their defaults, so a form
    // still being built yields a snapshot that fails the comparison instead of crashing. Needs
    // chosenRoom and pricePrefix to be set.
    Left leftOn(FolioAndBulkReservationForm* page) {
        Left left;
        RoomSelector* selector = page->roomSelector();
        if (!selector || !selector->isVisible()) {
            return left;
        }
        if (auto* count = selector->findChild<QLabel*>(QStringLiteral("room_type_count_2"))) {
            left.count = count->text();
        }
        if (QToolButton* chip = selector->roomChip(chosenRoom)) {
            left.chipChosen = chip->isChecked();
        }
        if (auto* price = page->findChild<QLineEdit*>(pricePrefix + QStringLiteral("price_input"))) {
            left.price = price->text();
            left.priceUnlocked = !price->isReadOnly();
        }
        // Records that some guest is chosen, not which one; the guest's name is checked on the
        // board at the end.
        left.guest =
            page->form()->value(QStringLiteral("guest")).isValid() ? QStringLiteral("chosen") : QString();
        if (auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("full_page_form_scroll"))) {
            left.scrolled = scroll->verticalScrollBar()->value();
            left.scrollMaximum = scroll->verticalScrollBar()->maximum();
        }
        return left;
    }

    // Waits until a form built anew shows what was left on the one before.
    void expectKept(QPointer<FolioAndBulkReservationForm> before, const Left& left) {
        // Both live outside the lambda so that the failure message can print what the last poll
        // read.
        FolioAndBulkReservationForm* now = nullptr;
        Left shown;
        const bool kept = app.waitUntil(
            [&] {
                now = form();
                // The old form may still be found for a while after a switch, so it is ruled out
                // by its pointer. If it has been destroyed, the QPointer reads null and any form
                // found counts as new.
                if (!now || now == before || !now->isVisible() || now->isLoading()) {
                    return false;
                }
                shown = leftOn(now);
                // The new form may be shorter than the old one, so the expected scroll position is
                // capped at its maximum: left at 400 with a new maximum of 350, it must stand at
                // 350.
                return shown.count == left.count && shown.chipChosen && shown.price == left.price &&
                       shown.priceUnlocked && shown.guest == left.guest &&
                       shown.scrolled == std::min(left.scrolled, shown.scrollMaximum);
            },
            10000);
        EXPECT_TRUE(kept) << "the form built again shows count " << shown.count.toStdString() << " (was "
                          << left.count.toStdString() << "), room chosen " << shown.chipChosen << ", price "
                          << shown.price.toStdString() << (shown.priceUnlocked ? " unlocked" : " locked")
                          << " (was " << left.price.toStdString() << "), guest '" << shown.guest.toStdString()
                          << "', scrolled to " << shown.scrolled << " (was " << left.scrolled << ")";
    }

    JourneyHarness app;
    // Zero until the test picks a room chip.
    qint64 chosenRoom = 0;
    // The part of the object names shared by one night's lock and price field, ending in the two
    // underscores.
    QString pricePrefix;
};

TEST_F(OpenPageLanguageJourney, ANewBookingOutlivesLanguageSwitchesAndTheBoardShowsItOnceSaved) {
    QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
    ASSERT_TRUE(app.signIn());
    // A window this low puts the rooms below the fold, which gives the form a scroll position to
    // keep.
    app.window().resize(1280, 720);
    ASSERT_TRUE(boardLoaded());
    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("pt")));
    ASSERT_TRUE(boardLoaded());

    // A new booking from the board: a guest added, a Sea View Suite counted with +, its first room chosen,
    // the first night's price unlocked and typed over.
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(app.click(QStringLiteral("bookings_create_fab")));
    ASSERT_TRUE(app.waitUntil([&] { return form() && form()->isVisible() && !form()->isLoading(); }, 10000));
    ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("guest_add_button")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("guest_form")));
    ASSERT_TRUE(app.type(QStringLiteral("name_input"), QStringLiteral("Ines Carvalho")));
    ASSERT_TRUE(app.type(QStringLiteral("contactNumber_input"), QStringLiteral("912345678")));
    ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
    ASSERT_TRUE(app.waitUntil([&] { return isGone(QStringLiteral("guest_form")); }, 10000));
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("room_type_plus_2")));
    // Belongs to the form open now, so it is used only up to the first language switch.
    RoomSelector* selector = form()->roomSelector();
    ASSERT_TRUE(selector);
    ASSERT_TRUE(app.waitUntil([&] {
        auto* count = selector->findChild<QLabel*>(QStringLiteral("room_type_count_2"));
        return count && count->text() == QStringLiteral("1");
    }));
    QToolButton* chip = nullptr;
    // Takes the first room chip that can be clicked, so the test does not depend on a certain room
    // being free.
    for (QToolButton* candidate : selector->findChildren<QToolButton*>()) {
        if (candidate->objectName().startsWith(QLatin1String("room_chip_")) && candidate->isVisible() &&
            candidate->isEnabled()) {
            chip = candidate;
            break;
        }
    }
    ASSERT_TRUE(chip) << "a Sea View Suite to choose";
    // The room's id is the rest of the chip's name: "room_chip_57" gives 57.
    chosenRoom = chip->objectName().mid(QStringLiteral("room_chip_").size()).toLongLong();
    ASSERT_TRUE(app.scrollToAndClick(chip->objectName()));
    ASSERT_TRUE(app.waitUntil([&] { return selector->selection().rooms == QList<qint64>{chosenRoom}; }));
    QAbstractButton* lock = nullptr;
    for (QAbstractButton* candidate : selector->findChildren<QAbstractButton*>()) {
        if (candidate->objectName().endsWith(QLatin1String("__lock")) && candidate->isVisible()) {
            lock = candidate;
            break;
        }
    }
    ASSERT_TRUE(lock) << "a nightly price";
    // Cuts "lock" but keeps the underscores: "x__lock" becomes "x__", and the price field is then
    // found as "x__price_input".
    pricePrefix = lock->objectName().chopped(QStringLiteral("lock").size());
    ASSERT_TRUE(app.scrollToAndClick(lock->objectName()));
    ASSERT_TRUE(app.type(pricePrefix + QStringLiteral("price_input"), QStringLiteral("187.50")));
    // A QPointer, because the switch may destroy this form while the test still compares against
    // it.
    QPointer<FolioAndBulkReservationForm> before(form());
    const Left left = leftOn(before);
    ASSERT_EQ(left.count, QStringLiteral("1"));
    // expectKept demands a chosen room and an unlocked price whatever the snapshot says, so both
    // must hold before the first switch.
    ASSERT_TRUE(left.chipChosen && left.priceUnlocked && !left.guest.isEmpty());
    ASSERT_EQ(left.price, QStringLiteral("187.50"));
    ASSERT_GT(left.scrolled, 0) << "the rooms lie below the fold";

    // Thai; then Portuguese and Thai again in a row, the second while the form built in Portuguese still
    // waits for its rooms.
    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("th")));
    ASSERT_NO_FATAL_FAILURE(expectKept(before, left));
    // From here the form to be replaced is the Thai one.
    before = form();
    const QString availability = QStringLiteral("/api/rooms/availability/");
    // Set up before the switch, since the form built by the switch sends this request.
    app.backend().holdNext(QStringLiteral("GET"), availability);
    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("pt")));
    // All of this must hold before the next switch: a new form, still loading, with its one
    // request held. Otherwise the switch would not interrupt a load.
    ASSERT_TRUE(app.waitUntil([&] {
        return form() && form() != before && form()->isLoading() && app.backend().heldCount() == 1;
    })) << "the form built in Portuguese does not wait for its rooms";
    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("th")));
    // The form built in Thai asks for the same rooms: both take the one answer.
    app.backend().releaseHeld();
    // Still compared with the first snapshot, so a loss in any of the three rebuilds shows up
    // here.
    ASSERT_NO_FATAL_FAILURE(expectKept(before, left));
    app.shot(QStringLiteral("language_01_form_kept_th"));

    // Saved: the booking as chosen, and the board that opened the form loads its bookings again.
    const qsizetype mark = app.mark();
    ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
    // Searches from the mark taken just before the click, so earlier requests cannot match.
    const auto created =
        app.waitForRequest(QStringLiteral("POST"), QStringLiteral("/api/folio/"), mark, 10000);
    ASSERT_TRUE(created);
    const QJsonObject body = created->json().toObject();
    EXPECT_EQ(body.value("rooms").toArray(), QJsonArray{chosenRoom})
        << QJsonDocument(body).toJson().toStdString();
    const QJsonObject type = body.value("room_types").toArray().first().toObject();
    // Type 2 is the one counted with room_type_plus_2 above.
    EXPECT_EQ(type.value("room_type_id").toInteger(), 2);
    EXPECT_EQ(type.value("count").toInteger(), 1);
    const QJsonObject night = type.value("nightly_rates").toArray().first().toObject();
    // The typed "187.50" is compared as a number, and 187.5 is exact in a double.
    EXPECT_EQ(night.value("price").toDouble(), 187.5);
    EXPECT_TRUE(night.value("manual_override").toBool());
    // Uses the mark from before the save, so the board's first load does not count.
    EXPECT_TRUE(
        app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/folio/reservations/"), mark, 10000))
        << "the board does not load again once the form it opened closes";
    ASSERT_TRUE(
        app.waitUntil([&] { return app.location().startsWith(QStringLiteral("/room/bookings/")); }, 10000));
    JourneyHarness::waitOutClosingClick();
    // Leaves the booking's page that opened after the save, to get back to the board.
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(boardLoaded());
    EXPECT_TRUE(app.waitUntil(
        [&] {
            // Polled, because the board's bookings may arrive after its overlay has gone. A
            // booking without a room holds an empty optional and never equals the chosen one.
            for (const RoomReservationRead& booking : home()->allBookings()) {
                if (booking.room == std::optional<qint64>(chosenRoom) &&
                    booking.guest.party.name == QStringLiteral("Ines Carvalho")) {
                    return true;
                }
            }
            return false;
        },
        10000))
        << "the board does not show the new booking in its room";
}

}  // namespace
