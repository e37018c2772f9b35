/*
 * Shows four report pages under a tab bar, one page at a time, and builds a page when its tab is
 * shown. The constructor fixes the shared date range and shows the first tab; from then on the tab
 * bar's signal drives showTab, which discards the old page and asks buildPage for the next. The
 * tab's index is the link between the two, so the order of the labels and the Tab enum must agree.
 */
#include "features/reports/ui/reports_home.h"

#include "core/clock.h"
#include "features/reports/ui/breakfast_report_view.h"
#include "features/reports/ui/food_sale_report.h"
#include "features/reports/ui/reports_finance_overview.h"
#include "features/reports/ui/reports_more.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/version_check.h"

#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

// At 11:59 the hour is 11 and the result is yesterday; at 12:00 it is 12 and the result is today.
QPair<QDateTime, QDateTime> ReportsHome::sharedRangeAt(const QDateTime& now) {
    // From noon the day's own figures are worth a look; before it, yesterday's are the complete ones.
    if (now.time().hour() > 11) {
        return {now, now};
    }
    const QDateTime yesterday = now.addDays(-1);
    return {yesterday, yesterday};
}

ReportsHome::ReportsHome(QWidget* parent)
    : QWidget(parent),
      range_(sharedRangeAt(Clock::instance().now())),
      tabs_(new QTabBar),
      pageHolder_(new QVBoxLayout) {
    setObjectName(QStringLiteral("reports_home"));
    tabs_->setObjectName(QStringLiteral("reports_tabs"));
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setDrawBase(false);
    // Added in the order of the Tab enum, because buildPage reads the bar's index as a Tab value.
    for (const char* name : {"Revenue", "Kitchen", "Breakfast", "Daily Reports"}) {
        tabs_->addTab(QString::fromUtf8(name));
    }

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* tabRow = new QWidget;
    tabRow->setObjectName(QStringLiteral("reports_tab_row"));
    tabRow->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border off the widgets inside the row.
    tabRow->setStyleSheet(QStringLiteral("#reports_tab_row { border-bottom: 1px solid %1; }")
                              .arg(themeColorName(ColorRole::outlineVariant)));
    auto* tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(8, 0, 8, 0);
    tabLayout->addWidget(tabs_, 1);
    column->addWidget(tabRow);
    auto* pageArea = new QWidget;
    pageArea->setObjectName(QStringLiteral("reports_page_area"));
    pageArea->setAttribute(Qt::WA_StyledBackground);
    pageArea->setStyleSheet(QStringLiteral("#reports_page_area { background: %1; }")
                                .arg(themeColorName(ColorRole::surfaceContainerLowest)));
    pageArea->setLayout(pageHolder_);
    pageHolder_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pageArea, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppScaffold({.title = QStringLiteral("Reports"), .body = body}, this));

    // Connected after the tabs are added: a tab bar already reports a change when it gets its
    // first tab, which would build a page too early. The first page is therefore shown by hand.
    connect(tabs_, &QTabBar::currentChanged, this, &ReportsHome::showTab);
    showTab(tabs_->currentIndex());
}

QWidget* ReportsHome::buildPage(int tab) {
    switch (tab) {
        case dailyReportsTab:
            return new ReportsMore;
        case revenueTab:
            return new ReportsFinanceOverview(range_);
        case kitchenTab:
            return new FoodSaleReport(range_);
        case breakfastTab:
            return new BreakfastReportView;
        // Also covers -1, which a tab bar reports when no tab is current.
        default:
            return new QWidget;
    }
}

void ReportsHome::showTab(int tab) {
    // Pages are not kept: a tab shown again starts from its initial dates and loads again.
    if (page_) {
        pageHolder_->removeWidget(page_);
        // Deletion waits for the event loop, so a page whose code is still running is not
        // destroyed under it; hiding it stops it showing beside its successor.
        page_->deleteLater();
        page_->hide();
    }
    page_ = buildPage(tab);
    pageHolder_->addWidget(page_);
}

void ReportsHome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times, but the version check runs once per screen.
    if (versionChecked_) {
        return;
    }
    versionChecked_ = true;
    // Runs from the event loop after the show event is done, and is dropped if the screen is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { VersionCheck::newerSoftVersionCheck(this); });
}
