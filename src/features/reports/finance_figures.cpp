/*
 * Turns FinanceData into what the finance overview shows: slices for invoices and expenses, and
 * rows for the payment modes. Slices are filtered and sorted first and coloured afterwards, so a
 * colour belongs to a rank and not to a category. Labels come from the user's configuration, then
 * from the built-in tables, then from the bare code. Nothing is stored between calls, and the
 * report passed in is left as it is.
 */
#include "features/reports/finance_figures.h"

#include "session/user_config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// A plain character pointer instead of a QString lets the tables below be compile-time constants.
struct FallbackLabel {
    qint64 code;
    const char* label;
};

constexpr std::array invoiceFallback{FallbackLabel{1, "Restaurant"}, FallbackLabel{2, "Room"},
                                     FallbackLabel{3, "Room service"}, FallbackLabel{4, "Hall"}};

constexpr std::array expenseFallback{FallbackLabel{10, "Electricity"},
                                     FallbackLabel{20, "Water"},
                                     FallbackLabel{30, "Other utilities"},
                                     FallbackLabel{40, "Govt fees & taxes"},
                                     FallbackLabel{50, "Rent / Lease"},
                                     FallbackLabel{60, "Maintenance & repairs"},
                                     FallbackLabel{70, "Housekeeping supplies"},
                                     FallbackLabel{80, "Kitchen / Restaurant supplies"},
                                     FallbackLabel{90, "Office supplies"},
                                     FallbackLabel{100, "Staff salaries"},
                                     FallbackLabel{110, "Marketing"},
                                     FallbackLabel{120, "Insurance"},
                                     FallbackLabel{130, "Professional fees"},
                                     FallbackLabel{140, "Other purchase"},
                                     FallbackLabel{150, "Other"}};

// The codes have gaps, such as 5, 7 and 10, so the tables are searched by code and cannot be
// indexed by it.
constexpr std::array paymentModeFallback{FallbackLabel{1, "Cash"},
                                         FallbackLabel{2, "Credit"},
                                         FallbackLabel{3, "Wire transfer"},
                                         FallbackLabel{4, "Card"},
                                         FallbackLabel{5, "UPI / QR"},
                                         FallbackLabel{7, "NC / Complimentary"},
                                         FallbackLabel{10, "OTA / Third party"}};

// The size is a template parameter so that one search serves tables of different lengths. An
// unknown code gives an empty result, which leaves the last resort to the caller.
template <std::size_t N>
std::optional<QString> fallbackLabel(const std::array<FallbackLabel, N>& table, qint64 code) {
    for (const FallbackLabel& entry : table) {
        if (entry.code == code) {
            return QString::fromUtf8(entry.label);
        }
    }
    return std::nullopt;
}

// Marks the row that financeCashRows() puts first whatever its amounts.
constexpr qint64 cashCode = 1;
// The number of expense categories that get their own slice before the rest are added together.
constexpr qsizetype expenseSliceLimit = 6;

// Entries that moved more than half a cent either way, largest first (ties keep the answer's order).
CodeMap<Money> withMoneyLargestFirst(CodeMap<Money> entries) {
    // The size test ignores the sign but the sort does not: 300, 0 and -50 become 300 and -50,
    // with negative totals at the end. The list was passed by value, so the caller's entries stay
    // untouched.
    entries.removeIf([](const QPair<qint64, Money>& entry) { return !aboveHalfCent(entry.second.abs()); });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return entries;
}

}  // namespace

QString financeSliceColor(qsizetype position) {
    static const std::array<const char*, 7> palette{"#9929EA", "#F45B26", "#FF3F7F", "#0065F8",
                                                    "#06D001", "#E2852E", "#0079FF"};
    // Colours repeat after seven, so position 7 has the colour of position 0. The position must
    // not be negative, because the remainder would be negative too and at() would throw.
    return QString::fromLatin1(palette.at(static_cast<std::size_t>(position % 7)));
}

QString financeLabelFor(const QList<PyTupleIntStr>& configured, qint64 code, FinanceCodeKind kind) {
    // The first configured pair with the code wins, so the user's own wording replaces the
    // built-in label.
    for (const PyTupleIntStr& pair : configured) {
        if (pair.code == code) {
            return pair.label;
        }
    }
    std::optional<QString> fallback;
    // The kind is needed because codes overlap: 10 is "Electricity" among expenses and "OTA /
    // Third party" among payment modes.
    switch (kind) {
        case FinanceCodeKind::invoiceCategory:
            fallback = fallbackLabel(invoiceFallback, code);
            break;
        case FinanceCodeKind::expenseCategory:
            fallback = fallbackLabel(expenseFallback, code);
            break;
        case FinanceCodeKind::paymentMode:
            fallback = fallbackLabel(paymentModeFallback, code);
            break;
    }
    // A code found in neither place still gets a readable name, such as "#42".
    return fallback.value_or(QStringLiteral("#%1").arg(code));
}

QList<FinanceSlice> financeInvoiceSlices(const FinanceData& data, const UserConfig& config) {
    CodeMap<Money> totals;
    for (const auto& [code, entry] : data.totalByInvoiceCategory) {
        // Only the total is charted; tax and discount are left behind here.
        totals.append({code, entry.total});
    }
    QList<FinanceSlice> slices;
    for (const auto& [code, total] : withMoneyLargestFirst(totals)) {
        // The size is read before the new slice is added, so the largest entry gets position 0 and
        // the first colour.
        slices.append({financeLabelFor(config.invoiceTypes, code, FinanceCodeKind::invoiceCategory), total,
                       financeSliceColor(slices.size())});
    }
    return slices;
}

QList<FinanceSlice> financeExpenseSlices(const FinanceData& data, const UserConfig& config) {
    const CodeMap<Money> amounts = withMoneyLargestFirst(data.totalByExpenseCategory);
    QList<FinanceSlice> slices;
    Money rest;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        const auto& [code, amount] = amounts.at(i);
        if (i < expenseSliceLimit) {
            slices.append({financeLabelFor(config.expenseCategories, code, FinanceCodeKind::expenseCategory),
                           amount, financeSliceColor(i)});
        } else {
            // The list is sorted, so what is added together here are the smallest entries. With
            // eight categories, six get slices and the last two are summed.
            rest += amount;
        }
    }
    // Tests the number of categories and not the sum, so exactly six give no extra slice. The
    // fixed colour sets this slice apart from the ranked ones.
    if (amounts.size() > expenseSliceLimit) {
        slices.append({QStringLiteral("Other"), rest, QString::fromLatin1(finance_colors::other)});
    }
    return slices;
}

int financeSharePercent(Money value, Money total) {
    // A zero total would mean dividing by zero, and a share of a negative total has no useful
    // meaning.
    if (!total.isPositive()) {
        return 0;
    }
    // Each share is rounded by itself, halves away from zero, so shares need not add up to 100:
    // three equal parts give 33 each.
    return static_cast<int>(std::lround(value.toDouble() * 100.0 / total.toDouble()));
}

QList<FinanceCashRow> financeCashRows(const FinanceData& data, const UserConfig& config) {
    QList<qint64> codes;
    for (const auto& entry : data.paymentModesSum) {
        codes.append(entry.first);
    }
    // Adds the modes that occur only among expenses, after those with money coming in, so each
    // side can have codes the other lacks.
    for (const auto& entry : data.expensePaymentModesSum) {
        if (!codes.contains(entry.first)) {
            codes.append(entry.first);
        }
    }
    const auto amountOf = [](const CodeMap<Money>& map, qint64 code) {
        for (const auto& entry : map) {
            if (entry.first == code) {
                return entry.second;
            }
        }
        // A mode used on one side only gets a zero amount on the other.
        return Money();
    };
    QList<FinanceCashRow> rows;
    for (qint64 code : codes) {
        const FinanceCashRow row{
            code, financeLabelFor(config.paymentModes, code, FinanceCodeKind::paymentMode),
            amountOf(data.paymentModesSum, code), amountOf(data.expensePaymentModesSum, code)};
        // The two sides are tested separately, so a mode with 500 in and 500 out keeps its row
        // although the two cancel out.
        if (!belowHalfCent(row.moneyIn.abs()) || !belowHalfCent(row.moneyOut.abs())) {
            rows.append(row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FinanceCashRow& a, const FinanceCashRow& b) {
        // True only when exactly one of the two rows is cash, which then goes first. In other
        // cases the larger gross decides, and equal ones keep the order in which the codes were
        // collected.
        if ((a.code == cashCode) != (b.code == cashCode)) {
            return a.code == cashCode;
        }
        return a.gross() > b.gross();
    });
    return rows;
}

QString financeCountText(qint64 count, const QString& singular, const QString& plural) {
    // Only 1 takes the singular; 0 takes the plural.
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? singular : plural);
}
