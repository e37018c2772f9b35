#include "back_office_journey.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/form_error.h"
#include "shared/ui/wide_submit_button_with_loading.h"

#include <QPointer>

namespace {

// The expenses shown whose amount reads this way.
int expensesOf(DvDataTable* table, const QString& amount) {
    int count = 0;
    for (const QString& key : table->shownRowKeys()) {
        for (int column = 0; column < 8; ++column) {
            const std::optional<DvCell> cell = table->cellOfRow(key, column);
            if (cell && cell->text.contains(amount)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// An expense on a link that loses answers: the demo saves it and drops the connection unanswered. It is saved
// once; the form stays open with what was typed and says the save may have gone through; the list beneath is
// loaded again and shows the expense once; and Save works again only after that.
TEST_F(BackOfficeJourney, AnExpenseWhoseAnswerIsLostIsSavedOnceAndTheListShowsIt) {
    QWidget* list = open(QStringLiteral("/expenses/home"), QStringLiteral("expenses_list"));
    ASSERT_TRUE(list);
    auto* table = app.waitFor<DvDataTable>(QStringLiteral("expenses_table"), 10000);
    ASSERT_TRUE(table);
    ASSERT_EQ(expensesOf(table, QStringLiteral("43.21")), 0);
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_expense")));
    QPointer<QWidget> form = app.waitFor(QStringLiteral("expense_form"), 10000);
    ASSERT_TRUE(form);
    ASSERT_TRUE(chooseFirst(QStringLiteral("category")));
    ASSERT_TRUE(chooseFirst(QStringLiteral("paymentMode")));
    ASSERT_TRUE(fill(QStringLiteral("amount"), QStringLiteral("43.21")));

    app.backend().dropAnswerNext([](const RecordedRequest& request) {
        return request.method == QLatin1String("POST") && request.path == QLatin1String("/api/expense/");
    });
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    ASSERT_TRUE(app.waitUntil([&] {
        auto* strip = form ? form->findChild<FormError*>(QStringLiteral("form_error")) : nullptr;
        return strip && strip->isVisible() && strip->text().contains(unknownWriteOutcomeText());
    })) << "the form does not say that the save may have gone through";
    EXPECT_EQ(app.writeLinesSince(since), QStringList{QStringLiteral("POST /api/expense/")});
    EXPECT_TRUE(app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/expense/"), since, 10000))
        << "the list beneath was not loaded again";
    auto* submit = form->findChild<WideSubmitButtonWithLoading*>(QStringLiteral("form_submit"));
    ASSERT_TRUE(submit);
    EXPECT_TRUE(app.waitUntil([&] { return !submit->isLoading() && submit->isEnabled(); }, 10000))
        << "Save does not work again after the reload";
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("amount_input"))->text(), QStringLiteral("43.21"));
    app.shot(QStringLiteral("lost_answer_expense"));

    app.key(Qt::Key_Escape, Qt::NoModifier, form);
    ASSERT_TRUE(app.waitUntil([&] { return !form || !form->isVisible(); }));
    EXPECT_TRUE(app.waitUntil([&] { return expensesOf(table, QStringLiteral("43.21")) == 1; }))
        << "the list shows the expense the backend saved, once";
}

}  // namespace
