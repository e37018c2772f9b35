#pragma once

#include "../credit/credit_fixtures.h"
#include "../folios/session_backend_test.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/dialog_provider.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <functional>
#include <memory>

// Answers the write-off prompt with a reason (none: cancelled); every other dialog opens for real, so a test
// can work it.
class WriteOffAnswers : public DialogProvider {
public:
    WriteOffAnswers() { DialogProvider::setInstance(this); }
    ~WriteOffAnswers() override { DialogProvider::setInstance(nullptr); }

    QCoro::Task<int> run(QDialog* dialog) override {
        if (dialog->objectName() != QLatin1String("credit_write_off_dialog")) {
            co_return co_await DialogProvider::run(dialog);
        }
        ++asked;
        dialog->deleteLater();
        if (!reason) {
            co_return QDialog::Rejected;
        }
        dialog->findChild<QLineEdit*>("credit_write_off_reason")->setText(*reason);
        dialog->show();
        saveShot(*dialog, "credit_write_off_dialog");
        dialog->accept();
        co_return QDialog::Accepted;
    }

    std::optional<QString> reason;
    int asked = 0;
};

// A signed-in English session of a property in Germany (euros) and a navigation stack holding one page.
class CreditScreenTest : public SessionBackendTest {
protected:
    void TearDown() override {
        navigator.reset();
        SessionBackendTest::TearDown();
    }

    template <typename Page>
    Page* open(std::function<QWidget*()> factory, int width = 1200) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase(std::move(factory));
        navigator->resize(width, 720);
        navigator->show();
        return qobject_cast<Page*>(navigator->basePage());
    }

    // The open dialog of that name, once it shows.
    template <typename T = QDialog>
    T* dialogNamed(const QString& name) {
        T* found = nullptr;
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == name && widget->isVisible()) {
                    found = qobject_cast<T*>(widget);
                }
            }
            return found != nullptr;
        });
        return found;
    }

    std::unique_ptr<Navigator> navigator;
};
