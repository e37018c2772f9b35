#pragma once

#include "core/money.h"
#include "shared/models/price_calendar_models.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The rules of the price calendar screen that need no widgets.
namespace price_calendar {

constexpr int kWindowNights = 14;
constexpr int kPickerDays = 730;

// "<room type>|<rate plan or empty>|yyyy-MM-dd": one night of one price row.
QString editKey(qint64 roomTypeId, std::optional<qint64> ratePlanId, QDate night);

// The grid's price format: thousands commas, up to two decimals (a currency's own three where it has them),
// no trailing zeros (1,234.5; 120).
QString priceText(Money price);
// The start text of the edit field: the grid's text without its commas.
QString editText(Money price);
// A typed price: a number that is not negative, with no more decimals than the property's amounts are sent
// with, else none.
std::optional<Money> readPrice(const QString& text);

// The window's first night after a step of 14 nights back (-1) or forward (+1), never before today.
QDate pagedStart(QDate start, int delta, QDate today);

// Unsaved price changes in the order they were first made; a none value returns the night to the rule.
class PendingEdits {
public:
    bool isEmpty() const { return keys_.isEmpty(); }
    qsizetype count() const { return keys_.size(); }
    bool contains(const QString& key) const { return keys_.contains(key); }
    std::optional<Money> value(const QString& key) const;

    // A confirmed price: kept when the night is overridden on the backend or the price differs from the
    // stored one; typing the stored price back into a night without override undoes the edit.
    void confirm(const QString& key, const PriceCalendarNight& night, Money price);
    // Back to the rule: an override to drop when the backend holds one, else simply no edit.
    void resetToRule(const QString& key, const PriceCalendarNight& night);
    void clear();

    // The price a cell shows and whether it shows as overridden.
    Money shownPrice(const QString& key, const PriceCalendarNight& night) const;
    bool shownOverridden(const QString& key, const PriceCalendarNight& night) const;

    // One change per pending night, in the order the edits were first made.
    QList<PriceOverrideChange> changes() const;

private:
    void set(const QString& key, std::optional<Money> value);
    void remove(const QString& key);

    QList<QString> keys_;
    QList<std::optional<Money>> values_;
};

}  // namespace price_calendar
