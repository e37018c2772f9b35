#pragma once

#include "core/money.h"
#include "shared/message_type.h"
#include "shared/ui/theme_roles.h"

#include <QWidget>

#include <functional>

class AppBarLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The frame the night audit pages share: a title bar (with a back button when the page was pushed) holding a
// title, an optional line under it and the actions, then a body that is swapped as the page moves between
// loading, error and content, then an optional bottom area. F5 runs the page's quiet reload.
class NightAuditFrame : public QWidget {
    Q_OBJECT
public:
    explicit NightAuditFrame(const QString& title, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void addAction(QWidget* action);
    // The frame owns the body from now on; the previous one is deleted.
    void setBody(QWidget* body);
    QWidget* body() const { return body_; }
    void setBottom(QWidget* bottom);
    void setRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    QLabel* titleLabel() const { return title_; }

private:
    QToolButton* back_;
    QLabel* title_;
    QLabel* subtitle_;
    AppBarLayout* actions_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    QWidget* bottom_ = nullptr;
    std::function<void()> refresh_;
};

// A plain-text label in a theme style, word-wrapped, muted or disabled when asked.
QLabel* nightAuditText(const QString& text, TextRole role, std::optional<ColorRole> color = std::nullopt);
// Money as these pages show it: the property's country ("US" without a configuration), symbol, 2 decimals
// (a currency's own three where it has them).
QString nightAuditMoney(const QWidget* context, Money amount);
void showNightAuditSnack(QWidget* where, const QString& text, MessageType type);
// A chevron pixmap label for tappable rows.
QLabel* nightAuditChevron(const QColor& color);
