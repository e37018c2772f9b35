#include "features/board/ui/room_reservations_grid.h"
#include "journey_harness.h"
#include "pdf_tools.h"
#include "shared/ui/form_filter_chips_field.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A property in Kuwait, whose dinar has three decimals, through the real window against the demo: a
// prepayment of 12.345, a night's price of 45.125 and the settling of the folio's invoice. Every amount the
// client sends is the one typed or read, to the last decimal; the screens and documents show each amount as
// it is written there: three decimals where the currency's code is written, two where two are fixed.
class ThreeDecimalJourney : public ::testing::Test {
protected:
    void TearDown() override {
        // The demo keeps its property switched for the rest of the process: back to the euro property.
        if (app.location().startsWith(QStringLiteral("/")) && property == kuwait) {
            switchProperty(QStringLiteral("switch_org_pill_1"));
        }
    }

    ReservationGridView* grid() { return app.find<ReservationGridView>(QStringLiteral("reservation_grid")); }
    bool boardLoaded() {
        return app.waitUntil(
            [&] {
                QWidget* overlay = app.find<QWidget>(QStringLiteral("bookings_loading_overlay"));
                return grid() && grid()->isVisible() && grid()->hasLayout() &&
                       (!overlay || !overlay->isVisible());
            },
            10000);
    }
    static QString shownText(QWidget* root) {
        QStringList texts;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts.append(label->text());
            }
        }
        return texts.join(QLatin1Char('\n'));
    }
    bool closed(const QString& name) {
        QWidget* widget = app.find<QWidget>(name);
        return !widget || !widget->isVisible();
    }
    // The texts of the values under a key in a body, exactly as the client wrote them ("12.345").
    static QStringList writtenValues(const RecordedRequest& request, const QString& key) {
        const QString body = QString::fromUtf8(request.body);
        const QString member = QLatin1Char('"') + key + QStringLiteral("\":");
        QStringList values;
        for (qsizetype at = body.indexOf(member); at >= 0; at = body.indexOf(member, at + 1)) {
            const qsizetype start = at + member.size();
            qsizetype end = start;
            while (end < body.size() && body[end] != QLatin1Char(',') && body[end] != QLatin1Char('}') &&
                   body[end] != QLatin1Char(']')) {
                ++end;
            }
            values.append(body.mid(start, end - start));
        }
        return values;
    }
    void folioTab(int index) { ASSERT_TRUE(app.clickTab(QStringLiteral("folio_tabs"), index)); }
    void chooseChip(QWidget* page, const QString& field, const QString& text) {
        ASSERT_TRUE(app.chooseChip(page, field, text));
    }
    // A document sent to the print dialog, printed to a PDF file and read back as text.
    QString printedText() {
        QPrintDialog* print = nullptr;
        EXPECT_TRUE(app.waitUntil(
            [&] { return (print = app.find<QPrintDialog>(QStringLiteral("print_dialog"))) != nullptr; },
            10000));
        if (!print) {
            return {};
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("document.pdf"));
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        print->done(QDialog::Accepted);
        EXPECT_TRUE(app.waitUntil([&] { return isWholePdf(path); }, 10000)) << "the PDF is written whole";
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? poppler(QStringLiteral("pdftotext"), file.readAll())
                                              : QString();
    }

    void switchProperty(const QString& pill) {
        app.waitOutClosingClick();
        QWidget* entry = app.find<QWidget>(QStringLiteral("menu_entry:handler/switch-org"));
        // The account section lies at the end of the side menu: the user scrolls down to it, opens it if
        // it is folded, and scrolls on to its entry.
        if (!entry || !entry->isVisible()) {
            ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("menu_section:account")));
        }
        ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("handler/switch-org")));
        ASSERT_TRUE(app.waitFor<QWidget>(pill)) << "the property switch lists " << pill.toStdString();
        ASSERT_TRUE(app.click(pill));
        property = pill.endsWith(QLatin1Char('3')) ? kuwait : euro;
        ASSERT_TRUE(boardLoaded());
    }

    // The switch to the Kuwaiti property: its name on the side menu, its currency in the code form.
    void kuwaitiProperty() {
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
        ASSERT_TRUE(app.signIn());
        ASSERT_TRUE(boardLoaded());
        ASSERT_NO_FATAL_FAILURE(switchProperty(QStringLiteral("switch_org_pill_3")));
        EXPECT_TRUE(app.waitUntil([&] {
            QWidget* card = app.find<QWidget>(QStringLiteral("menu_property_card"));
            return card && card->accessibleName() == QStringLiteral("Gulf Pearl Suites");
        })) << "the side menu names the property switched to";
        app.shot(QStringLiteral("kwd_01_board"));
    }

    // Lena Fischer's booking, in house, opened from the board; then its folio.
    void folioOfAStay() {
        app.click(grid()->viewport(), grid()->rectForKey(QStringLiteral("room_type_group_1")).center());
        ASSERT_TRUE(app.waitUntil(
            [&] { return !grid()->rectForKey(QStringLiteral("calendar_reservation_1")).isEmpty(); }));
        const QRect box = grid()->rectForKey(QStringLiteral("calendar_reservation_1"));
        ASSERT_FALSE(box.isEmpty());
        app.click(grid()->viewport(), box.center());
        ASSERT_TRUE(
            app.waitUntil([&] { return app.location().startsWith(QStringLiteral("/room/bookings/")); }));
        folioId = app.location().section(QLatin1Char('/'), 3, 3).toLongLong();
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_quick_view"), 10000));
        app.waitOutClosingClick();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("folio_manage")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        app.waitOutClosingClick();
    }

    // 12.345 in cash: sent as typed, shown with two decimals on its card and in the chat text, with the
    // currency's three on the receipt, and as typed when the prepayment is opened again.
    void prepayment() {
        ASSERT_NO_FATAL_FAILURE(folioTab(1));
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("advance_payments_add")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("advance_payment_form"));
        ASSERT_TRUE(form);
        ASSERT_TRUE(app.type(QStringLiteral("amount_input"), QStringLiteral("12.345")));
        ASSERT_TRUE(app.type(QStringLiteral("reference_input"), QStringLiteral("Fils at the desk")));
        ASSERT_NO_FATAL_FAILURE(chooseChip(form, QStringLiteral("payment_method"), QStringLiteral("Cash")));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        const QString advances = QStringLiteral("/api/folio/%1/advance/").arg(folioId);
        const auto sent = app.waitForRequest(QStringLiteral("POST"), advances, mark);
        ASSERT_TRUE(sent);
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + advances});
        EXPECT_EQ(writtenValues(*sent, QStringLiteral("amount")), QStringList{QStringLiteral("12.345")})
            << sent->body.constData();

        QLabel* amount = nullptr;
        ASSERT_TRUE(app.waitUntil([&] {
            for (QLabel* label : app.findAll<QLabel>(QStringLiteral("advance_amount"))) {
                amount = label->text() == QStringLiteral("12.35") ? label : amount;
            }
            return amount != nullptr;
        })) << "the card shows the prepayment with two decimals";
        app.shot(QStringLiteral("kwd_02_prepayments"));

        // The chat text: two decimals.
        QWidget* card = amount->parentWidget();
        while (card && !card->findChild<QToolButton*>(QStringLiteral("advance_chat"))) {
            card = card->parentWidget();
        }
        ASSERT_TRUE(card);
        const qsizetype links = app.openedLinks().size();
        app.click(card->findChild<QToolButton*>(QStringLiteral("advance_chat")));
        ASSERT_TRUE(app.waitUntil([&] { return app.openedLinks().size() > links; }));
        const QString chat = QUrl::fromPercentEncoding(app.openedLinks().last().toEncoded());
        EXPECT_TRUE(chat.contains(QStringLiteral("advance payment of *12.35*"))) << chat.toStdString();

        // The receipt: the currency's code and its three decimals.
        app.click(card->findChild<QToolButton*>(QStringLiteral("advance_print")));
        const QString receipt = printedText();
        EXPECT_TRUE(receipt.contains(QStringLiteral("KWD12.345"))) << receipt.toStdString();

        // Opened again, the amount is the one typed: saving it unchanged would send 12.345 again.
        app.waitOutClosingClick();
        app.click(amount);
        QWidget* edit = app.waitFor<QWidget>(QStringLiteral("advance_payment_form"));
        ASSERT_TRUE(edit);
        auto* field = app.find<QLineEdit>(QStringLiteral("amount_input"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), QStringLiteral("12.345"));
        app.shot(QStringLiteral("kwd_03_prepayment_opened"));
        app.key(Qt::Key_Escape, Qt::NoModifier, edit);
        ASSERT_TRUE(app.waitUntil([&] { return closed(QStringLiteral("advance_payment_form")); }));
        EXPECT_EQ(app.writeLinesSince(mark).size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        app.waitOutClosingClick();
    }

    // Today's night at 45.125: unlocked with the keyboard, typed, saved; the number goes out as typed and the
    // cell shows it with its three decimals.
    void nightPrice() {
        ASSERT_NO_FATAL_FAILURE(folioTab(0));
        auto* grid = app.waitFor<QTableView>(QStringLiteral("rates_grid"), 10000);
        ASSERT_TRUE(grid);
        int column = -1;
        const QString today = QDate::currentDate().toString(QStringLiteral("ddd, MMM d"));
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == today) {
                column = c;
            }
        }
        ASSERT_GE(column, 0) << "a column for tonight";
        const QModelIndex night = grid->model()->index(0, column);
        const qsizetype mark = app.mark();
        app.click(grid->viewport(), grid->visualRect(night).adjusted(4, 4, -40, -4).center());
        app.key(Qt::Key_Space, Qt::NoModifier, grid);
        app.key(Qt::Key_4, Qt::NoModifier, grid);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor && editor->isVisible()) << "typing on the unlocked night edits its price";
        app.type(editor, QStringLiteral("45.125"));
        app.key(Qt::Key_Return, Qt::NoModifier, editor);
        app.shot(QStringLiteral("kwd_04_night_price"));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("rates_save")));
        const QString prices = QStringLiteral("/api/folio/%1/prices/").arg(folioId);
        const auto sent = app.waitForRequest(QStringLiteral("PUT"), prices, mark, 10000);
        ASSERT_TRUE(sent);
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("PUT ") + prices});
        EXPECT_TRUE(writtenValues(*sent, QStringLiteral("price")).contains(QStringLiteral("45.125")))
            << sent->body.constData();
        ASSERT_TRUE(app.waitUntil([&] {
            auto* shown = app.find<QTableView>(QStringLiteral("rates_grid"));
            return shown && shown->model()->index(0, column).data().toString() == QStringLiteral("45.125");
        })) << "the saved night shows its price as stored";
    }

    // The folio's room invoice generated and settled in cash: the form holds the due to its last decimal and
    // sends it so; the invoice writes its balance with the currency's three decimals.
    void settle() {
        ASSERT_NO_FATAL_FAILURE(folioTab(3));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_generate"), 10000));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_generate")));
        const QString generate = QStringLiteral("/api/invoice/folio/%1/").arg(folioId);
        const auto generated = app.waitForRequest(QStringLiteral("POST"), generate, mark, 10000);
        ASSERT_TRUE(generated);
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_settle"), 10000));
        ASSERT_TRUE(screenAtRest());
        app.shot(QStringLiteral("kwd_05_invoice"));
        // The balance due in the currency's code form, with its three decimals.
        QString balance;
        ASSERT_TRUE(app.waitUntil([&] {
            for (QLabel* label : app.findAll<QLabel>(QString())) {
                if (QRegularExpression(QStringLiteral("^KWD[\\d,]+\\.\\d{3}$"))
                        .match(label->text())
                        .hasMatch()) {
                    balance = label->text();
                }
            }
            return !balance.isEmpty();
        })) << "the invoice's balance due in dinars";
        ASSERT_NO_FATAL_FAILURE(invoiceDocument(balance));

        app.waitOutClosingClick();
        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_settle")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("invoice_settle_form"));
        ASSERT_TRUE(form);
        auto* amount = app.find<QLineEdit>(QStringLiteral("amount_1_input"));
        ASSERT_TRUE(amount);
        const QString due = amount->text();
        EXPECT_EQ(QStringLiteral("KWD") + due, balance) << "the form starts with the due the invoice shows";
        EXPECT_EQ(due.section(QLatin1Char('.'), 1).size(), 3)
            << "the due with its three decimals: " << due.toStdString();
        auto* modes = app.waitFor<FormFilterChipsField>(QStringLiteral("invoice_payment_mode"));
        ASSERT_TRUE(modes);
        for (QToolButton* chip : modes->chips()) {
            if (chip->text().remove(QLatin1Char('&')) == QStringLiteral("Cash")) {
                app.click(chip);
            }
        }
        auto* toggle =
            app.find<QWidget>(QStringLiteral("invoice_settle_switch"))->findChild<QAbstractButton*>();
        ASSERT_TRUE(toggle);
        if (!toggle->isChecked()) {
            app.click(toggle);
        }
        app.shot(QStringLiteral("kwd_06_settle"));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_settle_save")));
        ASSERT_TRUE(app.waitUntil([&] { return app.writesSince(mark).size() == 1; }));
        ASSERT_TRUE(screenAtRest());
        const QList<RecordedRequest> writes = app.writesSince(mark);
        ASSERT_EQ(writes.size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        EXPECT_TRUE(writes.first().path.startsWith(QStringLiteral("/api/invoice/settle/")));
        EXPECT_EQ(writtenValues(writes.first(), QStringLiteral("amount")), QStringList{due})
            << writes.first().body.constData();
        ASSERT_TRUE(app.waitUntil([&] {
            QWidget* settled = app.find<QWidget>(QStringLiteral("invoice_settled_using"));
            return settled && settled->isVisible();
        })) << "the invoice shows as settled";
        app.shot(QStringLiteral("kwd_07_settled"));
    }

    // The invoice shared as a PDF: its lines with exactly two decimals, its balance in dinars with three.
    void invoiceDocument(const QString& balance) {
        app.waitOutClosingClick();
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        const QStringList before = downloads.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_share")));
        QString saved;
        ASSERT_TRUE(app.waitUntil(
            [&] {
                for (const QString& name : downloads.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                    saved = before.contains(name) ? saved : name;
                }
                return !saved.isEmpty() && isWholePdf(downloads.filePath(saved));
            },
            15000))
            << "the invoice is saved in Downloads";
        ASSERT_TRUE(screenAtRest());
        QFile file(downloads.filePath(saved));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = poppler(QStringLiteral("pdftotext"), file.readAll());
        file.close();
        QFile::remove(downloads.filePath(saved));
        EXPECT_TRUE(text.contains(QStringLiteral("45.13"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("45.125"))) << "a line's amount has two decimals";
        EXPECT_TRUE(text.contains(balance)) << "the balance due as the screen shows it\n"
                                            << text.toStdString();
    }

    enum Property { euro, kuwait };
    Property property = euro;
    qint64 folioId = 0;
    JourneyHarness app;
};

TEST_F(ThreeDecimalJourney, APrepaymentANightsPriceAndASettleInKuwaitiDinars) {
    ASSERT_NO_FATAL_FAILURE(kuwaitiProperty());
    ASSERT_NO_FATAL_FAILURE(folioOfAStay());
    ASSERT_NO_FATAL_FAILURE(prepayment());
    ASSERT_NO_FATAL_FAILURE(nightPrice());
    ASSERT_NO_FATAL_FAILURE(settle());
}

}  // namespace
