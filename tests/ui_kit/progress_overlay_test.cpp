#include "shared/ui/progress_indicators.h"
#include "test_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

namespace {

// What holds the page being reloaded: it notes the keys that reach it past the page (Escape to leave).
class PageHolder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

// While the reload overlay shows, the keyboard starts nothing on the page beneath it, as the mouse cannot:
// typing, Tab, a shortcut of the page. Keys that leave the page still reach what holds it, and once the
// overlay goes the focus is back where the user left it.
TEST(ProgressOverlay, TakesTheKeyboardFromThePageItCovers) {
    PageHolder holder;
    auto* page = new QWidget(&holder);
    auto* layout = new QVBoxLayout(page);
    auto* field = new QLineEdit;
    auto* other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    int reloads = 0;
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), page);
    QObject::connect(refresh, &QShortcut::activated, [&reloads] { ++reloads; });
    auto* overlay = new FullScreenTransparentProgress(page);
    overlay->hide();
    holder.resize(400, 300);
    page->resize(400, 300);
    holder.show();
    QApplication::setActiveWindow(&holder);
    ASSERT_TRUE(waitUntil([&] { return holder.isActiveWindow(); }));
    field->setFocus();
    QTest::keyClicks(field, "ab");
    QTest::keyClick(field, Qt::Key_F5);
    ASSERT_EQ(field->text(), "ab");
    ASSERT_EQ(reloads, 1);

    overlay->show();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus == field || focus == other) << "the covered page keeps no focus";
    QTest::keyClicks(focus, "cd");
    QTest::keyClick(focus, Qt::Key_Tab);
    QTest::keyClick(focus, Qt::Key_F5);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(other->text(), "");
    EXPECT_EQ(reloads, 1) << "no shortcut of the page runs";
    EXPECT_NE(QApplication::focusWidget(), other) << "Tab leads nowhere into the page";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(holder.keys.contains(Qt::Key_Escape)) << "the key leaving the page reaches what holds it";
    // A key sent straight to a covered widget (as a focus set by code would take it) is dropped too.
    QTest::keyClicks(other, "x");
    EXPECT_EQ(other->text(), "");

    overlay->hide();
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "e");
    EXPECT_EQ(field->text(), "abe");
}

}  // namespace
