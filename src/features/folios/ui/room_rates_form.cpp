/*
 * Shows a folio's nightly prices in a table, lets a night's lock be pressed inside its cell, and
 * sends the grid to the backend. A folio enters through the constructor or setFolio, yields the
 * dates and then fills the model, while showState picks the page from ready_ and those dates. The
 * delegate keeps no state: it reads and flips the lock through the model's roles. Saving is a
 * coroutine that checks the model, awaits the service and passes the returned folio to onUpdated_,
 * leaving folio_ as it was until setFolio is called.
 */
#include "features/folios/ui/room_rates_form.h"

#include "app_localizations.h"
#include "core/json_read.h"
#include "features/folios/folio_screen_rules.h"
#include "features/folios/folio_service.h"
#include "features/folios/ui/room_rates_model.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/message_type.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The values are indexes into stack_, so the constructor has to add its pages in this same order:
// progress, grid, no-nights label.
enum RatesPage { ratesLoadingPage = 0, ratesGridPage = 1, ratesEmptyPage = 2 };

// Draws each night's lock at the end of its cell and presses it on a click (or Space) where the night may be
// locked and unlocked; the price itself is edited as in any table.
class RoomRatesCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Serves both painting and, through lockRect, hit testing, so a change to the icon's side or
    // size here moves the clickable area with it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Right;
        option->decorationAlignment = Qt::AlignCenter;
        option->decorationSize = QSize(priceLockSize, priceLockSize);
    }

    // The view offers mouse and key events here before it opens an editor, and true as the answer
    // keeps the editor shut. Otherwise Space would start an edit in an unlocked cell, since
    // AnyKeyPressed is among the grid's triggers.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!index.data(RoomRatesModel::lockableRole).toBool()) {
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        bool press = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The lock flips on the left button's release over the icon; a release beside it goes
            // on to the base class like any other click.
            press = mouse->button() == Qt::LeftButton &&
                    lockRect(option, index).contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            press = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!press) {
            // A press on the lock must not start editing the price.
            const bool onLock =
                (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
                lockRect(option, index).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            return onLock || QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        // The delegate knows just the abstract model, so the flip travels as setData with the
        // inverse of the current flag: a locked night (true) is written as false and its price
        // becomes editable.
        return model->setData(index, !index.data(RoomRatesModel::lockedRole).toBool(),
                              RoomRatesModel::lockedRole);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Off the icon the base class takes over and shows the cell's own ToolTipRole text.
        if (event->type() != QEvent::ToolTip || !index.isValid() ||
            !lockRect(option, index).contains(event->pos())) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const QString tip =
            priceLockTooltip(index.data(RoomRatesModel::lockedRole).toBool(),
                             index.data(RoomRatesModel::lockableRole).toBool(), AppLocalizations::of(view));
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            // The rectangle binds the tip to the icon, so it disappears once the pointer moves on
            // to the price in the same cell.
            QToolTip::showText(event->globalPos(), tip, view->viewport(), lockRect(option, index));
        }
        return true;
    }

private:
    // The option handed in by the view carries no icon yet, so a copy is filled from the index
    // first and the style is then asked where it would draw the decoration. Using the widget's own
    // style keeps the answer in step with what is painted.
    QRect lockRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem laidOut = option;
        initStyleOption(&laidOut, index);
        const QStyle* style = laidOut.widget ? laidOut.widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &laidOut, laidOut.widget);
    }
};

}  // namespace

// Hands out a reference to one value shared by all forms. The constructor reads it once for its
// timer, so a new delay must be set before the form is created.
std::chrono::milliseconds& RoomRatesForm::readyDelay() {
    static std::chrono::milliseconds delay{400};
    return delay;
}

// Booking 12 on 5 March 2024 gives "12__2024-03-05__". The model stores and finds its cells by
// this exact text, so a change of format has to happen here and nowhere else.
QString RoomRatesForm::fieldPrefix(qint64 bookingId, const QDate& night) {
    return QStringLiteral("%1__%2__").arg(bookingId).arg(night.toString(QStringLiteral("yyyy-MM-dd")));
}

RoomRatesForm::RoomRatesForm(FolioDetailRead folio, UpdatedOperation onUpdated, QWidget* parent)
    : QWidget(parent), folio_(std::move(folio)), onUpdated_(std::move(onUpdated)) {
    setObjectName(QStringLiteral("room_rates_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    stack_ = new QStackedWidget;
    stack_->addWidget(new FullScreenProgress);

    auto* gridPage = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 8, 0, 0);
    error_ = plainLabel();
    error_->setObjectName(QStringLiteral("rates_error"));
    error_->setWordWrap(true);
    errorBubble_ = new MessageBubble({.type = MessageType::error, .child = error_});
    errorBubble_->hide();
    gridLayout->addWidget(errorBubble_);
    model_ = new RoomRatesModel(this);
    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("rates_grid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new RoomRatesCellDelegate(grid_));
    grid_->horizontalHeader()->setDefaultSectionSize(128);
    grid_->horizontalHeader()->setFixedHeight(40);
    grid_->verticalHeader()->setDefaultSectionSize(48);
    grid_->verticalHeader()->setFixedWidth(80);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setMinimumHeight(200);
    gridLayout->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    save_ = new QPushButton(appIcon(AppIcon::check, themeColor(ColorRole::onPrimary), 18),
                            l10n.folioSaveUpdatedRates());
    save_->setObjectName(QStringLiteral("rates_save"));
    styleFilledButton(save_);
    // The task is not awaited: the coroutine goes on by itself after the click handler returns,
    // and its own checks cover a repeated click or a form deleted meanwhile.
    connect(save_, &QPushButton::clicked, this, [this] { auto running = _submitForm(); });
    bottom->addWidget(save_);
    gridLayout->addLayout(bottom);
    stack_->addWidget(gridPage);

    QLabel* empty = plainLabel(l10n.folioRatesNoNights());
    empty->setObjectName(QStringLiteral("rates_no_nights"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    stack_->addWidget(empty);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);

    // Uses model_ and stack_, so it can run only after both have been built.
    setFolioRsvDates();
    QPointer<RoomRatesForm> self(this);
    // With the form as the timer's context, the call is dropped if the form is destroyed within
    // the delay.
    QTimer::singleShot(readyDelay(), this, [this] {
        ready_ = true;
        showState();
    });
    showState();
}

void RoomRatesForm::setFolio(const FolioDetailRead& folio) {
    folio_ = folio;
    setFolioRsvDates();
}

// dates_ has to be renewed first, because the model takes its columns from it and showState tests
// it for emptiness.
void RoomRatesForm::setFolioRsvDates() {
    dates_ = folioRateDates(folio_);
    model_->setFolio(folio_, dates_, UserConfigInheritedWidget::maybeOf(this));
    showState();
}

// Until the timer sets ready_, a reload leaves the progress page up; afterwards each new folio can
// switch between the grid and the no-nights label.
void RoomRatesForm::showState() {
    if (!ready_) {
        stack_->setCurrentIndex(ratesLoadingPage);
    } else {
        stack_->setCurrentIndex(dates_.isEmpty() ? ratesEmptyPage : ratesGridPage);
    }
}

QString RoomRatesForm::errorText() const {
    return error_->text();
}

// An empty text also hides the bubble, so clearing an old error is the same call as showing one.
void RoomRatesForm::setError(const QString& text) {
    error_->setText(text);
    errorBubble_->setVisible(!text.isEmpty());
}

QCoro::Task<> RoomRatesForm::_submitForm() {
    // The flag is tested and set before the first suspension, so a second call during a running
    // save returns without sending anything.
    if (submitting_) {
        co_return;
    }
    if (!model_->validate()) {
        setError(
            QStringLiteral("There was a problem with the information you submitted. Please double-check what "
                           "you entered and try again."));
        co_return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QPointer<RoomRatesForm> self(this);
    submitting_ = true;
    save_->setEnabled(false);
    save_->setText(l10n.commonSaving());
    setError(QString());
    std::optional<FolioDetailRead> saved;
    QString failure;
    try {
        // The request is built from the grid before the coroutine suspends, and only after
        // validate() has accepted every price text.
        auto request = FolioService::updateFolioPriceGrid(folio_.id, model_->updates(folio_));
        saved = co_await request;
    } catch (const JsonReadError& error) {
        failure = QStringLiteral("Form Processing Error: ") + QString::fromUtf8(error.what());
    } catch (...) {
        // The rates stay as typed: the folio reload that would show them stored would also put the stored
        // ones back in the grid, and saving the same rates again writes nothing twice.
        failure = backendWriteError(std::current_exception());
    }
    // The form may have been destroyed while the request ran, so no member may be touched before
    // this check.
    if (!self) {
        co_return;
    }
    submitting_ = false;
    save_->setEnabled(true);
    save_->setText(l10n.folioSaveUpdatedRates());
    // Both handlers leave saved empty, which alone decides between showing the failure and
    // reporting success.
    if (!saved) {
        setError(failure);
        co_return;
    }
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(l10n.folioRatesUpdated(), MessageType::success);
    }
    if (onUpdated_) {
        // The copy lives in the coroutine's frame, so the callable and whatever it captured
        // outlast the await even if the update destroys this form. For the same reason nothing
        // after the await uses a member.
        UpdatedOperation updated = onUpdated_;
        auto running = updated(saved);
        co_await running;
    }
}
