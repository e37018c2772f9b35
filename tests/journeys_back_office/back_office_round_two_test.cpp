/*
 * Walks through back office pages and checks details a user would notice: ways back out of forms,
 * widths, focus, date wording, printed output and refusal messages. The fixture adds helpers that
 * navigate by menu and settings tile and return the screen, or null when the way there failed, so
 * tests assert on the result before using it. Tests then act through app and poll with waitUntil,
 * since pages load and rebuild on their own time. Where nothing may be sent, app.mark() is taken
 * before the action and writeLinesSince compared with an empty list afterwards. Window size and
 * locale are changed inside single tests; TearDown puts back the locale.
 */
#include "app_localizations.h"
#include "back_office_journey.h"
#include "core/utilities.h"
#include "features/hall_reservations/ui/hall_diary_view.h"
#include "features/hall_reservations/ui/hall_reservations_home.h"
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"
#include "features/restaurant/ui/restaurant_reservation_page.h"
#include "pdf_tools.h"
#include "session/user_config_inherited_widget.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

namespace {

// A second walk through the back office's day, each step as new staff take it: between screens by the side
// menu and the pages' own buttons, at the window sizes and in the language they work in.
class BackOfficeRoundTwo : public BackOfficeJourney {
protected:
    // GoogleTest runs this after a fatal assertion too, so a test that stops halfway through the
    // Japanese steps does not leave its locale to the next one.
    void TearDown() override {
        // The language and the computer's formats a step chose stay with this process's other tests.
        QLocale::setDefault(systemLocale_);
        if (UserConfigInheritedWidget* session = app.window().session()) {
            session->setLocale(std::nullopt);
        }
    }

    // Clicks the visible widget with this name once it shows, scrolled into view first (the one in sight,
    // should the screen have built it anew meanwhile).
    bool clickShown(const QString& name) {
        // A widget that never shows is reported here by name. A click that fails afterwards only
        // comes back as false, for the caller's assertion to report.
        if (!app.waitFor(name, 10000)) {
            ADD_FAILURE() << "no " << name.toStdString();
            return false;
        }
        return app.scrollToAndClick(name);
    }

    // Opens an entry of the side menu and waits for the screen it leads to.
    QWidget* fromMenu(const QString& path, const QString& screen) {
        // Tests often come here straight from leaveByBackButton or a closed dialog, when a click
        // on the menu could still be held back.
        JourneyHarness::waitOutClosingClick();
        if (!app.clickMenuEntry(path)) {
            return nullptr;
        }
        QWidget* shown = app.waitFor(screen, 10000);
        EXPECT_NE(shown, nullptr) << "no " << screen.toStdString() << " from the menu's "
                                  << path.toStdString();
        // The expectation above does not end the function, so this is null when the screen never
        // showed.
        return shown;
    }

    // Opens a tile of the settings home.
    QWidget* fromSettings(const QString& route, const QString& screen) {
        // The tile's name is made from the route: "/settings/staff" becomes "_settings_staff" and
        // so "settings_tile_settings_staff". The replacement works on a copy, since replace
        // changes the string in place. If the settings home does not open, the tile is not tried.
        if (!fromMenu(QStringLiteral("/settings"), QStringLiteral("settings_home")) ||
            !clickShown(QStringLiteral("settings_tile") +
                        QString(route).replace(QLatin1Char('/'), QLatin1Char('_')))) {
            return nullptr;
        }
        QWidget* shown = app.waitFor(screen, 10000);
        EXPECT_NE(shown, nullptr) << "no " << screen.toStdString() << " from the settings tile "
                                  << route.toStdString();
        return shown;
    }

    // A full-page form is left by the back button in its bar, and the page it was opened from shows again.
    void leaveByBackButton(const QString& form, const QString& beneath) {
        // The fatal assertions here return from this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        QWidget* page = app.waitFor(form, 10000);
        ASSERT_NE(page, nullptr) << form.toStdString();
        QAbstractButton* back = nullptr;
        // More than one button in the page can carry this name, hidden ones among them; the last
        // visible one is used.
        for (auto* button : page->findChildren<QAbstractButton*>(QStringLiteral("app_bar_leading"))) {
            if (button->isVisible()) {
                back = button;
            }
        }
        ASSERT_NE(back, nullptr) << form.toStdString() << " offers no back button";
        EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
        app.click(back);
        // Hidden is enough here: a closed form can exist for a while before it is deleted.
        EXPECT_TRUE(app.waitUntil([&] { return !shows(form); })) << form.toStdString() << " stays open";
        EXPECT_TRUE(app.waitFor(beneath, 10000)) << beneath.toStdString() << " does not show again";
    }

    // Picks the entry with this text in a searchable drop-down, by opening it and clicking the entry.
    bool pickInDropdown(const QString& field, const QString& entry) {
        if (!clickShown(field + QStringLiteral("_input"))) {
            return false;
        }
        // The entry is aimed at the part of it the list shows: an entry with a very long name runs far past
        // the list's right edge.
        QListWidget* list = nullptr;
        QRect shown;
        if (!app.waitUntil([&] {
                // The list is looked up on each poll, since it may not exist yet or may have been
                // replaced. The pointer and the rectangle are kept outside the lambda, so the
                // click uses those of the successful poll.
                list = app.find<QListWidget>(field + QStringLiteral("_list"));
                if (!list || !list->isVisible()) {
                    return false;
                }
                const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
                if (found.isEmpty()) {
                    return false;
                }
                // The scroll has to come first: visualItemRect gives a place in the viewport,
                // which changes as the list moves.
                list->scrollToItem(found.first());
                const QRect whole = list->visualItemRect(found.first());
                // Only the width may be cut off. With an entry 900 pixels wide in a viewport 300
                // wide, the visible part is 300 wide and its centre lies at x = 149; the centre of
                // the whole entry, x = 449, would miss the list. An entry with part of its height
                // hidden is polled again.
                shown = whole.intersected(list->viewport()->rect());
                return !shown.isEmpty() && shown.height() == whole.height();
            })) {
            ADD_FAILURE() << "no " << entry.toStdString() << " shows in the list of " << field.toStdString();
            return false;
        }
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the list around it.
        app.click(list->viewport(), shown.center());
        return true;
    }

    // The muted unit at the end of a text field; empty while it shows none.
    QString suffixOf(const QString& field) const {
        // A hidden label counts as no unit, even if it still holds the text of an earlier one.
        auto* label = app.find<QLabel>(field + QStringLiteral("_suffix"));
        return label && label->isVisible() ? label->text() : QString();
    }

    // A default-constructed QLocale takes the process's default of that moment. The member is
    // built with the fixture, before the test body can change the default, so it holds the value
    // to go back to.
    QLocale systemLocale_;
};

TEST_F(BackOfficeRoundTwo, EveryFullPageFormIsLeftByItsBackButton) {
    // A housekeeping task, from the task board the room board leads to.
    ASSERT_TRUE(fromMenu(QStringLiteral("/housekeeping"), QStringLiteral("housekeeping_rooms")));
    ASSERT_TRUE(clickShown(QStringLiteral("housekeeping_go_tasks")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("housekeeping_tasks"), 10000));
    ASSERT_TRUE(clickShown(QStringLiteral("housekeeping_fab")));
    // Without this wrapper a fatal failure inside the helper would end only the helper, and the
    // test would go on from the wrong page.
    ASSERT_NO_FATAL_FAILURE(
        leaveByBackButton(QStringLiteral("housekeeping_task_form"), QStringLiteral("housekeeping_tasks")));

    // A stock purchase: its quantity is counted in the chosen item's unit, named in the field.
    ASSERT_TRUE(fromMenu(QStringLiteral("/inventory/home"), QStringLiteral("inventory_home")));
    ASSERT_TRUE(clickShown(QStringLiteral("fab_new_inventory_transaction")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("inventory_transaction_form"), 10000));
    EXPECT_EQ(suffixOf(QStringLiteral("quantity")), QString()) << "no unit before an item is chosen";
    ASSERT_TRUE(pickInDropdown(QStringLiteral("stockItem"), QStringLiteral("Shampoo")));
    EXPECT_TRUE(app.waitUntil([&] {
        return suffixOf(QStringLiteral("quantity")) == QStringLiteral("Litre");
    })) << suffixOf(QStringLiteral("quantity")).toStdString();
    // A second item with another unit shows that the suffix follows the choice and is not just set
    // the first time.
    ASSERT_TRUE(pickInDropdown(QStringLiteral("stockItem"), QStringLiteral("Coffee beans")));
    EXPECT_TRUE(
        app.waitUntil([&] { return suffixOf(QStringLiteral("quantity")) == QStringLiteral("Kilogram"); }));
    // By now the form holds a chosen item, so this covers leaving a form that is partly filled in.
    const qsizetype since = app.mark();
    ASSERT_NO_FATAL_FAILURE(
        leaveByBackButton(QStringLiteral("inventory_transaction_form"), QStringLiteral("inventory_home")));
    EXPECT_EQ(app.writeLinesSince(since), QStringList()) << "leaving a form sends nothing";

    // A new staff member, from the team's settings.
    ASSERT_TRUE(fromSettings(QStringLiteral("/settings/staff"), QStringLiteral("staff_settings_page")));
    ASSERT_TRUE(clickShown(QStringLiteral("staff_new")));
    ASSERT_NO_FATAL_FAILURE(
        leaveByBackButton(QStringLiteral("staff_form"), QStringLiteral("staff_settings_page")));
}

// At the narrowest wide window (the side menu open beside a 400-pixel page), pages and tabs fit the width the
// user gave the window: none widens it or raises its minimum.
TEST_F(BackOfficeRoundTwo, AtSevenHundredPixelsNoPageOrTabWidensTheWindow) {
    app.window().resize(700, 900);
    ASSERT_TRUE(app.waitUntil([&] { return app.window().width() == 700; }));
    ASSERT_TRUE(screenAtRest());
    // The minimum is read once the resized window has settled, and is the measure for each page
    // below. A page that raised it would keep the user from making the window narrow again.
    const QSize minimum = app.window().minimumSize();
    const auto keepsItsWidth = [&](const char* what) {
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.window().width(), 700) << what;
        EXPECT_EQ(app.window().minimumSize(), minimum) << what;
        // A page too wide for its room could leave the window's size alone and scroll sideways
        // instead, which the two checks above would not notice.
        auto* room = app.find<QScrollArea>(QStringLiteral("app_layout_page_room"));
        ASSERT_NE(room, nullptr);
        EXPECT_FALSE(room->horizontalScrollBar()->isVisible()) << what << " needs a sideways scroll";
    };

    ASSERT_TRUE(fromMenu(QStringLiteral("/reports"), QStringLiteral("reports_home")));
    auto* tabs = app.waitFor<QTabBar>(QStringLiteral("reports_tabs"), 10000);
    ASSERT_NE(tabs, nullptr);
    // tabRect is in the tab bar's own coordinates, so the bar itself is the target of the click.
    app.click(tabs, tabs->tabRect(1).center());
    ASSERT_TRUE(app.waitFor(QStringLiteral("food_sale_report"), 10000));
    ASSERT_NO_FATAL_FAILURE(keepsItsWidth("Reports, Kitchen"));

    ASSERT_TRUE(fromSettings(QStringLiteral("/settings/pricing"), QStringLiteral("price_calendar_page")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("price_calendar_grid"), 10000));
    ASSERT_NO_FATAL_FAILURE(keepsItsWidth("the price calendar"));
}

TEST_F(BackOfficeRoundTwo, ATicketInCookingOpensItsStatusSheetWithCookingChosen) {
    ASSERT_TRUE(fromMenu(QStringLiteral("/restaurant/home"), QStringLiteral("restaurant_open_orders")));
    // The test relies on the demo property's order 120 having at least one ticket with status 10.
    ASSERT_TRUE(clickShown(QStringLiteral("order_card_120")));
    auto* page = app.waitFor<RestaurantReservationPage>(QStringLiteral("restaurant_order_page"), 10000);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(clickTab(QStringLiteral("restaurant_order_tabs"), RestaurantReservationPage::kotTab));
    qint64 cooking = 0;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            // The grid can still be missing just after the tab is chosen, so its absence means
            // another poll, not a failure.
            if (!page->ticketsGrid()) {
                return false;
            }
            for (const KitchenOrderTicket& ticket : page->ticketsGrid()->tickets()) {
                // The search does not stop at the first match: with several such tickets the last
                // one is used. Zero stands for none found, and keeps the wait going.
                if (ticket.status == 10) {
                    cooking = ticket.id;
                }
            }
            return cooking != 0;
        },
        10000));
    const qsizetype since = app.mark();
    ASSERT_TRUE(clickShown(QStringLiteral("kot_badge_%1").arg(cooking)));
    QWidget* sheet = app.waitFor(QStringLiteral("kot_status_sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("scrollable_bottom_sheet")))
        << "the status chips open in the kit's bottom sheet";
    // The sheet's geometry is compared in screen coordinates, so the window's rectangle is mapped
    // to them first.
    const QRect window(app.window().mapToGlobal(QPoint(0, 0)), app.window().size());
    EXPECT_EQ(sheet->geometry().bottom(), window.bottom()) << "the sheet rises from the window's lower edge";
    // Centres are whole pixels, so one pixel of difference is allowed. In a window from 0 to 999
    // the centre is 499, while a sheet 601 wide placed at 200 has its centre at 500.
    EXPECT_NEAR(sheet->geometry().center().x(), window.center().x(), 1);
    for (const auto& [code, label] :
         QList<QPair<int, QString>>{{5, "Created"}, {10, "Cooking"}, {15, "Ready"}, {20, "Served"}}) {
        auto* chip = sheet->findChild<QAbstractButton*>(QStringLiteral("kot_status_%1").arg(code));
        ASSERT_NE(chip, nullptr) << label.toStdString();
        EXPECT_EQ(chip->text(), label);
        // The comparison runs for all four chips, so a second checked chip fails the test as
        // surely as an unchecked Cooking.
        EXPECT_EQ(chip->isChecked(), code == 10) << label.toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), sheet->findChild<QWidget*>(QStringLiteral("kot_status_10")))
        << "the keyboard starts on the ticket's own status, not on the first chip";
    // Escape has to close the sheet without changing the ticket's status, which the empty list of
    // writes confirms.
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("kot_status_sheet")); }));
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
}

// On a Japanese computer with the screens in Japanese, the offline payment's date reads as the property's
// documents write it: "Dec 17, 2026 15:58", not "12月 17, 2026 15:58".
TEST_F(BackOfficeRoundTwo, InJapaneseTheOfflinePaymentsDateIsWrittenInEnglish) {
    // What a Japanese system gives the application and its window.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Two settings are needed. The default serves QLocale objects made from now on, while the
    // window already exists with a locale of its own, which its child widgets take over.
    QLocale::setDefault(japanese);
    app.window().setLocale(japanese);
    ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("handler/language")));
    ASSERT_TRUE(clickShown(QStringLiteral("language_ja")));
    // The language takes effect on its own time; going on sooner could open the pages below in the
    // former language.
    ASSERT_TRUE(
        app.waitUntil([&] { return AppLocalizations::current().localeName() == QStringLiteral("ja"); }));
    JourneyHarness::waitOutClosingClick();

    // The cast gives null both for a screen that did not open and for a widget of another type, so
    // the one assertion below covers both.
    auto* home = qobject_cast<HallReservations*>(
        fromMenu(QStringLiteral("/hall/bookings"), QStringLiteral("hall_reservations")));
    ASSERT_NE(home, nullptr);
    HallDiaryView* diary = nullptr;
    std::optional<QRectF> bar;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            diary = home->diary();
            if (!diary) {
                return false;
            }
            for (const HallDiaryView::Bar& candidate : diary->bars()) {
                // A bar may have no rectangle, or lie outside the part of the diary in view. Only
                // one whose centre is inside the viewport is taken, because the centre is where
                // the click goes.
                const std::optional<QRectF> rect = diary->barRect(candidate.key);
                if (rect && QRectF(diary->viewport()->rect()).contains(rect->center())) {
                    bar = rect;
                    return true;
                }
            }
            return false;
        },
        10000))
        << "no booking shows in the diary";
    app.click(diary->viewport(), bar->center().toPoint());
    ASSERT_TRUE(app.waitFor(QStringLiteral("hall_reservation_detail"), 10000));
    auto* tabs = app.waitFor<QTabBar>(QStringLiteral("hall_booking_tabs"), 10000);
    ASSERT_NE(tabs, nullptr);
    app.click(tabs, tabs->tabRect(1).center());
    ASSERT_TRUE(clickShown(QStringLiteral("fab_new_cash_payment")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("cash_payment_form"), 10000));
    auto* date = app.waitFor<QDateTimeEdit>(QStringLiteral("date_input"));
    ASSERT_NE(date, nullptr);
    const QString shown = date->text();
    static const QRegularExpression english(
        QStringLiteral("^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                       "\\d{1,2}, \\d{4} \\d{2}:\\d{2}$"));
    // The pattern shows that the month is English whatever the date is; the comparison after it
    // shows that the field and dateTimeFmt write the same text.
    EXPECT_TRUE(english.match(shown).hasMatch()) << shown.toStdString();
    EXPECT_EQ(shown, dateTimeFmt.format(date->dateTime()));
}

TEST_F(BackOfficeRoundTwo, TheFinanceReportPrintsOnOnePage) {
    ASSERT_TRUE(fromMenu(QStringLiteral("/reports"), QStringLiteral("reports_home")));
    auto* download = app.waitFor<QAbstractButton>(QStringLiteral("finance_download_pdf"), 10000);
    ASSERT_NE(download, nullptr);
    // A click on a disabled button does nothing, and the test would then wait in vain for the
    // message about the saved file.
    ASSERT_TRUE(app.waitUntil([&] { return download->isEnabled(); }, 10000));
    const qsizetype bars = app.snackBars().size();
    app.shot(QStringLiteral("finance_report"));
    ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("finance_download_pdf")));
    static const QRegularExpression saved(QStringLiteral("^Saved to [^:]+: (.+)$"));
    QString name;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            // Only messages after the click count. The loop runs to the end, so the newest
            // matching message gives the file name.
            for (const QString& text : app.snackBars().mid(bars)) {
                if (const QRegularExpressionMatch match = saved.match(text); match.hasMatch()) {
                    name = match.captured(1);
                }
            }
            return !name.isEmpty();
        },
        20000))
        << app.snackBars().mid(bars).join(" | ").toStdString();
    QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray pdf = file.readAll();
    // The line break in the pattern matters: without it "Pages: 12" would match as well. The
    // spaces are left open because pdfinfo pads its columns.
    EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), pdf)
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << poppler(QStringLiteral("pdfinfo"), pdf).toStdString();
    // One page alone could be a blank one; finding this line shows that the report is on it, as
    // real text.
    EXPECT_TRUE(poppler(QStringLiteral("pdftotext"), pdf).contains(QStringLiteral("Total received")));
}

// At the small laptop size, the Reset PIN dialog shows its buttons whole, also once it says why a PIN is
// refused.
TEST_F(BackOfficeRoundTwo, TheResetPinDialogKeepsItsButtonsWhole) {
    app.window().resize(1280, 720);
    auto* staff = fromSettings(QStringLiteral("/settings/staff"), QStringLiteral("staff_settings_page"));
    ASSERT_NE(staff, nullptr);
    QWidget* reset = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            for (QWidget* button : staff->findChildren<QWidget*>()) {
                // Parts of the dialog share this prefix, such as "staff_reset_pin_input". The
                // search runs inside the settings page before the dialog is opened, so it looks
                // for the members' buttons.
                if (button->objectName().startsWith(QStringLiteral("staff_reset_pin_")) &&
                    button->isVisible()) {
                    reset = button;
                    return true;
                }
            }
            return false;
        },
        10000));
    // The last part of the name is the member's id: "staff_reset_pin_42" gives 42. It is needed
    // below for the path of the request.
    const qint64 member = reset->objectName().section(QLatin1Char('_'), -1).toLongLong();
    ASSERT_TRUE(clickShown(reset->objectName()));
    QWidget* dialog = app.waitFor(QStringLiteral("staff_reset_pin_dialog"));
    ASSERT_NE(dialog, nullptr);
    const auto buttonsWhole = [&](const char* when) {
        // The layout must have settled first, since a new error text changes the room left for the
        // buttons.
        ASSERT_TRUE(screenAtRest());
        int buttons = 0;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isVisible()) {
                continue;
            }
            ++buttons;
            // A button may sit in a nested widget, so its place is converted to the dialog's
            // coordinates before the comparison.
            const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog->rect().contains(inDialog))
                << button->text().toStdString() << " is cut " << when;
            // A button can lie fully inside the dialog and still be squeezed, which only its
            // height against the size hint shows.
            EXPECT_GE(button->height(), button->sizeHint().height())
                << button->text().toStdString() << " " << when;
        }
        // The count keeps the loop from passing when it found no visible button to measure.
        EXPECT_EQ(buttons, 2) << when;
    };
    ASSERT_NO_FATAL_FAILURE(buttonsWhole("when the dialog opens"));
    // This mark serves both attempts. After the short PIN no write may have followed it, and after
    // the second PIN onlyWrite must find exactly one.
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.type(QStringLiteral("staff_reset_pin_input"), QStringLiteral("12")));
    ASSERT_TRUE(app.click(QStringLiteral("staff_reset_pin_submit")));
    ASSERT_TRUE(app.waitUntil([&] { return shows(QStringLiteral("staff_reset_pin_error")); }));
    ASSERT_NO_FATAL_FAILURE(buttonsWhole("once a PIN is refused"));
    EXPECT_EQ(app.writeLinesSince(since), QStringList());

    // The backend's refusal runs to three lines.
    const QString busy = QStringLiteral(
        "This staff member cannot be given a new PIN right now, because another administrator is changing "
        "their record. Try again in a minute.");
    const QString path = QStringLiteral("/api/staff/manage/%1/reset-pin/").arg(member);
    // The refusal is set up before the PIN is submitted; otherwise the demo property would give
    // its own answer.
    replyNext(QStringLiteral("POST"), path, QJsonObject{{"detail", busy}});
    ASSERT_TRUE(app.type(QStringLiteral("staff_reset_pin_input"), QStringLiteral("582931")));
    ASSERT_TRUE(app.click(QStringLiteral("staff_reset_pin_submit")));
    onlyWrite(since, QStringLiteral("POST"), path);
    // The label may still show the message about the short PIN, so the wait is for the new text
    // and not just for a visible error. The buttons are then measured with the long message in
    // place.
    ASSERT_TRUE(app.waitUntil([&] {
        auto* error = app.find<QLabel>(QStringLiteral("staff_reset_pin_error"));
        return error && error->isVisible() && error->text() == busy;
    }));
    ASSERT_NO_FATAL_FAILURE(buttonsWhole("once the backend refuses"));
    ASSERT_TRUE(app.click(QStringLiteral("staff_reset_pin_cancel")));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("staff_reset_pin_dialog")); }));
}

TEST_F(BackOfficeRoundTwo, TheAuditLogSaysWhenItWasLoadedAndRefreshes) {
    ASSERT_TRUE(fromMenu(QStringLiteral("/audit-log"), QStringLiteral("audit_log_screen")));
    ASSERT_TRUE(app.waitUntil([&] { return !shownById(QStringLiteral("audit_event_")).isEmpty(); }, 10000));
    auto* updated = app.waitFor<QLabel>(QStringLiteral("crud_grid_updated"));
    ASSERT_NE(updated, nullptr) << "a wide window says when the log was loaded";
    EXPECT_TRUE(updated->text().startsWith(QStringLiteral("Updated "))) << updated->text().toStdString();
    // Taken after the first load has shown its events, so only the request caused by Refresh can
    // satisfy the wait below.
    const qsizetype since = app.mark();
    ASSERT_TRUE(clickShown(QStringLiteral("crud_grid_refresh")));
    const std::optional<RecordedRequest> load =
        app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/audit/"), since, 10000);
    ASSERT_TRUE(load.has_value()) << "Refresh loads the log again";
    // Refresh has to start again at the first event, not ask for a further page.
    EXPECT_EQ(load->queryValue(QStringLiteral("offset")), QStringLiteral("0"));
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
    EXPECT_TRUE(app.waitUntil([&] { return !shownById(QStringLiteral("audit_event_")).isEmpty(); }, 10000));
}

// "25:99" cannot be a check-in time: the field says so in its own words, in place of its help line, and
// nothing is sent.
TEST_F(BackOfficeRoundTwo, AnImpossibleCheckInTimeIsRefusedWithItsOwnMessage) {
    auto* form = fromSettings(QStringLiteral("/settings/organization"), QStringLiteral("org_settings_form"));
    ASSERT_NE(form, nullptr);
    const QString help = QStringLiteral("24-hour format");
    // Counts the visible labels with exactly this text. Counting tells the two identical help
    // lines apart from one: 2 while both show, 1 when an error has replaced one of them.
    const auto shownTexts = [&](const QString& text) {
        int count = 0;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            count += label->isVisible() && label->text() == text ? 1 : 0;
        }
        return count;
    };
    ASSERT_TRUE(app.waitUntil([&] { return shownTexts(help) == 2; }))
        << "check-in and check-out have help lines";
    const qsizetype since = app.mark();
    ASSERT_TRUE(fill(QStringLiteral("roomCheckin"), QStringLiteral("25:99")));
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    ASSERT_TRUE(app.waitUntil([&] { return !fieldError(QStringLiteral("roomCheckin")).isEmpty(); }));
    EXPECT_EQ(fieldError(QStringLiteral("roomCheckin")), QStringLiteral("Enter a time from 00:00 to 23:59."));
    EXPECT_EQ(shownTexts(help), 1)
        << "the message takes the check-in's help line's place, the check-out keeps its";
    // A request sent late would be missed if the writes were read at once, so the screen is left
    // to settle first.
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
    // The form is not submitted again: entering a valid time must by itself clear the error and
    // bring back the help line. Both are awaited together, as either could change first.
    ASSERT_TRUE(fill(QStringLiteral("roomCheckin"), QStringLiteral("14:00")));
    EXPECT_TRUE(app.waitUntil(
        [&] { return fieldError(QStringLiteral("roomCheckin")).isEmpty() && shownTexts(help) == 2; }));
}

}  // namespace
