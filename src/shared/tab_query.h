#pragma once

#include <QString>

#include <optional>

// The tab a route's "tab" text opens on a page of tabCount tabs: its whole-number value when it names one of
// them, else the first tab.
int tabFromQueryText(const std::optional<QString>& tab, int tabCount);
