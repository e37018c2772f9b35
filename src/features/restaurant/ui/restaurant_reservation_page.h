#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class FormState;
class KitchenOrderTicketsGrid;
class QLabel;
class QStackedLayout;
class QTabWidget;
class RestaurantReservation;
class RestaurantReservationInheritedWidget;
class WideSubmitButtonWithLoading;
class AppScaffold;

// The page of one table order: Guest (the order form), KOT (the tickets grid) and Invoice, with Change Table
// and Room Service in the app bar. It follows the order holder: reloads replace what it shows, but never
// what the user has typed in the form.
class RestaurantReservationPage : public QWidget {
    Q_OBJECT
public:
    enum Tab { guestTab, kotTab, invoiceTab };

    explicit RestaurantReservationPage(RestaurantReservationInheritedWidget* holder,
                                       QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    FormState* form() const { return form_; }
    KitchenOrderTicketsGrid* ticketsGrid() const { return grid_; }
    QString titleText() const;
    QString error() const { return error_; }

    QCoro::Task<> submitForm();
    QCoro::Task<> openChangeTable();
    QCoro::Task<> openMoveToRoomService();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showOrder();
    // Follows the section's tables once the page sits in the restaurant section, and shows the table's name.
    void followTables();
    void showTableName();
    void showLoading();
    void buildTabs();
    // The tickets grid for the order's state, in place of the one shown.
    void buildTicketsGrid(const RestaurantReservation& order);
    QWidget* buildGuestTab();
    void setError(const QString& error);
    QString tableName() const;

    RestaurantReservationInheritedWidget* holder_;
    AppScaffold* scaffold_ = nullptr;
    QLabel* title_;
    QStackedLayout* stack_;
    QTabWidget* tabs_ = nullptr;
    FormState* form_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    WideSubmitButtonWithLoading* submit_ = nullptr;
    QWidget* kotTab_ = nullptr;
    KitchenOrderTicketsGrid* grid_ = nullptr;
    // Whether the grid shown was built locked.
    bool gridLocked_ = false;
    QLabel* pill_ = nullptr;
    QWidget* invoiceTab_ = nullptr;
    QLabel* invoiceNote_ = nullptr;
    QString error_;
    bool busy_ = false;
    bool built_ = false;
    bool followingTables_ = false;
};

#include "features/restaurant/restaurant_reservation.h"

#include <functional>

// Where the invoicing feature plugs in its draft and invoice views for the Invoice tab: given the order and
// the reload of the order, it builds the tab's content. Until one is set the tab shows a placeholder.
using RestaurantInvoiceTabBuilder =
    std::function<QWidget*(const RestaurantReservation& order, std::function<void()> refresh)>;
void setRestaurantInvoiceTabBuilder(RestaurantInvoiceTabBuilder builder);
