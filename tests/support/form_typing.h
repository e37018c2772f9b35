#pragma once

#include "test_backend.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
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
