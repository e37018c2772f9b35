/*
 * Reads checklist steps from JSON and works out the progress over them. The progress methods build
 * on one another: isComplete and fraction rest on doneCount, and needsAttention filters with
 * renderable before it asks isComplete. The counts cover whatever steps the object holds, so
 * hidden keys drop out only when the list was filtered first.
 */
#include "session/checklist_model.h"

#include "core/json_read.h"

#include <QHashFunctions>

#include <algorithm>
#include <limits>

namespace {

// Qt's JSON reader stores 2.0 as the integer 2, so only reals with a fraction (2.5) can be refused here.
int countOr0(const QJsonObject& json, const QString& key) {
    const qint64 value = json::optionalInteger(json, key).value_or(0);
    // Checked before the cast, which would change the number silently: 3000000000 throws here
    // instead of turning negative. An absent count is already 0.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw JsonReadError(QStringLiteral("%1: %2 is out of range").arg(key).arg(value));
    }
    return static_cast<int>(value);
}

}  // namespace

ChecklistStep ChecklistStep::fromJson(const QJsonObject& json) {
    ChecklistStep step;
    step.key = json::requireString(json, QStringLiteral("key"));
    step.done = json::optionalBool(json, QStringLiteral("done")).value_or(false);
    step.current = countOr0(json, QStringLiteral("current"));
    step.target = countOr0(json, QStringLiteral("target"));
    return step;
}

QList<ChecklistStep> ChecklistStep::listFromJson(const QJsonArray& list) {
    return json::readList<ChecklistStep>(list, QStringLiteral("checklist"), &ChecklistStep::fromJson);
}

// Mixes the same four fields that operator== compares, so equal steps hash alike; a field added to
// the struct belongs here too.
size_t qHash(const ChecklistStep& step, size_t seed) {
    return qHashMulti(seed, step.key, step.done, step.current, step.target);
}

const QStringList& checklistShownKeys() {
    static const QStringList keys{"rooms",        "bookings", "checkin", "checkout",    "invoice",
                                  "housekeeping", "expense",  "photos",  "google_links"};
    return keys;
}

QList<ChecklistStep> ChecklistProgress::renderable() const {
    QList<ChecklistStep> shown;
    std::copy_if(steps_.cbegin(), steps_.cend(), std::back_inserter(shown),
                 [](const ChecklistStep& step) { return checklistShownKeys().contains(step.key); });
    return shown;
}

int ChecklistProgress::doneCount() const {
    return static_cast<int>(
        std::count_if(steps_.cbegin(), steps_.cend(), [](const ChecklistStep& step) { return step.done; }));
}

bool ChecklistProgress::isComplete() const {
    return steps_.isEmpty() || doneCount() == steps_.size();
}

double ChecklistProgress::fraction() const {
    // The empty list is answered first, since 0 / 0 gives no number; 3 of 4 steps done gives 0.75.
    return steps_.isEmpty() ? 1.0 : static_cast<double>(doneCount()) / static_cast<double>(steps_.size());
}

bool ChecklistProgress::needsAttention() const {
    // With no shown step the filtered list is empty and so complete; an unfinished step with a
    // hidden key changes nothing.
    return !ChecklistProgress(renderable()).isComplete();
}
