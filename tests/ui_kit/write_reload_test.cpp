/*
 * Checks which views are loaded again after a write whose outcome is unknown. A view registers its
 * reload through setWriteReload(), and counters shared with those reloads tell which ones ran. The
 * first test submits a form lying over a list and holds back the list's reply to watch the form
 * wait for it. The second calls reloadAfterUnknownWrite() directly, starting from different
 * widgets in a stack of pages.
 */
#include "shared/ui/write_reload.h"
#include "router/ui/navigator.h"
#include "shared/backend_error.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "test_helpers.h"

#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A view's reload as a list's is: a GET the test backend may hold back, so the test sees the form wait.
QCoro::Task<> reloadList(QString path, std::shared_ptr<int> reloads) {
    // Counted before the request, so the counter shows that the reload began even while its reply
    // is held back. Path and counter are taken by value because a coroutine does not extend the
    // life of what a reference parameter names, and a temporary path would be gone after the first
    // suspension.
    ++*reloads;
    co_await HttpClient::instance().get(path);
}

// Finishes without a request, for views where the count is all that matters.
QCoro::Task<> countReload(std::shared_ptr<int> reloads) {
    ++*reloads;
    co_return;
}

// A base page with an expense list (a view that declares its reload) and a hidden tab with another, and a
// navigator to push forms over it.
class WriteReloadTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        backend.on("GET", "/api/expense/", ScriptedReply::json(200, QJsonObject{{"results", 1}}));
        navigator = std::make_unique<Navigator>(QStringLiteral("test"));
        navigator->setBase([this] {
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            list = new QWidget;
            // Captures a copy of the shared counter and not the fixture, so the counter lives as
            // long as the view keeps its reload.
            setWriteReload(list, [reloads = listReloads] { return reloadList("/api/expense/", reloads); });
            auto* tabs = new QTabWidget;
            tabs->addTab(new QWidget, QStringLiteral("Shown"));
            auto* hiddenTab = new QWidget;
            setWriteReload(hiddenTab, [reloads = hiddenReloads] { return countReload(reloads); });
            // Added second, so the first tab stays current and this one is not on screen.
            tabs->addTab(hiddenTab, QStringLiteral("Hidden"));
            layout->addWidget(list);
            layout->addWidget(tabs);
            return page;
        });
        navigator->resize(900, 700);
        navigator->show();
    }

    // A form pushed over the list, as "Add expense" is, that posts through the given client.
    FullPageForm* pushForm(HttpClient* through) {
        (void)navigator->push([this, through] {
            auto* fields = new QWidget;
            auto* layout = new QVBoxLayout(fields);
            // Assigned while push() builds the page, which lets the test watch the form's
            // submitting state.
            form = new FormState(fields);
            layout->addWidget(
                new FormTextField(form, QStringLiteral("amount"), {.label = QStringLiteral("Amount")}));
            auto* page = new FullPageForm(form, fields, QStringLiteral("Add expense"), QStringLiteral("Add"));
            // Captures the client as a raw pointer, so the client has to outlive the request.
            page->setSubmitAction([through](QVariantMap values) -> QCoro::Task<> {
                co_await through->post(QStringLiteral("/api/expense/"), QJsonObject::fromVariantMap(values));
            });
            return page;
        });
        // Relies on push() having built the page by the time it returns. The cast gives null if
        // the top page is of another kind.
        return qobject_cast<FullPageForm*>(navigator->top());
    }

    std::unique_ptr<Navigator> navigator;
    QPointer<QWidget> list;
    QPointer<FormState> form;
    std::shared_ptr<int> listReloads = std::make_shared<int>(0);
    std::shared_ptr<int> hiddenReloads = std::make_shared<int>(0);
};

TEST_F(WriteReloadTest, OnlyAWriteOfUnknownOutcomeReloadsTheListBeneathAndWaitsForIt) {
    HttpClient offline(QUrl("http://127.0.0.1:1"));
    const struct {
        const char* name;
        std::optional<ScriptedReply> reply;  // none: the request never leaves (connection refused)
        // True just for the lost answer, where the server may have stored the expense. A 400 or a
        // refused connection tells that nothing was written, so the list is still right.
        bool reloads;
        QString error;
    } cases[] = {
        {"answer lost", ScriptedReply::dropped(), true,
         connectionErrorText() + "\n\n" + unknownWriteOutcomeText()},
        {"refused", ScriptedReply::json(400, QJsonObject{{"detail", "The day is closed."}}), false,
         QStringLiteral("The day is closed.")},
        {"never left", std::nullopt, false, connectionErrorText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the counts over, so the two requests waited for below are this case's POST and
        // the list's GET.
        backend.clearRequests();
        *listReloads = 0;
        if (c.reply) {
            backend.on("POST", "/api/expense/", *c.reply);
        }
        // Held back so that the form can be seen waiting; with an immediate reply the reload could
        // be over before the checks ran.
        backend.onOnce("GET", "/api/expense/", ScriptedReply::json(200, QJsonObject{}).heldBack());
        FullPageForm* page = pushForm(c.reply ? client.get() : &offline);
        auto* amount = page->findChild<QLineEdit*>(QStringLiteral("amount_input"));
        auto* submit = page->findChild<WideSubmitButtonWithLoading*>(QStringLiteral("form_submit"));
        QTest::keyClicks(amount, QStringLiteral("12.50"));
        // Submitted as the button does (a click right after the last case's page closed is kept from it).
        page->submit();
        // Reads the text afresh at each call, because waitUntil() polls it until the error
        // appears.
        const auto strip = [page] {
            return page->findChild<FormError*>(QStringLiteral("form_error"))->text();
        };
        ASSERT_TRUE(waitUntil([&] { return !strip().isEmpty(); })) << "no error shown";
        EXPECT_EQ(strip(), c.error);
        // A request through the offline client does not reach the backend, so its count stays 0.
        EXPECT_EQ(backend.count("POST", "/api/expense/"), c.reply ? 1 : 0);
        EXPECT_EQ(amount->text(), QStringLiteral("12.50")) << "what was typed is kept";
        if (c.reloads) {
            ASSERT_TRUE(backend.waitForRequests(2)) << "the list beneath was not loaded again";
            // The reload has begun but its reply is still held, so submitting has to last until
            // releaseHeld() lets the list finish. Otherwise the expense could be sent again before
            // the list shows whether the first one arrived.
            EXPECT_TRUE(form->isSubmitting()) << "Submit works again before the list shows the outcome";
            EXPECT_TRUE(submit->isLoading());
            backend.releaseHeld();
            ASSERT_TRUE(waitUntil([&] { return !form->isSubmitting(); }))
                << "Submit still off after the list was loaded";
        }
        EXPECT_FALSE(submit->isLoading());
        EXPECT_EQ(*listReloads, c.reloads ? 1 : 0);
        EXPECT_EQ(*hiddenReloads, 0) << "a view on a hidden tab was loaded";
        backend.releaseHeld();
        // Returns to the base page, so the next case pushes its form over the same list.
        navigator->pop();
    }
}

// Where the write came from decides what is loaded again: the views shown on its own page (a dialog belongs
// to the page it was opened from), else those of the nearest page beneath it that has some.
TEST(WriteReloadPlaces, TheNearestPageThatShowsViewsIsReloaded) {
    auto baseReloads = std::make_shared<int>(0);
    auto middleReloads = std::make_shared<int>(0);
    Navigator navigator(QStringLiteral("places"));
    QPointer<QWidget> base;
    navigator.setBase([&] {
        base = new QWidget;
        auto* view = new QWidget(base);
        setWriteReload(view, [baseReloads] { return countReload(baseReloads); });
        return base.data();
    });
    navigator.show();
    QPointer<QWidget> middle;
    (void)navigator.push([&] {
        middle = new QWidget;
        setWriteReload(middle, [middleReloads] { return countReload(middleReloads); });
        return middle.data();
    });
    QPointer<QWidget> bare;
    (void)navigator.push([&] {
        bare = new QWidget;
        return bare.data();
    });
    // Its parent makes it part of the base page, although two other pages now lie over that one.
    auto* dialog = new QDialog(base);

    // The search ends at the nearest page with views: from the bare page the middle one is loaded
    // and the base is not. A null widget belongs to no page, so nothing is loaded.
    const struct {
        const char* origin;
        QWidget* widget;
        int base;
        int middle;
    } cases[] = {
        {"a page without views, over one with", bare, 0, 1},
        {"a page with views of its own", middle, 0, 1},
        {"a dialog opened from the base page", dialog, 1, 0},
        {"outside every stack", nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        *baseReloads = 0;
        *middleReloads = 0;
        // Runs the coroutine to its end, so both counters are final when they are compared.
        await(reloadAfterUnknownWrite(c.widget));
        EXPECT_EQ(*baseReloads, c.base);
        EXPECT_EQ(*middleReloads, c.middle);
    }
}

}  // namespace
