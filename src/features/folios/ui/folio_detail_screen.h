#pragma once

#include "features/folios/folio_service.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"
#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class FullScreenTransparentProgress;
class QGridLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class RoomRatesForm;

// What the "Bookings" button hands to the new-booking form for adding bookings to this folio: the folio, its
// lead guest, the last booking's stay, the rate plan (0: the default plan) and the property's check-in and
// check-out times.
struct FolioBookingsPatch {
    qint64 folioId = 0;
    Guest leadGuest;
    QDateTime start;
    QDateTime end;
    qint64 ratePlanId = 0;
    QTime checkinTime;
    QTime checkoutTime;
};

// One folio: its settings, bookings, lead guest and balance, the folio-wide actions and the tabs of rates,
// prepayments, deposits and invoices. It is pushed with a folio already loaded and closes with the id of a
// booking card that was tapped (nothing when left by the back navigation).
class FolioDetailScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { ratesTab = 0, prepaymentsTab = 1, depositsTab = 2, roomInvoiceTab = 3, foodInvoiceTab = 4 };

    // The pieces other areas provide; each has a stand-in until that area plugs its own in.
    struct Parts {
        // Prepayments (prepaymentsTab) or deposits (depositsTab) of the screen's folio.
        std::function<QWidget*(FolioDetailScreen* screen, Tab tab)> moneyTab;
        // The room or F&B invoice tab: the draft view while the invoice does not exist, else the invoice.
        std::function<QWidget*(FolioDetailScreen* screen, Tab tab)> invoiceTab;
        // The new-booking form for this folio; completes with the folio it returned.
        std::function<QCoro::Task<std::optional<FolioDetailRead>>(QWidget* from, FolioBookingsPatch patch)>
            addBookings;
        // The notify dialog of the folio.
        std::function<void(QWidget* from, FolioDetailRead folio)> notifyGuest;
        // The guest register's card of the lead guest under the given title; onChanged runs once the guest
        // was changed there.
        std::function<QWidget*(const Guest& guest, const QString& title, std::function<void()> onChanged)>
            guestCard;
        // The tag row of the folio: the session's tags whose ids the folio carries, and the dialog to change
        // them, after which onChanged runs and is awaited.
        std::function<QWidget*(const QString& model, qint64 objectId, const QList<Tag>& sessionTags,
                               const QList<qint64>& tagIds, std::function<QCoro::Task<>()> onChanged)>
            tagsRow;
    };
    static Parts& parts();

    FolioDetailScreen(FolioDetailRead folio, std::optional<FolioBalance> balance, int initialTab,
                      QWidget* parent = nullptr);

    // Pushes the screen and completes with its result.
    static QCoro::Task<QVariant> open(QWidget* from, FolioDetailRead folio,
                                      std::optional<FolioBalance> balance, int initialTab);

    const FolioDetailRead& folio() const { return folioInState_; }
    const std::optional<FolioBalance>& balance() const { return balance_; }
    const std::optional<QString>& balanceError() const { return balanceError_; }
    bool isLoading() const { return loading_; }
    // Stamp of the last reload: the invoice tabs are built anew when it changes.
    const QDateTime& lastRefreshTime() const { return lastRefreshTime_; }
    QTabWidget* tabs() const { return tabs_; }
    QMenu* actionMenu() const { return menu_; }
    RoomRatesForm* ratesForm() const { return rates_; }

    // fdr: a folio a write request has just returned; without it the folio is fetched anew. Each is followed
    // by a balance reload.
    QCoro::Task<> _refreshFolioFromBackend(std::optional<FolioDetailRead> fdr = std::nullopt);
    QCoro::Task<> _fetchFolioBalance(FolioDetailRead folio);
    QCoro::Task<> _actionButtonDropdownClick(BulkUpdateActionType action);
    QCoro::Task<> autoAssignRooms();
    // For the deposits tab: closes the deposit, then reloads the whole folio. A failure reaches the caller.
    QCoro::Task<> closeSecurityDeposit(qint64 depositId, Money returned, Money forfeited);
    QCoro::Task<> openBookingsForm();
    QCoro::Task<> openUpdateForm();
    void openAuditLog();
    // Closes the screen with the booking's id.
    void selectBooking(qint64 bookingId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepStateOnRebuild();
    QCoro::Task<> runWrite(std::function<QCoro::Task<FolioDetailRead>()> request, QString successText);
    void setLoading(bool loading);
    void showFolio();
    void retire(QWidget* part);
    void rebuildHeader();
    void rebuildSide();
    void rebuildTabs();
    void relayout();
    void updateMenu();
    void showSnack(const QString& text, bool error);
    QWidget* buildHeaderPairs();
    QWidget* buildButtons();

    qint64 folioId_;
    FolioDetailRead folioInState_;
    std::optional<FolioBalance> balance_;
    std::optional<QString> balanceError_;
    bool loading_ = false;
    QDateTime lastRefreshTime_;
    quint64 folioGeneration_ = 0;
    quint64 balanceGeneration_ = 0;
    int columns_ = 0;

    QLabel* title_ = nullptr;
    QWidget* statusSlot_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* side_ = nullptr;
    QGridLayout* top_ = nullptr;
    QWidget* cards_ = nullptr;
    QVBoxLayout* page_ = nullptr;
    QList<QWidget*> pairs_;
    QList<QWidget*> cardWidgets_;
    QGridLayout* pairGrid_ = nullptr;
    QGridLayout* cardGrid_ = nullptr;
    QToolButton* more_ = nullptr;
    QMenu* menu_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    RoomRatesForm* rates_ = nullptr;
    bool moneyLocked_ = false;
    FullScreenTransparentProgress* overlay_ = nullptr;
};
