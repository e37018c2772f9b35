#pragma once

#include "shared/models/invoice.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QStackedWidget;

// The invoice the backend would generate now for a folio, a folio's food bill, a hall booking or a table
// order, with Generate and Print Draft. Its owner shows it in an invoice tab until the invoice exists.
class InvoiceDraftScreen : public QWidget {
    Q_OBJECT
public:
    // onGenerated: the owner's reload, awaited after a generation.
    using OnGenerated = std::function<QCoro::Task<>()>;

    InvoiceDraftScreen(QString url, OnGenerated onGenerated, QWidget* parent = nullptr);

    const std::optional<Invoice>& draft() const { return draft_; }
    bool isGenerating() const { return generating_; }
    QPushButton* generateButton() const { return generateButton_; }

    void fetchInvoice();
    QCoro::Task<> generateInvoicePressed();
    QCoro::Task<> printDraft();

private:
    QCoro::Task<> load();
    void showDraft();
    void showNotice(const QString& text);
    void updateGenerateButton();
    void replacePage(QWidget* page);

    QString url_;
    OnGenerated onGenerated_;
    std::optional<Invoice> draft_;
    bool generating_ = false;
    // The invoice was generated but the answer could not be read: it must never be generated again from here.
    bool generatedWithoutAnswer_ = false;
    QStackedWidget* stack_;
    QPushButton* generateButton_ = nullptr;
};
