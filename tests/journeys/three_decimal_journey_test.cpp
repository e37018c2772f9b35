#include "app/root_view.h"
#include "app_localizations.h"
#include "core/money.h"
#include "csv_reader.h"
#include "features/board/ui/room_reservations_grid.h"
#include "journey_harness.h"
#include "pdf_tools.h"
#include "screen_audit.h"
#include "screen_rest.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/progress_indicators.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

#include <algorithm>
#include <optional>

namespace {

// The property a run works on and what its amounts are written with where a fixed count of decimals is given.
struct PropertyRun {
    const char* pill;   // its entry in the side menu's property switch
    const char* name;   // as the side menu names it
    int decimals;       // 3 for the Kuwaiti dinar, 2 for the euro
    int booking;        // the in-house booking whose folio is billed
    qint64 order;       // the open table order the dish is served at
    qint64 dishOrders;  // how many of the dish are ordered
};

// Gulf Pearl Suites in Kuwait and the demo's own property in Berlin. The demo keeps one record of each
// folio and order for both, so each run bills its own.
const PropertyRun kKuwait{"switch_org_pill_3", "Gulf Pearl Suites", 3, 1, 121, 3};
const PropertyRun kEuro{"switch_org_pill_1", "Harbour View Demo", 2, 2, 122, 3};

// The amounts of a text written with two decimals where the currency has three, as the screen audit finds
// them; none for a currency of two.
QStringList shortAmounts(const QString& text, int decimals) {
    return amountsShortOfDecimals(text, decimals);
}

// A number of a printed or shown row: "1,234.500" and "-0.422" as an exact amount.
std::optional<Money> amountOf(QString text) {
    text.remove(QLatin1Char(','));
    text.remove(QRegularExpression(QStringLiteral("^[A-Z]{3}")));
    return Money::parse(text.trimmed());
}

// The label and the amount of each line of a document laid out as it prints ("Total paid      97.000").
QList<std::pair<QString, Money>> printedRows(const QString& text) {
    static const QRegularExpression row(
        QStringLiteral("^\\s*(.*\\S)\\s{2,}(-?[A-Z]{0,3}[\\d,]+\\.\\d+)\\s*$"));
    QList<std::pair<QString, Money>> rows;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (const std::optional<Money> amount =
                match.hasMatch() ? amountOf(match.captured(2)) : std::nullopt) {
            rows.append({match.captured(1).simplified(), *amount});
        }
    }
    return rows;
}

std::optional<Money> rowAmount(const QList<std::pair<QString, Money>>& rows, const QString& label) {
    for (const auto& [shown, amount] : rows) {
        if (shown == label || shown.endsWith(QLatin1Char(' ') + label)) {
            return amount;
        }
    }
    return std::nullopt;
}

// Through the real window against the demo, the front desk's and the back office's amounts on one property:
// a night's price of 45.125, a prepayment of 12.345, the folio's invoice settled with 50 in cash and the rest
// by card, a dish priced 1.375 served at a table and invoiced, an expense of 40.125 and a cash shift opened
// with a float of 12.505 typed with a French decimal comma. On the Kuwaiti property every amount on every
// screen, in both invoice documents, in every CSV cell and in every body keeps its three decimals, and every
// printed total is the sum of its printed lines; on the euro property each is shown and sent as it always
// was, with two, and an amount no two-decimal body can carry is refused at its field instead of rounded.
class ThreeDecimalJourney : public ::testing::Test {
protected:
    void TearDown() override {
        app.closeWindowsOverMain();
        if (!english()) {
            app.window().session()->setLocale(QStringLiteral("en"));
        }
        // The demo keeps its property switched for the rest of the process: back to the euro property.
        if (switched) {
            switchProperty(kEuro);
        }
    }

    // --- Amounts as this run's property writes them

    QString fixed(Money amount) const { return amount.toFixedText(run.decimals); }
    QString fixed(const char* amount) const { return fixed(*Money::parse(QString::fromLatin1(amount))); }
    QString coded(Money amount) const {
        return (run.decimals == 3 ? QStringLiteral("KWD") : QStringLiteral("€")) + fixed(amount);
    }

    // Every amount the windows show (labels, buttons, fields, table cells) has the currency's decimals.
    void expectEveryShownAmountWhole(const char* where) {
        QStringList shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) {
                continue;
            }
            for (QWidget* widget : top->findChildren<QWidget*>()) {
                if (!widget->isVisible()) {
                    continue;
                }
                QStringList texts;
                if (auto* label = qobject_cast<QLabel*>(widget)) {
                    texts << label->text();
                } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                    texts << button->text();
                } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
                    texts << field->text();
                } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
                    for (int r = 0; r < view->model()->rowCount(); ++r) {
                        for (int c = 0; c < view->model()->columnCount(); ++c) {
                            texts << view->model()->index(r, c).data().toString();
                        }
                    }
                }
                for (const QString& text : texts) {
                    for (const QString& amount : shortAmounts(text, run.decimals)) {
                        shown << widget->objectName() + QStringLiteral(": ") + amount +
                                     QStringLiteral(" in \"") + text + QLatin1Char('"');
                    }
                }
            }
        }
        EXPECT_TRUE(shown.isEmpty()) << where << ": amounts shown with two decimals\n"
                                     << shown.join(QLatin1Char('\n')).toStdString();
    }

    // --- Finding and reading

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
    bool closed(const QString& name) {
        QWidget* widget = app.find<QWidget>(name);
        return !widget || !widget->isVisible();
    }
    bool english() const { return AppLocalizations::current().localeName() == QLatin1String("en"); }
    static bool busy(const QWidget* root) {
        const auto shown = [](const QWidget* widget) { return widget->isVisible(); };
        const QList<BaseProgressIndicator*> spinners = root->findChildren<BaseProgressIndicator*>();
        const QList<FullScreenProgress*> pages = root->findChildren<FullScreenProgress*>();
        return std::any_of(spinners.cbegin(), spinners.cend(), shown) ||
               std::any_of(pages.cbegin(), pages.cend(), shown);
    }
    // Waits until a list (a table) under the named widget has loaded and shows a cell with this text (any
    // row at all for an empty text).
    bool listShows(const QString& root, const QString& text) {
        return app.waitUntil(
            [&] {
                QWidget* shown = app.find(root);
                if (!shown || !shown->isVisible() || busy(shown)) {
                    return false;
                }
                for (QAbstractItemView* view : shown->findChildren<QAbstractItemView*>()) {
                    QAbstractItemModel* model = view->isVisible() ? view->model() : nullptr;
                    for (int r = 0; model && r < model->rowCount(); ++r) {
                        for (int c = 0; c < model->columnCount(); ++c) {
                            if (text.isEmpty() || model->index(r, c).data().toString() == text) {
                                return true;
                            }
                        }
                    }
                }
                return false;
            },
            10000);
    }
    // Waits until a visible label shows this text.
    bool labelShows(const QString& text) {
        return app.waitUntil(
            [&] {
                for (QLabel* label : app.findAll<QLabel>(QString())) {
                    if (label->text() == text) {
                        return true;
                    }
                }
                return false;
            },
            10000);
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
    // The one write an action causes, checked to come alone.
    std::optional<RecordedRequest> onlyWrite(qsizetype mark, const QString& method, const QString& path) {
        const auto sent = app.waitForRequest(method, path, mark, 10000);
        EXPECT_TRUE(sent.has_value()) << "no " << method.toStdString() << " " << path.toStdString();
        EXPECT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{method + QLatin1Char(' ') + path});
        return sent;
    }
    // Types into a form kit field (its editor is "<field>_input"), scrolled to first.
    bool fill(const QString& field, const QString& text) {
        QWidget* editor = app.waitFor(field + QStringLiteral("_input"));
        if (!editor) {
            ADD_FAILURE() << "no field " << field.toStdString();
            return false;
        }
        app.scrollIntoView(editor);
        return app.type(field + QStringLiteral("_input"), text);
    }
    QString fieldError(const QString& field) {
        auto* label = app.find<QLabel>(field + QStringLiteral("_error"));
        return label && label->isVisible() ? label->text() : QString();
    }
    bool chooseFirst(const QString& field) {
        auto* combo = app.waitFor<QComboBox>(field + QStringLiteral("_input"));
        for (int index = 0; combo && index < combo->count(); ++index) {
            if (!combo->itemData(index).isNull() && !combo->itemText(index).isEmpty()) {
                app.scrollIntoView(combo);
                return app.pick(combo, index);
            }
        }
        ADD_FAILURE() << "nothing to choose in " << field.toStdString();
        return false;
    }
    bool clickFirstChip(const QString& field) {
        QWidget* group = app.waitFor(field + QStringLiteral("_chips"));
        for (QAbstractButton* chip :
             group ? group->findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
            if (chip->isVisible()) {
                app.scrollIntoView(chip);
                app.click(chip);
                return true;
            }
        }
        ADD_FAILURE() << "no chip in " << field.toStdString();
        return false;
    }
    void chooseChip(QWidget* page, const QString& field, const QString& text) {
        ASSERT_TRUE(app.chooseChip(page, field, text));
    }
    // A newly saved file of Downloads with this pattern, read and removed.
    QByteArray savedDownload(const QString& pattern, const QStringList& before) {
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QString saved;
        EXPECT_TRUE(app.waitUntil(
            [&] {
                for (const QString& name : downloads.entryList({pattern}, QDir::Files)) {
                    saved = before.contains(name) ? saved : name;
                }
                return !saved.isEmpty() && QFileInfo(downloads.filePath(saved)).size() > 0;
            },
            15000))
            << "a new " << pattern.toStdString() << " in Downloads";
        EXPECT_TRUE(screenAtRest());
        QFile file(downloads.filePath(saved));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        QFile::remove(downloads.filePath(saved));
        return bytes;
    }
    static QStringList downloadsNow(const QString& pattern) {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
            .entryList({pattern}, QDir::Files);
    }
    // A document sent to the print dialog, printed to a PDF file and read back as laid out.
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
        return file.open(QIODevice::ReadOnly)
                   ? poppler(QStringLiteral("pdftotext"), file.readAll(), {QStringLiteral("-layout")})
                   : QString();
    }

    // An invoice document's arithmetic, on what it prints: the lines make the total before taxes (with the
    // taxes, where their prices include them), that and the taxes and the round-off make the total, and the
    // prepayments and payments make the total paid.
    void expectPrintedTotalsAddUp(const QString& text, const char* what) {
        SCOPED_TRACE(what);
        const QList<std::pair<QString, Money>> rows = printedRows(text);
        const std::optional<Money> beforeTaxes = rowAmount(rows, QStringLiteral("Total before taxes"));
        const std::optional<Money> roundOff = rowAmount(rows, QStringLiteral("Round off"));
        const std::optional<Money> total = rowAmount(rows, QStringLiteral("Total"));
        ASSERT_TRUE(beforeTaxes && roundOff && total) << text.toStdString();
        // The lines lie between the column heads and "Total before taxes".
        const QString between =
            text.section(QStringLiteral("Amount\n"), 1).section(QStringLiteral("Total before taxes"), 0, 0);
        Money lines;
        for (const auto& [label, amount] : printedRows(between)) {
            lines += amount;
        }
        Money taxes;
        Money paid;
        for (const auto& [label, amount] : rows) {
            if (label.contains(QLatin1String("% VAT on "))) {
                taxes += amount;
            } else if (label == QLatin1String("Prepayments") || label == QLatin1String("Total Prepayments") ||
                       label.startsWith(QLatin1String("Paid at checkout"))) {
                paid += amount;
            }
        }
        // Lines priced with their tax included sum to the total before taxes and the taxes together.
        EXPECT_TRUE(lines == *beforeTaxes || lines == *beforeTaxes + taxes)
            << "the lines make " << lines.toDecimalText().toStdString() << "\n"
            << text.toStdString();
        EXPECT_EQ(*beforeTaxes + taxes + *roundOff, *total) << text.toStdString();
        if (const std::optional<Money> totalPaid = rowAmount(rows, QStringLiteral("Total paid"))) {
            EXPECT_EQ(paid, *totalPaid) << text.toStdString();
        }
        for (const auto& [label, amount] : rows) {
            EXPECT_EQ(amount.decimalPlaces() <= run.decimals, true) << label.toStdString();
        }
        EXPECT_EQ(shortAmounts(text, run.decimals), QStringList()) << text.toStdString();
    }

    // --- Steps

    void switchProperty(const PropertyRun& to) {
        app.waitOutClosingClick();
        QWidget* entry = app.find<QWidget>(QStringLiteral("menu_entry:handler/switch-org"));
        // The account section lies at the end of the side menu: the user scrolls down to it, opens it if
        // it is folded, and scrolls on to its entry.
        if (!entry || !entry->isVisible()) {
            ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("menu_section:account")));
        }
        ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("handler/switch-org")));
        const QString pill = QString::fromLatin1(to.pill);
        ASSERT_TRUE(app.waitFor<QWidget>(pill)) << "the property switch lists " << to.pill;
        ASSERT_TRUE(app.click(pill));
        ASSERT_TRUE(app.waitUntil([&] {
            QWidget* card = app.find<QWidget>(QStringLiteral("menu_property_card"));
            return card && card->accessibleName() == QString::fromUtf8(to.name);
        })) << "the side menu names "
            << to.name;
        ASSERT_TRUE(boardLoaded());
    }

    void onProperty(const PropertyRun& property) {
        run = property;
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
        ASSERT_TRUE(app.signIn());
        ASSERT_TRUE(boardLoaded());
        if (QByteArray(run.pill) != kEuro.pill) {
            switched = true;
            ASSERT_NO_FATAL_FAILURE(switchProperty(run));
        }
        app.shot(QStringLiteral("amounts_%1_board").arg(run.decimals));
    }

    void chooseLanguage(const QString& code) {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("handler/language")));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("language_") + code));
        ASSERT_TRUE(app.waitUntil([&] { return AppLocalizations::current().localeName() == code; }));
        app.waitOutClosingClick();
    }

    void goTo(const QString& location, const QString& screen) {
        app.waitOutClosingClick();
        app.go(location);
        ASSERT_TRUE(app.waitFor(screen, 10000)) << "no " << screen.toStdString();
    }

    // The run's booking, in house, opened from the board; then its folio.
    void folioOfAStay() {
        app.click(grid()->viewport(), grid()->rectForKey(QStringLiteral("room_type_group_1")).center());
        const QString key = QStringLiteral("calendar_reservation_%1").arg(run.booking);
        ASSERT_TRUE(app.waitUntil([&] { return !grid()->rectForKey(key).isEmpty(); }));
        app.click(grid()->viewport(), grid()->rectForKey(key).center());
        ASSERT_TRUE(
            app.waitUntil([&] { return app.location().startsWith(QStringLiteral("/room/bookings/")); }));
        folioId = app.location().section(QLatin1Char('/'), 3, 3).toLongLong();
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_quick_view"), 10000));
        app.waitOutClosingClick();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("folio_manage")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        app.waitOutClosingClick();
    }
    void folioTab(int index) { ASSERT_TRUE(app.clickTab(QStringLiteral("folio_tabs"), index)); }

    // 12.345 in cash: sent as typed; its card, its chat text and its receipt write it with the currency's
    // decimals, and opened again it holds what was typed.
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
        const auto sent = onlyWrite(mark, QStringLiteral("POST"), advances);
        ASSERT_TRUE(sent);
        EXPECT_EQ(writtenValues(*sent, QStringLiteral("amount")), QStringList{QStringLiteral("12.345")})
            << sent->body.constData();

        QLabel* amount = nullptr;
        ASSERT_TRUE(app.waitUntil([&] {
            for (QLabel* label : app.findAll<QLabel>(QStringLiteral("advance_amount"))) {
                amount = label->text() == fixed("12.345") ? label : amount;
            }
            return amount != nullptr;
        })) << "the card shows the prepayment as "
            << fixed("12.345").toStdString();
        app.shot(QStringLiteral("amounts_%1_prepayments").arg(run.decimals));
        expectEveryShownAmountWhole("the folio's prepayments");

        QWidget* card = amount->parentWidget();
        while (card && !card->findChild<QToolButton*>(QStringLiteral("advance_chat"))) {
            card = card->parentWidget();
        }
        ASSERT_TRUE(card);
        const qsizetype links = app.openedLinks().size();
        app.click(card->findChild<QToolButton*>(QStringLiteral("advance_chat")));
        ASSERT_TRUE(app.waitUntil([&] { return app.openedLinks().size() > links; }));
        const QString chat = QUrl::fromPercentEncoding(app.openedLinks().last().toEncoded());
        EXPECT_TRUE(chat.contains(QStringLiteral("advance payment of *%1*").arg(fixed("12.345"))))
            << chat.toStdString();

        // The receipt: the currency's code and its own decimals.
        app.click(card->findChild<QToolButton*>(QStringLiteral("advance_print")));
        const QString receipt = printedText();
        EXPECT_TRUE(
            receipt.contains(run.decimals == 3 ? QStringLiteral("KWD12.345") : QStringLiteral("EUR12.35")))
            << receipt.toStdString();

        // Opened again, the amount is the one stored: all of it, so that saving it unchanged sends it again.
        app.waitOutClosingClick();
        app.click(amount);
        QWidget* edit = app.waitFor<QWidget>(QStringLiteral("advance_payment_form"));
        ASSERT_TRUE(edit);
        auto* field = app.find<QLineEdit>(QStringLiteral("amount_input"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), fixed("12.345"));
        app.key(Qt::Key_Escape, Qt::NoModifier, edit);
        ASSERT_TRUE(app.waitUntil([&] { return closed(QStringLiteral("advance_payment_form")); }));
        EXPECT_EQ(app.writeLinesSince(mark).size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        app.waitOutClosingClick();
    }

    // Today's night at 45.125: unlocked with the keyboard, typed, saved; the number goes out as typed and the
    // cell keeps all its decimals.
    void nightPrice() {
        ASSERT_NO_FATAL_FAILURE(folioTab(0));
        auto* rates = app.waitFor<QTableView>(QStringLiteral("rates_grid"), 10000);
        ASSERT_TRUE(rates);
        int column = -1;
        const QString today = QDate::currentDate().toString(QStringLiteral("ddd, MMM d"));
        for (int c = 0; c < rates->model()->columnCount(); ++c) {
            if (rates->model()->headerData(c, Qt::Horizontal).toString() == today) {
                column = c;
            }
        }
        ASSERT_GE(column, 0) << "a column for tonight";
        const QModelIndex night = rates->model()->index(0, column);
        const qsizetype mark = app.mark();
        app.click(rates->viewport(), rates->visualRect(night).adjusted(4, 4, -40, -4).center());
        app.key(Qt::Key_Space, Qt::NoModifier, rates);
        app.key(Qt::Key_4, Qt::NoModifier, rates);
        auto* editor = rates->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor && editor->isVisible()) << "typing on the unlocked night edits its price";
        app.type(editor, QStringLiteral("45.125"));
        app.key(Qt::Key_Return, Qt::NoModifier, editor);
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("rates_save")));
        const QString prices = QStringLiteral("/api/folio/%1/prices/").arg(folioId);
        const auto sent = onlyWrite(mark, QStringLiteral("PUT"), prices);
        ASSERT_TRUE(sent);
        EXPECT_TRUE(writtenValues(*sent, QStringLiteral("price")).contains(QStringLiteral("45.125")))
            << sent->body.constData();
        QString cell;
        ASSERT_TRUE(app.waitUntil([&] {
            auto* shown = app.find<QTableView>(QStringLiteral("rates_grid"));
            cell = shown ? shown->model()->index(0, column).data().toString() : QString();
            return cell == QStringLiteral("45.125");
        })) << "the saved night keeps every decimal of its price, not "
            << cell.toStdString();
        app.shot(QStringLiteral("amounts_%1_night_price").arg(run.decimals));
        expectEveryShownAmountWhole("the folio's rates");
    }

    // The folio's room invoice generated and settled with 50 in cash and the rest by card: the dialog's
    // title, its rows and the body hold the due to its last decimal; the invoice, its payment chips and its
    // shared document write every amount with the currency's decimals, and what it prints adds up.
    void settle() {
        ASSERT_NO_FATAL_FAILURE(folioTab(3));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_generate"), 10000));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_generate")));
        const QString generate = QStringLiteral("/api/invoice/folio/%1/").arg(folioId);
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("POST"), generate, mark, 10000));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_settle"), 10000));
        app.shot(QStringLiteral("amounts_%1_invoice").arg(run.decimals));
        expectEveryShownAmountWhole("the folio's invoice");
        // The balance due in the currency's code form.
        QString balance;
        const QRegularExpression coded(QStringLiteral("^(KWD|EUR)[\\d,]+\\.\\d{%1}$").arg(run.decimals));
        ASSERT_TRUE(app.waitUntil([&] {
            for (QLabel* label : app.findAll<QLabel>(QString())) {
                balance = coded.match(label->text()).hasMatch() ? label->text() : balance;
            }
            return !balance.isEmpty();
        })) << "the invoice's balance due";

        app.waitOutClosingClick();
        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_settle")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("invoice_settle_form"));
        ASSERT_TRUE(form);
        auto* first = app.find<QLineEdit>(QStringLiteral("amount_1_input"));
        ASSERT_TRUE(first);
        const QString dueText = first->text();
        const Money due = *Money::parse(dueText);
        EXPECT_EQ(QStringLiteral("%1%2").arg(balance.left(3), dueText), balance)
            << "the form starts with the due the invoice shows";
        EXPECT_EQ(form->windowTitle().contains(fixed(due)), true) << form->windowTitle().toStdString();
        ASSERT_GT(due, 50_money);
        const Money card = due - 50_money;
        ASSERT_TRUE(app.type(QStringLiteral("amount_1_input"), QStringLiteral("50")));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_add_payment_mode")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("amount_2_input")));
        ASSERT_TRUE(app.type(QStringLiteral("amount_2_input"), card.toDecimalText(0)));
        const QList<FormFilterChipsField*> rows =
            form->findChildren<FormFilterChipsField*>(QStringLiteral("invoice_payment_mode"));
        ASSERT_EQ(rows.size(), 2);
        for (int row = 0; row < 2; ++row) {
            for (QToolButton* chip : rows[row]->chips()) {
                if (chip->text().remove(QLatin1Char('&')) ==
                    (row == 0 ? QStringLiteral("Cash") : QStringLiteral("Card"))) {
                    app.scrollIntoView(chip);
                    app.click(chip);
                }
            }
        }
        auto* toggle =
            app.find<QWidget>(QStringLiteral("invoice_settle_switch"))->findChild<QAbstractButton*>();
        ASSERT_TRUE(toggle);
        if (!toggle->isChecked()) {
            app.click(toggle);
        }
        app.shot(QStringLiteral("amounts_%1_settle").arg(run.decimals));
        expectEveryShownAmountWhole("the settle dialog");
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_settle_save")));
        ASSERT_TRUE(app.waitUntil([&] { return app.writesSince(mark).size() == 1; }));
        ASSERT_TRUE(screenAtRest());
        const QList<RecordedRequest> writes = app.writesSince(mark);
        ASSERT_EQ(writes.size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        EXPECT_TRUE(writes.first().path.startsWith(QStringLiteral("/api/invoice/settle/")));
        EXPECT_EQ(writtenValues(writes.first(), QStringLiteral("amount")),
                  (QStringList{QStringLiteral("50"), card.toDecimalText(0)}))
            << writes.first().body.constData();
        ASSERT_TRUE(app.waitUntil([&] {
            QWidget* settled = app.find<QWidget>(QStringLiteral("invoice_settled_using"));
            return settled && settled->isVisible();
        })) << "the invoice shows as settled";
        QStringList chips;
        for (QLabel* label :
             app.find<QWidget>(QStringLiteral("invoice_settled_using"))->findChildren<QLabel*>()) {
            chips << label->text();
        }
        EXPECT_TRUE(chips.contains(QStringLiteral("Cash  -  ") + fixed(50_money)))
            << chips.join(" | ").toStdString();
        EXPECT_TRUE(chips.contains(QStringLiteral("Card  -  ") + fixed(card)))
            << chips.join(" | ").toStdString();
        app.shot(QStringLiteral("amounts_%1_settled").arg(run.decimals));
        expectEveryShownAmountWhole("the settled invoice");

        // The invoice shared as an A4 document: its lines, taxes, prepayment and payments as the screen
        // writes them, adding up.
        app.waitOutClosingClick();
        const QStringList before = downloadsNow(QStringLiteral("*.pdf"));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_share")));
        const QString text =
            poppler(QStringLiteral("pdftotext"), savedDownload(QStringLiteral("*.pdf"), before),
                    {QStringLiteral("-layout")});
        EXPECT_TRUE(text.contains(fixed("45.125"))) << text.toStdString();
        EXPECT_TRUE(text.contains(fixed("12.345"))) << text.toStdString();
        EXPECT_TRUE(text.contains(fixed(card))) << text.toStdString();
        ASSERT_NO_FATAL_FAILURE(expectPrintedTotalsAddUp(text, "the room invoice"));
    }

    // The invoice list of today and its CSV file: every amount cell with the currency's decimals.
    void invoiceList() {
        ASSERT_NO_FATAL_FAILURE(goTo(QStringLiteral("/invoices"), QStringLiteral("invoices_table")));
        ASSERT_TRUE(listShows(QStringLiteral("invoices_table"), {})) << "the invoice list loads";
        expectEveryShownAmountWhole("the invoice list");
        const QStringList before = downloadsNow(QStringLiteral("*.csv"));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_download")));
        const QList<QStringList> rows =
            parseCsv(QString::fromUtf8(savedDownload(QStringLiteral("*.csv"), before)));
        ASSERT_GE(rows.size(), 2);
        const QStringList header = rows.first();
        const QRegularExpression cell(QStringLiteral("^-?\\d+\\.\\d{%1}$").arg(run.decimals));
        int checked = 0;
        for (const char* column : {"Discount Amount", "Total Amount", "Tax Amount", "Prepaid", "Net Amount",
                                   "Round Off", "Amount Payable"}) {
            const qsizetype at = header.indexOf(QString::fromLatin1(column));
            ASSERT_GE(at, 0) << column;
            for (const QStringList& row : rows.mid(1)) {
                if (row.size() == header.size()) {
                    EXPECT_TRUE(cell.match(row.at(at)).hasMatch())
                        << column << ": " << row.at(at).toStdString();
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 0);
    }

    // A dish priced 1.375, ordered three times at a table and invoiced: its price goes out as typed, the
    // menu, the order's invoice and its receipt roll write it with the currency's decimals, and the roll adds
    // up.
    void dish() {
        ASSERT_NO_FATAL_FAILURE(
            goTo(QStringLiteral("/settings/restaurant"), QStringLiteral("restaurant_settings_tabs")));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("fab_new_menu_item")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("menu_item_form"), 10000));
        const QString name = QStringLiteral("Gahwa %1").arg(run.decimals);
        ASSERT_TRUE(fill(QStringLiteral("name"), name));
        ASSERT_TRUE(chooseFirst(QStringLiteral("propertyCategory")));
        ASSERT_TRUE(clickFirstChip(QStringLiteral("tax")));
        ASSERT_TRUE(fill(QStringLiteral("price"), QStringLiteral("1.375")));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        const auto saved = onlyWrite(mark, QStringLiteral("POST"), QStringLiteral("/api/menu/"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(writtenValues(*saved, QStringLiteral("price")), QStringList{QStringLiteral("1.375")})
            << saved->body.constData();
        const qint64 category =
            saved->json().toObject().value("properties").toObject().value("category").toInteger();
        ASSERT_TRUE(app.waitUntil([&] { return closed(QStringLiteral("menu_item_form")); }, 10000));
        ASSERT_TRUE(listShows(QStringLiteral("kitchen_menu_settings_page"), name))
            << "the menu lists the dish";
        expectEveryShownAmountWhole("the menu");

        ASSERT_NO_FATAL_FAILURE(
            goTo(QStringLiteral("/restaurant/home"), QStringLiteral("restaurant_open_orders")));
        const QString orderCard = QStringLiteral("order_card_%1").arg(run.order);
        ASSERT_TRUE(app.waitFor(orderCard, 10000));
        ASSERT_TRUE(app.scrollToAndClick(orderCard));
        ASSERT_TRUE(app.waitFor(QStringLiteral("restaurant_order_page"), 10000));
        ASSERT_TRUE(app.clickTab(QStringLiteral("restaurant_order_tabs"), 1));
        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("kot_new")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("kot_editor")));
        ASSERT_TRUE(app.click(QStringLiteral("kot_category_%1").arg(category)));
        QAbstractButton* dishButton = nullptr;
        ASSERT_TRUE(app.waitUntil([&] {
            for (QAbstractButton* button :
                 app.find(QStringLiteral("kot_editor"))->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->objectName().startsWith(QLatin1String("kot_dish_")) &&
                    button->text().contains(name)) {
                    dishButton = button;
                }
            }
            return dishButton != nullptr;
        })) << "the editor offers the new dish";
        for (qint64 i = 0; i < run.dishOrders; ++i) {
            app.scrollIntoView(dishButton);
            app.click(dishButton);
        }
        ASSERT_TRUE(app.click(QStringLiteral("kot_editor_save")));
        ASSERT_TRUE(
            onlyWrite(mark, QStringLiteral("POST"), QStringLiteral("/api/kitchen/kot/t/%1/").arg(run.order)));
        ASSERT_TRUE(app.waitUntil([&] { return closed(QStringLiteral("kot_editor")); }, 10000));

        app.waitOutClosingClick();
        ASSERT_TRUE(app.clickTab(QStringLiteral("restaurant_order_tabs"), 2));
        ASSERT_TRUE(app.waitFor(QStringLiteral("invoice_generate"), 10000));
        ASSERT_TRUE(labelShows(QStringLiteral("%1x %2").arg(run.dishOrders).arg(name)))
            << "the draft bills the dish";
        expectEveryShownAmountWhole("the order's invoice draft");
        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_generate")));
        ASSERT_TRUE(app.waitUntil([&] { return app.writesSince(mark).size() == 1; }, 10000));
        ASSERT_TRUE(app.waitFor(QStringLiteral("invoice_print"), 10000));
        ASSERT_TRUE(labelShows(QStringLiteral("%1x %2").arg(run.dishOrders).arg(name)))
            << "the invoice bills the dish";
        app.shot(QStringLiteral("amounts_%1_order_invoice").arg(run.decimals));
        expectEveryShownAmountWhole("the order's invoice");
        app.waitOutClosingClick();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_print")));
        const QString roll = printedText();
        EXPECT_TRUE(roll.contains(QStringLiteral("%1x %2").arg(run.dishOrders).arg(name)))
            << roll.toStdString();
        EXPECT_TRUE(roll.contains(fixed("1.375"))) << roll.toStdString();
        ASSERT_NO_FATAL_FAILURE(expectPrintedTotalsAddUp(roll, "the order's receipt roll"));
    }

    // An expense of 40.125: a two-decimal body cannot carry it on the euro property, where the field refuses
    // it; on the Kuwaiti one it goes out, is listed and exported as typed.
    void expense() {
        ASSERT_NO_FATAL_FAILURE(goTo(QStringLiteral("/expenses/home"), QStringLiteral("expenses_list")));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("fab_new_expense")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("expense_form"), 10000));
        ASSERT_TRUE(chooseFirst(QStringLiteral("category")));
        ASSERT_TRUE(chooseFirst(QStringLiteral("paymentMode")));
        ASSERT_TRUE(fill(QStringLiteral("amount"), QStringLiteral("40.125")));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        QString typed = QStringLiteral("40.125");
        if (run.decimals == 2) {
            EXPECT_TRUE(app.waitUntil(
                [&] {
                    return fieldError(QStringLiteral("amount")) ==
                           AppLocalizations::current().formValidatorNumeric();
                },
                3000))
                << "refused with the numeric message: " << fieldError(QStringLiteral("amount")).toStdString();
            ASSERT_TRUE(screenAtRest());
            EXPECT_EQ(app.writeLinesSince(mark), QStringList());
            typed = QStringLiteral("40.13");
            ASSERT_TRUE(fill(QStringLiteral("amount"), typed));
            mark = app.mark();
            ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        }
        const auto sent = onlyWrite(mark, QStringLiteral("POST"), QStringLiteral("/api/expense/"));
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->json().toObject().value("amount"), QJsonValue(typed));
        ASSERT_TRUE(app.waitUntil([&] { return closed(QStringLiteral("expense_form")); }, 10000));
        ASSERT_TRUE(listShows(QStringLiteral("expenses_table"), coded(*Money::parse(typed))))
            << "the list shows the expense as " << coded(*Money::parse(typed)).toStdString();
        expectEveryShownAmountWhole("the expense list");
        const QStringList before = downloadsNow(QStringLiteral("*.csv"));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("expenses_download")));
        const QList<QStringList> rows =
            parseCsv(QString::fromUtf8(savedDownload(QStringLiteral("*.csv"), before)));
        ASSERT_GE(rows.size(), 2);
        const qsizetype at = rows.first().indexOf(QStringLiteral("Amount"));
        ASSERT_GE(at, 0);
        bool listed = false;
        for (const QStringList& row : rows.mid(1)) {
            if (row.size() > at) {
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{%1}$").arg(run.decimals))
                                .match(row.at(at))
                                .hasMatch())
                    << row.at(at).toStdString();
                listed = listed || row.at(at) == typed;
            }
        }
        EXPECT_TRUE(listed) << "the export lists the expense as typed";
    }

    // The cash drawer, worked in French: a float of 12,505 typed with a decimal comma is kept to its last
    // fils (refused on the euro property, whose body carries two decimals, then 12,50); the count and what is
    // left in the drawer go out the same way.
    void cashShift() {
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("fr")));
        app.waitOutClosingClick();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("staff_open_drawer")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("cashier_shift_screen"), 10000));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("shift_open_button")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("shift_opening_float"), 10000));
        ASSERT_TRUE(app.type(QStringLiteral("shift_opening_float"), QStringLiteral("12,505")));
        EXPECT_EQ(app.find<QLineEdit>(QStringLiteral("shift_opening_float"))->text(),
                  QStringLiteral("12,505"));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("shift_open_submit")));
        QString floatText = QStringLiteral("12.505");
        if (run.decimals == 2) {
            auto* error = app.waitFor<QLabel>(QStringLiteral("shift_open_error"));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->text(), AppLocalizations::current().shiftFloatInvalid());
            ASSERT_TRUE(screenAtRest());
            EXPECT_EQ(app.writeLinesSince(mark), QStringList());
            ASSERT_TRUE(app.type(QStringLiteral("shift_opening_float"), QStringLiteral("12,50")));
            floatText = QStringLiteral("12.50");
            mark = app.mark();
            ASSERT_TRUE(app.click(QStringLiteral("shift_open_submit")));
        }
        const auto opened = onlyWrite(mark, QStringLiteral("POST"), QStringLiteral("/api/shift/open"));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->json().toObject().value("opening_float"), QJsonValue(floatText));
        ASSERT_TRUE(app.waitUntil([&] { return closed(QStringLiteral("shift_open_dialog")); }, 10000));
        ASSERT_TRUE(app.waitFor(QStringLiteral("shift_close_button"), 10000));
        app.shot(QStringLiteral("amounts_%1_drawer").arg(run.decimals));
        expectEveryShownAmountWhole("the cash drawer");
        auto* expected = app.find<QLabel>(QStringLiteral("shift_expected_cash"));
        ASSERT_TRUE(expected);
        const QString expectedText = expected->text();

        app.waitOutClosingClick();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("shift_close_button")));
        ASSERT_TRUE(app.waitFor(QStringLiteral("shift_counted_cash"), 10000));
        auto* left = app.find<QLineEdit>(QStringLiteral("shift_closing_float"));
        ASSERT_TRUE(left);
        EXPECT_EQ(left->text(), floatText) << "what is left starts at the float";
        // The drawer is counted as expected, written the French way.
        const QString counted = QString(expectedText)
                                    .remove(QRegularExpression(QStringLiteral("[^\\d.]")))
                                    .replace(QLatin1Char('.'), QLatin1Char(','));
        ASSERT_TRUE(app.type(QStringLiteral("shift_counted_cash"), counted));
        expectEveryShownAmountWhole("the count");
        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("shift_close_submit")));
        const auto closedShift = onlyWrite(mark, QStringLiteral("POST"), QStringLiteral("/api/shift/close"));
        ASSERT_TRUE(closedShift);
        const QJsonObject body = closedShift->json().toObject();
        EXPECT_EQ(body.value("declared_cash").toString(),
                  QString(counted).replace(QLatin1Char(','), QLatin1Char('.')));
        EXPECT_EQ(body.value("closing_float"), QJsonValue(floatText));
        ASSERT_TRUE(app.waitUntil([&] { return closed(QStringLiteral("shift_close_dialog")); }, 10000));
        // A labelled shift's report follows the close.
        ASSERT_TRUE(app.waitUntil(
            [&] {
                QWidget* report = app.find(QStringLiteral("shift_report_screen"));
                return report && report->isVisible() && !busy(report);
            },
            10000))
            << "the shift's report shows";
        expectEveryShownAmountWhole("the shift's report");
        app.closeWindowsOverMain();
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("en")));
    }

    void walk(const PropertyRun& property) {
        ASSERT_NO_FATAL_FAILURE(onProperty(property));
        ASSERT_NO_FATAL_FAILURE(folioOfAStay());
        ASSERT_NO_FATAL_FAILURE(prepayment());
        ASSERT_NO_FATAL_FAILURE(nightPrice());
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_NO_FATAL_FAILURE(invoiceList());
        ASSERT_NO_FATAL_FAILURE(dish());
        ASSERT_NO_FATAL_FAILURE(expense());
        ASSERT_NO_FATAL_FAILURE(cashShift());
    }

    PropertyRun run = kEuro;
    bool switched = false;
    qint64 folioId = 0;
    JourneyHarness app;
};

TEST_F(ThreeDecimalJourney, KuwaitiDinarsKeepEveryFilsOnScreensDocumentsFilesAndBodies) {
    walk(kKuwait);
}

TEST_F(ThreeDecimalJourney, EurosAreShownAndSentWithTwoDecimalsAsBefore) {
    walk(kEuro);
}

}  // namespace
