/*
 * Declares a widget that keeps its own loading, error, label, date and report state, has
 * coroutines for loading, fetching, picking a day and exporting, and splits the page into
 * functions that take the report to show as an argument.
 */
#pragma once

#include "features/cashier_shift/cashier_shift_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <optional>

class QPushButton;
class ShiftPageFrame;

// What one shift label collected on one business day across its cash bags, with the label and day pickers,
// the export as PDF and the way to the shift history.
class ShiftReportScreen : public QWidget {
    Q_OBJECT
public:
    explicit ShiftReportScreen(std::optional<QString> label = std::nullopt,
                               std::optional<QDateTime> date = std::nullopt, QWidget* parent = nullptr);

    // Hands out a reference into the widget, empty while no report is held. A caller that needs
    // the report beyond the next change of report_, or beyond the life of the screen, must copy
    // it.
    const std::optional<ShiftReport>& report() const { return report_; }
    QCoro::Task<> exportPdf();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> loadShifts();
    QCoro::Task<> fetch(bool hideLoading = false);
    void refresh(bool showLoading);
    QCoro::Task<> pickDate();
    void render();
    void updateExportButton();
    QWidget* content();
    QWidget* picker();
    QWidget* reportBody(const ShiftReport& report);
    QWidget* headline(const ShiftReport& report);
    QWidget* caveats(const ShiftReport& report);
    QWidget* collectedBreakdown(const ShiftReport& report);
    QWidget* notCollected(const ShiftReport& report);
    QWidget* custodial(const ShiftReport& report);
    QWidget* byStaff(const ShiftReport& report);
    QWidget* bags(const ShiftReport& report);
    QWidget* lines(const ShiftReport& report);
    bool isWide() const;

    ShiftPageFrame* frame_;
    QPushButton* export_ = nullptr;
    // True from construction on, so a new screen counts as loading before a request has set the
    // flag.
    bool loading_ = true;
    std::optional<QString> error_;
    bool exporting_ = false;
    bool labelsLoaded_ = false;
    QList<QString> labels_;
    std::optional<QString> label_;
    QDateTime date_;
    std::optional<ShiftReport> report_;
    int generation_ = 0;
    bool renderedWide_ = false;
};
