#pragma once

#include "core/clock.h"
#include "test_backend.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyleHints>
#include <QTest>

// Working a form of the kit as a user does: typing into its fields by name, pressing its submit button, and
// reading the message shown under a field.
namespace form_typing {

inline QLineEdit* input(QWidget* root, const QString& field) {
    return root->findChild<QLineEdit*>(field + QStringLiteral("_input"));
}

// Replaces the field's text with what the user types, key by key.
inline void typeInto(QWidget* root, const QString& field, const QString& text) {
    QLineEdit* edit = input(root, field);
    ASSERT_TRUE(edit) << "no field " << field.toStdString();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A page closed by a click keeps the rest of that click from whatever shows next at the same spot. A test
// that clicks the next page there at once lets the double-click interval pass first, as a person's next click
// would.
inline void waitOutClosingClick() {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
    if (auto* manual = dynamic_cast<ManualClock*>(&Clock::instance())) {
        manual->advance(std::chrono::milliseconds(interval));
    } else {
        QTest::qWait(interval);
    }
}

// The message shown under the field; empty while none shows.
inline QString errorUnder(QWidget* root, const QString& field) {
    QLabel* label = root->findChild<QLabel*>(field + QStringLiteral("_error"));
    return label && !label->isHidden() ? label->text() : QString();
}

inline void pressSubmit(QWidget* root, const QString& button = QStringLiteral("form_submit")) {
    auto* submit = root->findChild<QAbstractButton*>(button);
    ASSERT_TRUE(submit) << "no button " << button.toStdString();
    QTest::mouseClick(submit, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The requests that would change a record: everything but reads.
inline QStringList writes(const TestBackend& backend) {
    QStringList sent;
    for (const RecordedRequest& request : backend.requests()) {
        if (request.method != QStringLiteral("GET")) {
            sent.append(request.method + QLatin1Char(' ') + request.path);
        }
    }
    return sent;
}

}  // namespace form_typing
