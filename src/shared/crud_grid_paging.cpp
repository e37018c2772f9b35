/*
 * Turns the grid's argument map into query parameters; a value QVariant cannot convert becomes
 * empty text.
 */
#include "shared/crud_grid_paging.h"

QList<QPair<QString, QString>> crudFetchQuery(const QVariantMap& args) {
    QList<QPair<QString, QString>> query;
    for (auto it = args.cbegin(); it != args.cend(); ++it) {
        query.append({it.key(), it.value().toString()});
    }
    return query;
}
