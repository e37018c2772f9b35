/*
 * Feeds a PinKeypad through its buttons, through simulated keys and through hand-built key events,
 * and reads the result from digitCount and the completed signal. Buttons and keys fill the same
 * entry, and the sixth digit emits it and empties the keypad.
 */
#include "features/staff/ui/pin_keypad.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(PinKeypadTest, SixthDigitCompletesAndEmptiesTheDots) {
    PinKeypad keypad;
    QSignalSpy completed(&keypad, &PinKeypad::completed);
    for (const char* key : {"staff_pin_4", "staff_pin_8", "staff_pin_2", "staff_pin_9", "staff_pin_1"}) {
        keypad.findChild<QPushButton*>(key)->click();
    }
    EXPECT_EQ(keypad.digitCount(), 5);
    // The buttons gave 48291; backspace drops the 1, and the keys then add 1 and 6, which makes
    // 482916.
    keypad.findChild<QPushButton*>("staff_pin_backspace")->click();
    QTest::keyClick(&keypad, Qt::Key_1);
    QTest::keyClick(&keypad, Qt::Key_6);
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), "482916");
    EXPECT_EQ(keypad.digitCount(), 0);
}

TEST(PinKeypadTest, BusyIgnoresEntryButStillConsumesDigits) {
    PinKeypad keypad;
    QTest::keyClick(&keypad, Qt::Key_3);
    keypad.setBusy(true);
    // Built by hand because the test needs to read the accepted flag afterwards. A busy keypad
    // must still accept the digit, or it would travel on to the parent widget.
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QCoreApplication::sendEvent(&keypad, &digit);
    EXPECT_TRUE(digit.isAccepted());
    keypad.findChild<QPushButton*>("staff_pin_5")->click();
    QTest::keyClick(&keypad, Qt::Key_Backspace);
    EXPECT_EQ(keypad.digitCount(), 1);
    keypad.setBusy(false);
    QTest::keyClick(&keypad, Qt::Key_Backspace);
    // One digit was held, so this second backspace meets an empty entry and must leave the count
    // at 0.
    QTest::keyClick(&keypad, Qt::Key_Backspace);
    EXPECT_EQ(keypad.digitCount(), 0);
}

TEST(PinKeypadTest, LettersPassOnAndRepeatsCountOnce) {
    PinKeypad keypad;
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Starts as accepted, so the false below can only come from the event being ignored on its way
    // through the keypad.
    letter.setAccepted(true);
    QCoreApplication::sendEvent(&keypad, &letter);
    EXPECT_FALSE(letter.isAccepted());
    QTest::keyPress(&keypad, Qt::Key_2);
    // The last argument marks the event as an auto-repeat, as when a key is held down; it must not
    // add a second digit.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), true);
    QCoreApplication::sendEvent(&keypad, &repeat);
    EXPECT_EQ(keypad.digitCount(), 1);
}

}  // namespace
