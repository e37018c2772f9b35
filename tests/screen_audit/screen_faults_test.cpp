/*
 * Puts dialogs, cards, tables and whole pages on screen at chosen window sizes and languages, and
 * checks that their texts, buttons and fills show whole and readable. A test typically builds or
 * opens a screen, lets its layout settle, passes it to auditScreen and expects no findings; direct
 * measurements and pixel samples cover what needs an exact number. Geometry is only meaningful
 * after that settling, so showing, waiting and measuring must keep their order. Locale,
 * application style sheet and feature connections outlive a single test, so the tests that change
 * them set them again at their end. Backend replies are scripted before the screen that asks for
 * them is created.
 */
#include "../cashier_shift/shift_fixtures.h"
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "app/feature_connections.h"
#include "app/root_view.h"
#include "app/theme.h"
#include "demo_app_test.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "features/day_list/ui/booking_list_parts.h"
#include "features/folios/ui/folio_summary_parts.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/restaurant_table.h"
#include "features/restaurant/ui/restaurant_reservation_title_body.h"
#include "features/staff/ui/staff_prompts.h"
#include "screen_audit.h"
#include "screen_rest.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/booking_action_bar.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/label.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/need_help_whatsapp.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_dialog.h"
#include "shared/ui/scrollable_bottom_sheet.h"
#include "shared/ui/theme_roles.h"
#include "test_helpers.h"
#include "tool_tip_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>
#include <iostream>

namespace {

// Returns the first visible dialog anywhere below the host, or null when none is shown. An empty
// name accepts any dialog; otherwise the object name has to match exactly. Hidden dialogs are
// passed over, so one that is closed but not yet deleted is not mistaken for the open one.
ResponsiveDialog* shownDialog(const QWidget& host, const QString& name = {}) {
    for (ResponsiveDialog* dialog : host.findChildren<ResponsiveDialog*>()) {
        if (dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name)) {
            return dialog;
        }
    }
    return nullptr;
}

// Builds one entry of the roster reply. Only id and name vary; role and active flag are the same
// for each member, so the entries differ in nothing else that could change the dialog's height.
QJsonObject rosterMember(qint64 id, const QString& name) {
    return {{"id", id}, {"name", name}, {"role", 2}, {"is_active", true}};
}

// The staff dialogs open before their content has loaded: once it is there, they are as tall as it.
class PromptSizeTest : public BackendTest, public ::testing::WithParamInterface<QSize> {
protected:
    // The host gets its size and is shown before a test opens its prompt on it, because the dialog
    // is laid out over a window that already has the size under test.
    void SetUp() override {
        BackendTest::SetUp();
        host.resize(GetParam());
        host.show();
    }

    // Audits the one open dialog and then closes it. Callers first wait for a widget of the loaded
    // content, otherwise the dialog would be measured in its loading state. The closing at the end
    // is part of the contract: it lets the prompt's coroutine finish, which the caller awaits
    // right after.
    void expectFits(const QString& shot) {
        ResponsiveDialog* dialog = shownDialog(host);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(screenAtRest());
        // The shot name carries the host's width, so the two sizes do not overwrite each other:
        // "fault_open_shift" at 1280x720 becomes "fault_open_shift_1280". The host's size is also
        // given as the screen area the dialog has to fit.
        const QList<ScreenAuditFinding> findings =
            auditScreen(dialog, {.shotName = QStringLiteral("%1_%2").arg(shot).arg(GetParam().width()),
                                 .screenArea = GetParam()});
        EXPECT_TRUE(findings.isEmpty()) << describeFindings(findings).toStdString();
        // A floor beside the audit: a dialog that never grew after its content arrived could have
        // little in it to complain about, but it would not be taller than 200 pixels.
        EXPECT_GT(dialog->height(), 200);
        // Rejecting ends the prompt without a choice, which is why both tests expect false from
        // their task.
        dialog->reject();
    }

    QWidget host;
};

TEST_P(PromptSizeTest, TheSignInDialogShowsTheWholeRoster) {
    // The reply has to be in place before the prompt starts, since the dialog asks for the roster
    // as it opens. Three members make the loaded content clearly taller than the empty dialog.
    backend.on("GET", "/api/staff/",
               ScriptedReply::json(200, QJsonArray{rosterMember(1, "Ana"), rosterMember(2, "Bruno"),
                                                   rosterMember(3, "Chiara")}));
    // A QCoro task runs at once up to its first suspension, so this call already opens the dialog.
    // The task is kept in a variable while the dialog is inspected and is awaited only after
    // expectFits has closed it.
    QCoro::Task<bool> signIn = promptStaffSignIn(&host);
    // The picker exists only once the roster has been answered, so its appearance marks the end of
    // loading.
    ASSERT_TRUE(waitUntil([&] { return host.findChild<QWidget*>("staff_picker") != nullptr; }));
    expectFits(QStringLiteral("fault_staff_sign_in"));
    EXPECT_FALSE(await(std::move(signIn)));
}

TEST_P(PromptSizeTest, TheOpenShiftDialogShowsTheWholeForm) {
    backend.on("GET", "/api/shift/current",
               ScriptedReply::json(200, shiftfx::current(false, {"Morning", "Evening"}, "Night", 0)));
    QCoro::Task<bool> open = promptOpenShift(&host);
    // The opening float's field stands for the loaded form here, as the staff picker does for the
    // sign-in dialog.
    ASSERT_TRUE(waitUntil([&] { return host.findChild<QLineEdit*>("shift_opening_float") != nullptr; }));
    expectFits(QStringLiteral("fault_open_shift"));
    EXPECT_FALSE(await(std::move(open)));
}

// Each PromptSizeTest case runs once for each of these host sizes; GetParam() gives the size to
// the fixture.
INSTANTIATE_TEST_SUITE_P(Sizes, PromptSizeTest, ::testing::Values(QSize(1280, 720), QSize(1400, 900)));

// The compact action button of a day-list card, squeezed by its row: its text ends in an ellipsis, whole in
// its tooltip, and is never clipped; at its own width it shows whole, "&" included.
TEST(ScreenFaults, TheCardsCompactActionButtonElidesAtItsEndAndKeepsItsAmpersands) {
    // The button's text is compared with English literals below, so the language is fixed before
    // any widget is built.
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    // Pairs the list's action with the booking's next step and the full text expected for them.
    // The text is written with a single "&", as the user reads it.
    struct Case {
        ListAction action;
        BookingAction next;
        QString text;
    };
    for (const Case& c :
         QList<Case>{{ListAction::assignRoom, BookingAction::assignRoom, QStringLiteral("Auto Assign Room")},
                     {ListAction::confirmPayment, BookingAction::confirmPayment,
                      QStringLiteral("Verify Payment & Confirm Booking")}}) {
        // The card's width is given by the list, whatever its row asks for.
        QWidget list;
        // A plain white background gives the audit a known colour to read the button and the title
        // against.
        list.setStyleSheet(QStringLiteral("QWidget { background: white; }"));
        auto* card = new QWidget(&list);
        auto* row = new QHBoxLayout(card);
        auto* title = new QLabel(QStringLiteral("Anna"));
        // The title keeps at least 40 pixels, so in a 150-pixel card the button has to give way
        // and cannot push the title down to nothing.
        title->setMinimumWidth(40);
        row->addWidget(title);
        BookingNextAction next;
        next.action = c.next;
        next.claimedAmount = 500_money;
        // Adding the button to the row makes it a child of the card, which belongs to the list.
        // The list is a local, so leaving the loop body deletes the whole tree.
        row->addWidget(new BookingListActionButton(BookingListAction{c.action, next}, RoomReservationRead{},
                                                   QString(), false));
        // The same button is squeezed first and widened afterwards, so the second round also
        // proves that a text once shortened comes back whole.
        for (int width : {150, 500}) {
            list.resize(width, 52);
            // The card is placed by hand because the list has no layout: a layout would respect
            // the row's minimum width and the button might never be squeezed.
            card->setGeometry(0, 0, width, 52);
            list.show();
            // Showing and resizing post layout events; they have to be handled before the geometry
            // and the shortened text can be read.
            QApplication::processEvents();
            auto* button = card->findChild<QPushButton*>(QStringLiteral("list_action_button"));
            ASSERT_NE(button, nullptr);
            // An empty exemption list replaces the audit's default one, so whatever it reports
            // counts here.
            const QList<ScreenAuditFinding> findings = auditScreen(&list, {.exemptions = {}});
            EXPECT_TRUE(findings.isEmpty()) << width << "\n" << describeFindings(findings).toStdString();
            EXPECT_EQ(button->height(), 30);
            // A button's text marks its access key with "&", so a literal one is stored doubled:
            // "Verify Payment & Confirm Booking" is held as "Verify Payment && Confirm Booking".
            // Comparing with the escaped text tells a shortened label from a whole one without
            // taking the doubling for a cut.
            const bool cut = button->text() != escapeMnemonic(c.text);
            // Both directions are checked: at 150 pixels the text must be shortened, at 500 it
            // must not be.
            EXPECT_EQ(cut, width == 150) << button->text().toStdString();
            // The tooltip repeats the full text only while the label is cut; at 500 pixels it has
            // to be empty, so a tooltip left over from the narrow round would fail.
            EXPECT_EQ(shownToolTip(button->toolTip()), cut ? c.text : QString());
        }
    }
    AppLocalizations::setCurrentLocale(QString());
}

// Under the application's style sheet, whose buttons are taller, the card's compact action button keeps its
// 30 px and shows its whole outline: the bottom edge is drawn, inside the card's top row.
TEST(ScreenFaults, TheCardsCompactActionButtonShowsItsWholeOutlineUnderTheAppStyleSheet) {
    // The button is found by its object name and not by its text, so the language affects only how
    // wide the label is.
    AppLocalizations::setCurrentLocale(QStringLiteral("de"));
    struct Case {
        ListAction action;
        BookingAction next;
        std::optional<int> boardStatus;  // a check-in into a room not ready shows the amber button
    };
    for (const Case& c : QList<Case>{{ListAction::checkOut, BookingAction::checkOut, std::nullopt},
                                     {ListAction::checkIn, BookingAction::checkIn, 20}}) {
        QWidget list;
        list.setStyleSheet(Theme::styleSheet());
        auto* column = new QVBoxLayout(&list);
        auto* card = new QFrame;
        card->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
        column->addWidget(card);
        // The stretch takes the height left over in the 200-pixel list. Without it the card would
        // be stretched and its top row could be taller than it is in a real list.
        column->addStretch();
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(12, 10, 12, 10);
        auto* top = new QHBoxLayout;
        // The name takes the surplus width through its stretch factor, which leaves the button at
        // the width it asks for.
        top->addWidget(new QLabel(QStringLiteral("Clara Wolf")), 1);
        BookingNextAction next;
        next.action = c.next;
        RoomReservationRead booking;
        booking.boardStatus = c.boardStatus;
        top->addWidget(new BookingListActionButton(BookingListAction{c.action, next}, booking, {}, false));
        cardColumn->addLayout(top);
        cardColumn->addWidget(new QLabel(QStringLiteral("302 · Family")));
        list.resize(320, 200);
        list.show();
        QApplication::processEvents();
        auto* button = card->findChild<QPushButton*>(QStringLiteral("list_action_button"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->height(), 30);
        // The right height alone does not prove that the button is visible: a row shorter than 30
        // pixels would clip it. Its geometry is in its parent's coordinates, so it has to lie
        // inside the parent's rectangle.
        EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry()))
            << "button at y " << button->geometry().y() << ", " << button->geometry().height() << " px in a "
            << button->parentWidget()->height() << " px parent";
        const QImage shot = list.grab().toImage();
        // Reads a colour at a point given in the button's own coordinates. The point is moved to
        // the list's coordinates and scaled to image pixels: on a display with ratio 2, the list's
        // point (100, 20) is read at (200, 40).
        const auto pixel = [&](QPoint at) {
            return shot.pixelColor(button->mapTo(&list, at) * shot.devicePixelRatio());
        };
        // The outline's bottom edge is darker than the button's fill beside the text.
        const QColor edge = pixel(QPoint(button->width() / 2, button->height() - 1));
        // Five pixels in from the right edge at half height, past the outline and beside the text,
        // so neither of them colours the sample.
        const QColor fill = pixel(QPoint(button->width() - 5, button->height() / 2));
        // Lightness runs from 0 to 255 and the edge has to be darker by more than 40: with a fill
        // of 230, an edge of 189 passes and one of 190 fails. If the bottom edge were cut off, the
        // sample would show the fill and the two values would be about equal.
        EXPECT_LT(edge.lightness() + 40, fill.lightness())
            << edge.name().toStdString() << " on " << fill.name().toStdString();
    }
    AppLocalizations::setCurrentLocale(QString());
}

// The folio card is filled with the tertiary colour: its buttons must read on it.
class FolioCardTest : public SessionBackendTest {
protected:
    // The connections between features are installed on top of the running test backend and
    // removed before it is torn down, in the reverse order.
    void SetUp() override {
        SessionBackendTest::SetUp();
        installFeatureConnections();
    }
    void TearDown() override {
        uninstallFeatureConnections();
        SessionBackendTest::TearDown();
    }
};

TEST_F(FolioCardTest, TheFolioCardsButtonsReadOnItsFill) {
    // The 7 in the three scripted paths is the folio passed to the screen below; a different
    // number there would leave the requests without these replies.
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, fixtures::folioDetailJson()));
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(
                   200, fixtures::invoiceJson(QJsonValue::Undefined, "120.50", "0.00", "120.50", false)));
    backend.on("GET", "/api/invoice/kitchen/r/7/",
               ScriptedReply::json(200, fixtures::invoiceJson(55, "0.00", "0.00", "0.00", true)));
    RoomReservationDetail screen(7, 42);
    screen.resize(1400, 900);
    screen.show();
    // Loading is over only when the screen is ready, no longer busy and has a balance. An earlier
    // audit would look at a card whose content is still changing.
    ASSERT_TRUE(waitUntil([&] { return screen.isReady() && !screen.isBusy() && screen.balance(); }));
    ASSERT_TRUE(screenAtRest());
    auto* card = screen.findChild<FolioQuickView*>();
    ASSERT_NE(card, nullptr);
    // Keeps only the contrast findings whose widget path runs through the folio card. Findings
    // elsewhere on the screen do not fail this test.
    QList<ScreenAuditFinding> onCard;
    for (const ScreenAuditFinding& finding :
         findingsOf(auditScreen(&screen, {.shotName = QStringLiteral("fault_folio_card")}),
                    ScreenAuditCheck::contrast)) {
        if (finding.widget.contains(QLatin1String("folio_quick_view"))) {
            onCard.append(finding);
        }
    }
    EXPECT_TRUE(onCard.isEmpty()) << describeFindings(onCard).toStdString();
}

// A status badge on a card whose page paints its own background keeps its colour under its white text (the
// restaurant's cancelled red and a dark fill; its open green is a fixed colour of lower contrast).
TEST(ScreenFaults, AStatusBadgeKeepsItsFillOnAPageWithItsOwnBackground) {
    for (QRgb fill : {0xFFDD0303u, 0xFF37474Fu}) {
        QWidget card;
        // A rule without a selector also reaches the child widgets, so the page's pale green
        // competes with the badge's own fill. That is the condition under test: if the page's rule
        // won, white text would stand on pale green.
        card.setStyleSheet(QStringLiteral("background: #EAF7EC;"));
        auto* row = new QHBoxLayout(&card);
        row->addWidget(new IconTextBadge(QIcon(), QStringLiteral("OPEN"), QColor::fromRgba(fill)));
        card.resize(200, 60);
        card.show();
        QApplication::processEvents();
        const QList<ScreenAuditFinding> findings = auditScreen(&card, {.exemptions = {}});
        EXPECT_TRUE(findings.isEmpty()) << QColor::fromRgba(fill).name().toStdString() << "\n"
                                        << describeFindings(findings).toStdString();
    }
}

// A table shares its width so that a status chip and the warning pill after it show whole while other
// columns have room to give; the audit measures a painted cell by the width it says it needs.
TEST(ScreenFaults, AStatusChipAndItsWarningPillShowWholeWhileOtherColumnsHaveRoom) {
    // One row of the table: a room and whether its status cell carries the warning pill.
    struct Order {
        QString room;
        bool overbooked;
    };
    DvTableInputs<Order> inputs;
    // The second row has the chip alone, so the plain cell is audited beside the one with the
    // pill.
    inputs.rows = {{QStringLiteral("101"), true}, {QStringLiteral("102"), false}};
    DvColumn<Order> room;
    room.label = QStringLiteral("Room");
    room.value = [](const Order& order) { return order.room; };
    // Only the room column is given a flex here; it is the column with width to spare when the
    // status cell needs more.
    room.flex = 8;
    room.priority = DvColumnPriority::primary;
    DvColumn<Order> status;
    status.label = QStringLiteral("Status");
    // The text value names both states in one string, while the cell below paints them as two
    // separate shapes. A change to one wording has to be carried over to the other.
    status.value = [](const Order& order) {
        return order.overbooked ? QStringLiteral("Confirmed \u00B7 Overbooked") : QStringLiteral("Confirmed");
    };
    status.cell = [](const Order& order) {
        DvCell cell{QStringLiteral("Confirmed")};
        cell.compactChip = true;
        cell.chipColor = QColor(0xE8, 0xF5, 0xE9);
        cell.color = QColor(0x1B, 0x5E, 0x20);
        // The pill is filled in only for an overbooked order; otherwise its text stays empty.
        if (order.overbooked) {
            cell.pillText = QStringLiteral("OVERBOOKED");
            cell.pillColor = QColor(0xB4, 0x23, 0x18);
        }
        return cell;
    };
    inputs.columns = {room, status};
    inputs.rowKey = [](const Order& order) { return order.room; };
    DvDataTable table;
    table.setInputs(inputs);
    // Both widths leave the short room numbers more than they need, so the chip and the pill
    // should show whole at each of them.
    for (int width : {720, 1000}) {
        table.resize(width, 300);
        table.show();
        QApplication::processEvents();
        const QList<ScreenAuditFinding> findings =
            auditScreen(&table, {.shotName = QStringLiteral("fault_overbooked_pill_%1").arg(width),
                                 .screenArea = QSize(1280, 720),
                                 .exemptions = {}});
        EXPECT_TRUE(findings.isEmpty()) << width << "\n" << describeFindings(findings).toStdString();
    }
    // With no room to spare anywhere, the pill wraps below the chip and still shows whole: its red runs as
    // wide as its text and margins.
    inputs.rows = {{QStringLiteral("Deluxe Double Room with Sea View and Balcony ").repeated(4), true}};
    // The table works on the inputs it was given, so the changed rows are handed over again before
    // the resize.
    table.setInputs(inputs);
    table.resize(720, 300);
    QApplication::processEvents();
    auto* view = table.findChild<QTableView*>(QStringLiteral("dv_table_wide"));
    ASSERT_NE(view, nullptr);
    // Row 0 is the overbooked order and column 1 the status, in the order of inputs.columns. The
    // rectangle is in viewport coordinates, which is why the viewport and not the whole view is
    // grabbed below.
    const QRect cell = view->visualRect(view->model()->index(0, 1));
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Finds the longest unbroken stretch of red in any pixel row of the cell. The pill's text
    // interrupts the red where its glyphs lie, but the rows above and below the glyphs run across
    // the full pill, so the maximum gives the pill's visible width.
    int longest = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        int run = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            // The pill's fill is red 180, green 35, blue 24 and passes all three limits. The
            // chip's fill (232, 245, 233) fails on green and blue, its text (27, 94, 32) on red
            // and green. Any other colour sets the run back to 0, so separate red spots are not
            // added up.
            run = pixel.red() > 150 && pixel.green() < 80 && pixel.blue() < 80 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    // The expected width is measured with a font set up here, so family and size have to match the
    // ones the pill is painted with; otherwise the comparison would be against another text width.
    QFont pillFont(QStringLiteral("IBMPlexSansCondensedRegular"));
    pillFont.setPointSize(10);
    // The text's advance plus 10 pixels of margins, less 2 pixels of allowance at the ends. If the
    // text measured 70 pixels, a red run of 78 would be enough. A pill cut by the column's edge
    // gives a shorter run.
    EXPECT_GE(longest, QFontMetrics(pillFont).horizontalAdvance(QStringLiteral("OVERBOOKED")) + 10 - 2)
        << "status column " << cell.width() << " px";
}

// The expected sizes stop at 1280x800 and leave 32 pixels of the available height free. 1920x1040
// gets the full 1280x800, 720 pixels of height become 688, and 600 become 568, while a width of
// 1280 or less is used whole.
TEST(ScreenFaults, TheFirstWindowFitsTheScreensAvailableArea) {
    struct Case {
        QSize available;
        QSize expected;
    };
    for (const Case& c : QList<Case>{{QSize(1920, 1040), QSize(1280, 800)},
                                     {QSize(1280, 720), QSize(1280, 688)},
                                     {QSize(1024, 600), QSize(1024, 568)}}) {
        EXPECT_EQ(Dovrel::firstSize(c.available), c.expected)
            << c.available.width() << "x" << c.available.height();
    }
}

// A pill or a card surface that its caller names keeps its fill: the fill is what its text is read against.
TEST(ScreenFaults, APillAndACardSurfaceKeepTheirFillWhenTheirCallerNamesThem) {
    QWidget page;
    // The selector with the page's name limits the pale green to the page itself, so it does not
    // reach the badge or the card. What is tested here is the naming alone.
    page.setStyleSheet(QStringLiteral("QWidget#page { background: #EAF7EC; }"));
    page.setObjectName(QStringLiteral("page"));
    auto* row = new QHBoxLayout(&page);
    auto* badge = new IconTextBadge(QIcon(), QStringLiteral("OPEN"), QColor(0x37, 0x47, 0x4F));
    // The name is set after construction, as a caller would do it. A fill that depended on a name
    // the widget gave itself would be lost at this point.
    badge->setObjectName(QStringLiteral("order_card_status"));
    row->addWidget(badge);
    auto* card = new BasicContainer(new QLabel(QStringLiteral("Breakfast")), QColor(0x1E, 0x88, 0xE5));
    card->setObjectName(QStringLiteral("breakfast_stat_card"));
    row->addWidget(card);
    page.resize(300, 80);
    page.show();
    QApplication::processEvents();
    const QImage shot = page.grab().toImage();
    const QRect badgeRect = badge->geometry();
    // The sample is taken 4 pixels in from the left at half height, inside the fill and before the
    // text. The colour has to match exactly, so a fill that is merely tinted by the page fails
    // too.
    EXPECT_EQ(shot.pixelColor(badgeRect.left() + 4, badgeRect.center().y()), QColor(0x37, 0x47, 0x4F));
    EXPECT_EQ(shot.pixelColor(card->geometry().topLeft() + QPoint(2, card->height() / 2)),
              QColor(0x1E, 0x88, 0xE5));
}

namespace {

// Builds an order with what the card needs: its number, its table and its food status. The table
// is an id that the card looks up in the test's table list, so it has to occur there for the card
// to show a name.
RestaurantReservation orderAt(qint64 id, qint64 table, qint64 status) {
    RestaurantReservation order;
    order.id = id;
    order.displayId = id;
    order.table = table;
    order.statusFood = status;
    // The creation time is relative to now, so the order is ten minutes old whenever the test runs
    // and the card does not change with the date.
    order.created = QDateTime::currentDateTime().addSecs(-600);
    order.customerName = QStringLiteral("Walk-in");
    return order;
}

// The grid's window: the grid counts its columns by it.
struct GridWindow {
    // Gives the window its size and keeps 300 pixels free on the left, where the side menu would
    // be: in a 700-pixel window the grid has 400 pixels, while a column count taken from the
    // window still sees 700.
    explicit GridWindow(QSize size) {
        window.resize(size);
        layout = new QVBoxLayout(&window);
        layout->setContentsMargins(300, 0, 0, 0);
    }
    ::testing::AssertionResult settle() {
        window.show();
        return screenAtRest();
    }
    QWidget window;
    // Owned by the window, which deletes it together with the widgets placed in it.
    QVBoxLayout* layout;
};

// Pages beside the 300-px side menu in a 700-px window: each fits the 400 pixels left to it, its tool rows
// wrapping instead of widening the window, and what it shows there is not cut.
class NarrowPageTest : public DemoAppTest {
protected:
    // The page as its user reads it: loaded, laid out and holding still.
    static ::testing::AssertionResult settle() { return screenAtRest(); }

    // Audits the whole window but returns only what concerns the test: findings on the named
    // elements or on widgets inside them, and findings about the window's size, whatever widget
    // they name. The rest of the window is ignored.
    QList<ScreenAuditFinding> findingsOn(const QString& shot, const QStringList& elements) {
        QList<ScreenAuditFinding> found;
        for (const ScreenAuditFinding& finding :
             auditScreen(window.get(), {.shotName = shot, .screenArea = QSize(700, 900)})) {
            // The name has to fill a whole step of the widget path: followed by "/" it is an
            // ancestor, followed by "]" it is the widget itself. With the leading "/", "app_bar"
            // matches "/app_bar/" but not "/shift_app_bar/".
            const bool named = std::any_of(elements.cbegin(), elements.cend(), [&](const QString& element) {
                return finding.widget.contains(QLatin1Char('/') + element + QLatin1Char('/')) ||
                       finding.widget.contains(QLatin1Char('/') + element + QLatin1Char(']'));
            });
            if (finding.check == ScreenAuditCheck::windowSize || named) {
                found.append(finding);
            }
        }
        return found;
    }
};

// Goes through the routes in two languages within one running application, so each page is also
// reached from the one before it, as when a user moves through the menu.
TEST_F(NarrowPageTest, EachPageFitsA700PixelWindowBesideTheSideMenu) {
    struct Case {
        const char* route;
        QStringList elements;
    };
    const QList<Case> cases{
        {"/audit-log", {"audit_app_bar"}},
        {"/housekeeping", {"app_bar"}},
        {"/housekeeping/tasks", {"app_bar", "housekeeping_task_location", "housekeeping_task_status"}},
        {"/inventory/home", {"message_bubble_card"}},
        {"/night-audit", {"night_audit_app_bar"}},
        {"/room/bookings", {"app_bar"}},
        {"/shift-report", {"shift_app_bar"}},
    };
    open(1280);
    window->resize(1280, 720);
    // The application starts at "/" and moves on by itself. Going to a route before that has
    // happened could be overtaken by the start's own navigation.
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }, 15000));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
        window->session()->setLocale(language);
        for (const Case& c : cases) {
            router->go(QString::fromLatin1(c.route));
            window->resize(700, 900);
            ASSERT_TRUE(settle()) << c.route << " " << language.toStdString();
            QString shot = QStringLiteral("fault_narrow_%1%2").arg(language, QString::fromLatin1(c.route));
            // The route's slashes would make directories of the file name: "en" and
            // "/housekeeping/tasks" give "fault_narrow_en_housekeeping_tasks".
            shot.replace(QLatin1Char('/'), QLatin1Char('_'));
            const QList<ScreenAuditFinding> findings = findingsOn(shot, c.elements);
            EXPECT_TRUE(findings.isEmpty()) << c.route << " " << language.toStdString() << "\n"
                                            << describeFindings(findings).toStdString();
            // Qt does not let a window become narrower than its layout's minimum, so a page that
            // needs more than its share widens the window instead of being cut. An exact 700 shows
            // that none did.
            EXPECT_EQ(window->width(), 700) << c.route << " " << language.toStdString();
            // Three task cards share a row there: each keeps its status in it at no less than its least width
            // (its drop-down arrow and a cut text), however narrow.
            for (const QWidget* status :
                 window->findChildren<QWidget*>(QStringLiteral("housekeeping_task_status"))) {
                EXPECT_TRUE(status->parentWidget()->rect().contains(status->geometry()))
                    << c.route << " " << language.toStdString() << " "
                    << status->parentWidget()->objectName().toStdString();
                EXPECT_GE(status->width(), status->minimumSizeHint().width())
                    << c.route << " " << language.toStdString() << " "
                    << status->parentWidget()->objectName().toStdString();
            }
        }
    }
}

// The day list beside the side menu: its summary tiles show their figures and labels whole, and no card or
// filter reaches past the list's right edge (the cards' action buttons were cut there).
TEST_F(NarrowPageTest, TheDayListFitsA700PixelWindowBesideTheSideMenu) {
    open(1280);
    window->resize(1280, 720);
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }, 15000));
    // Portuguese has the longest group title ("NESTE MOMENTO").
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("pt")}) {
        window->session()->setLocale(language);
        router->go(QStringLiteral("/room/bookings"));
        window->resize(700, 900);
        ASSERT_TRUE(settle());
        auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("bookings_view_toggle"));
        ASSERT_NE(toggle, nullptr);
        // The bookings page opens in its other view, so the toggle is needed to bring up the day
        // list; the layout then has to settle a second time.
        toggle->click();
        ASSERT_TRUE(settle());
        auto* list = window->findChild<QScrollArea*>(QStringLiteral("day_list_scroll"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        // Two views of the same rule: the content is no wider than the visible area, and the
        // scroll bar has no way to go. The first would also catch content that is too wide while
        // the scroll bar is hidden.
        EXPECT_LE(list->widget()->width(), list->viewport()->width()) << language.toStdString();
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << language.toStdString();
        const QList<ScreenAuditFinding> findings =
            findingsOn(QStringLiteral("fault_narrow_day_list_%1").arg(language),
                       {"day_summary", "list_filter_bar", "list_action_button", "booking_status_label"});
        EXPECT_TRUE(findings.isEmpty()) << language.toStdString() << "\n"
                                        << describeFindings(findings).toStdString();
        // Switches the view back, so that the next language starts from the same view and its
        // click leads to the day list again.
        toggle->click();
        ASSERT_TRUE(settle());
    }
}

// The booking of an in-house guest and its folio beside the side menu: each screen's content fits the
// 400 pixels left to it, nothing of it scrolled out sideways.
TEST_F(NarrowPageTest, TheBookingAndFolioScreensFitA700PixelWindowBesideTheSideMenu) {
    installFeatureConnections();
    // A failed ASSERT leaves the test at once; the guard removes the connections on that path too,
    // so they do not reach the next test.
    const auto uninstall = qScopeGuard([] { uninstallFeatureConnections(); });
    open(1280);
    window->resize(1280, 720);
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }, 15000));
    // Checks that one scrolled screen has nothing hidden sideways. Several areas can carry the
    // same name while an earlier screen still exists, so only a visible one is used; with none
    // visible, the check fails instead of measuring a hidden page.
    const auto fitsSideways = [&](const QString& scrollName, const QString& what) {
        QScrollArea* scroll = nullptr;
        for (QScrollArea* area : window->findChildren<QScrollArea*>(scrollName)) {
            if (area->isVisible()) {
                scroll = area;
            }
        }
        ASSERT_NE(scroll, nullptr) << what.toStdString();
        EXPECT_EQ(window->width(), 700) << what.toStdString();
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << what.toStdString();
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << what.toStdString();
    };
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja")}) {
        window->session()->setLocale(language);
        router->go(QStringLiteral("/room/bookings/701/1"));
        window->resize(700, 900);
        // Waiting for the tabs to be visible, not merely to exist, keeps a booking screen left
        // over from the previous round from being taken for the new one.
        ASSERT_TRUE(waitUntil(
            [&] {
                auto* tabs = window->findChild<QWidget*>(QStringLiteral("booking_tabs"));
                return tabs && tabs->isVisible();
            },
            10000));
        ASSERT_TRUE(settle());
        fitsSideways(QStringLiteral("booking_scroll"), QStringLiteral("booking ") + language);
        auto* manage = window->findChild<QAbstractButton*>(QStringLiteral("folio_manage"));
        ASSERT_NE(manage, nullptr);
        // The folio is opened through the booking's own button, so it is shown on top of the
        // booking as a user would see it.
        manage->click();
        ASSERT_TRUE(waitUntil(
            [&] {
                auto* screen = window->findChild<QWidget*>(QStringLiteral("folio_detail_screen"));
                return screen && screen->isVisible();
            },
            10000));
        ASSERT_TRUE(settle());
        fitsSideways(QStringLiteral("folio_scroll"), QStringLiteral("folio ") + language);
        // The title bar's Refresh shows its whole text beside its icon.
        auto* refresh = window->findChild<QPushButton*>(QStringLiteral("folio_refresh"));
        ASSERT_NE(refresh, nullptr);
        const QList<ScreenAuditFinding> findings =
            findingsOn(QStringLiteral("fault_narrow_folio_%1").arg(language), {"folio_refresh"});
        EXPECT_TRUE(findings.isEmpty()) << language.toStdString() << "\n"
                                        << describeFindings(findings).toStdString();
    }
}

// Rows inside scrolled lists beside the side menu: the audit log's "By ..." / "From ..." line
// wraps inside its card instead of running past it, and the booking's arrival and departure rows are as tall
// as their stamp cells (the departure's "—" cell was taller than its row).
TEST_F(NarrowPageTest, ScrolledRowsKeepTheirTextsAndCellsInsideTheirParents) {
    installFeatureConnections();
    const auto uninstall = qScopeGuard([] { uninstallFeatureConnections(); });
    open(1280);
    window->resize(1280, 720);
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }, 15000));
    // A widget's geometry is given in its parent's coordinates, so it shows whole only if the
    // parent's own rectangle contains it.
    const auto inside = [](const QWidget* widget) {
        return widget->parentWidget()->rect().contains(widget->geometry());
    };
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
        window->session()->setLocale(language);
        // The same log is laid out wide and narrow. A line that fits on one row at 1280 pixels may
        // need two or more at 700, and both have to stay inside their card.
        for (const QSize& size : {QSize(1280, 720), QSize(700, 900)}) {
            router->go(QStringLiteral("/audit-log"));
            window->resize(size);
            // The entries arrive after the page does. Without this wait the loop below would find
            // no labels and pass without having checked one.
            ASSERT_TRUE(waitUntil(
                [&] { return !window->findChildren<QLabel*>(QStringLiteral("audit_event_who")).isEmpty(); },
                10000));
            ASSERT_TRUE(settle());
            const std::string where = language.toStdString() + " " + std::to_string(size.width());
            int device = 0;
            for (const QLabel* who : window->findChildren<QLabel*>(QStringLiteral("audit_event_who"))) {
                // Counts the lines that contain an "@". At least one has to be there, otherwise
                // the long lines this test is about were not on the page and the checks proved
                // nothing.
                device += who->text().contains(QLatin1Char('@')) ? 1 : 0;
                EXPECT_TRUE(inside(who)) << where << " " << who->text().toStdString() << " at "
                                         << who->geometry().width() << " in " << who->parentWidget()->width();
                // heightForWidth gives the height the wrapped text needs at the label's present
                // width, so a lower label would be cutting off its last lines.
                EXPECT_GE(who->height(), who->heightForWidth(who->width()))
                    << where << " " << who->text().toStdString();
                // QRect's bottom() is the last row inside the rectangle, hence the 1: a label at y
                // 20 with a height of 30 has its bottom at 49 and needs a parent at least 50
                // pixels high.
                EXPECT_GE(who->parentWidget()->height(), who->geometry().bottom() + 1) << where;
            }
            EXPECT_GT(device, 0) << where;
        }
        // The loop above ends at 700x900, so the booking is brought back to the wide size before
        // its rows are measured.
        window->resize(1280, 720);

        router->go(QStringLiteral("/room/bookings/701/1"));
        ASSERT_TRUE(waitUntil(
            [&] {
                auto* tabs = window->findChild<QWidget*>(QStringLiteral("booking_tabs"));
                return tabs && tabs->isVisible();
            },
            10000));
        ASSERT_TRUE(settle());
        for (const char* rowName : {"detail_arrival", "detail_departure"}) {
            auto* row = window->findChild<QWidget*>(QString::fromLatin1(rowName));
            ASSERT_NE(row, nullptr) << rowName;
            // Only the row's direct children are its cells. Their geometry can be held directly
            // against the row's size, which the failure text prints.
            for (const QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                EXPECT_TRUE(inside(child))
                    << language.toStdString() << " " << rowName << ": " << child->metaObject()->className()
                    << " " << child->width() << "x" << child->height() << " in " << row->width() << "x"
                    << row->height();
            }
        }
    }
}

}  // namespace

// Three history cards a row beside the side menu of a 700-px window: the table name keeps a line of its own
// when the status badge does not fit beside it, and a badge too wide for the card wraps inside its pill. The
// name is never cut ("Terrace 1" would read as "Terrace", like any other terrace table): Portuguese and
// French badges are the ones that leave it too little room beside them at 1280 px.
TEST(ScreenFaults, AnOrderCardsTitleWrapsItsStatusBadgeUnderTheTableName) {
    // The languages differ in the length of their status texts, and with that in whether the badge
    // fits beside the table name, goes below it or has to wrap.
    for (const char* language : {"en", "ja", "de", "pt", "fr"}) {
        AppLocalizations::setCurrentLocale(QString::fromLatin1(language));
        const QList<RestaurantTable> tables{{1, QStringLiteral("T2"), false},
                                            {2, QStringLiteral("Terrace 1"), false}};
        GenericCrudGridPagination<RestaurantReservation>::Inputs inputs;
        // Three orders with three different statuses, so three different badges are laid out. The
        // first and third belong to "T2", the second to the longer "Terrace 1".
        inputs.items = QList<RestaurantReservation>{orderAt(1, 1, 1), orderAt(2, 2, 2), orderAt(3, 1, 3)};
        // The tables are captured by value: the function is copied into the grid with the inputs
        // and then does not depend on this scope's list.
        inputs.titleAndBody = [tables](const RestaurantReservation& order) {
            return titleAndBody(order, tables, false);
        };
        inputs.itemColor = [](const RestaurantReservation& order) -> std::optional<QColor> {
            return restaurantCardColor(order);
        };
        CrudGridView::Chrome chrome;
        chrome.grid = GridConfiguration{1, 3, 5};
        for (const QSize& size : {QSize(700, 900), QSize(1280, 720)}) {
            GridWindow host(size);
            host.layout->addWidget(new GenericCrudGridPagination<RestaurantReservation>(inputs, chrome));
            ASSERT_TRUE(host.settle());
            const QList<ScreenAuditFinding> findings =
                auditScreen(&host.window, {.shotName = QStringLiteral("fault_order_cards_%1_%2")
                                                           .arg(QString::fromLatin1(language))
                                                           .arg(size.width()),
                                           .screenArea = size});
            EXPECT_TRUE(findings.isEmpty()) << language << " " << size.width() << "\n"
                                            << describeFindings(findings).toStdString();
            // Beside the audit, each name is measured directly: its label has to be at least as
            // wide as its text in its own font.
            for (QLabel* name : host.window.findChildren<QLabel*>(QStringLiteral("order_card_table"))) {
                EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()))
                    << language << " " << size.width() << " " << name->text().toStdString();
            }
        }
    }
    AppLocalizations::setCurrentLocale(QString());
}

// Cards in a grid grow with texts that wrap to more lines in a narrow column.
TEST(ScreenFaults, GridCardsGrowWithTheirWrappedTexts) {
    // The two items differ only in the length of their text, so a card height taken from the short
    // one would be too small for the long one.
    GenericCrudGridPagination<QString>::Inputs inputs;
    inputs.items =
        QStringList{QStringLiteral("Short"),
                    QStringLiteral("Standard, Deluxe Double, Family Suite, Garden View Twin, Penthouse "
                                   "and Ocean Front King")};
    inputs.titleAndBody = [](const QString& text) {
        auto* title = new QLabel(QStringLiteral("Plan"));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        // Word wrap makes the label's height depend on its width, which a card with a fixed height
        // cannot follow. The line below it is the first to lose its space when the card stays too
        // low, so both carry names and are measured.
        auto* line = new QLabel(text);
        line->setObjectName(QStringLiteral("wrapped_line"));
        line->setWordWrap(true);
        column->addWidget(line);
        auto* last = new QLabel(QStringLiteral("Last line"));
        last->setObjectName(QStringLiteral("last_line"));
        column->addWidget(last);
        return std::pair<QWidget*, QWidget*>{title, body};
    };
    // Each size gets a fresh window and grid, so no height from the previous width can be carried
    // over.
    for (const QSize& size : {QSize(700, 900), QSize(1000, 900)}) {
        GridWindow host(size);
        host.layout->addWidget(new GenericCrudGridPagination<QString>(inputs, CrudGridView::Chrome{}));
        ASSERT_TRUE(host.settle());
        const QList<ScreenAuditFinding> findings = auditScreen(&host.window, {.screenArea = size});
        EXPECT_TRUE(findings.isEmpty()) << size.width() << "\n" << describeFindings(findings).toStdString();
        for (QLabel* line : host.window.findChildren<QLabel*>(QStringLiteral("wrapped_line"))) {
            EXPECT_GE(line->height(), line->heightForWidth(line->width())) << size.width();
        }
        // A last line lower than its font's height means the card was too short and the layout
        // squeezed what stands at its bottom.
        for (QLabel* last : host.window.findChildren<QLabel*>(QStringLiteral("last_line"))) {
            EXPECT_GE(last->height(), last->fontMetrics().height()) << size.width();
        }
    }
}

// The need-help links under a notice in a narrow column: a German label longer than the column breaks between
// its words instead of losing its ends.
TEST(ScreenFaults, TheNeedHelpLinksWrapTheirLabelsInANarrowColumn) {
    AppLocalizations::setCurrentLocale(QStringLiteral("de"));
    // The label is read from the translations instead of being written out, so the comparison
    // below follows a changed wording.
    const QString label = AppLocalizations::current().commonNeedHelpWhatsapp();
    for (int width : {240, 340, 900}) {
        QWidget page;
        page.setObjectName(QStringLiteral("page"));
        page.setStyleSheet(QStringLiteral("QWidget#page { background: white; }"));
        auto* column = new QVBoxLayout(&page);
        column->addWidget(new NeedHelpWhatsapp(DocsPage::home));
        column->addStretch(1);
        page.resize(width, 300);
        page.show();
        QApplication::processEvents();
        // A second pass handles events that the first one posts: breaking the label after it has
        // been given its width changes its height, and with that the layout around it.
        QApplication::processEvents();
        auto* chat = page.findChild<QPushButton*>(QStringLiteral("need_help_whatsapp"));
        ASSERT_NE(chat, nullptr);
        const QList<ScreenAuditFinding> findings =
            auditScreen(&page, {.screenArea = QSize(1280, 720), .exemptions = {}});
        EXPECT_TRUE(findings.isEmpty()) << width << "\n" << describeFindings(findings).toStdString();
        // Line breaks take the place of spaces, so turning them back has to give the original
        // label. A dropped or shortened word would show up as a difference.
        EXPECT_EQ(chat->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), label) << width;
        EXPECT_LE(chat->geometry().right(), page.width()) << width;
        EXPECT_GE(chat->geometry().left(), 0) << width;
        // At 240 and 340 pixels the label has to be broken, at 900 it has to stay on one line, so
        // needless breaks fail too.
        EXPECT_EQ(chat->text().contains(QLatin1Char('\n')), width < 900) << width;
    }
    AppLocalizations::setCurrentLocale(QString());
}

// The floating add button of a card grid never lies over a card: not at the list's start, not at its end.
TEST(ScreenFaults, TheGridsFloatingAddButtonLiesOverNoCard) {
    GenericCrudGridPagination<QString>::Inputs inputs;
    QStringList rooms;
    // Sixteen cards are more than the window can show at once, so the list scrolls and has a start
    // and an end that differ.
    for (int number = 101; number <= 116; ++number) {
        rooms.append(QString::number(number));
    }
    inputs.items = rooms;
    inputs.titleAndBody = [](const QString& room) {
        return std::pair<QWidget*, QWidget*>{new QLabel(room), new QLabel(QStringLiteral("Default rate"))};
    };
    // The form's task ends at once with an empty result. This test never presses the button, so
    // the form is not opened.
    inputs.itemForm = [](std::optional<QString>) -> QCoro::Task<QVariant> { co_return QVariant(); };
    CrudGridView::Chrome chrome;
    chrome.addLabel = QStringLiteral("+ Habitaci\u00F3n con vistas");
    GridWindow host(QSize(700, 900));
    host.layout->addWidget(new GenericCrudGridPagination<QString>(inputs, chrome));
    ASSERT_TRUE(host.settle());
    auto* add = host.window.findChild<QPushButton*>(QStringLiteral("crud_grid_add"));
    auto* scroll = host.window.findChild<QScrollArea*>(QStringLiteral("crud_grid_scroll"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(add->isVisible());
    // Button and cards have different parents, so their rectangles are brought into the window's
    // coordinates before they are compared.
    const auto onWindow = [&](const QWidget* widget) {
        return QRect(widget->mapTo(&host.window, QPoint(0, 0)), widget->size());
    };
    for (int position : {0, 1}) {
        QScrollBar* bar = scroll->verticalScrollBar();
        // Without a scroll range both rounds would look at the same position and the check at the
        // list's end would be lost.
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(position == 0 ? 0 : bar->maximum());
        QApplication::processEvents();
        const QRect shown = onWindow(scroll->viewport());
        int seen = 0;
        for (QWidget* card : host.window.findChildren<QWidget*>(QStringLiteral("crud_grid_card"))) {
            // Cards scrolled out of view keep a geometry that may lie under the button. Cutting
            // each card down to the visible area leaves only what a user could see covered.
            const QRect visible = onWindow(card).intersected(shown);
            if (visible.isEmpty()) {
                continue;
            }
            ++seen;
            EXPECT_FALSE(visible.intersects(onWindow(add)))
                << position << " " << card->findChild<QLabel*>()->text().toStdString();
        }
        // At least five cards have to be in view, so an empty or badly scrolled list cannot pass
        // for one without overlaps.
        EXPECT_GT(seen, 4) << position;
    }
}

// A grid's app bar on a pushed page's grey: the "Updated" time of the last load reads on it.
TEST(ScreenFaults, TheGridsUpdatedTimeReadsOnThePushedPagesGrey) {
    GenericCrudGridPagination<QString>::Inputs inputs;
    // The rows come through a fetch and not as ready items, because the time of the last load
    // depends on there having been a load. The page's second value equals the number of rows it
    // holds.
    inputs.fetch = [](QVariantMap) -> QCoro::Task<CrudPage<QString>> {
        co_return CrudPage<QString>{{QStringLiteral("101"), QStringLiteral("102")}, 2};
    };
    inputs.titleAndBody = [](const QString& room) {
        return std::pair<QWidget*, QWidget*>{new QLabel(room), new QLabel(QStringLiteral("Blocked"))};
    };
    inputs.itemForm = [](std::optional<QString>) -> QCoro::Task<QVariant> { co_return QVariant(); };
    CrudGridView::Chrome chrome;
    chrome.title = QStringLiteral("Blocked rooms");
    GridWindow host(QSize(1280, 720));
    host.window.setObjectName(QStringLiteral("grid_host"));
    // The attribute has Qt draw the host's background from the style sheet, and the rule's name
    // selector keeps the grey off the child widgets. The text is therefore read against the host's
    // own surface.
    host.window.setAttribute(Qt::WA_StyledBackground);
    host.window.setStyleSheet(QStringLiteral("#grid_host { background: %1; }")
                                  .arg(cssColor(themeColor(ColorRole::surfaceContainerHighest))));
    host.layout->addWidget(new GenericCrudGridPagination<QString>(inputs, chrome));
    ASSERT_TRUE(host.settle());
    auto* updated = host.window.findChild<QLabel*>(QStringLiteral("crud_grid_updated"));
    ASSERT_NE(updated, nullptr);
    // The label may exist before the first load is done; only once it is visible does it show a
    // time that can be read.
    ASSERT_TRUE(waitUntil([&] { return updated->isVisible(); }));
    const QList<ScreenAuditFinding> findings =
        findingsOf(auditScreen(&host.window, {.screenArea = QSize(1280, 720)}), ScreenAuditCheck::contrast);
    EXPECT_TRUE(findings.isEmpty()) << describeFindings(findings).toStdString();
}

// A grid's app bar in a window just wide enough for its "Updated" time and Refresh button, beside the side
// menu: the actions go below the title instead of cutting it to nothing, and every action stays whole.
TEST(ScreenFaults, TheGridsAppBarActionsLeaveItsTitleWhole) {
    GenericCrudGridPagination<QString>::Inputs inputs;
    inputs.fetch = [](QVariantMap) -> QCoro::Task<CrudPage<QString>> {
        co_return CrudPage<QString>{{QStringLiteral("101")}, 1};
    };
    inputs.titleAndBody = [](const QString& room) {
        return std::pair<QWidget*, QWidget*>{new QLabel(room), new QLabel(QStringLiteral("Blocked"))};
    };
    CrudGridView::Chrome chrome;
    chrome.title = QStringLiteral("Gesperrte Zimmer");
    // An action given to the grid belongs to it from then on and goes when the round's window is
    // deleted. Each round therefore needs a button of its own, which is why a new one is made at
    // the end of the loop.
    auto* range = new QPushButton(QStringLiteral("Zeitraum"));
    chrome.appBarActions = {range};
    // With 300 pixels kept for the menu, the bar has 401, 460 and 980 pixels: two narrow ones
    // where the actions have to move, and one where there is room.
    for (const int width : {701, 760, 1280}) {
        GridWindow host(QSize(width, 720));
        host.layout->addWidget(new GenericCrudGridPagination<QString>(inputs, chrome));
        ASSERT_TRUE(host.settle());
        auto* updated = host.window.findChild<QLabel*>(QStringLiteral("crud_grid_updated"));
        ASSERT_NE(updated, nullptr);
        ASSERT_TRUE(waitUntil([&] { return updated->isVisible(); })) << width;
        // The time appears only after the load and takes up space in the bar, so the layout has to
        // settle again before anything is measured.
        ASSERT_TRUE(host.settle());
        auto* bar = host.window.findChild<QWidget*>(QStringLiteral("crud_grid_app_bar"));
        ASSERT_NE(bar, nullptr);
        QLabel* title = nullptr;
        for (QLabel* label : bar->findChildren<QLabel*>()) {
            // A title that has been cut may no longer equal the full text, so it is recognised by
            // its tooltip or by its first four letters, "Gesp". This way a cut title is found and
            // fails the width check, instead of not being found.
            if (label->toolTip() == chrome.title || label->text().startsWith(chrome.title.left(4))) {
                title = label;
            }
        }
        ASSERT_NE(title, nullptr);
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(chrome.title)) << width;
        const QRect titleBox = title->geometry();
        // The casts give the three pointers one type, which the list in the loop needs. Title and
        // actions are compared by their geometry as it stands, so they have to share the bar as
        // their parent.
        for (QWidget* action : {static_cast<QWidget*>(updated),
                                host.window.findChild<QWidget*>(QStringLiteral("crud_grid_refresh")),
                                static_cast<QWidget*>(range)}) {
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(bar->rect().contains(action->geometry())) << width;
            EXPECT_GE(action->width(), action->sizeHint().width()) << width;
            EXPECT_FALSE(action->geometry().intersects(titleBox)) << width;
        }
        range = new QPushButton(QStringLiteral("Zeitraum"));
        chrome.appBarActions = {range};
    }
    // The button made at the end of the last round never went into a grid and has no owner, so it
    // is deleted here.
    delete range;
}

// The booking screen's next step after check-out reads "Generate invoice" over the amount due: the button is
// as tall as its two lines, in a narrow column too, under the application's style sheet (whose button height
// would otherwise win).
TEST(ScreenFaults, TheBillStepShowsItsTitleAndAmountWhole) {
    for (const int width : {320, 700}) {
        QWidget host;
        host.setStyleSheet(Theme::styleSheet());
        auto* column = new QVBoxLayout(&host);
        // The step and the amount are what give the button its two lines; a step without an amount
        // would not test the height.
        BookingNextAction next;
        next.action = BookingAction::generateRoomInvoice;
        next.due = 358.50_money;
        column->addWidget(new BookingActionBar(next, 1001, QStringLiteral("DE"), {}));
        // The stretch takes the rest of the 400 pixels, so the bar is given its own height and a
        // button that asks for too little is not helped by spare space.
        column->addStretch();
        host.resize(width, 400);
        host.show();
        QApplication::processEvents();
        // Only the findings on text fit count here; colours and sizes are left out of this check.
        const QList<ScreenAuditFinding> findings =
            findingsOf(auditScreen(&host, {.shotName = QStringLiteral("fault_bill_step_%1").arg(width)}),
                       ScreenAuditCheck::textFit);
        EXPECT_TRUE(findings.isEmpty()) << width << " px\n" << describeFindings(findings).toStdString();
    }
}

// The check-out sheet's rounded top corners are cut out of its window: without a compositor a translucent
// window's unpainted corners show black.
TEST(ScreenFaults, TheBottomSheetsRoundedCornersAreCutOutOfItsWindow) {
    QWidget host;
    host.resize(800, 600);
    host.show();
    QDialog* sheet = ScrollableBottomSheet::sheet(&host, new QLabel(QStringLiteral("101 checked out")));
    sheet->open();
    QApplication::processEvents();
    // A window without a mask has an empty region, which contains no point at all. The two corner
    // checks would then pass by themselves; the three points that have to be inside show that a
    // mask was really set.
    const QRegion shape = sheet->mask();
    EXPECT_FALSE(shape.contains(QPoint(1, 1)));
    EXPECT_FALSE(shape.contains(QPoint(sheet->width() - 2, 1)));
    EXPECT_TRUE(shape.contains(QPoint(sheet->width() / 2, 1)));
    // The bottom corner belongs to the window: only the top corners are rounded, and the sheet's
    // lower edge stays square.
    EXPECT_TRUE(shape.contains(QPoint(1, sheet->height() - 1)));
    EXPECT_TRUE(shape.contains(QPoint(sheet->width() - 2, sheet->height() / 2 + 14)));
    sheet->reject();
    delete sheet;
}

}  // namespace

namespace {

// The rows of a drop-down's open list cut at its top or bottom.
QStringList rowsNotWhole(QComboBox* combo) {
    QAbstractItemView* list = combo->view();
    QStringList cut;
    for (int row = 0; row < combo->count(); ++row) {
        // The rectangle is in viewport coordinates. In a viewport 60 pixels high, a row of 20 at y
        // 40 has its bottom at 59 and is whole; at y 41 the bottom is 60 and the row is reported.
        const QRect shown = list->visualRect(combo->model()->index(row, combo->modelColumn()));
        if (shown.top() < 0 || shown.bottom() >= list->viewport()->height()) {
            cut.append(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                           .arg(combo->itemText(row))
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(shown.width())
                           .arg(shown.height())
                           .arg(list->viewport()->width())
                           .arg(list->viewport()->height()));
        }
    }
    return cut;
}

}  // namespace

// A form's drop-down opened while it has the keyboard (by Alt+Down, F4 or Space, or by the click that gives
// it the keyboard first) shows every row of its list whole, as one opened without the keyboard does, in
// either order: the list's margins follow the field's focus ring each time.
TEST(ScreenFaults, AFormDropDownOpenedWithTheKeyboardShowsEveryRowWhole) {
    installDesktopConventions();
    // The style sheet is set for the whole application, because the open list is a window of its
    // own and has to be styled as well. The guard takes it off again even when an ASSERT ends the
    // test early.
    qApp->setStyleSheet(Theme::styleSheet());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // One way of opening the list: its name for the failure text, whether the field has the
    // keyboard beforehand, and the action itself.
    struct Opening {
        const char* how;
        bool focusedFirst;
        std::function<void(QComboBox*)> open;
    };
    const auto showList = [](QComboBox* combo) { combo->showPopup(); };
    // The order matters, because the same drop-down goes through all of them. It is opened without
    // the keyboard first, then with it, and at the end without it once more, so margins left over
    // from the focus ring would show in the last step.
    const QList<Opening> openings{
        {"without the keyboard", false, showList},
        {"Alt+Down", true, [](QComboBox* combo) { QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier); }},
        {"F4", true, [](QComboBox* combo) { QTest::keyClick(combo, Qt::Key_F4); }},
        {"Space", true, [](QComboBox* combo) { QTest::keyClick(combo, Qt::Key_Space); }},
        {"a click", false,
         [](QComboBox* combo) { QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center()); }},
        {"without the keyboard again", false, showList},
    };
    for (const int entries : {2, 3, 7}) {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        FormState form;
        QList<FormDropdownField::Entry> list;
        for (int i = 0; i < entries; ++i) {
            list.append({i, QStringLiteral("Entry %1").arg(i + 1)});
        }
        // A second field that can hold the keyboard, so the drop-down can be opened while the
        // focus is elsewhere.
        auto* other = new QLineEdit;
        auto* field = new FormDropdownField(&form, QStringLiteral("category"),
                                            {.label = QStringLiteral("Category"), .entries = list});
        column->addWidget(other);
        column->addWidget(field);
        column->addStretch();
        host.resize(500, 500);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QComboBox* combo = field->comboBox();
        for (const Opening& opening : openings) {
            // Adds the number of entries and the way of opening to each failure in this round,
            // since the checks below are the same for all of them.
            SCOPED_TRACE(
                QStringLiteral("%1 entries, %2").arg(entries).arg(QLatin1String(opening.how)).toStdString());
            // The click counts as not focused beforehand: the keyboard starts in the other field
            // and the click itself moves it, so focus and list arrive together.
            if (opening.focusedFirst) {
                field->focusInput();
            } else {
                other->setFocus(Qt::TabFocusReason);
            }
            QApplication::processEvents();
            opening.open(combo);
            ASSERT_TRUE(waitUntil([&] { return combo->view()->isVisible(); }));
            QApplication::processEvents();
            // Compared as text and not as a count, so a failure prints the rows that are cut and
            // their measurements.
            EXPECT_EQ(rowsNotWhole(combo).join(QStringLiteral("; ")).toStdString(), "");
            const QList<ScreenAuditFinding> findings =
                findingsOf(auditScreen(&host, {.exemptions = {}}), ScreenAuditCheck::textFit);
            EXPECT_TRUE(findings.isEmpty()) << describeFindings(findings).toStdString();
            // The list has to be closed for certain before the next round; otherwise the wait for
            // it to open would be satisfied by the old one.
            combo->hidePopup();
            ASSERT_TRUE(waitUntil([&] { return !combo->view()->isVisible(); }));
        }
    }
}
