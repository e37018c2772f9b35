#pragma once

#include <QDateTime>
#include <QPair>
#include <QPointer>
#include <QWidget>

class QTabBar;
class QVBoxLayout;

// The reports screen: four tabs over the report pages. The shared range the "Revenue" and "Kitchen" pages
// start from is fixed once when the screen opens: yesterday before noon, today from noon on.
class ReportsHome : public QWidget {
    Q_OBJECT
public:
    enum Tab { revenueTab, kitchenTab, breakfastTab, dailyReportsTab };

    explicit ReportsHome(QWidget* parent = nullptr);

    // Start and end, both on the same day, times of day kept (only their dates reach the backend).
    QPair<QDateTime, QDateTime> sharedRange() const { return range_; }
    QTabBar* tabBar() const { return tabs_; }
    QWidget* currentPage() const { return page_; }

    // The range as the screen computes it when it opens at the given moment.
    static QPair<QDateTime, QDateTime> sharedRangeAt(const QDateTime& now);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Builds the page of a tab anew each time the tab is shown; the page loads its own data.
    QWidget* buildPage(int tab);
    void showTab(int tab);

    QPair<QDateTime, QDateTime> range_;
    QTabBar* tabs_;
    QVBoxLayout* pageHolder_;
    QPointer<QWidget> page_;
    bool versionChecked_ = false;
};
