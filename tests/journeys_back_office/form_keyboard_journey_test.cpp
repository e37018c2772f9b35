#include "back_office_journey.h"
#include "shared/ui/form_error.h"
#include "shared/ui/progress_indicators.h"

#include <QImage>
#include <QJsonArray>
#include <QLayout>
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

// Where a widget stands in its page as laid out, level by level: its place within the content of each scroll
// area around it (whatever that area has scrolled to), from the page inwards.
struct LaidOutLevel {
    const QWidget* area;
    QRect rect;
};
QList<LaidOutLevel> laidOutPlace(const QWidget* widget, const QWidget* page) {
    QList<LaidOutLevel> levels;
    QRect rect(QPoint(0, 0), widget->size());
    for (const QWidget* at = widget; at && at != page; at = at->parentWidget()) {
        const QWidget* viewport = at->parentWidget();
        const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (area && area->widget() == at) {
            levels.prepend({area, rect});
            rect = QRect(QPoint(0, 0), area->size());
            at = area;
        }
        rect.translate(at->pos());
    }
    levels.prepend({page, rect});
    return levels;
}

// Whether b comes after a as the eye reads the page: below it, or beside it to its right in the same row
// (sharing at least half the height of the lower of the two).
bool readsAfter(const QWidget* a, const QWidget* b, const QWidget* page) {
    const QList<LaidOutLevel> first = laidOutPlace(a, page);
    const QList<LaidOutLevel> second = laidOutPlace(b, page);
    for (qsizetype level = 0; level < std::min(first.size(), second.size()); ++level) {
        const bool deeper = level + 1 < first.size() && level + 1 < second.size() &&
                            first[level + 1].area == second[level + 1].area;
        if (deeper) {
            continue;
        }
        const QRect x = first[level].rect;
        const QRect y = second[level].rect;
        const int shared = std::min(x.bottom(), y.bottom()) - std::max(x.top(), y.top()) + 1;
        if (shared * 2 >= std::min(x.height(), y.height())) {
            return y.left() > x.left();
        }
        return y.top() > x.top();
    }
    return false;
}

// A widget floats over the page (a floating button) when it, or a part of the page holding it, is not placed
// by its parent's layout.
bool floatsOver(const QWidget* widget) {
    for (const QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        if (!parent || !parent->layout()) {
            continue;
        }
        std::function<bool(const QLayout*)> places = [&](const QLayout* layout) {
            for (int i = 0; i < layout->count(); ++i) {
                QLayoutItem* item = layout->itemAt(i);
                if (item->widget() == at || (item->layout() && places(item->layout()))) {
                    return true;
                }
            }
            return false;
        };
        if (!places(parent->layout())) {
            return true;
        }
    }
    return false;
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

    // Presses Tab until the keyboard is on the widget with this name; false (after a failure naming the walk)
    // when it does not come within the presses.
    bool tabTo(const QString& name, int presses = 80) {
        QStringList walk;
        for (int press = 0; press < presses; ++press) {
            if (app.focused() && app.focused()->objectName() == name) {
                return true;
            }
            app.key(Qt::Key_Tab);
            walk.append(describe(app.focused()));
        }
        ADD_FAILURE() << "Tab never reaches " << name.toStdString() << ": "
                      << walk.join(QStringLiteral(" -> ")).toStdString();
        return false;
    }

    // The stops of the page in the order one round of Tab meets them (the walk, which starts inside the page,
    // put in the order the page is entered from outside); a failure when the page's stops are not one run.
    QList<QWidget*> pageRound(const QList<QPointer<QWidget>>& walk, const QWidget* page) {
        QList<QWidget*> before;
        QList<QWidget*> after;
        int runs = 0;
        bool inside = false;
        for (const QPointer<QWidget>& stop : walk) {
            const bool here = stop && page->isAncestorOf(stop);
            if (here && !inside) {
                ++runs;
            }
            inside = here;
            if (here) {
                (runs == 1 ? before : after).append(stop);
            }
        }
        QStringList names;
        for (const QPointer<QWidget>& stop : walk) {
            names.append(describe(stop));
        }
        EXPECT_LE(runs, 2) << "Tab leaves the page and comes back to it in between: "
                           << names.join(QStringLiteral(" -> ")).toStdString();
        return after + before;
    }

    // Every stop of the page reads after the one before it, and floating buttons come last.
    void expectVisualOrder(const QList<QWidget*>& round, const QWidget* page) {
        for (qsizetype i = 1; i < round.size(); ++i) {
            const bool floatingBefore = floatsOver(round[i - 1]);
            const bool floating = floatsOver(round[i]);
            if (floatingBefore || floating) {
                EXPECT_TRUE(floating) << describe(round[i]).toStdString() << " comes after the floating "
                                      << describe(round[i - 1]).toStdString();
                continue;
            }
            EXPECT_TRUE(readsAfter(round[i - 1], round[i], page))
                << describe(round[i]).toStdString() << " does not read after "
                << describe(round[i - 1]).toStdString();
        }
    }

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
        // The walk reads the form as the user meets it once its choices are in (the vendor list of an
        // expense, for one, rebuilds its field when it arrives).
        EXPECT_TRUE(screenAtRest());
        keyboard = app.window().focusWidget();

        QWidget* start = keyboard;
        QStringList walk;
        QList<QPointer<QWidget>> stops{start};
        for (int press = 0; press < 150; ++press) {
            app.key(Qt::Key_Tab);
            // A field made anew as its choices arrive hands the keyboard back once it stands.
            app.waitUntil([&] { return app.focused() && app.focused() != &app.window(); });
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
            stops.append(focus);
        }
        // In the order the page reads: its fields top to bottom, the submit button after all of them.
        const QList<QWidget*> round = pageRound(stops, form);
        expectVisualOrder(round, form);
        auto* submit = form->findChild<QWidget*>(QStringLiteral("form_submit"));
        EXPECT_TRUE(submit && !round.isEmpty() && round.last() == submit)
            << "the page's last stop is " << (round.isEmpty() ? "none" : describe(round.last()).toStdString())
            << ", not its submit button";
    }
}

// A booking made with the keyboard alone: from the new-booking form's first field, Tab reaches a room type's
// + (before the submit button), Space counts a room and leaves the keyboard there, a room chip is chosen by
// Space, a new guest is added through the guest form, and Enter on the submit button saves the booking.
TEST_F(FormKeyboardJourney, ABookingIsMadeWithTheKeyboardAlone) {
    ASSERT_TRUE(open(QStringLiteral("/room/bookings"), QStringLiteral("reservation_grid")));
    ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("bookings_create_fab")));
    QWidget* form = app.waitFor(QStringLiteral("folio_and_bulk_reservation_form"), 10000);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(app.waitUntil(
        [&] { return app.window().focusWidget() && form->isAncestorOf(app.window().focusWidget()); }));

    // A new guest, through the guest form and back.
    ASSERT_TRUE(tabTo(QStringLiteral("guest_add_button")));
    app.key(Qt::Key_Space);
    ASSERT_TRUE(app.waitFor(QStringLiteral("guest_form"), 10000));
    ASSERT_TRUE(app.waitUntil([&] {
        return app.focused() && app.focused()->objectName() == QLatin1String("name_input");
    })) << "the guest form opens on "
        << describe(app.focused()).toStdString();
    app.typeKeys(QStringLiteral("Keyla Board"));
    ASSERT_TRUE(tabTo(QStringLiteral("contactNumber_input")));
    app.typeKeys(QStringLiteral("1765550199"));
    app.key(Qt::Key_Return);
    ASSERT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("guest_form")); }, 10000));
    ASSERT_TRUE(app.waitUntil([&] { return app.focused() && form->isAncestorOf(app.focused()); }))
        << "back on the booking, the keyboard is on " << describe(app.focused()).toStdString();

    // A Sea View Suite counted by Space on its +: the keyboard stays there.
    ASSERT_TRUE(tabTo(QStringLiteral("room_type_plus_2")));
    QWidget* plus = app.focused();
    app.key(Qt::Key_Space);
    ASSERT_TRUE(app.waitUntil([&] {
        auto* count = app.find<QLabel>(QStringLiteral("room_type_count_2"));
        return count && count->text() == QStringLiteral("1");
    }));
    EXPECT_EQ(app.focused(), plus) << "after counting a room the keyboard is on "
                                   << describe(app.focused()).toStdString();

    // The first room of the type chosen by Space on its chip. Every button on the way shows that it has the
    // keyboard: it looks otherwise once the keyboard has moved on.
    QString chip;
    QStringList walk;
    for (int press = 0; press < 20 && chip.isEmpty(); ++press) {
        const QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(app.focused());
        const QImage withKeyboard = button ? button->grab().toImage() : QImage();
        app.key(Qt::Key_Tab);
        if (button && button != app.focused()) {
            EXPECT_TRUE(button->grab().toImage() != withKeyboard)
                << describe(button).toStdString() << " shows no mark of the keyboard";
        }
        walk.append(describe(app.focused()));
        if (app.focused() && app.focused()->objectName().startsWith(QLatin1String("room_chip_"))) {
            chip = app.focused()->objectName();
        }
    }
    ASSERT_FALSE(chip.isEmpty()) << "Tab reaches no room chip: "
                                 << walk.join(QStringLiteral(" -> ")).toStdString();
    app.key(Qt::Key_Space);
    auto* chosen = app.find<QAbstractButton>(chip);
    ASSERT_TRUE(chosen && chosen->isChecked());
    EXPECT_EQ(app.focused(), chosen);

    // Enter on the submit button saves.
    ASSERT_TRUE(tabTo(QStringLiteral("form_submit")));
    const qsizetype since = app.mark();
    app.key(Qt::Key_Return);
    const std::optional<RecordedRequest> created =
        app.waitForRequest(QStringLiteral("POST"), QStringLiteral("/api/folio/"), since, 10000);
    ASSERT_TRUE(created) << "Enter on the submit button saves nothing";
    const QJsonObject body = created->json().toObject();
    EXPECT_EQ(body.value("rooms").toArray(),
              QJsonArray{chip.mid(QStringLiteral("room_chip_").size()).toLongLong()});
    EXPECT_EQ(body.value("room_types").toArray().first().toObject().value("room_type_id").toInteger(), 2);
}

// The booking screen by keyboard: Tab starts at the top of the page and ends on its floating button; after
// Check in the keyboard is on the next step (Check out), and after the check-in is undone, on Check in again.
TEST_F(FormKeyboardJourney, TheBookingScreenReadsTopToBottomAndKeepsTheKeyboardOnTheNextStep) {
    app.go(QStringLiteral("/room/bookings/703/3"));
    auto* page = app.waitFor(QStringLiteral("room_reservation_detail"), 10000);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(app.waitForClickable(QStringLiteral("booking_check_in"), 10000));
    ASSERT_TRUE(loaded());
    // The keyboard on the page, as the stack puts it on a page it opens.
    page->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(app.waitUntil([&] { return app.focused() == page; }));

    QList<QPointer<QWidget>> walk;
    for (int press = 0; press < 120; ++press) {
        app.key(Qt::Key_Tab);
        QWidget* focus = app.focused();
        if (!walk.isEmpty() && focus == walk.first()) {
            break;
        }
        walk.append(focus);
    }
    ASSERT_FALSE(walk.isEmpty());
    ASSERT_TRUE(walk.first() && page->isAncestorOf(walk.first()))
        << "the first Tab leaves the page for " << describe(walk.first()).toStdString();
    QList<QWidget*> inPage;
    for (const QPointer<QWidget>& stop : walk) {
        if (stop && page->isAncestorOf(stop)) {
            inPage.append(stop);
        }
    }
    for (QWidget* stop : inPage) {
        EXPECT_TRUE(stop == walk.first() || floatsOver(walk.first()) || !readsAfter(stop, walk.first(), page))
            << describe(stop).toStdString() << " reads before the first stop "
            << describe(walk.first()).toStdString();
    }
    bool floating = false;
    for (QWidget* stop : inPage) {
        EXPECT_FALSE(floating && !floatsOver(stop))
            << describe(stop).toStdString() << " comes after a floating button";
        floating = floating || floatsOver(stop);
    }
    QStringList names;
    for (QWidget* stop : inPage) {
        names.append(describe(stop));
    }
    EXPECT_TRUE(floating) << "the booking screen's floating button is not among its stops: "
                          << names.join(QStringLiteral(" -> ")).toStdString();

    // Check in by Space on the next step: the keyboard goes to the step that follows.
    page->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tabTo(QStringLiteral("booking_check_in")));
    qsizetype since = app.mark();
    app.key(Qt::Key_Space);
    ASSERT_TRUE(app.waitForRequest(QStringLiteral("PUT"),
                                   QStringLiteral("/api/folio/703/reservation/3/check-in/"), since, 10000));
    EXPECT_TRUE(app.waitUntil(
        [&] {
            return app.focused() && app.focused()->objectName() == QLatin1String("booking_check_out") &&
                   app.focused()->isVisible();
        },
        10000))
        << "after Check in the keyboard is on " << describe(app.focused()).toStdString();

    // Undone from its stamp: the keyboard is on Check in again.
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(tabTo(QStringLiteral("booking_revert_check_in")));
    since = app.mark();
    app.key(Qt::Key_Space);
    ASSERT_TRUE(app.waitForRequest(QStringLiteral("DELETE"),
                                   QStringLiteral("/api/folio/703/reservation/3/check-in/"), since, 10000));
    EXPECT_TRUE(app.waitUntil(
        [&] {
            return app.focused() && app.focused()->objectName() == QLatin1String("booking_check_in") &&
                   app.focused()->isVisible();
        },
        10000))
        << "after the check-in is undone the keyboard is on " << describe(app.focused()).toStdString();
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
