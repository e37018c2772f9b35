#pragma once

#include "core/money.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "shared/docs_page.h"
#include "shared/message_type.h"
#include "shared/ui/theme_roles.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class AppBarLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
struct UserConfig;

// Pieces the cash drawer, the shift history and the shift report share.

// The configuration of the session above the widget, or none.
const UserConfig* shiftConfigOf(const QWidget* context);
// Whether the property has staff sign-in switched off: shift pages then show only their notice.
bool shiftPagesNeedStaffSignin(const QWidget* context);
// Money as these pages write it: the property's country ("US" without a configuration), symbol, 2 decimals
// (a currency's own three where it has them).
QString shiftMoneyText(const QWidget* context, Money amount);
// Paid out and returned money: a minus sign and a blank before the positive amount.
QString shiftPaidOutText(const QWidget* context, Money amount);

enum class ShiftIcon { trendingUp, trendingDown, lockOpen, download, hourglass, visibilityOff };
QIcon shiftIcon(ShiftIcon icon, const QColor& color, int size = 24);
QPixmap shiftIconPixmap(ShiftIcon icon, const QColor& color, int size);

// A text in a theme style, plain text, muted when asked; word-wrapped.
QLabel* shiftText(const QString& text, TextRole role, bool muted = false);

// A row with the label taking the free width and the value at its end; bold and larger when emphasised.
QWidget* shiftLine(const QString& label, const QString& value, bool emphasised, QWidget* parent = nullptr);

// A money field: a decimal keyboard hint; every typed or pasted character stays, to be read at the submit.
void makeAmountField(QLineEdit* field);
// How the cash dialogs read their amounts: a decimal comma in the languages that write one, and as many
// decimals as the property's amounts are sent with.
TypedAmountRule shiftAmountRule(const QWidget* context);
// An amount as these dialogs fill a field with it: at least the decimals the property's amounts are sent
// with, and all the amount has.
QString shiftFieldText(const QWidget* context, Money amount);

// A compact checkable chip, filled while checked.
QToolButton* shiftChip(const QString& text, const QString& objectName);

// A filled button that shows a small progress indicator in place of its label while busy.
void setButtonBusy(QAbstractButton* button, bool busy, const QString& label);

void showShiftSnack(QWidget* where, const QString& text, MessageType type);

// The frame of a shift page: a title bar (with a back button while the page was pushed) and a body that is
// replaced as the page moves between loading, error, notice and content. F5 runs the page's quiet reload.
class ShiftPageFrame : public QWidget {
    Q_OBJECT
public:
    ShiftPageFrame(const QString& title, QWidget* parent = nullptr);

    void addAction(QWidget* action);
    void setBody(QWidget* body);
    QWidget* body() const { return body_; }
    void setRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    void setTitleWidget(QWidget* title);

    QWidget* loadingBody();
    QWidget* errorBody(const QString& text, std::function<void()> onRefresh);
    QWidget* noticeBody(MessageType type, const QString& text);

private:
    AppBarLayout* bar_;
    QHBoxLayout* titleRow_;
    QToolButton* back_;
    QLabel* title_;
    QWidget* body_ = nullptr;
    std::function<void()> refresh_;
};
