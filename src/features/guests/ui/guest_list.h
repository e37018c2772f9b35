#pragma once

#include "shared/models/guest.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class DvDataTable;
class FullScreenTransparentProgress;
class QDialog;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// The guest register at /guests: guests page by page (20 a page, the next one when the user scrolls near the
// end), searched by name or contact number on Enter or the search button, with the guest form, the guest's
// past bookings and disabling a guest.
class GuestList : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    explicit GuestList(std::optional<QString> initialQuery = std::nullopt, QWidget* parent = nullptr);

    // A navigation to /guests while the list is shown: takes the new "query" (empty when none).
    void setInitialQuery(const std::optional<QString>& query);

    // "Anna Maria Lopez" gives "AL"; a blank name "?".
    static QString _initials(const QString& name);

    const QList<Guest>& guests() const { return guests_; }
    QString appliedQuery() const { return appliedQuery_; }
    bool isSearchOpen() const { return searchOpen_; }
    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }
    bool isLoadingMore() const { return loadingMore_; }
    std::optional<qint64> total() const { return total_; }
    DvDataTable* table() const { return table_; }

    QCoro::Task<> _fetchGuests(bool showLoading = true);
    QCoro::Task<> _loadMore();
    void _search();
    void toggleSearch();
    QCoro::Task<> _openForm(std::optional<Guest> guest);
    QCoro::Task<> _openBookingHistory(Guest guest);
    QCoro::Task<> _confirmDelete(Guest guest);

private:
    QWidget* buildSearchBar();
    void render();
    void renderTable();
    QWidget* emptyNotice();
    QCoro::Task<> _deleteGuest(Guest guest);
    QDialog* disableDialog(const Guest& guest);
    static QCoro::Task<> disableAndClose(QPointer<GuestList> list, QPointer<QDialog> dialog, Guest guest);
    void showRowMenu(const Guest& guest);
    void showSnack(const QString& text, int type);

    bool searchOpen_ = false;
    QString appliedQuery_;
    QList<Guest> guests_;
    bool loading_ = true;
    bool failed_ = false;
    bool loadingMore_ = false;
    bool reloading_ = false;
    // A first-page load of either kind is in flight: no next page starts meanwhile.
    bool firstPageLoading_ = false;
    // The user reached the end during a silent reload: the next page is asked for once the reload is in.
    bool pageAfterReload_ = false;
    int pagesLoaded_ = 0;
    std::optional<qint64> total_;
    // Numbers the first-page loads: only the newest one's answer is shown.
    quint64 loadGeneration_ = 0;

    QWidget* searchBar_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QToolButton* searchToggle_ = nullptr;
    QStackedWidget* body_ = nullptr;
    DvDataTable* table_ = nullptr;
    QPointer<QWidget> notice_;
    QWidget* progress_ = nullptr;
    FullScreenTransparentProgress* overlay_ = nullptr;
};
