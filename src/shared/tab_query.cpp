/*
 * Parses a route's tab text: of three tabs "2" opens index 2, while "3", "-1" and "x" open index
 * 0.
 */
#include "shared/tab_query.h"

int tabFromQueryText(const std::optional<QString>& tab, int tabCount) {
    if (!tab || tab->isEmpty()) {
        return 0;
    }
    bool ok = false;
    const int index = tab->toInt(&ok);
    return ok && index >= 0 && index < tabCount ? index : 0;
}
