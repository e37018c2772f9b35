/*
 * Turns prices and nights into the texts and keys the calendar works with, and keeps the edits
 * that have not been saved. An edit is stored under the key from editKey, which changes() later
 * splits again to build its records, so the two must agree on the format. PendingEdits holds keys
 * and values in two lists joined by index. A value of none is itself an edit, a return to the rule
 * price, so a missing key and a none value must be told apart.
 */
#include "features/pricing/price_calendar_rules.h"

#include "core/currency.h"
#include "shared/validators.h"

#include <QStringList>

namespace price_calendar {

QString editKey(qint64 roomTypeId, std::optional<qint64> ratePlanId, QDate night) {
    return QString::number(roomTypeId) + QLatin1Char('|') +
           (ratePlanId ? QString::number(*ratePlanId) : QString()) + QLatin1Char('|') +
           night.toString(QStringLiteral("yyyy-MM-dd"));
}

QString editText(Money price) {
    return price.roundedTo(propertyAmountDecimals()).toDecimalText(0);
}

QString priceText(Money price) {
    QString text = editText(price);
    // The sign is taken off first, or -123 would come out as -,123.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) {
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    qsizetype end = point < 0 ? text.size() : point;
    // Commas go in from right to left, so the positions still to come stay valid: 1234567.5 has
    // its point at 7 and gets commas at 4 and 1, giving 1,234,567.5.
    for (qsizetype at = end - 3; at > 0; at -= 3) {
        text.insert(at, QLatin1Char(','));
    }
    return negative ? QLatin1Char('-') + text : text;
}

std::optional<Money> readPrice(const QString& text) {
    // An override is sent with the property's decimals: a price with more is refused, never rounded.
    const std::optional<Money> price = Validators::moneyOf(text);
    if (!price || price->isNegative() || price->decimalPlaces() > propertyAmountDecimals()) {
        return std::nullopt;
    }
    return price;
}

QDate pagedStart(QDate start, int delta, QDate today) {
    const QDate moved = start.addDays(qint64(kWindowNights) * delta);
    return moved < today ? today : moved;
}

// None means either no edit or a return to the rule; contains() tells the two apart.
std::optional<Money> PendingEdits::value(const QString& key) const {
    const qsizetype at = keys_.indexOf(key);
    return at < 0 ? std::nullopt : values_.at(at);
}

void PendingEdits::set(const QString& key, std::optional<Money> value) {
    const qsizetype at = keys_.indexOf(key);
    if (at < 0) {
        keys_.append(key);
        values_.append(value);
    } else {
        values_[at] = value;
    }
}

void PendingEdits::remove(const QString& key) {
    const qsizetype at = keys_.indexOf(key);
    if (at >= 0) {
        keys_.removeAt(at);
        values_.removeAt(at);
    }
}

void PendingEdits::confirm(const QString& key, const PriceCalendarNight& night, Money price) {
    if (night.overridden || price != night.price) {
        set(key, price);
    } else {
        remove(key);
    }
}

void PendingEdits::resetToRule(const QString& key, const PriceCalendarNight& night) {
    if (night.overridden) {
        set(key, std::nullopt);
    } else {
        remove(key);
    }
}

void PendingEdits::clear() {
    keys_.clear();
    values_.clear();
}

Money PendingEdits::shownPrice(const QString& key, const PriceCalendarNight& night) const {
    const qsizetype at = keys_.indexOf(key);
    if (at < 0) {
        return night.price;
    }
    // A pending return to the rule shows the rule price, not the stored override.
    return values_.at(at).value_or(night.rulePrice);
}

bool PendingEdits::shownOverridden(const QString& key, const PriceCalendarNight& night) const {
    const qsizetype at = keys_.indexOf(key);
    return at < 0 ? night.overridden : values_.at(at).has_value();
}

QList<PriceOverrideChange> PendingEdits::changes() const {
    QList<PriceOverrideChange> changes;
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        // An empty middle part survives the split, so 12||2025-03-01 still has its date at index 2
        // and no rate plan.
        const QStringList parts = keys_.at(i).split(QLatin1Char('|'));
        PriceOverrideChange change;
        change.roomTypeId = parts.value(0).toLongLong();
        if (!parts.value(1).isEmpty()) {
            change.ratePlanId = parts.value(1).toLongLong();
        }
        change.dateFrom = QDate::fromString(parts.value(2), QStringLiteral("yyyy-MM-dd"));
        change.dateTo = change.dateFrom;
        change.price = values_.at(i);
        changes.append(change);
    }
    return changes;
}

}  // namespace price_calendar
