#include "app/root_view.h"
#include "app/routes.h"
#include "csv_reader.h"
#include "demo_property.h"
#include "features/app_menu/ui/menu_dialogs.h"
#include "features/board/ui/room_reservations_grid.h"
#include "journey_harness.h"
#include "markup_probe.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>

// The whole client against a hostile backend: the demo property's answers with every name, note, label,
// document number and the currency text starting a spreadsheet formula and carrying markup (a bold tag and a
// picture read from disk). Walking the pages, the board, the guest card, the booking and folio screens, the
// invoices, the shift dialogs and the exports, no widget renders the markup and no exported cell is a
// formula.
namespace {

// What the hostile backend puts before each text.
const QString kHostilePrefix = QStringLiteral("=1+2") + markup_probe::text + QLatin1Char(' ');
// Before free texts (notes, references, labels), blanks come first: a spreadsheet that trims a cell on import
// runs the formula all the same.
const QString kBlankLedHostilePrefix = QStringLiteral(" \t") + kHostilePrefix;

// Keys whose text staff or settings type (names, notes, labels, numbers built from a prefix, the currency);
// codes, dates, amounts, addresses of links and e-mails stay as the demo serves them.
bool isTypedTextKey(const QString& key) {
    static const QSet<QString> keys{
        QStringLiteral("notes"),
        QStringLiteral("note"),
        QStringLiteral("kitchen_notes"),
        QStringLiteral("special_requests"),
        QStringLiteral("food_allergies"),
        QStringLiteral("reason"),
        QStringLiteral("reference"),
        QStringLiteral("title"),
        QStringLiteral("description"),
        QStringLiteral("desc"),
        QStringLiteral("label"),
        QStringLiteral("narration"),
        QStringLiteral("invoice_narration"),
        QStringLiteral("address"),
        QStringLiteral("city_district_town"),
        QStringLiteral("state"),
        QStringLiteral("remarks"),
        QStringLiteral("comment"),
        QStringLiteral("message"),
        QStringLiteral("unit"),
        QStringLiteral("tax_number"),
        QStringLiteral("doc_no_string"),
        QStringLiteral("forfeited_doc_no_string"),
        QStringLiteral("handover_notes"),
        QStringLiteral("org_currency"),
        QStringLiteral("detail"),
    };
    return keys.contains(key) || key.endsWith(QLatin1String("name"));
}

// A date, time, amount or empty text: left alone in a pair of the settings' lists.
bool looksLikeValue(const QString& text) {
    return text.isEmpty() || text.front().isDigit();
}

QString hostileText(const QString& text, bool blankLed = false) {
    if (text.isEmpty() || text.startsWith(kHostilePrefix) || text.startsWith(kBlankLedHostilePrefix)) {
        return text;
    }
    return (blankLed ? kBlankLedHostilePrefix : kHostilePrefix) + text;
}

QJsonValue hostileJson(const QJsonValue& value) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString() && isTypedTextKey(it.key())) {
                it.value() = hostileText(it.value().toString(), !it.key().endsWith(QLatin1String("name")));
            } else {
                it.value() = hostileJson(it.value());
            }
        }
        return object;
    }
    if (!value.isArray()) {
        return value;
    }
    QJsonArray array = value.toArray();
    // A code and its label, as the settings' lists hold them: the label is typed.
    if (array.size() == 2 && array.at(1).isString() && !looksLikeValue(array.at(1).toString()) &&
        (array.at(0).isDouble() || (array.at(0).isString() && !looksLikeValue(array.at(0).toString())))) {
        array[1] = hostileText(array.at(1).toString());
        return array;
    }
    for (qsizetype i = 0; i < array.size(); ++i) {
        array[i] = hostileJson(array.at(i));
    }
    return array;
}

std::optional<ScriptedReply> hostileAnswer(const RecordedRequest& request) {
    std::optional<ScriptedReply> reply = demoAnswer(request);
    if (!reply || reply->stream) {
        return reply;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply->body, &error);
    if (error.error != QJsonParseError::NoError) {
        return reply;
    }
    const QJsonValue changed =
        hostileJson(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    reply->body = changed.isArray() ? QJsonDocument(changed.toArray()).toJson(QJsonDocument::Compact)
                                    : QJsonDocument(changed.toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

// Read as a spreadsheet that trims a cell on import reads it: from its first visible character.
bool startsFormula(const QString& cell) {
    if (!cell.isEmpty() && (cell.front() == u'\t' || cell.front() == u'\r')) {
        return true;
    }
    const QString trimmed = cell.trimmed();
    return !trimmed.isEmpty() && (trimmed.front() == u'=' || trimmed.front() == u'+' ||
                                  trimmed.front() == u'-' || trimmed.front() == u'@');
}

// A cell a spreadsheet would run; a phone number of only "+", digits and blanks runs nothing, and an amount
// may be negative.
bool isFormulaCell(const QString& cell) {
    static const QRegularExpression harmless(QStringLiteral("^(\\+[0-9]+( [0-9]+)*|-[0-9]+(\\.[0-9]+)?)$"));
    return startsFormula(cell) && !harmless.match(cell).hasMatch();
}

class HostileBackendWalk : public ::testing::Test {
protected:
    void SetUp() override {
        app.backend().setHandler(hostileAnswer);
        ASSERT_TRUE(app.signIn());
        ASSERT_TRUE(app.waitUntil([this] { return SnackBarMessenger::of(&app.window())->current(); }));
        SnackBarMessenger::of(&app.window())->hideCurrentSnackBar();
    }

    void TearDown() override {
        QString report;
        for (auto it = rendered.cbegin(); it != rendered.cend(); ++it) {
            report += QStringLiteral("== %1\n  %2\n").arg(it.key(), it.value().join(QStringLiteral("\n  ")));
        }
        EXPECT_TRUE(rendered.isEmpty()) << rendered.size() << " views render markup from data\n"
                                        << report.toStdString();
    }

    // The screen as its user reads it: loaded, laid out and holding still.
    void settle() { EXPECT_TRUE(screenAtRest()) << app.location().toStdString(); }

    // Notes every widget of every window that renders the data's markup.
    void look(const QString& step) {
        ++looked;
        QString shot = QStringLiteral("hostile_") + step;
        shot.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        app.shot(shot);
        const QStringList found = markup_probe::renderedMarkupInAllWindows();
        if (!found.isEmpty()) {
            rendered[step] += found;
        }
    }

    void go(const QString& location) {
        JourneyHarness::waitOutClosingClick();
        app.go(location);
        JourneyHarness::waitUntil([&] { return app.location() == location; }, 5000);
        settle();
    }

    // Looks at the page, then at each other tab of its tab bars.
    void lookWithTabs(const QString& step) {
        look(step);
        QList<QPointer<QTabBar>> bars;
        for (QTabBar* bar : app.window().findChildren<QTabBar*>()) {
            if (bar->isVisible() && bar->count() > 1) {
                bars.append(bar);
            }
        }
        for (const QPointer<QTabBar>& bar : bars) {
            if (!bar || !bar->isVisible()) {
                continue;
            }
            const int first = bar->currentIndex();
            for (int index = 0; bar && index < bar->count(); ++index) {
                if (index == first || !bar->isTabEnabled(index)) {
                    continue;
                }
                app.scrollIntoView(bar);
                app.click(bar, bar->tabRect(index).center());
                settle();
                look(QStringLiteral("%1 [tab %2]").arg(step).arg(index));
            }
            if (bar && bar->isVisible()) {
                app.scrollIntoView(bar);
                app.click(bar, bar->tabRect(first).center());
                settle();
            }
        }
    }

    bool clickShown(const QString& name) {
        QWidget* widget = app.waitFor<QWidget>(name, 8000);
        if (!widget || !widget->isEnabled()) {
            ADD_FAILURE() << "no " << name.toStdString() << " to click";
            return false;
        }
        // Scrolled to first, as a user does.
        return app.scrollToAndClick(name);
    }

    // The first visible table with rows inside the named page.
    QTableView* shownRows(const QString& page) {
        QTableView* rows = nullptr;
        JourneyHarness::waitUntil(
            [&] {
                QWidget* list = app.find<QWidget>(page);
                for (QTableView* table : list ? list->findChildren<QTableView*>() : QList<QTableView*>{}) {
                    if (table->isVisible() && table->model() && table->model()->rowCount() > 0) {
                        rows = table;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return rows;
    }

    void closeDialogs() { app.closeWindowsOverMain(); }

    JourneyHarness app;
    QMap<QString, QStringList> rendered;
    int looked = 0;
};

// Every page a signed-in user reaches from the side menu, and each of its tabs.
TEST_F(HostileBackendWalk, EveryPageShowsTheDataAsTyped) {
    QStringList routes;
    for (const RouteDef& route : appRouteTable()) {
        if (route.path.contains(QLatin1Char(':')) || route.path == QLatin1String("/") ||
            route.path == QLatin1String("/logout") || route.path.startsWith(QLatin1String("/ua/")) ||
            route.shell == shells::unauthenticated || routes.contains(route.path)) {
            continue;
        }
        routes.append(route.path);
    }
    ASSERT_GT(routes.size(), 20);
    for (const QString& route : routes) {
        go(route);
        lookWithTabs(route);
        closeDialogs();
    }
}

// The board and its day list, a booking's tooltip, a hold, the new-booking form, the guest card, the booking
// and folio screens with their tabs and money forms, an invoice and its settle form, a hall booking, a table
// order, a company's ledger, an expense, the account panel's dialogs, and the Open-shift and
// Count-the-drawer dialogs.
TEST_F(HostileBackendWalk, TheRecordPagesAndDialogsShowTheDataAsTyped) {
    go(QStringLiteral("/room/bookings"));
    auto* grid = app.waitFor<ReservationGridView>(QStringLiteral("reservation_grid"), 10000);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyHarness::waitUntil([&] { return grid->hasLayout(); }, 10000));
    settle();
    look(QStringLiteral("board"));
    // A booking's tooltip, as the mouse resting on its box asks for it.
    const QRect box = grid->rectForKey(QStringLiteral("calendar_reservation_1"));
    if (grid->viewport()->rect().contains(box.center())) {
        QHelpEvent help(QEvent::ToolTip, box.center(), grid->viewport()->mapToGlobal(box.center()));
        QApplication::sendEvent(grid->viewport(), &help);
        look(QStringLiteral("board tooltip"));
    }
    ASSERT_TRUE(clickShown(QStringLiteral("bookings_view_toggle")));
    settle();
    look(QStringLiteral("day list"));
    // A travel agency's hold on tomorrow.
    if (clickShown(QStringLiteral("day_button_") + QDate::currentDate().addDays(1).toString(Qt::ISODate)) &&
        clickShown(QStringLiteral("ota_hold_1")) && app.waitFor(QStringLiteral("ota_block_dialog"), 8000)) {
        settle();
        look(QStringLiteral("hold"));
    }
    closeDialogs();
    go(QStringLiteral("/room/bookings"));
    if (auto* toggle = app.find<QAbstractButton>(QStringLiteral("bookings_view_toggle"));
        toggle && !grid->isVisible()) {
        JourneyHarness::waitOutClosingClick();
        app.click(toggle);
        settle();
    }
    ASSERT_TRUE(clickShown(QStringLiteral("bookings_create_fab")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("folio_and_bulk_reservation_form"), 10000));
    settle();
    look(QStringLiteral("new booking"));

    go(QStringLiteral("/guests"));
    QTableView* guests = shownRows(QStringLiteral("guest_list"));
    ASSERT_NE(guests, nullptr);
    // The cell is scrolled into view first: at rest the table may hold it beyond its edge.
    guests->scrollTo(guests->model()->index(0, 1));
    app.click(guests->viewport(), guests->visualRect(guests->model()->index(0, 1)).center());
    ASSERT_TRUE(app.waitFor(QStringLiteral("guest_form"), 8000));
    settle();
    look(QStringLiteral("guest card"));

    go(QStringLiteral("/room/bookings/701/1"));
    ASSERT_TRUE(app.waitFor(QStringLiteral("booking_tabs"), 10000));
    settle();
    lookWithTabs(QStringLiteral("booking screen"));
    ASSERT_TRUE(clickShown(QStringLiteral("folio_manage")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("folio_detail_screen"), 10000));
    settle();
    lookWithTabs(QStringLiteral("folio screen"));
    // The prepayment and deposit forms, over the folio's tabs.
    const struct {
        int tab;
        const char* add;
        const char* form;
    } moneyForms[] = {{1, "advance_payments_add", "advance_payment_form"},
                      {2, "security_deposits_add", "security_deposit_form"}};
    for (const auto& money : moneyForms) {
        auto* tabs = app.waitFor<QTabWidget>(QStringLiteral("folio_tabs"), 8000);
        ASSERT_NE(tabs, nullptr);
        JourneyHarness::waitOutClosingClick();
        app.scrollIntoView(tabs->tabBar());
        app.click(tabs->tabBar(), tabs->tabBar()->tabRect(money.tab).center());
        settle();
        ASSERT_TRUE(clickShown(QString::fromLatin1(money.add)));
        ASSERT_TRUE(app.waitFor(QString::fromLatin1(money.form), 8000));
        settle();
        look(QString::fromLatin1(money.form));
        app.key(Qt::Key_Escape, Qt::NoModifier, app.find(QString::fromLatin1(money.form)));
        JourneyHarness::waitUntil([&] {
            QWidget* form = app.find(QString::fromLatin1(money.form));
            return !form || !form->isVisible();
        });
    }

    go(QStringLiteral("/invoices/103"));
    ASSERT_TRUE(app.waitFor(QStringLiteral("invoice_settle"), 10000));
    settle();
    look(QStringLiteral("invoice"));
    ASSERT_TRUE(clickShown(QStringLiteral("invoice_settle")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("invoice_settle_form"), 8000));
    settle();
    look(QStringLiteral("settle form"));
    closeDialogs();

    for (const QString& location :
         {QStringLiteral("/hall/bookings/1"), QStringLiteral("/restaurant/reservation/120"),
          QStringLiteral("/search?q=a")}) {
        go(location);
        look(location);
    }

    go(QStringLiteral("/credit"));
    QTableView* companies = shownRows(QStringLiteral("credit_companies_list"));
    ASSERT_NE(companies, nullptr);
    app.click(companies->viewport(), companies->visualRect(companies->model()->index(0, 0)).center());
    ASSERT_TRUE(app.waitFor(QStringLiteral("credit_ledger_screen"), 10000));
    settle();
    look(QStringLiteral("company ledger"));

    go(QStringLiteral("/expenses/home"));
    ASSERT_TRUE(clickShown(QStringLiteral("fab_new_expense")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("expense_form"), 8000));
    settle();
    look(QStringLiteral("expense form"));

    // The account panel's dialogs name the properties and the support contacts.
    go(QStringLiteral("/settings"));
    const struct {
        const char* name;
        QCoro::Task<> (*open)(QWidget*);
    } menuDialogs[] = {{"switch property", showSwitchOrgDialog},
                       {"online services", showPublicLinksDialog},
                       {"support", showCustomerSupportDialog},
                       {"about", showAboutBox}};
    for (const auto& menu : menuDialogs) {
        QCoro::Task<> shown = menu.open(&app.window());
        ASSERT_TRUE(JourneyHarness::waitUntil([&] { return app.topWindow() != &app.window(); })) << menu.name;
        settle();
        look(QString::fromLatin1(menu.name));
        closeDialogs();
        EXPECT_TRUE(JourneyHarness::waitUntil([&] { return shown.isReady(); })) << menu.name;
    }

    go(QStringLiteral("/cashier-shift"));
    if (!app.find(QStringLiteral("shift_close_button")) ||
        !app.find(QStringLiteral("shift_close_button"))->isVisible()) {
        ASSERT_TRUE(clickShown(QStringLiteral("shift_open_button")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("shift_opening_float"), 8000));
        settle();
        look(QStringLiteral("open-shift dialog"));
        ASSERT_TRUE(clickShown(QStringLiteral("shift_open_submit")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("shift_close_button"), 10000));
        settle();
    }
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(clickShown(QStringLiteral("shift_close_button")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("shift_counted_cash"), 8000));
    settle();
    look(QStringLiteral("count-the-drawer dialog"));
    closeDialogs();
    EXPECT_GT(looked, 10);
}

// Every CSV file the client writes itself, saved from the screens: the board's summaries and breakfast list,
// the invoices, prepayments and deposits, housekeeping tasks, expenses, food sales and the breakfast report.
TEST_F(HostileBackendWalk, NoExportedCellIsAFormula) {
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QStringList checked;
    // Waits for the next file in Downloads after an export's click, and checks each of its cells.
    const auto checkSaved = [&](const QString& what, const std::function<void()>& trigger,
                                bool holdsTexts = true) {
        SCOPED_TRACE(what.toStdString());
        const QStringList before = downloads.entryList({QStringLiteral("*.csv")}, QDir::Files);
        trigger();
        QStringList added;
        const bool saved = JourneyHarness::waitUntil(
            [&] {
                added = downloads.entryList({QStringLiteral("*.csv")}, QDir::Files);
                for (const QString& name : before) {
                    added.removeAll(name);
                }
                return !added.isEmpty();
            },
            15000);
        ASSERT_TRUE(saved) << "nothing saved";
        QFile file(downloads.filePath(added.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_EQ(text.contains(QStringLiteral("=1+2")), holdsTexts) << "texts from data in the file";
        const QList<QStringList> rows = parseCsv(text);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (qsizetype c = 0; c < rows.at(r).size(); ++c) {
                EXPECT_FALSE(isFormulaCell(rows.at(r).at(c)))
                    << added.first().toStdString() << " row " << r << " column " << c << ": "
                    << rows.at(r).at(c).left(60).toStdString();
            }
        }
        checked.append(added.first());
        SnackBarMessenger::of(&app.window())->hideCurrentSnackBar();
        JourneyHarness::waitOutClosingClick();
    };
    const auto boardMenu = [&](const QString& entry) {
        return [this, entry] {
            ASSERT_TRUE(clickShown(QStringLiteral("bookings_more")));
            auto* menu = app.waitFor<QMenu>(QStringLiteral("bookings_menu"));
            ASSERT_NE(menu, nullptr);
            QAction* action = menu->findChild<QAction*>(entry);
            ASSERT_NE(action, nullptr) << entry.toStdString();
            app.click(menu, menu->actionGeometry(action).center());
        };
    };

    go(QStringLiteral("/room/bookings"));
    ASSERT_TRUE(app.waitFor(QStringLiteral("reservation_grid"), 10000));
    settle();
    checkSaved(QStringLiteral("board window summary"),
               boardMenu(QStringLiteral("bookings_range_summary_menu")));
    checkSaved(QStringLiteral("board day summary"), boardMenu(QStringLiteral("bookings_day_summary_menu")));
    checkSaved(QStringLiteral("breakfast list"), boardMenu(QStringLiteral("bookings_breakfast_menu")));

    go(QStringLiteral("/invoices"));
    auto* tabs = app.waitFor<QTabWidget>(QStringLiteral("invoice_tabs"), 10000);
    ASSERT_NE(tabs, nullptr);
    for (int index = 0; index < tabs->count(); ++index) {
        app.click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        settle();
        checkSaved(QStringLiteral("invoice list tab %1").arg(index),
                   [this] { ASSERT_TRUE(clickShown(QStringLiteral("invoice_download"))); });
    }

    go(QStringLiteral("/housekeeping/tasks"));
    checkSaved(QStringLiteral("housekeeping tasks"),
               [this] { ASSERT_TRUE(clickShown(QStringLiteral("housekeeping_download"))); });

    go(QStringLiteral("/expenses/home"));
    checkSaved(QStringLiteral("expenses"),
               [this] { ASSERT_TRUE(clickShown(QStringLiteral("expenses_download"))); });

    go(QStringLiteral("/reports"));
    auto* reportTabs = app.waitFor<QTabBar>(QStringLiteral("reports_tabs"), 10000);
    ASSERT_NE(reportTabs, nullptr);
    app.click(reportTabs, reportTabs->tabRect(1).center());
    settle();
    checkSaved(QStringLiteral("food sales"),
               [this] { ASSERT_TRUE(clickShown(QStringLiteral("food_sale_export"))); });
    app.click(reportTabs, reportTabs->tabRect(2).center());
    settle();
    checkSaved(
        QStringLiteral("breakfast report"),
        [this] { ASSERT_TRUE(clickShown(QStringLiteral("breakfast_export"))); }, false);
    EXPECT_GE(checked.size(), 9) << checked.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
