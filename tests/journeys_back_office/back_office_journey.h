#pragma once

#include "app/root_view.h"
#include "demo_property.h"
#include "journey_harness.h"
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

#include <memory>

// The back office's day through the real window, signed in to the demo property. Each TEST walks one area, so
// a failure in one leaves the others to tell their own story. The demo's records live as long as the process:
// a step never counts on what another TEST changed.
class BackOfficeJourney : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.signIn());
        // The greeting is read and put away, so the messages a step causes show at once.
        ASSERT_TRUE(app.waitUntil([this] { return SnackBarMessenger::of(&app.window())->current(); }));
        SnackBarMessenger::of(&app.window())->hideCurrentSnackBar();
    }

    // Goes to a location and waits for the screen named there to show.
    QWidget* open(const QString& location, const QString& screen) {
        // A page that just closed on a click keeps the next click from the pages beneath for a moment.
        JourneyHarness::waitOutClosingClick();
        app.go(location);
        QWidget* shown = app.waitFor(screen, 10000);
        EXPECT_NE(shown, nullptr) << "no " << screen.toStdString() << " at " << location.toStdString();
        return shown;
    }

    // Types into a form field as a user does (the kit names a field's editor "<field>_input").
    bool fill(const QString& field, const QString& text) {
        return app.type(field + QStringLiteral("_input"), text);
    }

    // Picks the entry with this text in a form's drop-down.
    bool choose(const QString& field, const QString& entry) {
        auto* combo = app.waitFor<QComboBox>(field + QStringLiteral("_input"));
        if (!combo) {
            ADD_FAILURE() << "no drop-down " << field.toStdString();
            return false;
        }
        const int index = combo->findText(entry);
        if (index < 0) {
            ADD_FAILURE() << "no entry " << entry.toStdString() << " in " << field.toStdString();
            return false;
        }
        combo->setFocus(Qt::MouseFocusReason);
        combo->setCurrentIndex(index);
        return true;
    }
    bool chooseFirst(const QString& field) {
        auto* combo = app.waitFor<QComboBox>(field + QStringLiteral("_input"));
        if (!combo) {
            ADD_FAILURE() << "no drop-down " << field.toStdString();
            return false;
        }
        for (int index = 0; index < combo->count(); ++index) {
            if (!combo->itemData(index).isNull() && !combo->itemText(index).isEmpty()) {
                combo->setCurrentIndex(index);
                return true;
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
                app.click(chip);
                return chip->objectName().mid(prefix.size());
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
            ASSERT_TRUE(app.click(submit));
            EXPECT_TRUE(app.waitUntil([&] { return !fieldError(field).isEmpty(); }, 2000))
                << "the field shows no error";
            JourneyHarness::settle(150);
            EXPECT_EQ(app.writeLinesSince(before), QStringList()) << "refused input reached the backend";
        }
    }

    // Waits for the one write a user action causes and checks it came alone.
    QJsonObject onlyWrite(qsizetype since, const QString& method, const QString& path) {
        const std::optional<RecordedRequest> sent = app.waitForRequest(method, path, since, 10000);
        EXPECT_TRUE(sent.has_value()) << "no " << method.toStdString() << " " << path.toStdString();
        JourneyHarness::settle(200);
        EXPECT_EQ(app.writeLinesSince(since), QStringList{method + QLatin1Char(' ') + path});
        return sent ? sent->json().toObject() : QJsonObject();
    }

    // The backend refuses the next request with this method and path with a 400 and this body; every other
    // request gets the demo property's answer.
    void refuseNext(const QString& method, const QString& path, const QJsonObject& refusal) {
        auto pending = std::make_shared<bool>(true);
        app.backend().setHandler(
            [method, path, refusal, pending](const RecordedRequest& request) -> std::optional<ScriptedReply> {
                if (*pending && request.method == method && request.path == path) {
                    *pending = false;
                    return ScriptedReply::json(400, refusal);
                }
                return demoAnswer(request);
            });
    }

    JourneyHarness app;
};
