/*
 * Declares a widget that holds an optional ticket as given beside a working ticket that callers
 * read through ticket(). Lines are changed by dish id or by position, the panel state is a
 * category flag with a selected category and a list of dishes, and saving is a coroutine.
 * KitchenOrderTicketsGrid::openEditor builds it with a reservation type, an id and either a ticket
 * or nothing.
 */
#pragma once

#include "shared/models/kitchen_order_ticket.h"
#include "shared/models/menu_item.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class ClockTimer;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

// The page on which a waiter writes a new kitchen order ticket or changes one: the lines on top, categories
// or dishes below, Save/Update floating. It edits its own copy of the ticket and closes with true once saved.
class KitchenOrderTicketEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchDelay{200};

    KitchenOrderTicketEditor(QString reservationType, qint64 reservationId,
                             std::optional<KitchenOrderTicket> kitchenOrderTicket, QWidget* parent = nullptr);
    ~KitchenOrderTicketEditor() override;

    // Returns a reference into the editor, so a caller that outlives the page has to copy the
    // ticket.
    const KitchenOrderTicket& ticket() const { return ticket_; }
    bool categoryView() const { return categoryView_; }
    QList<qint64> dishButtonIds() const;

    void addOrIncrementMenuItem(qint64 dishId);
    void removeOrDecrementMenuItemQuantity(qint64 dishId);
    // Takes a position in the list, as toggleComplimentaryAtIndex does, while the two methods
    // above take a dish id; both are plain integers, so the compiler won't catch a mix-up.
    void removeMenuItem(qsizetype index);
    void toggleComplimentaryAtIndex(qsizetype index);
    void chooseCategory(qint64 categoryId);
    void showCategories();
    void searchMenuItem(const QString& text);
    QCoro::Task<> saveOrUpdate();

private:
    // Decided by the presence of given_, not by an id or by the contents of ticket_.
    bool isNew() const { return !given_; }
    void rebuildLines();
    void rebuildPanel();
    void applySizes();
    void onLineClicked(int row, int column);
    QString dishName(qint64 dishId) const;
    const MenuItem* dish(qint64 dishId) const;

    QString reservationType_;
    qint64 reservationId_;
    std::optional<KitchenOrderTicket> given_;
    KitchenOrderTicket ticket_;
    bool categoryView_ = true;
    qint64 selectedCategory_ = 0;
    QList<MenuItem> dishButtons_;
    bool enlarged_;
    bool saving_ = false;
    std::shared_ptr<ClockTimer> pendingSearch_;

    QTableWidget* lines_;
    QToolButton* categories_;
    QLineEdit* search_;
    QToolButton* enlarge_;
    QScrollArea* panelScroll_;
    QWidget* panel_ = nullptr;
    QPushButton* save_;
    QVBoxLayout* column_;
};
