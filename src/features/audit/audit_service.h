#pragma once

#include "features/audit/audit_models.h"
#include "shared/crud_grid_paging.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// The backend's record of staff actions: its filter choices, its events a page at a time and the CSV export.
// Every operation throws the client's HttpError or a JsonReadError for an answer of the wrong shape.
class AuditService {
public:
    static QCoro::Task<AuditFilterOptions> filterOptions();
    // GET /api/audit/ with the arguments as its query; the total counts every page.
    static QCoro::Task<CrudPage<AuditEvent>> fetch(QVariantMap args);
    // The export text exactly as the backend wrote it.
    static QCoro::Task<QString> exportCsv(QVariantMap args);
};

// The query of the arguments in the order the backend's logs read best: paging first, then the range, the
// action, the staff member and the record; any other key follows in key order.
QList<QPair<QString, QString>> auditQuery(const QVariantMap& args);
