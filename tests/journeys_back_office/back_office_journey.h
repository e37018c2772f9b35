#pragma once

#include "app/root_view.h"
#include "demo_property.h"
#include "journey_harness.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/snack_bar_messenger.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

// The back office's day through the real window, signed in to the demo property. Each TEST walks one area, so
// a failure in one leaves the others to tell their own story. The demo's records live as long as the process:
// a step never counts on what another TEST changed.
class BackOfficeJourney : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.signIn());
        // The greeting is read and left to run out, so the messages a step causes show at once.
        ASSERT_TRUE(app.waitUntil([this] { return SnackBarMessenger::of(&app.window())->current(); }));
        app.letTimePass(kDefaultSnackBarTime);
        ASSERT_TRUE(app.waitUntil([this] { return !SnackBarMessenger::of(&app.window())->current(); }));
    }

    // Goes to a location as a user does, by the side menu and the buttons and tabs of the pages on the way,
    // and waits for the screen named there to show.
    QWidget* open(const QString& location, const QString& screen) {
        // A page that just closed on a click keeps the next click from the pages beneath for a moment.
        JourneyHarness::waitOutClosingClick();
        EXPECT_TRUE(reach(location)) << "no way to " << location.toStdString();
        QWidget* shown = app.waitFor(screen, 10000);
        EXPECT_NE(shown, nullptr) << "no " << screen.toStdString() << " at " << location.toStdString();
        return shown;
    }

    // The clicks that lead to a location: its side-menu entry, or the entry of the area and the page's own
    // button or the settings tile; then the tab the location names.
    bool reach(const QString& location) {
        const QUrl url(location);
        const QString path = url.path();
        bool reached = false;
        if (path.startsWith(QLatin1String("/settings/"))) {
            reached = app.clickMenuEntry(QStringLiteral("/settings")) &&
                      app.waitFor(QStringLiteral("settings_home"), 10000) &&
                      app.scrollToAndClick(QStringLiteral("settings_tile") +
                                           QString(path).replace(QLatin1Char('/'), QLatin1Char('_')));
        } else if (path == QLatin1String("/cashier-shift")) {
            reached = app.click(QStringLiteral("staff_open_drawer"));
        } else if (path == QLatin1String("/housekeeping/tasks")) {
            reached = app.clickMenuEntry(QStringLiteral("/housekeeping")) &&
                      app.click(QStringLiteral("housekeeping_go_tasks"));
        } else if (path == QLatin1String("/inventory/stock-items")) {
            reached = app.clickMenuEntry(QStringLiteral("/inventory/home")) &&
                      app.click(QStringLiteral("nav_rail_1"));
        } else {
            reached = app.clickMenuEntry(path);
        }
        if (!reached || !app.waitUntil([&] { return app.location().startsWith(path); }, 10000)) {
            return false;
        }
        const QString tab = QUrlQuery(url).queryItemValue(QStringLiteral("tab"));
        if (tab.isEmpty()) {
            return true;
        }
        const QString tabs = path == QLatin1String("/settings/pricing")
                                 ? QStringLiteral("pricing_settings_tabs")
                                 : QStringLiteral("rooms_settings_tabs");
        return clickTab(tabs, tab.toInt());
    }

    // Types into a form field as a user does, scrolling the form to it first (the kit names a field's editor
    // "<field>_input").
    bool fill(const QString& field, const QString& text) {
        QWidget* editor = app.waitFor(field + QStringLiteral("_input"));
        if (!editor) {
            ADD_FAILURE() << "no field " << field.toStdString();
            return false;
        }
        app.scrollIntoView(editor);
        return app.type(field + QStringLiteral("_input"), text);
    }

    // Opens a form's drop-down and clicks the entry with this text.
    bool choose(const QString& field, const QString& entry) {
        auto* combo = app.waitFor<QComboBox>(field + QStringLiteral("_input"));
        if (!combo) {
            ADD_FAILURE() << "no drop-down " << field.toStdString();
            return false;
        }
        app.scrollIntoView(combo);
        return app.pick(app.waitFor<QComboBox>(field + QStringLiteral("_input")), entry);
    }
    // Opens a form's drop-down and clicks its first entry that names something.
    bool chooseFirst(const QString& field) {
        auto* combo = app.waitFor<QComboBox>(field + QStringLiteral("_input"));
        if (!combo) {
            ADD_FAILURE() << "no drop-down " << field.toStdString();
            return false;
        }
        for (int index = 0; index < combo->count(); ++index) {
            if (!combo->itemData(index).isNull() && !combo->itemText(index).isEmpty()) {
                app.scrollIntoView(combo);
                return app.pick(app.waitFor<QComboBox>(field + QStringLiteral("_input")), index);
            }
        }
        ADD_FAILURE() << "nothing to choose in " << field.toStdString();
        return false;
    }

    // Clicks the first chip a chips field offers; its value, or none when it offers none.
    QVariant clickFirstChip(const QString& field) {
        QWidget* group = app.waitFor(field + QStringLiteral("_chips"));
        if (!group) {
            ADD_FAILURE() << "no chips " << field.toStdString();
            return {};
        }
        const QString prefix = field + QStringLiteral("_chip_");
        for (QAbstractButton* chip : group->findChildren<QAbstractButton*>()) {
            if (chip->isVisible() && chip->objectName().startsWith(prefix)) {
                const QString name = chip->objectName();
                app.scrollIntoView(chip);
                app.click(name);
                return name.mid(prefix.size());
            }
        }
        ADD_FAILURE() << "no chip to click in " << field.toStdString();
        return {};
    }

    // The visible widgets whose object name starts with this prefix and ends in a record id, by id.
    QMap<qint64, QWidget*> shownById(const QString& prefix) const {
        QMap<qint64, QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QWidget* widget : top->findChildren<QWidget*>()) {
                bool number = false;
                const qint64 id = widget->objectName().startsWith(prefix)
                                      ? widget->objectName().mid(prefix.size()).toLongLong(&number)
                                      : 0;
                if (number && widget->isVisible()) {
                    found.insert(id, widget);
                }
            }
        }
        return found;
    }

    // Clicks the tab at this index of the named tab widget, as a user picks a tab.
    bool clickTab(const QString& tabs, int index) {
        auto* widget = app.waitFor<QTabWidget>(tabs, 10000);
        if (!widget) {
            ADD_FAILURE() << "no tabs " << tabs.toStdString();
            return false;
        }
        app.scrollIntoView(widget->tabBar());
        widget = app.waitFor<QTabWidget>(tabs);
        if (!widget) {
            ADD_FAILURE() << "the tabs " << tabs.toStdString() << " went away";
            return false;
        }
        app.click(widget->tabBar(), widget->tabBar()->tabRect(index).center());
        return widget->currentIndex() == index;
    }

    // Waits until a visible label in the named screen shows this text (a card, a row, a title).
    bool showsText(const QString& screen, const QString& text, int timeoutMs = 10000) {
        return app.waitUntil(
            [&] {
                QWidget* root = app.find(screen);
                if (!root || !root->isVisible()) {
                    return false;
                }
                for (QLabel* label : root->findChildren<QLabel*>()) {
                    if (label->isVisible() && label->text() == text) {
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
    }

    // Whether a widget of this name shows (a closed page or dialog may still wait to be deleted).
    bool shows(const QString& name) const {
        QWidget* widget = app.find(name);
        return widget && widget->isVisible();
    }

    // The error the form shows under a field; empty while it has none.
    QString fieldError(const QString& field) const {
        auto* label = app.find<QLabel>(field + QStringLiteral("_error"));
        return label && label->isVisible() ? label->text() : QString();
    }

    // Input that cannot be right: each text typed into the field and submitted is refused at the field, and
    // nothing reaches the backend.
    void expectRefused(const QString& field, const QStringList& texts,
                       const QString& submit = QStringLiteral("form_submit")) {
        for (const QString& text : texts) {
            SCOPED_TRACE(field.toStdString() + " = " + text.toStdString());
            const qsizetype before = app.mark();
            ASSERT_TRUE(fill(field, text));
            ASSERT_TRUE(app.scrollToAndClick(submit));
            EXPECT_TRUE(app.waitUntil([&] { return !fieldError(field).isEmpty(); }, 2000))
                << "the field shows no error";
            ASSERT_TRUE(screenAtRest());
            EXPECT_EQ(app.writeLinesSince(before), QStringList()) << "refused input reached the backend";
        }
    }

    // Waits for the one write a user action causes and checks it came alone.
    QJsonObject onlyWrite(qsizetype since, const QString& method, const QString& path) {
        const std::optional<RecordedRequest> sent = app.waitForRequest(method, path, since, 10000);
        EXPECT_TRUE(sent.has_value()) << "no " << method.toStdString() << " " << path.toStdString();
        EXPECT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(since), QStringList{method + QLatin1Char(' ') + path});
        return sent ? sent->json().toObject() : QJsonObject();
    }

    // The backend refuses the next request with this method and path with a 400 and this body; every other
    // request gets the demo property's answer.
    void replyNext(const QString& method, const QString& path, const QJsonObject& refusal) {
        app.backend().replyNext(
            [method, path](const RecordedRequest& request) {
                return request.method == method && request.path == path;
            },
            ScriptedReply::json(400, refusal));
    }

    JourneyHarness app;
};
