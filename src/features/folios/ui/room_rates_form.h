#pragma once

#include "shared/models/folio_models.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class AppLocalizations;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class RoomRatesModel;

// Colours of the nightly price grids (new booking and a folio's rates).
inline const QColor blankGridCellColor = QColor::fromRgba(0xFFF5F5F5);
inline const QColor sixthDayColor = QColor::fromRgba(0xFFAB47BC);           // Saturday headings
inline const QColor seventhDayColor = QColor::fromRgba(0xFF7B1FA2);         // Sunday headings
inline const QColor unlockedPriceCellColor = QColor::fromRgba(0xFFF1F8E9);  // a price the user may type

// The colour of a night's date heading: Saturdays and Sundays their own, other days the theme's primary.
QColor rateHeadingColor(const QDate& night);
// The text of a price cell: grey while it holds the computed price, black once unlocked.
QColor priceTextColor(bool locked);
// The lock at the end of a price cell: closed while locked, open while unlocked; blue or green where the user
// may press it, grey where the night cannot be locked or unlocked.
QIcon priceLockIcon(bool locked, bool lockable);
// What pressing the lock does; none for a lock that cannot be pressed.
QString priceLockTooltip(bool locked, bool lockable, const AppLocalizations& l10n);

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
