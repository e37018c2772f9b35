#pragma once

#include "features/pricing/price_calendar_rules.h"
#include "shared/models/price_calendar_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class MessageBubble;
class PriceCalendarGrid;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

// Fourteen nights of prices per room type and rate plan. Single nights are edited into pending changes that
// go out together on Save; "Set for dates…" sets a whole range at once.
class PriceCalendarPage : public QWidget {
    Q_OBJECT
public:
    explicit PriceCalendarPage(QWidget* parent = nullptr);

    QDate start() const { return start_; }
    const price_calendar::PendingEdits& edits() const { return edits_; }
    const std::optional<PriceCalendar>& calendar() const { return calendar_; }
    bool isLoading() const { return loading_; }
    bool isSaving() const { return saving_; }
    QString errorText() const { return error_; }
    PriceCalendarGrid* grid() const { return grid_; }

    void page(int delta);
    void goToToday();
    void jumpTo(QDate start);
    void discard();
    void save();
    // The result of the edit dialog for one night: a price, or none for "Reset to rule".
    void applyEdit(int roomType, int row, int night, std::optional<Money> price);
    void setForDates();

private:
    void buildToolbar(QWidget* bar);
    QCoro::Task<> fetch();
    QCoro::Task<> send(QList<PriceOverrideChange> changes);
    QCoro::Task<> editCell(int roomType, int row, int night);
    QCoro::Task<> pickStart();
    QCoro::Task<> runSetForDates();
    void refresh();
    QDate today() const;

    QDate start_;
    std::optional<PriceCalendar> calendar_;
    bool loading_ = true;
    bool saving_ = false;
    QString error_;
    price_calendar::PendingEdits edits_;
    quint64 fetchCounter_ = 0;

    QToolButton* back_;
    QPushButton* range_;
    QToolButton* forward_;
    QPushButton* today_;
    QToolButton* setForDates_;
    QProgressBar* progress_;
    QWidget* errorBox_;
    QLabel* errorLabel_;
    QStackedWidget* body_;
    PriceCalendarGrid* grid_;
    QWidget* pendingBar_;
    QLabel* pendingCount_;
    QPushButton* discard_;
    QPushButton* save_;
};
