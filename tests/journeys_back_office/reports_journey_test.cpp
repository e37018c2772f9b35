#include "back_office_journey.h"
#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Each report of the back office, and what its export saves.
class ReportsJourney : public BackOfficeJourney {
protected:
    // Waits for the export's confirmation, puts it away as a reader does, and returns the saved file's bytes.
    QByteArray savedFile(qsizetype barsBefore) {
        static const QRegularExpression saved(QStringLiteral("^Saved to [^:]+: (.+)$"));
        QString name;
        const bool confirmed = app.waitUntil(
            [&] {
                for (const QString& text : app.snackBars().mid(barsBefore)) {
                    if (const QRegularExpressionMatch match = saved.match(text); match.hasMatch()) {
                        name = match.captured(1);
                        return true;
                    }
                }
                return false;
            },
            20000);
        EXPECT_TRUE(confirmed) << app.snackBars().mid(barsBefore).join(" | ").toStdString();
        // The reader lets the confirmation run out before the next export.
        app.letTimePass(kDefaultSnackBarTime);
        QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name));
        EXPECT_TRUE(confirmed && file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // Exports with the named button and checks the saved file; nothing is written to the backend.
    QByteArray exportWith(QWidget* button) {
        const qsizetype since = app.mark();
        const qsizetype barsBefore = app.snackBars().size();
        app.scrollIntoView(button);
        app.click(button);
        const QByteArray bytes = savedFile(barsBefore);
        EXPECT_EQ(app.writeLinesSince(since), QStringList());
        return bytes;
    }

    void showTab(int index) {
        auto* tabs = app.waitFor<QTabBar>(QStringLiteral("reports_tabs"), 10000);
        ASSERT_NE(tabs, nullptr);
        app.scrollIntoView(tabs);
        app.click(tabs, tabs->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
};

TEST_F(ReportsJourney, EveryReportShowsAndExports) {
    ASSERT_TRUE(open(QStringLiteral("/reports"), QStringLiteral("reports_home")));

    // Revenue: the finance overview as PDF.
    ASSERT_NO_FATAL_FAILURE(showTab(0));
    auto* finance = app.waitFor<QAbstractButton>(QStringLiteral("finance_download_pdf"), 10000);
    ASSERT_NE(finance, nullptr);
    ASSERT_TRUE(app.waitUntil([&] { return finance->isEnabled(); }, 10000));
    const QByteArray financePdf = exportWith(finance);
    EXPECT_TRUE(financePdf.startsWith("%PDF"));
    EXPECT_FALSE(poppler(QStringLiteral("pdftotext"), financePdf).trimmed().isEmpty());

    // Kitchen: the food sales.
    ASSERT_NO_FATAL_FAILURE(showTab(1));
    auto* food = app.waitFor<QAbstractButton>(QStringLiteral("food_sale_export"), 10000);
    ASSERT_NE(food, nullptr);
    ASSERT_TRUE(app.waitUntil([&] { return food->isEnabled(); }, 10000));
    EXPECT_FALSE(exportWith(food).isEmpty());

    // Breakfast.
    ASSERT_NO_FATAL_FAILURE(showTab(2));
    auto* breakfast = app.waitFor<QAbstractButton>(QStringLiteral("breakfast_export"), 10000);
    ASSERT_NE(breakfast, nullptr);
    ASSERT_TRUE(app.waitUntil([&] { return breakfast->isEnabled(); }, 10000));
    EXPECT_FALSE(exportWith(breakfast).isEmpty());

    // The daily reports, each downloaded in turn.
    ASSERT_NO_FATAL_FAILURE(showTab(3));
    ASSERT_TRUE(app.waitFor(QStringLiteral("reports_more"), 10000));
    QList<QWidget*> buttons;
    ASSERT_TRUE(app.waitUntil(
        [&] { return !(buttons = app.findAll(QStringLiteral("report_button"))).isEmpty(); }, 10000));
    EXPECT_EQ(buttons.size(), 8);
    for (QWidget* button : buttons) {
        const QString label = button->accessibleName();
        SCOPED_TRACE(label.toStdString());
        const QByteArray bytes = exportWith(button);
        if (label == QLatin1String("Guest Register")) {
            EXPECT_FALSE(bytes.trimmed().isEmpty());
        } else {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
        }
        JourneyHarness::waitOutClosingClick();
    }
}

}  // namespace
