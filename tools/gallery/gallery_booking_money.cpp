/*
 * Builds the advance payment, security deposit and add-on widgets around made-up records, without
 * a backend. Each page fills only the fetch operation of its widget, with a function that returns
 * a fixed list, and leaves the other operations unset. The sample helpers fill in just the fields
 * given to them plus a few constants, with dates in March 2025 so that the pictures do not change
 * from day to day.
 */
#include "gallery_pages.h"

#include "features/booking_money/ui/advance_payments_widget.h"
#include "features/booking_money/ui/reservation_addons.h"
#include "features/booking_money/ui/security_deposits_widget.h"

#include <QJsonObject>

// The money tabs of a folio and a booking with sample records, until the folio and booking screens host them.
namespace {

QDateTime sampleMoment(int day, int hour) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, 15));
}

Guest moneySampleGuest() {
    Guest guest;
    guest.party.name = QStringLiteral("Lena Fischer");
    return guest;
}

// The list is captured by value, so the returned function can be called again long after this one
// has returned. Callers name T themselves because it cannot be deduced from a braced list.
template <typename T>
std::function<QCoro::Task<CrudPage<T>>()> answering(QList<T> records) {
    return [records]() -> QCoro::Task<CrudPage<T>> { co_return CrudPage<T>{records, std::nullopt}; };
}

AdvancePayment samplePayment(qint64 id, Money amount, const char* reference, const char* docNo) {
    AdvancePayment payment;
    payment.id = id;
    // Spreads the dates by id: 7 gives day 5 (4 + 1) and 8 gives day 6 (4 + 2).
    payment.created = sampleMoment(4 + int(id % 3), 10);
    payment.amount = amount;
    payment.paymentMode = 1;
    payment.reference = QString::fromUtf8(reference);
    payment.docNoString = QString::fromLatin1(docNo);
    return payment;
}

SecurityDeposit sampleDeposit(qint64 id, qint64 kind, Money amount, const char* status, Money kept) {
    SecurityDeposit deposit;
    deposit.id = id;
    deposit.created = sampleMoment(5, 14);
    deposit.kind = kind;
    deposit.amount = amount;
    deposit.paymentMode = 1;
    deposit.status = QString::fromLatin1(status);
    deposit.forfeitedAmount = kept;
    // What is not kept counts as returned: for deposit 13, 200 less 50 gives 150.
    deposit.returnedAmount = amount - kept;
    deposit.docNoString = QStringLiteral("SD-%1").arg(id);
    if (kind == SecurityDeposit::cardHoldKind) {
        deposit.reference = QStringLiteral("AUTH 884211 / 4242");
        deposit.expiresOn = sampleMoment(20, 0);
    }
    // Only a deposit with a kept part gets this second number, so of the samples just 13 has one,
    // PP-13.
    if (kept > Money()) {
        deposit.forfeitedDocNoString = QStringLiteral("PP-%1").arg(id);
    }
    return deposit;
}

AddOn sampleAddOn(qint64 id, qint64 item, qint64 wholePrice, qint64 quantity) {
    AddOn addOn;
    addOn.id = id;
    addOn.item = item;
    addOn.price = Money::fromUnits(wholePrice);
    addOn.quantity = quantity;
    addOn.created = sampleMoment(6, 9);
    return addOn;
}

Product sampleProduct(qint64 id, const char* name, qint64 wholePrice) {
    Product product;
    product.id = id;
    product.name = QString::fromLatin1(name);
    product.price = Money::fromUnits(wholePrice);
    return product;
}

}  // namespace

QWidget* advancePaymentsPage() {
    AdvancePaymentOperations operations;
    operations.fetch = answering<AdvancePayment>({samplePayment(7, 1500_money, "Cash at arrival", "AR-7"),
                                                  samplePayment(8, 80.50_money, "Card ending 4242", "")});
    return new AdvancePaymentsWidget({1045, false, moneySampleGuest(), operations});
}

QWidget* securityDepositsPage() {
    SecurityDepositOperations operations;
    operations.fetch = answering<SecurityDeposit>(
        {sampleDeposit(11, 1, 100_money, "held", Money()), sampleDeposit(12, 2, 250_money, "held", Money()),
         sampleDeposit(13, 1, 200_money, "part_forfeited", 50_money)});
    return new SecurityDepositsWidget({1045, moneySampleGuest(), operations, {}});
}

QWidget* reservationAddonsPage() {
    AddOnOperations operations;
    // Item 999 of the last add-on is in none of the products passed below, so the page also covers
    // an add-on whose product cannot be looked up.
    operations.fetch = answering<AddOn>(
        {sampleAddOn(31, 701, 25, 2), sampleAddOn(32, 703, 45, 1), sampleAddOn(33, 999, 12, 1)});
    return new ReservationAddons(
        {812,
         true,
         operations,
         {sampleProduct(701, "Extra bed", 25), sampleProduct(703, "Airport pickup", 45)}});
}
