/*
 * Puts the price calendar and three other pricing pages into one tabbed page and opens it on a
 * requested tab. The tab's number is its position, so the order in which the constructor adds the
 * tabs decides what a number taken from a query opens.
 */
#include "features/pricing/ui/pricing_settings.h"

#include "app_localizations.h"
#include "features/pricing/ui/price_calendar_page.h"
#include "features/pricing/ui/rate_plans_page.h"
#include "features/pricing/ui/seasonal_overrides_list.h"
#include "features/pricing/ui/weekday_price_modifier_form.h"
#include "shared/tab_query.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/window_width.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A tab whose content stands centred, no wider than the application's forms.
QWidget* pricingCentredTab(QWidget* content) {
    // The stretches 1, 100 and 1 give the content nearly all the width: of 1020 pixels it gets
    // about 1000. Once it reaches its maximum, the rest is split evenly between the two sides.
    auto* tab = new QWidget;
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(0, 0, 0, 0);
    content->setMaximumWidth(kMaxContentWidth + 200);
    // The content takes all the width up to its maximum; an alignment would shrink it to its size hint.
    content->setSizePolicy(QSizePolicy::Expanding, content->sizePolicy().verticalPolicy());
    row->addStretch(1);
    row->addWidget(content, 100);
    row->addStretch(1);
    return tab;
}

}  // namespace

PricingSettings::PricingSettings(std::optional<int> tab, QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget) {
    setObjectName(QStringLiteral("pricing_settings"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    tabs_->setObjectName(QStringLiteral("pricing_settings_tabs"));
    tabs_->setDocumentMode(true);
    tabs_->setUsesScrollButtons(true);
    // Added without pricingCentredTab(), so the calendar can use the full width for its nights.
    tabs_->addTab(new PriceCalendarPage, l10n.settingsTabPriceCalendar());
    tabs_->addTab(pricingCentredTab(new RatePlansPage), l10n.settingsTabRatePlans());
    tabs_->addTab(pricingCentredTab(new SeasonalOverridesList), l10n.settingsTabSeasonalOverrides());
    tabs_->addTab(pricingCentredTab(new WeekdayPriceModifierForm), l10n.settingsTabWeekdayOverrides());
    const int start = tab.value_or(0);
    // A missing, negative or too large number opens the first tab. The limit is tabCount, not the
    // widget's own count, so it has to change along with the tabs added above.
    tabs_->setCurrentIndex(start >= 0 && start < tabCount ? start : 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsPricingTitle(), .body = tabs_}));
}

int PricingSettings::tabFromQuery(const std::optional<QString>& tab) {
    return tabFromQueryText(tab, tabCount);
}
