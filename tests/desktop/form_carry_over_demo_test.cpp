/*
 * Opens add and edit forms in the running demo app, switches the language while they are open, and
 * checks that nothing typed is lost. A table of cases drives one loop: push the form, fill it,
 * note what each field would carry over, change the locale, then compare the rebuilt form field by
 * field. The rebuilt form is then saved, and the record is fetched again to see that the values
 * were sent. The order matters, because the values must be read before the switch destroys the old
 * form. Both cases run in one window, so the second starts in the language the first one left.
 */
#include "demo_app_test.h"
#include "features/expense/expense_services.h"
#include "features/expense/ui/expense_form.h"
#include "features/guests/guest_service.h"
#include "features/guests/ui/guest_form.h"
#include "localization_controller.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_field.h"
#include "shared/ui/full_page_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <algorithm>

namespace {

class FormCarryOverDemoTest : public DemoAppTest {};

// The form's choices loaded and its fields built: nothing moves any more.
void letFormSettle() {
    EXPECT_TRUE(screenAtRest());
}

// Types into a field as staff do: keys into a text input, a choice into anything else.
void typeInto(FormField* field, const QVariant& value) {
    // An editor that exists but is hidden inside the field does not count as a text input, so such
    // a field can still get its value through the last branch.
    if (auto* edit = field->findChild<QLineEdit*>(); edit && edit->isVisibleTo(field)) {
        edit->setFocus();
        // Selecting everything first makes the keys replace the old text; without it a loaded
        // guest name would stay and the new name would only be added to it.
        edit->selectAll();
        QTest::keyClicks(edit, value.toString());
    } else if (auto* area = field->findChild<QPlainTextEdit*>()) {
        area->setFocus();
        area->selectAll();
        QTest::keyClicks(area, value.toString());
    } else {
        field->setRawValue(value);
    }
}

// A change of language builds the open form again: what staff typed into it stays, the field they were in
// keeps the keyboard, and saving sends it. One plain form with drop-downs whose vendor choices arrive after
// it opens, one that edits a loaded guest record.
TEST_F(FormCarryOverDemoTest, AChangeOfLanguageKeepsWhatWasTypedInAnOpenForm) {
    open();
    // The home screen has to be up before the session's configuration is dereferenced, and its
    // container is also the place the navigator is looked up from later.
    ASSERT_TRUE(waitUntil([&] { return window->findChild<RoomReservationHomeContainer*>() != nullptr; }));
    const UserConfig config = *window->session()->userConfig();
    // The cases below pick the entry at index 1, so each list needs at least two.
    ASSERT_GE(config.expenseCategories.size(), 2);
    ASSERT_GE(config.paymentModes.size(), 2);
    ASSERT_GE(config.idCards.size(), 2);
    const CrudPage<Party> vendors = await(ExpenseService::fetchVendors());
    ASSERT_FALSE(vendors.items.isEmpty());
    const qint64 vendor = vendors.items.last().id;
    const GuestPage guests = await(GuestService::fetchGuests({}));
    ASSERT_FALSE(guests.items.isEmpty());
    const Guest guest = guests.items.first();
    // Picks a card that differs from the guest's own, so that saving it is a real change: a guest
    // with the first card gets the second, any other guest gets the first.
    const qint64 otherCard = config.idCards.at(guest.idCardType == config.idCards.at(0).code ? 1 : 0).code;

    // Used only for its deleter, which puts the language back on every way out, including a failed
    // ASSERT that returns early. The pointer is the test itself, which is not deleted; it merely
    // has to be non-null for the deleter to run.
    const std::unique_ptr<void, void (*)(void*)> english(this, [](void*) {
        QSettings().remove(QStringLiteral("app_locale"));
        LocalizationController::instance().setLocale(QString());
    });

    struct Case {
        const char* name;
        Navigator::PageFactory factory;
        QList<std::pair<QString, QVariant>> typed;  // the last one keeps the keyboard
        QString language;
        std::function<bool()> saved;
    };
    const QString note = QStringLiteral("Taxi to the airport after the switch");
    const QString renamed = QStringLiteral("Renamed During Switch");
    const QList<Case> cases{
        {"add expense",
         [] { return new ExpenseForm(std::nullopt); },
         {{QStringLiteral("category"), config.expenseCategories.at(1).code},
          {QStringLiteral("amount"), QStringLiteral("123.45")},
          {QStringLiteral("paymentMode"), config.paymentModes.at(1).code},
          {QStringLiteral("vendor"), vendor},
          {QStringLiteral("notes"), note}},
         QStringLiteral("de"),
         [&] {
             const CrudPage<Expense> page = await(ExpenseService::fetchExpenses({}));
             return std::any_of(page.items.cbegin(), page.items.cend(), [&](const Expense& expense) {
                 return expense.notes == note && expense.amount.toDecimalText() == QStringLiteral("123.45") &&
                        expense.vendor == vendor && expense.category == config.expenseCategories.at(1).code;
             });
         }},
        {"edit guest",
         [guest] { return new GuestForm(guest); },
         {{QStringLiteral("idCardType"), otherCard},
          {QStringLiteral("country"), config.orgCountry},
          {QStringLiteral("name"), renamed}},
         QStringLiteral("ja"),
         [&] {
             const GuestPage page = await(GuestService::fetchGuests(GuestService::includeQuery(guest.id)));
             return std::any_of(page.items.cbegin(), page.items.cend(), [&](const Guest& saved) {
                 return saved.id == guest.id && saved.party.name == renamed && saved.idCardType == otherCard;
             });
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Navigator* navigator = Navigator::of(window->findChild<RoomReservationHomeContainer*>());
        ASSERT_TRUE(navigator);
        navigator->push(row.factory);
        // Turns null once the old form is destroyed, which is how the wait after the switch tells
        // the old page from the new one.
        QPointer<FullPageForm> before = navigator->top()->findChild<FullPageForm*>();
        ASSERT_TRUE(before);
        letFormSettle();
        for (const auto& [name, value] : row.typed) {
            // A field made anew once its choices arrive is typed into again.
            ASSERT_TRUE(waitUntil([&] {
                // Looked up afresh on each try, because the field found on the last try may have
                // been replaced.
                FormField* field = before->form()->field(name);
                const auto typed = [&] { return field->rawValue() == value || field->carryValue() == value; };
                if (field && !typed()) {
                    typeInto(field, value);
                }
                return field && typed();
            })) << name.toStdString();
        }
        // Every field, typed into or not, shows the same on the rebuilt form.
        QHash<QString, QVariant> shown;
        for (const FormField* field : before->form()->fields()) {
            shown.insert(field->name(), field->carryValue());
        }

        window->session()->setLocale(row.language);
        FullPageForm* after = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Cleared on each try, so a page found earlier and deleted since is not returned.
            after = nullptr;
            for (FullPageForm* page : window->findChildren<FullPageForm*>()) {
                after = !before && page->isVisible() ? page : after;
            }
            return after;
        })) << "the form was not built again";
        letFormSettle();
        for (const auto& [name, value] : shown.asKeyValueRange()) {
            ASSERT_TRUE(after->form()->field(name));
            EXPECT_EQ(after->form()->field(name)->carryValue(), value) << name.toStdString();
        }
        // The focus is on the editor inside the field, so the field is checked as its ancestor.
        // With no focus widget at all this fails too.
        EXPECT_TRUE(after->form()->field(row.typed.last().first)->isAncestorOf(QApplication::focusWidget()))
            << "the keyboard left the field it was in";

        QPointer<FullPageForm> saving = after;
        saving->submit();
        // The form closing shows that the save went through. The message reads the form's error
        // only when the wait fails, and then the form still exists.
        ASSERT_TRUE(waitUntil([&] { return !saving; }))
            << "the form did not save and close: " << saving->form()->error().toStdString();
        EXPECT_TRUE(row.saved()) << "saving did not send what was typed";
    }
}

}  // namespace
