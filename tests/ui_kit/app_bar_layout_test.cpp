#include "shared/ui/app_bar_layout.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/theme_roles.h"
#include "test_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

// A bar as the pages build it: a title as the lead, three text buttons as the actions.
struct Bar {
    Bar() {
        layout = new AppBarLayout(&widget, 56);
        layout->setContentsMargins(12, 0, 12, 0);
        auto* lead = new QHBoxLayout;
        layout->setLead(lead);
        title = new QLabel(QStringLiteral("Staff Accountability"));
        lead->addWidget(title, 1);
        for (const QString& text :
             {QStringLiteral("Download"), QStringLiteral("Filters"), QStringLiteral("Dates")}) {
            auto* action = new QPushButton(text);
            action->setFixedWidth(110);
            layout->addAction(action);
            actions.append(action);
        }
    }

    void showAt(int width) {
        widget.resize(width, layout->heightForWidth(width));
        widget.show();
        QApplication::processEvents();
    }

    QWidget widget;
    AppBarLayout* layout;
    QLabel* title;
    QList<QPushButton*> actions;
};

TEST(AppBarLayout, ActionsShareTheTitlesLineWhileItFitsAndWrapBelowItAtTheEndOtherwise) {
    Bar bar;
    const int oneLine = bar.layout->sizeHint().width();
    bar.showAt(oneLine + 100);
    EXPECT_EQ(bar.widget.height(), 56);
    for (QPushButton* action : bar.actions) {
        EXPECT_NEAR(action->geometry().center().y(), 28, 1) << action->text().toStdString();
        EXPECT_GE(action->x(), bar.title->geometry().right()) << action->text().toStdString();
    }
    // The actions keep to the bar's end; the title takes the rest of the line.
    EXPECT_EQ(bar.actions.last()->geometry().right(), bar.widget.width() - 12 - 1);
    EXPECT_GE(bar.title->width(), bar.title->sizeHint().width());

    // Too narrow for the title beside the actions: the title keeps the first line whole, the actions wrap
    // below it, each line ending at the bar's end, and the bar grows instead of asking for more width.
    bar.showAt(300);
    EXPECT_LE(bar.layout->minimumSize().width(), 300);
    EXPECT_GE(bar.title->width(), bar.title->sizeHint().width());
    EXPECT_EQ(bar.title->height(), 56);
    int bottom = 0;
    for (QPushButton* action : bar.actions) {
        EXPECT_GE(action->y(), 56) << action->text().toStdString();
        EXPECT_LE(action->geometry().right(), 300 - 12 - 1);
        EXPECT_GE(action->x(), 12);
        bottom = std::max(bottom, action->geometry().bottom());
    }
    EXPECT_EQ(bar.actions[1]->geometry().right(), 300 - 12 - 1)
        << "the first line of actions ends at the end";
    EXPECT_EQ(bar.actions[2]->geometry().right(), 300 - 12 - 1) << "and so does the second";
    EXPECT_GT(bar.actions[2]->y(), bar.actions[1]->y());
    EXPECT_GT(bar.widget.height(), bottom);
    EXPECT_EQ(bar.layout->heightForWidth(300), bar.widget.height());

    // Hidden actions take no room.
    for (QPushButton* action : bar.actions) {
        action->hide();
    }
    EXPECT_EQ(bar.layout->heightForWidth(300), 56);
}

TEST(AppBarLayout, ALeadThatSpreadsOverItsLineKeepsHalfOfItBeforeTheActionsWrap) {
    Bar bar;
    // A title widget that asks for far more than it needs (a range bar that lays itself out in any width).
    bar.title->setMinimumWidth(160);
    bar.title->setText(QString(200, QLatin1Char('x')));
    elideLabel(bar.title);
    const int actions = 3 * 110 + 2 * 8;
    bar.showAt(2 * (actions + 8) + 24);
    EXPECT_EQ(bar.widget.height(), 56);
    EXPECT_EQ(bar.actions.first()->y(), bar.actions.last()->y());
    bar.showAt(2 * (actions + 8) + 24 - 20);
    EXPECT_GE(bar.actions.first()->y(), 56);
}

// A label made to elide before its owner set its font keeps room for the whole of a short text in that font.
TEST(ElidedLine, AShortTextKeepsRoomForItselfInAFontSetLater) {
    for (const QString& text : {QStringLiteral("101"), QStringLiteral("Grand Hall")}) {
        ElidedLine label(text, 72);
        QFont font = themeFont(TextRole::titleLarge);
        font.setBold(true);
        label.setFont(font);
        const int needed = QFontMetrics(font).horizontalAdvance(text);
        EXPECT_GE(label.minimumWidth(), std::min(72, needed)) << text.toStdString();
        EXPECT_LE(label.minimumWidth(), std::max(72, needed + 1)) << text.toStdString();
    }
}

}  // namespace
