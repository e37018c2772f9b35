#include "back_office_journey.h"
#include "shared/ui/form_error.h"
#include "shared/ui/progress_indicators.h"

#include <QScrollArea>

#include <functional>

namespace {

// The part of the widget not cut away by its parents, in its own coordinates; empty when none is left.
QRect unclippedPart(QWidget* widget) {
    QRect part = widget->rect();
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        part &= QRect(widget->mapFrom(up, QPoint(0, 0)), up->size());
        if (up->isWindow()) {
            break;
        }
    }
    return part;
}

class FormKeyboardJourney : public BackOfficeJourney {
protected:
    // Why the user cannot see the widget that has the keyboard; empty when it shows.
    QString unseen(QWidget* focus) const {
        if (!focus) {
            return QStringLiteral("no widget has the keyboard");
        }
        if (focus->isWindow() || focus->width() <= 0 || focus->height() <= 0) {
            return QStringLiteral("it has no size of its own");
        }
        // A bare scroll area, or a container without a look of its own, draws no mark of the keyboard.
        if (qobject_cast<QScrollArea*>(focus) || ((focus->metaObject() == &QWidget::staticMetaObject ||
                                                   focus->metaObject() == &QFrame::staticMetaObject) &&
                                                  !focus->styleSheet().contains(QLatin1String(":focus")))) {
            return QStringLiteral("it is a container that shows nothing of its own");
        }
        const QRect part = unclippedPart(focus);
        if (part.width() < 2 || part.height() < 2) {
            return QStringLiteral("it lies outside the part its parents show");
        }
        return app.unreachable(focus, part.center());
    }

    // Waits until no spinner shows in the window: the page's loads are in.
    bool loaded() {
        return app.waitUntil(
            [&] {
                for (const BaseProgressIndicator* spinner :
                     app.window().findChildren<BaseProgressIndicator*>()) {
                    if (spinner->isVisible()) {
                        return false;
                    }
                }
                return true;
            },
            10000);
    }

    // Opens the in-house guest's folio at this tab and clicks the button there.
    bool onFolioTab(int tab, const QString& button) {
        app.go(kInHouseBooking);
        // The folio card lies below the fold, once the booking has loaded.
        if (!app.waitFor(QStringLiteral("booking_tabs"), 10000) || !loaded() ||
            !app.scrollToAndClick(QStringLiteral("folio_manage")) ||
            !app.waitFor(QStringLiteral("folio_detail_screen"), 10000)) {
            return false;
        }
        JourneyHarness::waitOutClosingClick();
        return clickTab(QStringLiteral("folio_tabs"), tab) && app.scrollToAndClick(button);
    }

    static inline const QString kInHouseBooking = QStringLiteral("/room/bookings/701/1");

    static QString describe(QWidget* widget) {
        if (!widget) {
            return QStringLiteral("nothing");
        }
        return QStringLiteral("%1 \"%2\" in %3")
            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                 widget->parentWidget() ? widget->parentWidget()->objectName() : QString());
    }
};

// A keyboard user opens a form and types at once: the keyboard is in the form's first field, not on the back
// button. Each Tab from there lands on something the user can see (never a bare scroll area, a hidden or
// covered widget), through the fields, the submit button and the page around them, until it comes round.
TEST_F(FormKeyboardJourney, EveryFullPageFormOpensInItsFirstFieldAndTabOnlyReachesWhatShows) {
    struct FormCase {
        const char* form;
        // The field the form opens in: its first that takes typing (a text field) and shows
        // without scrolling, else its first at all (the new booking's first view holds no text field once
        // its rooms are in).
        const char* firstField;
        std::function<bool()> open;
    };
    const auto byButton = [this](QString location, QString screen, QString button) {
        return [this, location, screen, button] {
            return open(location, screen) && app.scrollToAndClick(button);
        };
    };
    const auto onFolio = [this](int tab, QString button) {
        return [this, tab, button] { return onFolioTab(tab, button); };
    };
    const QList<FormCase> forms{
        {"advance_payment_form", "amount_input", onFolio(1, QStringLiteral("advance_payments_add"))},
        {"security_deposit_form", "amount_input", onFolio(2, QStringLiteral("security_deposits_add"))},
        {"reservation_addon_form", "price_input",
         [&] {
             app.go(kInHouseBooking);
             return app.waitFor(QStringLiteral("booking_tabs"), 10000) && loaded() &&
                    clickTab(QStringLiteral("booking_tabs"), 1) &&
                    app.scrollToAndClick(QStringLiteral("reservation_addons_add"));
         }},
        {"folio_and_bulk_reservation_form", "invoice_by_hour_input",
         byButton(QStringLiteral("/room/bookings"), QStringLiteral("reservation_grid"),
                  QStringLiteral("bookings_create_fab"))},
        {"expense_form", "amount_input",
         byButton(QStringLiteral("/expenses/home"), QStringLiteral("expenses_list"),
                  QStringLiteral("fab_new_expense"))},
        {"stock_item_form", "name_input",
         byButton(QStringLiteral("/inventory/stock-items"), QStringLiteral("stock_items_list"),
                  QStringLiteral("crud_grid_add"))},
        {"inventory_transaction_form", "quantity_input",
         byButton(QStringLiteral("/inventory/home"), QStringLiteral("inventory_home"),
                  QStringLiteral("fab_new_inventory_transaction"))},
        {"housekeeping_task_form", "notes_input",
         byButton(QStringLiteral("/housekeeping/tasks"), QStringLiteral("housekeeping_tasks"),
                  QStringLiteral("housekeeping_fab"))},
        {"staff_form", "name_input",
         byButton(QStringLiteral("/settings/staff"), QStringLiteral("staff_settings_page"),
                  QStringLiteral("staff_new"))},
        {"tag_form", "name_input",
         byButton(QStringLiteral("/settings/tags"), QStringLiteral("tags_admin_page"),
                  QStringLiteral("fab_new_tag"))},
        {"tax_form", "title_input",
         byButton(QStringLiteral("/settings/taxes"), QStringLiteral("tax_admin_page"),
                  QStringLiteral("fab_new_tax"))},
        {"room_form", "name_input",
         byButton(QStringLiteral("/settings/rooms?tab=0"), QStringLiteral("rooms_settings_tabs"),
                  QStringLiteral("fab_new_room"))},
        {"rate_plan_form", "name_input",
         byButton(QStringLiteral("/settings/pricing?tab=1"), QStringLiteral("rate_plans_page"),
                  QStringLiteral("fab_new_rate_plan"))},
        {"menu_item_form", "name_input",
         byButton(QStringLiteral("/settings/restaurant"), QStringLiteral("restaurant_settings_tabs"),
                  QStringLiteral("fab_new_menu_item"))},
        {"hall_form", "name_input",
         byButton(QStringLiteral("/settings/hall"), QStringLiteral("hall_configurations"),
                  QStringLiteral("fab_new_hall"))},
    };
    for (const FormCase& entry : forms) {
        const QString name = QString::fromLatin1(entry.form);
        SCOPED_TRACE(entry.form);
        app.closeWindowsOverMain();
        if (!entry.open()) {
            ADD_FAILURE() << "could not open the form";
            continue;
        }
        QWidget* form = app.waitFor(name, 10000);
        if (!form) {
            ADD_FAILURE() << "the form does not show";
            continue;
        }
        // The keyboard goes into the form once it is drawn.
        auto* fields = form->findChild<QScrollArea*>(QStringLiteral("full_page_form_scroll"));
        ASSERT_NE(fields, nullptr);
        // (The window's own focus widget: the offscreen platform may take the window's activation away.)
        // Waited for on the first field itself: the form puts it there once drawn, after whatever had it.
        QWidget* keyboard = nullptr;
        EXPECT_TRUE(app.waitUntil([&] {
            keyboard = app.window().focusWidget();
            return keyboard && fields->widget()->isAncestorOf(keyboard) &&
                   keyboard->objectName() == QLatin1String(entry.firstField);
        })) << "waited for the keyboard on "
            << entry.firstField << "; it is on " << describe(keyboard).toStdString();
        EXPECT_EQ(unseen(keyboard), QString());

        QWidget* start = keyboard;
        QStringList walk;
        for (int press = 0; press < 60; ++press) {
            app.key(Qt::Key_Tab);
            QWidget* focus = app.focused();
            walk.append(describe(focus));
            if (const QString why = unseen(focus); !why.isEmpty()) {
                ADD_FAILURE() << "Tab " << press + 1 << " lands on " << describe(focus).toStdString()
                              << ", which the user cannot see: " << why.toStdString() << "\n  after "
                              << walk.join(QStringLiteral(" -> ")).toStdString();
                break;
            }
            if (focus == start) {
                break;
            }
        }
    }
}

// A prepayment typed wrong and put right by keyboard: the amount's message goes as soon as the amount reads,
// and the next Enter clears the form's message and records the prepayment once.
TEST_F(FormKeyboardJourney, AnAmountPutRightLosesItsMessageAndTheNextSubmitClearsTheStrip) {
    ASSERT_TRUE(onFolioTab(1, QStringLiteral("advance_payments_add")));
    QWidget* form = app.waitFor(QStringLiteral("advance_payment_form"), 10000);
    ASSERT_NE(form, nullptr);
    auto* amount = app.waitFor(QStringLiteral("amount_input"));
    ASSERT_TRUE(app.waitUntil([&] { return app.window().focusWidget() == amount; }));
    app.typeKeys(QStringLiteral("12abc"));
    ASSERT_TRUE(app.chooseChip(form, QStringLiteral("payment_method"), QStringLiteral("Cash")));
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.type(QStringLiteral("reference_input"), QStringLiteral("Paid at the desk")));
    app.key(Qt::Key_Return);
    EXPECT_EQ(app.window().focusWidget(), amount) << "the keyboard goes to the field to put right";
    EXPECT_FALSE(fieldError(QStringLiteral("amount")).isEmpty());
    auto* strip = app.find<FormError>(QStringLiteral("form_error"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible() && !strip->text().isEmpty()) << "the form shows no message";

    ASSERT_TRUE(app.type(QStringLiteral("amount_input"), QStringLiteral("12")));
    EXPECT_EQ(fieldError(QStringLiteral("amount")), QString())
        << "the amount keeps its message once it reads";
    // The answer is held, to see the form while it saves.
    const QString advances = QStringLiteral("/api/folio/701/advance/");
    app.backend().holdNext(QStringLiteral("POST"), advances);
    app.key(Qt::Key_Return);
    ASSERT_TRUE(app.waitForRequest(QStringLiteral("POST"), advances, since));
    EXPECT_FALSE(strip->isVisible()) << "the form's message stays after a submit that passed";
    app.backend().releaseHeld();
    const QJsonObject body = onlyWrite(since, QStringLiteral("POST"), advances);
    EXPECT_EQ(body.value("amount").toDouble(), 12.0);
}

}  // namespace
