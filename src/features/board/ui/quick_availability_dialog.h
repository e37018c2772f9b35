#pragma once

#include "shared/models/availability_models.h"
#include "shared/models/rooms_models.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/responsive_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// What "Book" hands to the board: the stay, the ticked room types in ticking order and the plan.
struct QuickAvailabilityResult {
    DateRange stay;
    QList<qint64> roomTypeIds;
    RatePlan ratePlan;
};

// Quotes, for a stay and a rate plan, how many rooms of each type are free and what the stay costs,
// cheapest bookable type first. It changes nothing on the backend.
class QuickAvailabilityDialog : public ResponsiveDialog {
    Q_OBJECT
public:
    explicit QuickAvailabilityDialog(QWidget* parent = nullptr);

    // Shows the dialog and completes with its result: none after "Close" or a dismissal.
    static QCoro::Task<std::optional<QuickAvailabilityResult>> ask(QWidget* parent);

    DateRange stay() const { return stay_; }
    RatePlan ratePlan() const { return ratePlan_; }
    const QList<AvailabilityDataPerRoomType>& quote() const { return quote_; }
    const QList<qint64>& ticked() const { return ticked_; }
    bool isLoading() const { return loading_; }
    std::optional<QString> errorText() const { return error_; }
    QPushButton* bookButton() const { return book_; }
    std::optional<QuickAvailabilityResult> result() const { return result_; }

    void setStay(const DateRange& stay);
    void setRatePlan(const RatePlan& plan);
    void toggle(qint64 roomTypeId);
    QCoro::Task<> pickRange();

Q_SIGNALS:
    void booked(const QuickAvailabilityResult& result);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> fetch();
    void redraw();
    QWidget* roomTypeTile(const AvailabilityDataPerRoomType& entry, int nights, const QString& country);

    DateRange stay_;
    RatePlan ratePlan_;
    QList<AvailabilityDataPerRoomType> quote_;
    QList<qint64> ticked_;
    bool loading_ = true;
    std::optional<QString> error_;
    bool started_ = false;
    int requestSeq_ = 0;
    std::optional<QuickAvailabilityResult> result_;

    QPushButton* header_;
    QWidget* plansRow_ = nullptr;
    QList<QToolButton*> planChips_;
    QWidget* bodyHost_;
    QVBoxLayout* bodyLayout_;
    QLabel* hint_;
    QPushButton* book_;
};
