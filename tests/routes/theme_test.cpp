#include "app/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>

namespace {

// The Japanese face exists only among the application's own assets, so finding it proves they were read.
TEST(ThemeTest, ApplyLoadsTheBundledFonts) {
    Theme::apply(*qApp);
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Sans JP")));
}

}  // namespace
