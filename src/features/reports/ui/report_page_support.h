#pragma once

#include "session/user_config.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class QToolButton;
class QVBoxLayout;
class QWidget;

// Helpers the report pages share.

// A tray with an arrow into it, in the given colour: the download mark of the report pages.
QPixmap reportDownloadIcon(const QColor& color, int size);

// The signed-in configuration, or an empty one while none is loaded.
UserConfig reportUserConfig(const QWidget* widget);
// Whether a configuration is loaded.
bool reportHasUserConfig(const QWidget* widget);

// The page's Refresh action (F5 does the same): reloads without the full-page indicator.
QToolButton* reportRefreshButton(const QString& objectName);

// The body of a report page by its state, first that applies: the range notice (a warning) when the range is
// too long, progress while loading, the error notice with Refresh (which, like F5, runs onRefresh with
// whether to show the full-page progress), else what the page builds from its data.
QWidget* reportStateBody(const std::optional<QString>& rangeNotice, bool loading,
                         const std::optional<QString>& error, const std::function<QWidget*()>& content,
                         const std::function<void(bool showLoading)>& onRefresh);
// The information notice "No data found".
QWidget* reportNoDataNotice();

// Puts the next body in place of the one shown, which is discarded.
void replaceReportBody(QVBoxLayout* holder, QWidget*& body, QWidget* next);

// How far back the reports' date pickers reach, in calendar days.
constexpr int reportPickerDaysBack = 1095;

// The style of secondary texts on report cards.
QString reportSecondaryStyle();
