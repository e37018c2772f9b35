/*
 * Builds the page that creates or changes a hall booking and sends the result to HallService. A
 * valid date range starts a request for the free halls; the answer lands in availableHallIds_,
 * from which showHallChoices() builds the chips. submit() checks the fields and the chips, then
 * _submit() turns the form's values into HallReservationFormData and pops the page with true. The
 * requests are coroutines that can outlast the page, so they hold a QPointer to it and test that
 * after waiting. The guest picker's factory has to be set before a form is constructed, since
 * buildFields() reads it there.
 */
#include "features/hall_reservations/ui/hall_reservation_form.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/detached_task.h"
#include "features/guests/guest_service.h"
#include "features/hall_reservations/hall_rules.h"
#include "features/hall_reservations/hall_service.h"
#include "router/ui/navigator.h"
#include "shared/backend_error.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_hidden_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Created on the first call, so it exists however early setHallGuestFieldFactory() runs. It starts
// empty, which buildFields() tests before calling it.
HallGuestFieldFactory& guestFieldFactory() {
    static HallGuestFieldFactory factory;
    return factory;
}

QLabel* hallFormHelp(const QString& text) {
    auto* help = new QLabel(text);
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    help->setFont(themeFont(TextRole::bodySmall));
    help->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(themeColor(ColorRole::onSurfaceVariant))));
    return help;
}

QWidget* hallFieldWithHelp(QWidget* field, const QString& help) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(field);
    column->addWidget(hallFormHelp(help));
    return box;
}

std::optional<Hall> hallWithId(const QList<Hall>& halls, qint64 id) {
    const auto it =
        std::find_if(halls.cbegin(), halls.cend(), [id](const Hall& hall) { return hall.id == id; });
    return it != halls.cend() ? std::optional(*it) : std::nullopt;
}

}  // namespace

void setHallGuestFieldFactory(HallGuestFieldFactory factory) {
    guestFieldFactory() = std::move(factory);
}

HallReservationForm::HallReservationForm(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("hall_reservation_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    std::optional<DateRange> initialRange;
    // When a booking is being changed its own dates win and initialDates is not read. Text that is
    // not an ISO date gives an invalid QDate, which _startEndDateChanged() turns away.
    if (inputs_.formData) {
        initialRange = DateRange{QDate::fromString(inputs_.formData->start, Qt::ISODate),
                                 QDate::fromString(inputs_.formData->end, Qt::ISODate)};
    } else {
        initialRange = inputs_.initialDates;
    }
    // buildFields() has to run before the code below, which uses the dates_ and hallsHint_ it
    // creates.
    page_ = new FullPageForm(form_, buildFields(),
                             inputs_.formData ? l10n.hallFormUpdateTitle() : l10n.hallFormCreateTitle(),
                             l10n.commonSave());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);

    if (initialRange) {
        dates_->setRange(initialRange);
        // Asked for directly, so the first request does not hang on setRange() emitting
        // valueChanged. Should both ask, the request number lets the later answer through.
        detach(_startEndDateChanged(initialRange), "Asking which halls are free");
    } else {
        showHallChoices();
    }
    if (inputs_.formData) {
        detach(setGuestDropdownValue(inputs_.formData->guestId), "Loading the booking's guest");
    }
}

QWidget* HallReservationForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    const QDate today = QDate::currentDate();
    dates_ = new FormDateRangeField(form_, QStringLiteral("date_range"),
                                    {.label = l10n.hallFormDates(),
                                     .hint = l10n.hallFormDatesHelp(),
                                     .pickerHelpText = l10n.hallFormDatesHelp(),
                                     .firstDate = today.addDays(-1825),
                                     .lastDate = today.addDays(730),
                                     .validator = Validators::required()});
    dates_->setObjectName(QStringLiteral("field_hall_dates"));
    connect(dates_, &FormField::valueChanged, this,
            [this] { detach(_startEndDateChanged(dates_->range()), "Asking which halls are free"); });
    column->addWidget(dates_);

    const std::optional<qint64> includeGuestId =
        inputs_.formData ? std::optional(inputs_.formData->guestId) : std::nullopt;
    if (guestFieldFactory()) {
        guest_ = guestFieldFactory()(form_, includeGuestId);
    } else {
        guest_.widget = new FormHiddenField(form_, QStringLiteral("guest"));
    }
    column->addWidget(guest_.widget);

    auto* halls = new QWidget;
    halls->setObjectName(QStringLiteral("hall_choices"));
    hallsBox_ = new QVBoxLayout(halls);
    hallsBox_->setContentsMargins(0, 0, 0, 0);
    hallsHint_ = new QLabel(l10n.hallFormSelectDatesFirst());
    hallsHint_->setObjectName(QStringLiteral("hall_select_dates_first"));
    hallsHint_->setTextFormat(Qt::PlainText);
    hallsHint_->setWordWrap(true);
    QFont italic = hallsHint_->font();
    italic.setItalic(true);
    hallsHint_->setFont(italic);
    hallsBox_->addWidget(hallsHint_);
    column->addWidget(halls);

    auto* cash = new FormTextField(
        form_, QStringLiteral("cash_total"),
        {.label = l10n.hallFormCashTotal(),
         .initialText = inputs_.formData ? propertyAmountFieldText(inputs_.formData->cashTotal) : QString(),
         .validator = Validators::compose({Validators::required(), Validators::nonNegativeMoney()})});
    cash->setObjectName(QStringLiteral("field_hall_cash_total"));
    column->addWidget(hallFieldWithHelp(cash, l10n.hallFormCashTotalHelp()));

    auto* notes =
        new FormTextAreaField(form_, QStringLiteral("notes"),
                              {.label = l10n.hallFormInternalNotes(),
                               .initialText = inputs_.formData ? inputs_.formData->notes : QString()});
    notes->setObjectName(QStringLiteral("field_hall_notes"));
    column->addWidget(notes);
    auto* narration = new FormTextAreaField(
        form_, QStringLiteral("invoice_narration"),
        {.label = l10n.hallFormInvoiceNarration(),
         .initialText = inputs_.formData ? inputs_.formData->invoiceNarration : QString()});
    narration->setObjectName(QStringLiteral("field_hall_invoice_narration"));
    column->addWidget(narration);
    column->addStretch(1);
    return fields;
}

QCoro::Task<> HallReservationForm::_startEndDateChanged(std::optional<DateRange> range) {
    if (!range || !range->start.isValid() || !range->end.isValid()) {
        co_return;
    }
    QueryParams query{{QStringLiteral("start"), range->start.toString(Qt::ISODate)},
                      {QStringLiteral("end"), range->end.toString(Qt::ISODate)}};
    // A booking being changed names itself, so the question is about halls free apart from its own
    // reservation.
    if (inputs_.formData) {
        query.append({QStringLiteral("ignore_reservation"), QString::number(inputs_.formData->id)});
    }
    // Chips for the previous dates go before the request starts. Until the answer arrives
    // hallsField_ is null and submit() refuses, so halls free over other dates cannot be sent.
    availableHallIds_.clear();
    showHallChoices();
    // Only the answer for the latest dates counts.
    const int request = ++availabilityRequest_;
    QPointer<HallReservationForm> self(this);
    try {
        QList<qint64> ids = co_await HallService::fetchAvailableHalls(query);
        // The page may be gone by now, so self is tested before the member is read. With two quick
        // changes the requests are 1 and 2; if answer 1 comes in last, 1 differs from 2 and it is
        // dropped.
        if (!self || request != availabilityRequest_) {
            co_return;
        }
        availableHallIds_ = std::move(ids);
        showHallChoices();
    } catch (...) {
        // The hint stays; choosing the dates again asks again.
    }
}

// Runs when the chips are first built, after availableHallIds_ has been filled, as a new booking's
// initialHall counts only if it is free. A changed booking keeps the ids the session's halls
// contain: with halls 3 and 9 booked and 3 and 4 known, the result is 3.
QList<qint64> HallReservationForm::_initialSelectedHalls() const {
    QList<qint64> chosen;
    if (inputs_.formData) {
        for (qint64 id : inputs_.formData->halls) {
            if (hallWithId(inputs_.halls, id)) {
                chosen.append(id);
            }
        }
    } else if (inputs_.initialHall && availableHallIds_.contains(inputs_.initialHall->id)) {
        chosen.append(inputs_.initialHall->id);
    }
    return chosen;
}

// An id without a hall in inputs_.halls gets no chip, so the hint can stay up even when the
// backend named free halls.
void HallReservationForm::showHallChoices() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QList<FormFilterChipsField::Choice> choices;
    for (qint64 id : std::as_const(availableHallIds_)) {
        if (const auto hall = hallWithId(inputs_.halls, id)) {
            choices.append({QVariant(hall->id), hall->toString()});
        }
    }
    QVariantList keep;
    if (hallsField_) {
        keep = hallsField_->rawValue().toList();
        // Deleted at once and not with deleteLater(), so the old field is gone before another one
        // is created under the name "halls".
        delete hallsField_;
        hallsField_ = nullptr;
    }
    hallsHint_->setStyleSheet(QString());
    hallsHint_->setVisible(choices.isEmpty());
    // Leaves hallsField_ null, which submit() takes as a missing hall choice.
    if (choices.isEmpty()) {
        return;
    }
    QVariantList initial;
    // The preselection is used up when chips first appear, not when the first answer comes. If
    // nothing is free over the initial dates, initialHall can still be chosen after the dates
    // change.
    if (!hallsShownOnce_) {
        hallsShownOnce_ = true;
        for (qint64 id : _initialSelectedHalls()) {
            initial.append(QVariant(id));
        }
    } else {
        initial = keep;
    }
    hallsField_ = new FormFilterChipsField(form_, QStringLiteral("halls"),
                                           {.title = l10n.hallFormSpaces(),
                                            .choices = choices,
                                            .initial = initial,
                                            .validator = Validators::required()});
    hallsField_->setObjectName(QStringLiteral("field_hall_halls"));
    hallsBox_->addWidget(hallsField_);
}

// Looks through the returned page for the id itself and stops at the first match; if the guest is
// not there, the field is left as it was.
QCoro::Task<> HallReservationForm::setGuestDropdownValue(qint64 guestId) {
    QPointer<HallReservationForm> self(this);
    try {
        QCoro::Task<GuestPage> fetching = GuestService::fetchGuests(GuestService::includeQuery(guestId));
        const GuestPage page = co_await fetching;
        if (!self) {
            co_return;
        }
        for (const Guest& guest : page.items) {
            if (guest.id == guestId) {
                if (guest_.setInitialGuest) {
                    guest_.setInitialGuest(guest);
                }
                // Stored as a whole Guest, which is the type _submit() reads back to get the id.
                form_->setValue(QStringLiteral("guest"), QVariant::fromValue(guest));
                co_return;
            }
        }
    } catch (const std::exception& error) {
        if (self) {
            form_->setError(backendFormError(error));
        }
    }
}

void HallReservationForm::submit() {
    // A second press while a request is running must not create the booking twice.
    if (form_->isSubmitting()) {
        return;
    }
    // Runs ahead of the hall check so that a missing hall and the other fields' messages show up
    // in one go.
    const bool fieldsPass = form_->validate();
    // Without a hall choice on show (no dates, no free hall, or the answer still awaited) no booking can be
    // built: the hint turns into the field's message.
    if (!hallsField_) {
        hallsHint_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(themeColor(ColorRole::error))));
        return;
    }
    if (!fieldsPass) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return _submit(std::move(values)); });
}

QCoro::Task<> HallReservationForm::_submit(QVariantMap values) {
    // Relies on submit() having validated the required dates; without a range this dereference
    // would be undefined.
    const DateRange range = *dates_->range();
    HallReservationFormData data;
    data.id = 0;  // the booking being changed is named by the path
    data.start = range.start.toString(Qt::ISODate);
    data.end = range.end.toString(Qt::ISODate);
    data.guestId = values.value(QStringLiteral("guest")).value<Guest>().id;
    for (const QVariant& id : values.value(QStringLiteral("halls")).toList()) {
        data.halls.append(id.toLongLong());
    }
    data.cashTotal = formMoney(values.value(QStringLiteral("cash_total")));
    data.notes = values.value(QStringLiteral("notes")).toString();
    data.invoiceNarration = values.value(QStringLiteral("invoice_narration")).toString();
    QPointer<HallReservationForm> self(this);
    // If either call throws, the lines below are skipped and the page stays open with what was
    // typed.
    if (inputs_.formData) {
        co_await HallService::updateHallReservation(data, inputs_.formData->id);
    } else {
        co_await HallService::createHallReservation(data);
    }
    if (!self) {
        co_return;
    }
    // pop() closes the top page, so it is called only if that is this form; otherwise some other
    // page would be closed with true.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant(true));
    }
}
