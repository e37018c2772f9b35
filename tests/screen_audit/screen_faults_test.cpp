#include "../cashier_shift/shift_fixtures.h"
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "app/feature_connections.h"
#include "app/root_view.h"
#include "features/day_list/ui/booking_list_parts.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "features/folios/ui/folio_summary_parts.h"
#include "features/staff/ui/staff_prompts.h"
#include "screen_audit.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/label.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/responsive_dialog.h"
#include "test_helpers.h"
#include "tool_tip_text.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

ResponsiveDialog* shownDialog(const QWidget& host, const QString& name = {}) {
    for (ResponsiveDialog* dialog : host.findChildren<ResponsiveDialog*>()) {
        if (dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name)) {
            return dialog;
        }
    }
    return nullptr;
}

QJsonObject rosterMember(qint64 id, const QString& name) {
    return {{"id", id}, {"name", name}, {"role", 2}, {"is_active", true}};
}

// The staff dialogs open before their content has loaded: once it is there, they are as tall as it.
class PromptSizeTest : public BackendTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        host.resize(GetParam());
        host.show();
    }

    void expectFits(const QString& shot) {
        ResponsiveDialog* dialog = shownDialog(host);
        ASSERT_NE(dialog, nullptr);
        QTest::qWait(50);
        const QList<ScreenAuditFinding> findings =
            auditScreen(dialog, {.shotName = QStringLiteral("%1_%2").arg(shot).arg(GetParam().width()),
                                 .screenArea = GetParam()});
        EXPECT_TRUE(findings.isEmpty()) << describeFindings(findings).toStdString();
        EXPECT_GT(dialog->height(), 200);
        dialog->reject();
    }

    QWidget host;
};

TEST_P(PromptSizeTest, TheSignInDialogShowsTheWholeRoster) {
    backend.on("GET", "/api/staff/",
               ScriptedReply::json(200, QJsonArray{rosterMember(1, "Ana"), rosterMember(2, "Bruno"),
                                                   rosterMember(3, "Chiara")}));
    QCoro::Task<bool> signIn = promptStaffSignIn(&host);
    ASSERT_TRUE(waitUntil([&] { return host.findChild<QWidget*>("staff_picker") != nullptr; }));
    expectFits(QStringLiteral("fault_staff_sign_in"));
    EXPECT_FALSE(await(std::move(signIn)));
}

TEST_P(PromptSizeTest, TheOpenShiftDialogShowsTheWholeForm) {
    backend.on("GET", "/api/shift/current",
               ScriptedReply::json(200, shiftfx::current(false, {"Morning", "Evening"}, "Night", 0)));
    QCoro::Task<bool> open = promptOpenShift(&host);
    ASSERT_TRUE(waitUntil([&] { return host.findChild<QLineEdit*>("shift_opening_float") != nullptr; }));
    expectFits(QStringLiteral("fault_open_shift"));
    EXPECT_FALSE(await(std::move(open)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PromptSizeTest, ::testing::Values(QSize(1280, 720), QSize(1400, 900)));

// The compact action button of a day-list card, squeezed by its row: its text ends in an ellipsis, whole in
// its tooltip, and is never clipped; at its own width it shows whole, "&" included.
TEST(ScreenFaults, TheCardsCompactActionButtonElidesAtItsEndAndKeepsItsAmpersands) {
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    struct Case {
        ListAction action;
        BookingAction next;
        QString text;
    };
    for (const Case& c : QList<Case>{
             {ListAction::assignRoom, BookingAction::assignRoom, QStringLiteral("Auto Assign Room")},
             {ListAction::confirmPayment, BookingAction::confirmPayment,
              QStringLiteral("Verify Payment & Confirm Booking")}}) {
        // The card's width is given by the list, whatever its row asks for.
        QWidget list;
        list.setStyleSheet(QStringLiteral("QWidget { background: white; }"));
        auto* card = new QWidget(&list);
        auto* row = new QHBoxLayout(card);
        auto* title = new QLabel(QStringLiteral("Anna"));
        title->setMinimumWidth(40);
        row->addWidget(title);
        BookingNextAction next;
        next.action = c.next;
        next.claimedAmount = Money::fromCents(50000);
        row->addWidget(new BookingListActionButton(BookingListAction{c.action, next}, RoomReservationRead{},
                                                   QString(), false));
        for (int width : {150, 500}) {
            list.resize(width, 52);
            card->setGeometry(0, 0, width, 52);
            list.show();
            QApplication::processEvents();
            auto* button = card->findChild<QPushButton*>(QStringLiteral("list_action_button"));
            ASSERT_NE(button, nullptr);
            const QList<ScreenAuditFinding> findings = auditScreen(&list, {.exemptions = {}});
            EXPECT_TRUE(findings.isEmpty()) << width << "\n" << describeFindings(findings).toStdString();
            EXPECT_EQ(button->height(), 30);
            const bool cut = button->text() != escapeMnemonic(c.text);
            EXPECT_EQ(cut, width == 150) << button->text().toStdString();
            EXPECT_EQ(shownToolTip(button->toolTip()), cut ? c.text : QString());
        }
    }
    AppLocalizations::setCurrentLocale(QString());
}

// The folio card is filled with the tertiary colour: its buttons must read on it.
class FolioCardTest : public SessionBackendTest {
protected:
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
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, fixtures::folioDetailJson()));
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(200, fixtures::invoiceJson(QJsonValue::Undefined, "120.50", "0.00", "120.50", false)));
    backend.on("GET", "/api/invoice/kitchen/r/7/",
               ScriptedReply::json(200, fixtures::invoiceJson(55, "0.00", "0.00", "0.00", true)));
    RoomReservationDetail screen(7, 42);
    screen.resize(1400, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.isReady() && !screen.isBusy() && screen.balance(); }));
    QTest::qWait(50);
    auto* card = screen.findChild<FolioQuickView*>();
    ASSERT_NE(card, nullptr);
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
    struct Order {
        QString room;
        bool overbooked;
    };
    DvTableInputs<Order> inputs;
    inputs.rows = {{QStringLiteral("101"), true}, {QStringLiteral("102"), false}};
    DvColumn<Order> room;
    room.label = QStringLiteral("Room");
    room.value = [](const Order& order) { return order.room; };
    room.flex = 8;
    room.priority = DvColumnPriority::primary;
    DvColumn<Order> status;
    status.label = QStringLiteral("Status");
    status.value = [](const Order& order) {
        return order.overbooked ? QStringLiteral("Confirmed \u00B7 Overbooked") : QStringLiteral("Confirmed");
    };
    status.cell = [](const Order& order) {
        DvCell cell{QStringLiteral("Confirmed")};
        cell.compactChip = true;
        cell.chipColor = QColor(0xE8, 0xF5, 0xE9);
        cell.color = QColor(0x1B, 0x5E, 0x20);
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
    // With no room to spare anywhere, the chip gives way and the pill still shows whole: its red runs as wide
    // as its text and margins.
    inputs.rows = {{QStringLiteral("Deluxe Double Room with Sea View and Balcony ").repeated(4), true}};
    table.setInputs(inputs);
    table.resize(720, 300);
    QApplication::processEvents();
    auto* view = table.findChild<QTableView*>(QStringLiteral("dv_table_wide"));
    ASSERT_NE(view, nullptr);
    const QRect cell = view->visualRect(view->model()->index(0, 1));
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int run = 0;
    int longest = 0;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor pixel = shot.pixelColor(x, cell.center().y() - 6);
        run = pixel.red() > 150 && pixel.green() < 80 && pixel.blue() < 80 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    QFont pillFont(QStringLiteral("IBMPlexSansCondensedRegular"));
    pillFont.setPointSize(10);
    EXPECT_GE(longest, QFontMetrics(pillFont).horizontalAdvance(QStringLiteral("OVERBOOKED")) + 10 - 2)
        << "status column " << cell.width() << " px";
}

TEST(ScreenFaults, TheFirstWindowFitsTheScreensAvailableArea) {
    struct Case {
        QSize available;
        QSize expected;
    };
    for (const Case& c : QList<Case>{{QSize(1920, 1040), QSize(1280, 800)},
                                     {QSize(1280, 720), QSize(1280, 688)},
                                     {QSize(1024, 600), QSize(1024, 568)}}) {
        EXPECT_EQ(Dovrel::firstSize(c.available), c.expected) << c.available.width() << "x" << c.available.height();
    }
}

}  // namespace

