#pragma once

#include "features/audit/audit_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ResponsiveButton;
template <typename T>
class GenericCrudGridPagination;

// Staff actions on folios, bookings, invoices and staff sessions over a range of days, narrowed by action,
// staff member or one record, page by page, with the matching events downloadable as CSV. For the property
// admin and the accountant.
class AuditLogScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 25;
    static constexpr int maxRangeDays = 92;

    AuditLogScreen(std::optional<QString> model, std::optional<qint64> object, QWidget* parent = nullptr);

    // The query of the current view, without paging.
    QVariantMap fetchArgs() const;
    bool filtering() const;

private:
    void rebuildGrid();
    void refreshChrome();
    void rebuildFilterCard();
    std::pair<QWidget*, QWidget*> titleAndBody(const AuditEvent& event);
    QWidget* details(const AuditEvent& event);
    QCoro::Task<> loadOptions();
    QCoro::Task<> selectDates();
    QCoro::Task<> download();
    void openFolio(qint64 folioId);
    void narrowTo(const QString& modelName, qint64 objectId);
    void clearFilters();

    QDate start_;
    QDate end_;
    std::optional<qint64> action_;
    std::optional<qint64> staff_;
    std::optional<QString> modelName_;
    std::optional<qint64> objectId_;
    bool filterOpen_ = false;
    bool downloading_ = false;
    std::optional<AuditFilterOptions> options_;

    QVBoxLayout* column_ = nullptr;
    QWidget* titles_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* range_ = nullptr;
    ResponsiveButton* download_ = nullptr;
    QToolButton* filterButton_ = nullptr;
    QToolButton* dates_ = nullptr;
    QWidget* filterCard_ = nullptr;
    QWidget* grid_ = nullptr;
    QWidget* gridBar_ = nullptr;
};
