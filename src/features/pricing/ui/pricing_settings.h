#pragma once

#include <QWidget>

#include <optional>

class QTabWidget;

// Everything that decides a nightly price, one tab each: the price calendar, rate plans, seasonal and weekday
// modifiers.
class PricingSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabCount = 4;

    explicit PricingSettings(std::optional<int> tab = std::nullopt, QWidget* parent = nullptr);

    // The tab a route's "tab" text opens: its whole-number value from 0 to 3, else the first tab.
    static int tabFromQuery(const std::optional<QString>& tab);

    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
};
