/*
 * Checks the requests CashierShiftService sends and how it treats the answers, against a scripted
 * backend. Each test scripts replies where the fixture's defaults do not fit, awaits a service
 * call and then looks at the last recorded request, the parsed result or the exception. Paths, key
 * order, two-decimal amounts and left-out keys are all part of what is held fixed.
 */
#include "features/cashier_shift/cashier_shift_service.h"
#include "core/json_read.h"
#include "shift_fixtures.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

namespace {

class CashierShiftServiceTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        backend.on("POST", "/api/shift/close", ScriptedReply::json(200, shiftfx::shift()));
        backend.on("POST", "/api/shift/42/force-close", ScriptedReply::json(200, shiftfx::shift()));
        backend.on("GET", "/api/shift/", ScriptedReply::json(200, QJsonArray{shiftfx::shift()}));
    }
    // Needs at least one recorded request, since QList::last() may not be called on an empty list;
    // await a service call first.
    RecordedRequest last() const { return backend.requests().last(); }
};

TEST_F(CashierShiftServiceTest, CloseAndForceCloseSendTheCountWithTwoDecimalsInTheirOrder) {
    await(CashierShiftService::forceClose(42, 500_money, 50_money, "Bag short", ""));
    EXPECT_EQ(last().path, "/api/shift/42/force-close");
    EXPECT_EQ(last().json().toObject(), (QJsonObject{{"declared_cash", "500.00"},
                                                     {"closing_float", "50.00"},
                                                     {"notes", "Bag short"},
                                                     {"handover_notes", ""}}));
    // QJsonObject ignores key order when comparing and writes its keys sorted, so only the raw
    // text can show that declared_cash comes before closing_float.
    EXPECT_EQ(
        last().body,
        R"({"declared_cash":"500.00","closing_float":"50.00","notes":"Bag short","handover_notes":""})");

    // Without a closing float the key is absent from the body, not null or zero. The zero float
    // further down is the opposite case and must be sent as "0.00".
    await(CashierShiftService::close(250.50_money, std::nullopt, "", "Room 204"));
    EXPECT_EQ(last().path, "/api/shift/close");
    EXPECT_EQ(last().json().toObject(),
              (QJsonObject{{"declared_cash", "250.50"}, {"notes", ""}, {"handover_notes", "Room 204"}}));

    // A float of nothing is still a float.
    await(CashierShiftService::close(1_money, Money(), "", ""));
    EXPECT_EQ(last().json().toObject().value("closing_float"), "0.00");
}

TEST_F(CashierShiftServiceTest, OpenRelabelAndTheReadsUseTheirExactPaths) {
    backend.on("POST", "/api/shift/open", ScriptedReply::json(201, shiftfx::shift()));
    backend.on("POST", "/api/shift/relabel", ScriptedReply::json(200, shiftfx::shift(42, "Night")));
    backend.on("GET", "/api/shift/42", ScriptedReply::json(200, QJsonObject{{"shift", shiftfx::shift()}}));
    backend.on("GET", "/api/shift/report", ScriptedReply::json(200, shiftfx::report()));

    await(CashierShiftService::open("Morning", 100_money));
    // Notes go out as an empty string although the caller gave none.
    EXPECT_EQ(last().body, R"({"opening_float":"100.00","label":"Morning","notes":""})");
    EXPECT_EQ(await(CashierShiftService::relabel("Night")).label, "Night");
    EXPECT_EQ(last().json().toObject(), (QJsonObject{{"label", "Night"}}));

    const ShiftDetail detail = await(CashierShiftService::fetch(42));
    EXPECT_EQ(last().path, "/api/shift/42");
    EXPECT_FALSE(detail.totals.has_value());

    await(CashierShiftService::list(QDate(2025, 3, 1), QDate(2025, 3, 14), false));
    EXPECT_EQ(last().path, "/api/shift/");
    // Comparing the whole list also proves that variance_only is absent when the flag is false,
    // not sent as "false".
    EXPECT_EQ(last().query, (QList<QPair<QString, QString>>{{"start", "2025-03-01"}, {"end", "2025-03-14"}}));
    await(CashierShiftService::list(QDate(2025, 3, 1), QDate(2025, 3, 14), true));
    EXPECT_EQ(last().queryValue("variance_only"), "true");

    await(CashierShiftService::report(QDate(2025, 3, 4), "Night Shift"));
    EXPECT_EQ(last().query,
              (QList<QPair<QString, QString>>{{"date", "2025-03-04"}, {"label", "Night Shift"}}));
}

TEST_F(CashierShiftServiceTest, AnswersOfTheWrongShapeFail) {
    // Replaces the list reply from SetUp. An object wrapping the items must not pass as an empty
    // list.
    backend.on("GET", "/api/shift/", ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{}}}));
    EXPECT_THROW(await(CashierShiftService::list(QDate(2025, 3, 1), QDate(2025, 3, 2), false)),
                 JsonReadError);
    // An empty shifts list is acceptable by itself; the answer fails because require_open_shift is
    // missing.
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, QJsonObject{{"shifts", QJsonArray{}}}));
    EXPECT_THROW(await(CashierShiftService::current()), JsonReadError);
}

}  // namespace
