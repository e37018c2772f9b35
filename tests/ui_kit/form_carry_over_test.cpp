#include "router/ui/navigator.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/page_carry_over.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "test_helpers.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A page whose form fills itself after it opens, as forms that load a record or their choices do: the
// "guest" field from a loaded record through the form state, the "vendor" field made anew once the full list
// of vendors arrives. A second form and a form inside a dialog of the page stand beside it.
class LateFillingPage : public QWidget {
public:
    LateFillingPage() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new FormTextField(form, QStringLiteral("note"), {.label = QStringLiteral("Note")}));
        layout->addWidget(
            new FormTextField(form, QStringLiteral("guest"), {.label = QStringLiteral("Guest")}));
        vendorRow = new QVBoxLayout;
        layout->addLayout(vendorRow);
        buildVendor({{QStringLiteral("1"), QStringLiteral("Seeded"), 1}});
        layout->addWidget(
            new FormTextField(second, QStringLiteral("note"), {.label = QStringLiteral("Other")}));
        auto* dialog = new QDialog(this);
        new FormTextField(dialogForm, QStringLiteral("note"), {.label = QStringLiteral("In a dialog")},
                          dialog);
        dialogForm->setParent(dialog);
        QTimer::singleShot(0, this, [this] {
            form->setValue(QStringLiteral("guest"), QStringLiteral("Loaded guest"));
            buildVendor({{QStringLiteral("1"), QStringLiteral("Seeded"), 1},
                         {QStringLiteral("7"), QStringLiteral("Loaded later"), 7}});
            filled = true;
        });
    }
    void buildVendor(const QList<DropdownItem>& items) {
        if (vendor) {
            form->remove(vendor);
            vendor->deleteLater();
        }
        vendor = new SearchableDropdownField(form, QStringLiteral("vendor"),
                                             {.label = QStringLiteral("Vendor"), .items = items});
        vendorRow->addWidget(vendor);
    }
    FormField* field(FormState* of, const char* name) const { return of->field(QString::fromLatin1(name)); }

    FormState* form = new FormState(this);
    FormState* second = new FormState(this);
    FormState* dialogForm = new FormState;
    QVBoxLayout* vendorRow = nullptr;
    QPointer<SearchableDropdownField> vendor;
    bool filled = false;
};

TEST(FormCarryOver, APageBuiltAgainKeepsWhatWasTypedOverItsOwnLateFill) {
    installDesktopConventions();
    QWidget window;
    auto* navigator = new Navigator(QStringLiteral("carry"), &window);
    (new QVBoxLayout(&window))->addWidget(navigator);
    navigator->setBase([] { return new QWidget; });
    window.resize(600, 600);
    window.show();
    navigator->push([] { return new LateFillingPage; });
    auto* page = static_cast<LateFillingPage*>(navigator->top());
    ASSERT_TRUE(waitUntil([&] { return page->filled; }));

    // The user's work over the loaded values, the keyboard left in the second form's field.
    auto* guestEdit = page->field(page->form, "guest")->findChild<QLineEdit*>();
    guestEdit->selectAll();
    QTest::keyClicks(guestEdit, QStringLiteral("Typed guest"));
    page->field(page->form, "vendor")->setRawValue(7);
    page->field(page->form, "note")->setRawValue(QStringLiteral("first"));
    auto* otherEdit = page->field(page->second, "note")->findChild<QLineEdit*>();
    otherEdit->setFocus();
    QTest::keyClicks(otherEdit, QStringLiteral("second"));
    page->field(page->dialogForm, "note")->setRawValue(QStringLiteral("dialog"));

    // Built again, as a change of language does.
    for (const Navigator::Pushed& entry : navigator->takePushed()) {
        navigator->pushRebuilt(entry);
    }
    auto* rebuilt = static_cast<LateFillingPage*>(navigator->top());
    ASSERT_NE(rebuilt, page);
    EXPECT_EQ(rebuilt->field(rebuilt->second, "note")->rawValue(), QStringLiteral("second"));
    EXPECT_EQ(rebuilt->field(rebuilt->dialogForm, "note")->rawValue(), QString())
        << "a form in a dialog took a value from the page's forms";
    // The vendor field made anew with the full list takes the vendor once it stands.
    ASSERT_TRUE(
        waitUntil([&] { return rebuilt->filled && rebuilt->form->value(QStringLiteral("vendor")) == 7; }));
    EXPECT_EQ(rebuilt->form->values(), (QVariantMap{{QStringLiteral("note"), QStringLiteral("first")},
                                                    {QStringLiteral("guest"), QStringLiteral("Typed guest")},
                                                    {QStringLiteral("vendor"), 7}}));
    EXPECT_EQ(QApplication::focusWidget(), rebuilt->field(rebuilt->second, "note")->findChild<QLineEdit*>());

    // Once the user works on the page again, the form fills itself as usual.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    rebuilt->form->setValue(QStringLiteral("guest"), QStringLiteral("Chosen again"));
    EXPECT_EQ(rebuilt->form->value(QStringLiteral("guest")), QStringLiteral("Chosen again"));
}

// A page whose state lies beside its forms: a count its counter keeps, the counter built only once the page's
// data arrives (as a list built from a load's answer), and a long list the user scrolled down.
class CountingPage : public QWidget {
public:
    CountingPage() {
        auto* layout = new QVBoxLayout(this);
        scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("long_list"));
        auto* content = new QWidget;
        content->setMinimumHeight(200);
        scroll->setWidget(content);
        scroll->setWidgetResizable(true);
        layout->addWidget(scroll);
        // The answer arrives: the counter stands and the list grows to its length.
        QTimer::singleShot(0, this, [this, content] {
            counter = new QLabel(QStringLiteral("0"));
            keepOnRebuild(
                counter, QStringLiteral("counter"), [this] { return count; },
                [this](const QVariant& carried) { setCount(carried.toInt()); });
            this->layout()->addWidget(counter);
            content->setMinimumHeight(3000);
            loaded = true;
        });
    }
    void setCount(int value) {
        count = value;
        counter->setText(QString::number(value));
    }
    QScrollArea* scroll = nullptr;
    QLabel* counter = nullptr;
    int count = 0;
    bool loaded = false;
};

// Built again as a change of language builds every page, twice in a row before its data is in: the page
// takes back its count and where its list was scrolled to once its parts stand, and the page that opened it,
// itself built again meanwhile, is built once more when it closes, as its own wait for it went with it.
TEST(PageCarryOver, APageBuiltAgainTakesBackWhatItsPartsHeldAndItsOpenerLoadsAgainWhenItCloses) {
    installDesktopConventions();
    QWidget window;
    auto* navigator = new Navigator(QStringLiteral("carry"), &window);
    (new QVBoxLayout(&window))->addWidget(navigator);
    int openerBuilds = 0;
    const Navigator::PageFactory opener = [&openerBuilds] {
        ++openerBuilds;
        return new QWidget;
    };
    navigator->setBase(opener);
    window.resize(600, 400);
    window.show();
    navigator->push([] { return new CountingPage; });
    auto* page = static_cast<CountingPage*>(navigator->top());
    ASSERT_TRUE(waitUntil([&] { return page->loaded; }));
    page->setCount(3);
    page->scroll->verticalScrollBar()->setValue(1200);

    const auto rebuild = [navigator, &opener] {
        QList<Navigator::Pushed> pushed = navigator->takePushed();
        navigator->setBase(opener, {}, {}, Navigator::carriedState(navigator->basePage()));
        for (const Navigator::Pushed& entry : pushed) {
            navigator->pushRebuilt(entry);
        }
    };
    rebuild();
    rebuild();
    auto* rebuilt = static_cast<CountingPage*>(navigator->top());
    ASSERT_NE(rebuilt, page);
    ASSERT_TRUE(waitUntil([&] { return rebuilt->loaded && rebuilt->count == 3; }))
        << "the count is " << rebuilt->count;
    EXPECT_EQ(rebuilt->counter->text(), QStringLiteral("3"));
    EXPECT_TRUE(waitUntil([&] { return rebuilt->scroll->verticalScrollBar()->value() == 1200; }))
        << "the list stands at " << rebuilt->scroll->verticalScrollBar()->value();

    const int before = openerBuilds;
    navigator->pop(QStringLiteral("saved"));
    EXPECT_EQ(openerBuilds, before + 1) << "the opener is not built again when the page it opened closes";
    EXPECT_EQ(navigator->top(), navigator->basePage());
}

}  // namespace
