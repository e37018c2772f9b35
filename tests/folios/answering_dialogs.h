#pragma once

#include "shared/ui/date_range_picker.h"
#include "shared/ui/dialog_provider.h"

#include <QDialog>
#include <QList>

// Answers the screens' dialogs: a date-range picker gets the given clicks, every dialog the given answer.
class AnsweringDialogs : public DialogProvider {
public:
    AnsweringDialogs() { DialogProvider::setInstance(this); }
    ~AnsweringDialogs() override { DialogProvider::setInstance(nullptr); }

    QCoro::Task<int> run(QDialog* dialog) override {
        ++opened;
        if (auto* picker = qobject_cast<DateRangePickerDialog*>(dialog)) {
            for (const QDate& day : days) {
                picker->pick(day);
            }
        }
        dialog->deleteLater();
        co_return accept ? QDialog::Accepted : QDialog::Rejected;
    }

    QList<QDate> days;
    bool accept = true;
    int opened = 0;
};
