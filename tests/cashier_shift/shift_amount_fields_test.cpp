/*
 * Feeds tables of typed and pasted texts through the real cash dialogs, then tests readTypedAmount
 * by itself. check() runs every case against all three fields: it sets the language, lets enter()
 * open the dialog, fill it in and submit, and compares the outcome with the table. The language
 * and the property's currency are settings outside the fixture, so they are set before a dialog
 * opens, and the currency is reset in TearDown.
 */
#include "app_localizations.h"
#include "core/currency.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "features/cashier_shift/ui/cashier_shift_close_sheet.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "shift_screen_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The cash dialogs' three amount fields, as a cashier types or pastes into them in French (a decimal comma)
// and in English: every text stays in the field as it was typed, and the submit either sends the amount it
// reads or refuses it with the dialog's own message and sends nothing. No comma is ever dropped.
class ShiftAmountFieldsTest : public ShiftScreenTest {
protected:
    // Clears the currency that useProperty brought in, so that three-decimal amounts do not carry
    // over into a later test.
    void TearDown() override {
        ShiftScreenTest::TearDown();
        setOrgCurrency({}, {});
    }

    // Loads the settings through the session, as the app does, instead of setting the currency
    // directly. An ASSERT in here only leaves this helper, so the caller has to check for a fatal
    // failure itself.
    void useProperty(const char* country, const char* currency) {
        QJsonObject config = fixtures::userConfig();
        config.insert("org_country", country);
        config.insert("org_currency", currency);
        config.insert("require_staff_signin", true);
        config.insert("staff_signed_in", true);
        config.insert("staff_role", 100);
        backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
        ASSERT_TRUE(await(session->getUserInfo()));
    }

    // One of the three fields: how to open its dialog and reach it, its message, and where its amount is
    // sent.
    struct Field {
        const char* name;
        const char* dialog;
        const char* path;
        const char* key;
        // A pointer to the message method and not its text, so the message is looked up in the
        // language of the case being run.
        QString (AppLocalizations::*refusal)() const;
    };

    template <typename T>
    T* part(const Field& field, const char* name) {
        QDialog* shown = dialog(QString::fromLatin1(field.dialog));
        return shown ? shown->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    // Opens the field's dialog, enters the text, submits, and gives what the field then holds, the error
    // shown and the amount sent (none when nothing was sent).
    struct Outcome {
        QString held;
        QString error;
        std::optional<QString> sent;
    };
    Outcome enter(const Field& field, const QString& text, bool paste) {
        // Leaves only this entry's requests in the record, which the count and first() at the end
        // rely on.
        backend.clearRequests();
        // The names are C strings, so one side is wrapped in QByteArray to compare the characters
        // and not the pointers.
        const bool opening = QByteArray(field.dialog) == "shift_open_dialog";
        // The two dialogs return different task types. Exactly one of these is filled, and that
        // one is awaited before the method returns normally.
        std::optional<QCoro::Task<bool>> openTask;
        std::optional<QCoro::Task<std::optional<CashierShift>>> closeTask;
        if (opening) {
            openTask.emplace(promptOpenShift(&window));
        } else {
            closeTask.emplace(showShiftCloseSheet(&window, CashierShift::fromJson(shiftfx::shift()),
                                                  ShiftTotals::fromJson(shiftfx::totals("500.00")),
                                                  std::nullopt));
        }
        Outcome outcome;
        if (!waitUntil([&] { return part<QLineEdit>(field, field.name) != nullptr; })) {
            // ASSERT macros need a void function, so a missing field is reported this way and an
            // empty outcome returned.
            ADD_FAILURE() << "the dialog shows " << field.name;
            return outcome;
        }
        if (!opening) {
            // Counts such as 200.50 differ from the expected 500.00, which calls for a note.
            // Without one the sheet could stop on the note, and the amount would never be tested.
            part<QPlainTextEdit>(field, "shift_close_notes")->setPlainText("Counted twice");
            // When the closing float is under test, the count has to be valid, or its message
            // would hide the one being checked.
            if (QByteArray(field.name) != "shift_counted_cash") {
                QTest::keyClicks(part<QLineEdit>(field, "shift_counted_cash"), "500");
            }
        }
        QLineEdit* input = part<QLineEdit>(field, field.name);
        // The field may open with a prefilled amount, which would otherwise be joined to the typed
        // text.
        input->clear();
        input->setFocus();
        if (paste) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(input, text);
        }
        // Has to be read before the submit, because an accepted amount closes the dialog and its
        // field with it.
        outcome.held = input->text();
        part<QPushButton>(field, opening ? "shift_open_submit" : "shift_close_submit")->click();
        // Sent, the dialog closes once the backend answers; refused, it says why at once.
        const char* errorName = opening ? "shift_open_error" : "shift_close_error";
        EXPECT_TRUE(waitUntil([&] {
            QLabel* error = part<QLabel>(field, errorName);
            return !dialog(QString::fromLatin1(field.dialog)) || (error && error->isVisible());
        })) << "the dialog neither closed nor said why";
        // A dialog that is still open was refused. It must be rejected once its message is read,
        // or the await below would wait forever.
        if (QDialog* still = dialog(QString::fromLatin1(field.dialog))) {
            outcome.error = still->findChild<QLabel*>(errorName)->text();
            still->reject();
        }
        if (openTask) {
            await(std::move(*openTask));
        } else {
            await(std::move(*closeTask));
        }
        if (backend.count("POST", field.path) > 0) {
            // A posted body without the key gives an empty string here, not nullopt, so "sent
            // without an amount" stays distinct from "nothing sent".
            outcome.sent =
                backend.requests("POST", field.path).first().json().toObject().value(field.key).toString();
        }
        return outcome;
    }

    const std::vector<Field> fields{
        {"shift_opening_float", "shift_open_dialog", "/api/shift/open", "opening_float",
         &AppLocalizations::shiftFloatInvalid},
        {"shift_counted_cash", "shift_close_dialog", "/api/shift/close", "declared_cash",
         &AppLocalizations::shiftCountedInvalid},
        {"shift_closing_float", "shift_close_dialog", "/api/shift/close", "closing_float",
         &AppLocalizations::shiftClosingFloatInvalid},
    };

    struct Case {
        const char* language;
        const char* typed;
        bool paste;
        const char* sent;  // null: refused with the field's message
    };

    void check(const std::vector<Case>& cases) {
        backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false)));
        backend.on("POST", "/api/shift/open", ScriptedReply::json(201, shiftfx::shift()));
        backend.on("POST", "/api/shift/close", ScriptedReply::json(200, shiftfx::shift()));
        for (const Field& field : fields) {
            for (const Case& c : cases) {
                // Set before enter() opens the dialog, so both the dialog and the message expected
                // below use the case's language.
                AppLocalizations::setCurrentLocale(QString::fromLatin1(c.language));
                const QString typed = QString::fromLatin1(c.typed);
                const Outcome outcome = enter(field, typed, c.paste);
                const std::string where =
                    std::string(field.name) + " " + c.language + " " + c.typed + (c.paste ? " (pasted)" : "");
                // Checked for accepted and refused texts alike: the field may neither filter nor
                // reformat what was entered.
                EXPECT_EQ(outcome.held, typed) << where << ": the field keeps every character";
                if (c.sent) {
                    EXPECT_EQ(outcome.sent, QString::fromLatin1(c.sent)) << where;
                    EXPECT_EQ(outcome.error, QString()) << where;
                } else {
                    EXPECT_EQ(outcome.sent, std::nullopt) << where << ": nothing is sent";
                    EXPECT_EQ(outcome.error, (AppLocalizations::current().*field.refusal)()) << where;
                }
            }
        }
    }
};

TEST_F(ShiftAmountFieldsTest, ACommaIsTheDecimalPointOnlyWhereTheLanguageWritesOneAndNothingIsAltered) {
    // In French "200,50" is sent as "200.50" and in English it is refused, not read as 20050. A
    // text with both a point and a comma is refused in both languages, since no thousands
    // separator is understood.
    check({
        {"fr", "200,50", false, "200.50"},
        {"en", "200,50", false, nullptr},
        {"fr", "200,50", true, "200.50"},
        {"en", "200,50", true, nullptr},
        {"fr", "12,5", false, "12.50"},
        {"en", "12,5", false, nullptr},
        {"fr", ",5", false, "0.50"},
        {"en", ",5", false, nullptr},
        {"fr", "1.234,5", false, nullptr},
        {"en", "1.234,5", false, nullptr},
        {"fr", "1,2,3", false, nullptr},
        {"en", "1,2,3", false, nullptr},
        // A third decimal cannot travel in a dollar amount: refused, not rounded to 1.23.
        {"fr", "1,234", false, nullptr},
        {"en", "1,234", false, nullptr},
        {"en", "12.345", false, nullptr},
        {"en", "12.5x", false, nullptr},
        {"en", "-5", false, nullptr},
        {"en", "200.50", false, "200.50"},
        {"fr", "200.50", false, "200.50"},
    });
}

TEST_F(ShiftAmountFieldsTest, AThreeDecimalPropertyKeepsItsFils) {
    // If the settings failed to load, the cases would run under another currency and fail for a
    // misleading reason, so the test stops here.
    ASSERT_NO_FATAL_FAILURE(useProperty("KW", "KWD"));
    // With three decimals the French "1,234", refused for dollars, is now sent as "1.234". Shorter
    // amounts are padded, 12.5 to "12.500", and a fourth decimal is refused.
    check({
        {"en", "12.505", false, "12.505"},
        {"fr", "12,505", false, "12.505"},
        {"fr", "1,234", false, "1.234"},
        {"en", "1,234", false, nullptr},
        {"en", "12.5", false, "12.500"},
        {"en", "12.5055", false, nullptr},
    });
}

TEST(ShiftAmountRule, ReadsALoneDecimalCommaOnlyWhereAskedAndNoMoreDecimalsThanTheBodyCarries) {
    // The same reader under three rules: a decimal comma with two places, a point only, and a
    // comma with three places. Outer blanks are ignored under each rule that is given them.
    const TypedAmountRule comma{.decimalComma = true, .decimals = 2};
    const TypedAmountRule point{.decimalComma = false, .decimals = 2};
    const TypedAmountRule fils{.decimalComma = true, .decimals = 3};
    EXPECT_EQ(readTypedAmount(" 0 ", point), Money());
    EXPECT_EQ(readTypedAmount("150.00", point), 150_money);
    EXPECT_EQ(readTypedAmount(" 200,50 ", comma), 200.5_money);
    EXPECT_EQ(readTypedAmount("12,345", fils), 12.345_money);
    // "." and "," have no digit, "12.345" has one decimal too many, "1,2" fails only because this
    // rule takes no comma, and 1e400 is beyond what a double can hold.
    for (const char* refused :
         {"", " ", ".", ",", "abc", "12.345", "1.2.3", ".5x", "1,2", "1.234,5", "1,2,3", "1e400"}) {
        EXPECT_EQ(readTypedAmount(QString::fromLatin1(refused), point), std::nullopt) << refused;
    }
    // "1,234" is a decimal comma with three places, so it is refused and not taken for one
    // thousand two hundred and thirty-four. A second comma is refused wherever it stands.
    for (const char* refused : {"1,234", "1.234,5", "1,2,3", "12,345,6", ",,5"}) {
        EXPECT_EQ(readTypedAmount(QString::fromLatin1(refused), comma), std::nullopt) << refused;
    }
}

}  // namespace
