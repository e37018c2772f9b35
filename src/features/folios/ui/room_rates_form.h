#pragma once

#include "shared/models/folio_models.h"
#include "shared/ui/price_cells.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class RoomRatesModel;

// The folio screen's rates tab: a row per booking, a column per night, each night's price in a lockable cell
// (locked on the computed price, unlocked on a manual override). Saving sends every night of every booking.
class RoomRatesForm : public QWidget {
    Q_OBJECT
public:
    // Takes the saved folio as fdr: the folio screen shows it and hands it back through setFolio.
    using UpdatedOperation = std::function<QCoro::Task<>(std::optional<FolioDetailRead> fdr)>;

    RoomRatesForm(FolioDetailRead folio, UpdatedOperation onUpdated, QWidget* parent = nullptr);

    // The wait before the grid is built; tests shorten it.
    static std::chrono::milliseconds& readyDelay();
    static QString fieldPrefix(qint64 bookingId, const QDate& night);

    // A folio from a reload: the columns follow it, cells of nights still shown keep what they hold.
    void setFolio(const FolioDetailRead& folio);
    void setFolioRsvDates();

    bool isReady() const { return ready_; }
    const QList<QDate>& dates() const { return dates_; }
    QTableView* grid() const { return grid_; }
    RoomRatesModel* model() const { return model_; }
    QPushButton* saveButton() const { return save_; }
    QString errorText() const;
    bool isSubmitting() const { return submitting_; }

    QCoro::Task<> _submitForm();

private:
    void setError(const QString& text);
    void showState();

    FolioDetailRead folio_;
    UpdatedOperation onUpdated_;
    QList<QDate> dates_;
    bool ready_ = false;
    bool submitting_ = false;
    QStackedWidget* stack_;
    QTableView* grid_;
    RoomRatesModel* model_;
    QLabel* error_;
    QWidget* errorBubble_;
    QPushButton* save_;
};
