/*
 * Asks the backend for reports over HTTP and turns the JSON answers into records. The daily
 * reports share one path: a public method passes a name, a day and a reader to fetchReport, which
 * sends the request and reads the answer together with its key order. The reports over a range of
 * days send a start and an end instead and are read through readAnswer. fetchManagerReport runs
 * the seven daily ones side by side through attempt, which holds back failures until every answer
 * is in. The guest register skips JSON and returns the raw body.
 */
#include "features/reports/reports_service.h"

#include "core/http_client.h"
#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/json_key_order.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>

namespace {

// The shape fetchReport expects of a reader: it is handed the answer's key order whether or not
// the record has a use for it.
template <typename T>
using ReportReader = std::function<T(const QJsonObject&, const JsonKeyOrder&)>;

// GET /api/report/<name>?date=yyyy-MM-dd, read with the record's reader; the key order of the answer goes
// with it, for the amounts listed by name.
template <typename T>
QCoro::Task<T> fetchReport(QString name, QDate date, ReportReader<T> read) {
    const QueryParams query{{QStringLiteral("date"), pythonDateFmt.format(date)}};
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/report/") + name, query);
    // Stays outside the try block, so what the request or this call throws passes on unchanged;
    // only errors from reading the record get the prefix.
    const QJsonObject object = response.object();
    try {
        // The order has to come from the raw text, because a QJsonObject keeps its keys sorted and
        // no longer knows how the backend listed them.
        co_return read(object, JsonKeyOrder::fromText(response.rawBody));
    } catch (const JsonReadError& error) {
        throw JsonReadError(QStringLiteral("answer.%1").arg(error.message()));
    }
}

// Fits a reader without key order to the ReportReader shape by ignoring the second argument. T
// follows from the function's return type, so callers need not name it.
template <typename T>
ReportReader<T> plainReader(T (*read)(const QJsonObject&)) {
    return [read](const QJsonObject& object, const JsonKeyOrder&) { return read(object); };
}

// Both ends go out as they are, since the range includes them: 1 to 3 March 2025 gives
// start=2025-03-01 and end=2025-03-03.
QueryParams rangeQuery(const ReportRange& range) {
    return {{QStringLiteral("start"), pythonDateFmt.format(range.start)},
            {QStringLiteral("end"), pythonDateFmt.format(range.end)}};
}

// A reader's error names where in the answer it happened.
template <typename T>
T readAnswer(const std::function<T()>& read) {
    try {
        // The callable runs before this function returns, so callers may capture their locals by
        // reference.
        return read();
    } catch (const JsonReadError& error) {
        throw JsonReadError(QStringLiteral("answer.%1").arg(error.message()));
    }
}

using Failures = std::array<std::exception_ptr, 7>;

// Awaits one of the briefing's requests, keeping its failure in its own slot.
template <typename T>
QCoro::Task<std::optional<T>> attempt(QCoro::Task<T> task, std::shared_ptr<Failures> failures, int slot) {
    // Nothing thrown by the request escapes from here; the caller learns of a failure from the
    // slot and the empty result.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        (*failures)[slot] = std::current_exception();
    }
    co_return std::nullopt;
}

}  // namespace

QCoro::Task<OccupancyReport> ReportsService::fetchOccupancy(QDate date) {
    return fetchReport(QStringLiteral("occupancy"), date, plainReader(&OccupancyReport::fromJson));
}

QCoro::Task<RevenueReport> ReportsService::fetchRevenue(QDate date) {
    // The record type is named because it cannot be deduced from a lambda. The lambda passes the
    // key order on, which the tax and payment-mode breakdowns need.
    return fetchReport<RevenueReport>(QStringLiteral("revenue"), date,
                                      [](const QJsonObject& object, const JsonKeyOrder& order) {
                                          return RevenueReport::fromJson(object, order);
                                      });
}

QCoro::Task<FoliosReport> ReportsService::fetchFolios(QDate date) {
    return fetchReport(QStringLiteral("folios"), date, plainReader(&FoliosReport::fromJson));
}

QCoro::Task<ExceptionsReport> ReportsService::fetchExceptions(QDate date) {
    return fetchReport(QStringLiteral("exceptions"), date, plainReader(&ExceptionsReport::fromJson));
}

QCoro::Task<ExpensesReport> ReportsService::fetchExpenses(QDate date) {
    return fetchReport(QStringLiteral("expenses"), date, plainReader(&ExpensesReport::fromJson));
}

QCoro::Task<HousekeepingReport> ReportsService::fetchHousekeeping(QDate date) {
    return fetchReport(QStringLiteral("housekeeping"), date, plainReader(&HousekeepingReport::fromJson));
}

QCoro::Task<ChannelMixReport> ReportsService::fetchChannelMix(QDate date) {
    return fetchReport(QStringLiteral("channel-mix"), date, plainReader(&ChannelMixReport::fromJson));
}

QCoro::Task<ManagerReportData> ReportsService::fetchManagerReport(QDate date) {
    // Shared, so the slots live as long as any attempt still holds them. They start out null,
    // which stands for no failure.
    auto failures = std::make_shared<Failures>();
    // Tasks start when created, so all seven requests are on their way before the first answer is awaited.
    auto occupancy = attempt(fetchOccupancy(date), failures, 0);
    auto revenue = attempt(fetchRevenue(date), failures, 1);
    auto folios = attempt(fetchFolios(date), failures, 2);
    auto exceptions = attempt(fetchExceptions(date), failures, 3);
    auto expenses = attempt(fetchExpenses(date), failures, 4);
    auto housekeeping = attempt(fetchHousekeeping(date), failures, 5);
    auto channelMix = attempt(fetchChannelMix(date), failures, 6);
    // The requests already run, so awaiting them one by one takes about as long as the slowest. A
    // failed one gives an empty optional here instead of throwing, so the later ones are still
    // awaited.
    std::optional<OccupancyReport> occupancyReport = co_await std::move(occupancy);
    std::optional<RevenueReport> revenueReport = co_await std::move(revenue);
    std::optional<FoliosReport> foliosReport = co_await std::move(folios);
    std::optional<ExceptionsReport> exceptionsReport = co_await std::move(exceptions);
    std::optional<ExpensesReport> expensesReport = co_await std::move(expenses);
    std::optional<HousekeepingReport> housekeepingReport = co_await std::move(housekeeping);
    std::optional<ChannelMixReport> channelMixReport = co_await std::move(channelMix);
    // Slot order decides, not time: if expenses (4) fails first and revenue (1) later, the revenue
    // failure is thrown.
    for (const std::exception_ptr& failure : *failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    // With every slot null, each optional holds a record and may be dereferenced. The values must
    // follow the field order of ManagerReportData.
    co_return ManagerReportData{*occupancyReport, *revenueReport,      *foliosReport,    *exceptionsReport,
                                *expensesReport,  *housekeepingReport, *channelMixReport};
}

QCoro::Task<QByteArray> ReportsService::fetchGuestRegister(QDate date) {
    const QString day = pythonDateFmt.format(date);
    // The request takes a range, so the same day at both ends asks for that single day.
    const QueryParams query{{QStringLiteral("start"), day}, {QStringLiteral("end"), day}};
    HttpRequest request =
        makeRequest(QStringLiteral("GET"), QStringLiteral("/api/report/guest-register"), std::nullopt, query);
    // The body is CSV, so it must not go through the JSON decoding.
    request.decodeJson = false;
    request.maxAnswerBytes = answer_ceiling::textExport;
    const HttpResponse response = co_await HttpClient::instance().fetch(std::move(request));
    co_return response.rawBody;
}

QCoro::Task<FinanceData> ReportsService::fetchFinance(ReportRange range) {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/report/finance"), rangeQuery(range));
    const QJsonObject object = response.object();
    // Read with the key order of the raw text, as the revenue report is.
    co_return readAnswer<FinanceData>(
        [&] { return FinanceData::fromJson(object, JsonKeyOrder::fromText(response.rawBody)); });
}

QCoro::Task<QList<OrdersToKitchen>> ReportsService::fetchFoodSales(ReportRange range) {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/report/food"), rangeQuery(range));
    // The top level of this answer is an array, so it is read as a list of records and not as one
    // object.
    const QJsonArray array = response.array();
    co_return readAnswer<QList<OrdersToKitchen>>([&] {
        return json::readList<OrdersToKitchen>(array, QStringLiteral("food"), &OrdersToKitchen::fromJson);
    });
}

QCoro::Task<BreakfastReport> ReportsService::fetchBreakfast(ReportRange range) {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/report/breakfast"), rangeQuery(range));
    const QJsonObject object = response.object();
    co_return readAnswer<BreakfastReport>([&] { return BreakfastReport::fromJson(object); });
}
