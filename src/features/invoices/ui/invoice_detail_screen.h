#pragma once

#include "shared/models/invoice.h"
#include "shared/printable_document.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QHBoxLayout;
class QGridLayout;
class QPushButton;

// One generated invoice: its table, the help note, its actions and, once settled, the payments it was settled
// with. The route page has an app bar; the folio, hall and order screens embed it without one.
class InvoiceDetailScreen : public QWidget {
    Q_OBJECT
public:
    struct Options {
        qint64 invoiceId = 0;
        std::optional<Invoice> invoice;  // at hand: shown without a request
        bool showAppBar = true;
        std::optional<qint64> contactNumber;  // replaces the buyer's number (a table order's customer)
        std::optional<QString> buyerName;     // replaces the buyer's name
        std::function<void()> onChanged;      // the owner's reload, after a void
    };

    explicit InvoiceDetailScreen(Options options, QWidget* parent = nullptr);

    const std::optional<Invoice>& invoice() const { return invoice_; }
    void fetchInvoice();
    // Shows the backend's new version after a settlement or a change.
    void showInvoice(Invoice invoice);
    QCoro::Task<> voidInvoice();
    QCoro::Task<> settleInvoice();
    QCoro::Task<> modifyInvoice();
    QCoro::Task<> sharePdf();
    QCoro::Task<> printPdf();
    QCoro::Task<> printDaySplitInvoices();
    void onlineInvoiceQrDialog();
    bool isDaySplitBusy() const { return daySplitBusy_; }

    // A table order's phone as the whole number the buyer record holds: digits only, a leading zero dropped;
    // blanks, dashes or anything else give none.
    static std::optional<qint64> contactNumberFromPhone(const QString& phone);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void keepStateOnRebuild();
    // The result of the modify form: the changed invoice shown, or loaded anew.
    QCoro::Task<> takeModifyResult(QVariant result, bool reloadOtherwise);
    void placeButtons();
    QCoro::Task<> load();
    void applyOverrides();
    void showLoadFailed();
    QWidget* buildContent();
    QWidget* buildButtons();
    QWidget* buildSettledUsing();
    void updateTitle();
    QCoro::Task<std::optional<PrintableDocument>> buildDocument();
    void showError(const QString& text);

    Options options_;
    std::optional<Invoice> invoice_;
    QStackedWidget* stack_;
    QWidget* title_ = nullptr;
    QLabel* titleText_ = nullptr;
    QHBoxLayout* titleLayout_ = nullptr;
    QWidget* titleIcon_ = nullptr;
    QHBoxLayout* actionsLayout_ = nullptr;
    QWidget* typeLabel_ = nullptr;
    bool voiding_ = false;
    bool daySplitBusy_ = false;
    QPushButton* printByDate_ = nullptr;
    QPointer<QGridLayout> buttonGrid_;
    QList<QPointer<QPushButton>> gridButtons_;
    int buttonsPerRow_ = 0;
};
