/*
 * Checks the lookup of entry points in modules loaded on demand, where lazyModuleSymbol answers
 * null on failure and LogCapture shows what was logged. The note shown in place of a chart is
 * checked on its own, without loading anything.
 */
#include "shared/ui/lazy_module.h"
#include "log_capture.h"
#include "shared/ui/chart_module.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

TEST(LazyModule, AMissingModuleOrEntryPointGivesNothingAndIsLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(lazyModuleSymbol("dovrel_no_such_module", "dovrelAnything"), nullptr);
    // The repeat still returns null, but the count below stays at 1.
    EXPECT_EQ(lazyModuleSymbol("dovrel_no_such_module", "dovrelAnything"), nullptr);
    EXPECT_EQ(log.count("Cannot load the module dovrel_no_such_module"), 1) << log.text().toStdString();

    // The modules are found from a program outside the client's folder.
    EXPECT_NE(lazyModuleSymbol(chartModuleName, makeDonutChartSymbol), nullptr) << log.text().toStdString();
    EXPECT_EQ(lazyModuleSymbol(chartModuleName, "dovrelNoSuchEntry"), nullptr);
    EXPECT_TRUE(log.contains("The module dovrel_charts has no dovrelNoSuchEntry"))
        << log.text().toStdString();
}

TEST(LazyModule, AChartThatCannotBeDrawnLeavesAPlainNoteAsHighAsTheChart) {
    // The note is created without a parent, so the test has to own it.
    const std::unique_ptr<QWidget> note(chartUnavailableNote(150));
    auto* label = qobject_cast<QLabel*>(note.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->objectName(), "chart_unavailable");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_EQ(label->minimumHeight(), 150);
}

}  // namespace
