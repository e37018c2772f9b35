/*
 * Checks the row of icons shown for a booking: which items appear, in what order, with which texts
 * and colours, and how they wrap and centre. The helpers read the built widgets from outside,
 * through layout order and object names, so renaming an item breaks these tests. Items and colours
 * are checked on rows that are never shown; the layout test shows its host and processes events
 * before it reads positions.
 */
#include "session/ui/reservation_icons.h"
#include "session/ui/ota_widgets.h"
#include "screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>

namespace {

// The end day is 1 + nights in March, so nights can be at most 30. With 0 nights the end (11:00)
// falls before the start (14:00), and the caller has to set the end itself, as the hourly case
// does.
RoomReservationRead iconBooking(int adults, int children, int nights) {
    RoomReservationRead booking;
    booking.id = 42;
    booking.adults = adults;
    booking.children = children;
    booking.start = QDateTime(QDate(2025, 3, 1), QTime(14, 0));
    booking.end = QDateTime(QDate(2025, 3, 1 + nights), QTime(11, 0));
    return booking;
}

// "<item name>:<its texts>" for each item of the row, in the row's order.
QStringList rowItems(const RoomReservationIcons& row) {
    QStringList items;
    for (int i = 0; i < row.layout()->count(); ++i) {
        const QWidget* item = row.layout()->itemAt(i)->widget();
        QStringList texts;
        // Searches below the item, not the item itself. Labels without text, such as pictures, are
        // skipped.
        for (const QLabel* label : item->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts.append(label->text());
            }
        }
        items.append(item->objectName() + QLatin1Char(':') + texts.join(QLatin1Char(' ')));
    }
    return items;
}

// The named item must be in the row, because the lookups are used without a null check. Only a
// fully opaque pixel counts, since the smoothed edges of an icon are partly transparent. With no
// such pixel the colour returned is invalid.
QColor iconColorOf(const RoomReservationIcons& row, const QString& item) {
    const auto* picture = row.findChild<QWidget*>(item)->findChild<QLabel*>("reservation_card_icon_picture");
    const QImage image = picture->pixmap().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() == 255) {
                return image.pixelColor(x, y);
            }
        }
    }
    return {};
}

struct IconRowCase {
    const char* name;
    RoomReservationRead booking;
    bool guestsOnly;
    QStringList expected;
};

}  // namespace

TEST(RoomReservationIconsTest, ItemsInOrderForEachKindOfBooking) {
    RoomReservationRead agency = iconBooking(2, 0, 2);
    agency.folio.ota = "ZZZ";  // an agency the configuration does not list: labelled with its code
    const RoomReservationRead family = iconBooking(2, 1, 3);
    RoomReservationRead hourly = iconBooking(1, 0, 0);
    hourly.folio.invoiceByHour = true;
    // 3 * 3600 + 30 * 60 = 12600 seconds, so the stay runs from 14:00 to 17:30 and reads "3 h 30
    // min". The hourly flag set above makes it count hours instead of nights.
    hourly.end = hourly.start.addSecs(3 * 3600 + 30 * 60);
    RoomReservationRead direct = iconBooking(2, 0, 1);
    // An empty session is enough: its presence alone marks the booking as direct.
    direct.bookingSession = BookingEngineSession{};
    direct.folio.invoiceRoomFolio = 9;
    // Copied once direct is complete, so it would show all the items if guestsOnly did not leave
    // just adults and children.
    RoomReservationRead everything = direct;
    everything.folio.ota = "ZZZ";
    everything.children = 3;

    const QList<IconRowCase> cases{
        {"agency, adults only",
         agency,
         false,
         {"ota_chip:ZZZ", "reservation_icon_adults:2", "reservation_icon_stay:2"}},
        {"children",
         family,
         false,
         {"reservation_icon_adults:2", "reservation_icon_children:1", "reservation_icon_stay:3"}},
        {"hourly stay", hourly, false, {"reservation_icon_adults:1", "reservation_icon_stay:3 h 30 min"}},
        {"direct and invoiced",
         direct,
         false,
         {"reservation_icon_adults:2", "reservation_icon_stay:1", "reservation_icon_direct:Direct",
          "reservation_icon_invoiced:Invoiced"}},
        {"guests only", everything, true, {"reservation_icon_adults:2", "reservation_icon_children:3"}},
    };
    for (const IconRowCase& c : cases) {
        const RoomReservationIcons row(c.booking, c.guestsOnly);
        EXPECT_EQ(rowItems(row), c.expected) << c.name;
    }

    // The agency chip shows its label whole in the tooltip and takes no room for a front-desk booking.
    const OtaChip chip("ZZZ");
    EXPECT_TRUE(chip.toolTip().contains("ZZZ"));
    EXPECT_LE(chip.sizeHint().width(), 120);
    const OtaChip none("");
    EXPECT_TRUE(none.isHidden());
    // Hiding alone is not the whole rule: the maximum size must be zero as well.
    EXPECT_EQ(none.maximumSize(), QSize(0, 0));
}

// This booking has all six items: agency, adults, children, stay, direct and invoiced. The layout
// checks rely on that number.
TEST(RoomReservationIconsTest, ColoursWrappingAndCentredLines) {
    RoomReservationRead booking = iconBooking(2, 1, 2);
    booking.folio.ota = "BDC";
    booking.bookingSession = BookingEngineSession{};
    booking.folio.invoiceRoomFolio = 9;

    const RoomReservationIcons plain(booking);
    EXPECT_EQ(iconColorOf(plain, "reservation_icon_adults").rgb(), QColor(0x2196F3).rgb());
    EXPECT_EQ(iconColorOf(plain, "reservation_icon_children").rgb(), QColor(0xFF5722).rgb());
    EXPECT_EQ(iconColorOf(plain, "reservation_icon_stay").rgb(), QColor(0x9C27B0).rgb());
    // A given colour is for the guest icons only: the stay keeps its own.
    const RoomReservationIcons grey(booking, false, QColor(0x7B8597));
    EXPECT_EQ(iconColorOf(grey, "reservation_icon_adults").rgb(), QColor(0x7B8597).rgb());
    EXPECT_EQ(iconColorOf(grey, "reservation_icon_children").rgb(), QColor(0x7B8597).rgb());
    EXPECT_EQ(iconColorOf(grey, "reservation_icon_stay").rgb(), QColor(0x9C27B0).rgb());

    // Wide: one line, 12 apart, centred. Narrow: several lines, each centred.
    QWidget host;
    // The host owns the row and deletes it when the test ends.
    RoomReservationIcons* row = new RoomReservationIcons(booking, false, std::nullopt, &host);
    // The height depends on the width through wrapping, so it is asked for again each time the
    // width changes.
    row->setGeometry(0, 0, 700, row->heightForWidth(700));
    host.resize(700, 200);
    host.show();
    QApplication::processEvents();
    saveShot(host, "reservation_icons_700");
    QList<QRect> boxes;
    for (int i = 0; i < row->layout()->count(); ++i) {
        boxes.append(row->layout()->itemAt(i)->widget()->geometry());
    }
    ASSERT_EQ(boxes.size(), 6);
    for (int i = 1; i < boxes.size(); ++i) {
        // QRect::right() is the last column inside the box, hence the extra - 1: a box ending at
        // 99 and the next starting at 112 are 12 apart.
        EXPECT_EQ(boxes[i].left() - boxes[i - 1].right() - 1, 12) << i;
        EXPECT_LE(std::abs(boxes[i].center().y() - boxes[0].center().y()), 1) << i;
    }
    // The last column of a 700 wide row is 699, so this compares the left and right margins, with
    // one pixel allowed for rounding.
    EXPECT_LE(std::abs(boxes.first().left() - (699 - boxes.last().right())), 1);

    // The width of three items is right - left + 1, so + 4 leaves 3 spare pixels, too few for the
    // gap of 12 before a fourth.
    const int narrow = boxes[2].right() - boxes[0].left() + 4;  // room for the first three only
    row->setGeometry(0, 0, narrow, row->heightForWidth(narrow));
    QApplication::processEvents();
    const QWidget* first = row->layout()->itemAt(0)->widget();
    const QWidget* fourth = row->layout()->itemAt(3)->widget();
    EXPECT_GT(fourth->y(), first->y());
    EXPECT_GT(row->height(), first->height() * 2);
}
