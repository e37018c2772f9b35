/*
 * Drives a full-page form from typing to the backend's answer, and checks how such a form is left
 * when it sits on a navigator. The fixture builds a company form over a shared FormState and gives
 * it a submit action that posts the collected values to a scripted backend. The tests type and
 * click as a user would, then look at the requests sent, the messages at the fields, the error
 * strip and the submit button. A submit runs as a coroutine, so its outcome is read only after
 * isSubmitting has turned false.
 */
#include "shared/ui/full_page_form.h"
#include "router/ui/navigator.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "test_helpers.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A full-page company form whose submit posts the collected values, as feature forms do.
class FullPageFormTest : public BackendTest {
protected:
    void SetUp() override {
        // This override replaces the base class's SetUp, which therefore has to be called here,
        // before the form is built.
        BackendTest::SetUp();
        auto* fields = new QWidget;
        auto* layout = new QVBoxLayout(fields);
        layout->addWidget(
            new FormTextField(&form, QStringLiteral("name"),
                              {.label = QStringLiteral("Name"), .validator = Validators::required()}));
        // The text "-5" passes the numeric check and fails the minimum of 0. The converter turns
        // the typed text into a number, so "2500" is posted as 2500.0 and not as a string.
        layout->addWidget(new FormTextField(
            &form, QStringLiteral("credit_limit"),
            {.label = QStringLiteral("Credit limit"),
             .validator = Validators::compose({Validators::numeric(), Validators::min(0)}),
             .converter = [](const QVariant& raw) { return QVariant(raw.toString().toDouble()); }}));
        page = std::make_unique<FullPageForm>(&form, fields, QStringLiteral("New company"),
                                              QStringLiteral("Save"));
        // The values are taken by copy, so they live in the coroutine's own frame while it waits
        // for the answer. The lambda captures nothing that could go away in the meantime.
        page->setSubmitAction([](QVariantMap values) -> QCoro::Task<> {
            co_await HttpClient::instance().post(QStringLiteral("/api/credit/companies/"),
                                                 QJsonObject::fromVariantMap(values));
        });
        page->resize(900, 700);
        page->show();
    }

    // Finds the editor by its object name, the field's name followed by "_input". A name without a
    // field gives null.
    QLineEdit* input(const QString& name) {
        return page->findChild<QLineEdit*>(name + QStringLiteral("_input"));
    }
    QLabel* fieldError(const QString& name) {
        return page->findChild<QLabel*>(name + QStringLiteral("_error"));
    }
    FormError* strip() { return page->findChild<FormError*>(QStringLiteral("form_error")); }
    WideSubmitButtonWithLoading* submitButton() {
        return page->findChild<WideSubmitButtonWithLoading*>(QStringLiteral("form_submit"));
    }

    // Declared before the page, so the page and its fields are destroyed first, while the state
    // they point to still stands.
    FormState form;
    std::unique_ptr<FullPageForm> page;
};

TEST_F(FullPageFormTest, InvalidFieldsSendNothingAndShowTheirMessages) {
    QTest::keyClicks(input(QStringLiteral("credit_limit")), QStringLiteral("-5"));
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    // Lets queued work run first, so that a request sent late would be seen by the count below.
    QCoreApplication::processEvents();

    EXPECT_EQ(backend.requests().size(), 0);
    EXPECT_TRUE(fieldError(QStringLiteral("name"))->isVisible());
    EXPECT_EQ(fieldError(QStringLiteral("name"))->text(), QStringLiteral("This field cannot be empty."));
    EXPECT_EQ(fieldError(QStringLiteral("credit_limit"))->text(),
              QStringLiteral("Value must be greater than or equal to 0."));
    EXPECT_TRUE(input(QStringLiteral("name"))->hasFocus()) << "the first failing field takes the focus";
    // Messages about single fields stay at the fields; the strip is for what the backend refuses.
    EXPECT_FALSE(strip()->isVisible());

    // Correcting a field clears its message as the user types.
    QTest::keyClicks(input(QStringLiteral("name")), QStringLiteral("Acme"));
    EXPECT_FALSE(fieldError(QStringLiteral("name"))->isVisible());
}

TEST_F(FullPageFormTest, RefusalShowsInTheStripAndKeepsWhatWasTyped) {
    backend.on(
        QStringLiteral("POST"), QStringLiteral("/api/credit/companies/"),
        ScriptedReply::json(400, QJsonObject{{"detail", "A company with this tax number already exists."}}));
    QTest::keyClicks(input(QStringLiteral("name")), QStringLiteral("Acme Travel"));
    QTest::keyClicks(input(QStringLiteral("credit_limit")), QStringLiteral("2500"));

    // Enter in a single-line field submits like the button.
    QTest::keyClick(input(QStringLiteral("credit_limit")), Qt::Key_Return);
    // The key press has already started the coroutine, which is now waiting for the answer. That
    // makes this the moment to see the button disabled.
    ASSERT_TRUE(form.isSubmitting());
    EXPECT_FALSE(submitButton()->isEnabled()) << "a running submit cannot be pressed again";
    ASSERT_TRUE(waitUntil([&] { return !form.isSubmitting(); }));

    ASSERT_EQ(backend.count(QStringLiteral("POST"), QStringLiteral("/api/credit/companies/")), 1);
    const QJsonObject sent = backend.requests().first().json().toObject();
    EXPECT_EQ(sent.value("name").toString(), QStringLiteral("Acme Travel"));
    EXPECT_EQ(sent.value("credit_limit").toDouble(), 2500.0);

    EXPECT_TRUE(strip()->isVisible());
    EXPECT_EQ(strip()->text(), QStringLiteral("A company with this tax number already exists."));
    EXPECT_EQ(input(QStringLiteral("name"))->text(), QStringLiteral("Acme Travel"));
    EXPECT_EQ(input(QStringLiteral("credit_limit"))->text(), QStringLiteral("2500"));
    EXPECT_TRUE(submitButton()->isEnabled());
    EXPECT_EQ(submitButton()->text(), QStringLiteral("Save"));

    // The next attempt starts with a clear strip and succeeds.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/credit/companies/"),
               ScriptedReply::json(201, QJsonObject{{"id", 7}}));
    // Nothing is typed again: the values kept after the refusal are sent a second time, which
    // brings the count of posts to 2.
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    // Checked before the answer is in, so it is the start of the attempt that clears the strip and
    // not its success.
    EXPECT_FALSE(strip()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !form.isSubmitting(); }));
    EXPECT_EQ(backend.count(QStringLiteral("POST"), QStringLiteral("/api/credit/companies/")), 2);
    EXPECT_FALSE(strip()->isVisible());
}

}  // namespace

namespace {

// A form as a feature builds one: its state lives with the page.
FullPageForm* formPage(const QString& title) {
    auto* state = new FormState;
    auto* fields = new QWidget;
    auto* layout = new QVBoxLayout(fields);
    layout->addWidget(new FormTextField(state, QStringLiteral("name"), {.label = QStringLiteral("Name")}));
    auto* page = new FullPageForm(state, fields, title, QStringLiteral("Save"));
    // The state has to exist before the fields and the page that use it, so it gets its parent
    // only now. From here on it is deleted with the page.
    state->setParent(page);
    return page;
}

}  // namespace

// The frame carries the way back: a form pushed on a stack shows the back button at every width, with or
// without a title of its own, and the button closes it; a form shown in place (a tab's form) shows none.
TEST(FullPageFormFrameTest, APushedFormIsLeftByItsBackButtonAtEveryWidth) {
    // Four widths with two titles each make eight runs, each with a navigator of its own.
    for (const int width : {500, 699, 700, 1400}) {
        for (const QString& title : {QString(), QStringLiteral("New company")}) {
            SCOPED_TRACE(QStringLiteral("%1 px, title \"%2\"").arg(width).arg(title).toStdString());
            Navigator navigator(QStringLiteral("forms"));
            navigator.resize(width, 600);
            navigator.setBase([&] { return formPage(title); });
            navigator.show();
            QCoreApplication::processEvents();
            const auto* inPlace =
                navigator.basePage()->findChild<QAbstractButton*>(QStringLiteral("app_bar_leading"));
            // Passes both when the button was never made and when it is only hidden.
            EXPECT_TRUE(!inPlace || !inPlace->isVisibleTo(&navigator)) << "a form in place has no way back";

            FullPageForm* pushed = nullptr;
            // The factory also stores the page it returns, which gives the test a typed pointer to
            // it.
            navigator.push([&] { return pushed = formPage(title); });
            QCoreApplication::processEvents();
            auto* back = pushed->findChild<QAbstractButton*>(QStringLiteral("app_bar_leading"));
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(back->isVisibleTo(&navigator));
            EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
            // The click closes the page that holds the button, so neither pointer is used after
            // this.
            QTest::mouseClick(back, Qt::LeftButton);
            EXPECT_FALSE(navigator.canPop()) << "the back button closes the form";
        }
    }
}
