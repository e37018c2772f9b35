#pragma once

#include "core/money.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <stdexcept>

class FormField;
class QWidget;

// Thrown by a submit action for a problem the form found itself (a rule the backend never sees): its message,
// not a backend text, becomes the form's error.
class FormProblem : public std::runtime_error {
public:
    explicit FormProblem(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The amount of a field checked by Validators::money() or nonNegativeMoney(). The check runs before every
// submit, so a text that cannot be read never gets here; should one, the submit stops with the kit's numeric
// message instead of sending zero.
Money formMoney(const QVariant& value);

// The state of one form: its named fields, the form-level error text (the backend's refusal) and whether a
// submit is running. A submit validates first and sends nothing while a field fails; the fields keep what
// the user typed whatever the outcome.
class FormState : public QObject {
    Q_OBJECT
public:
    using SubmitAction = std::function<QCoro::Task<>(QVariantMap values)>;

    explicit FormState(QObject* parent = nullptr);

    void add(FormField* field);
    void remove(FormField* field);
    FormField* field(const QString& name) const;
    QList<FormField*> fields() const;

    // Validates every field (messages appear under the failing ones), opens the folded groups that hide a
    // failing field and moves the focus to the first one. True when all pass.
    bool validate();
    // The values of all fields by name, after their converters.
    QVariantMap values() const;
    QVariant value(const QString& name) const;
    // Leaves alone a field that holds a carried-over value differing from the form's own (see carryOver).
    void setValue(const QString& name, const QVariant& value);

    // The raw values of the same form on the page this one replaces (a page built again, as a change of
    // language does): each field takes its value now, and a field of that name built later (a field made
    // anew once its choices arrive, a body built once a record is loaded) takes it once it stands. Where a
    // carried value differs from what the form built, the form's own later fill (setValue) leaves the field
    // alone, until endCarryOver (the user works on the page again).
    void carryOver(const QHash<QString, QVariant>& rawValues);
    void endCarryOver();
    bool isCarryingOver() const { return !carried_.isEmpty(); }
    // The values still carried over, by field name (none once the carry-over ended).
    const QHash<QString, QVariant>& carriedValues() const { return carried_; }

    QString error() const { return error_; }
    void setError(const QString& error);
    bool isSubmitting() const { return submitting_; }
    void setSubmitting(bool submitting);

    // Validates, then runs the action with the values. A failure of the action becomes the form's error
    // text; the submitting flag is cleared in every case. True when the action succeeded. A second submit
    // while one runs is ignored. A write whose outcome is unknown adds its note to the error and reloads
    // what the form writes into (reloadAfterUnknownWrite, from the widget that holds the form) before the
    // flag is cleared, so the form cannot send again until the user can see whether it went through.
    QCoro::Task<bool> submit(SubmitAction action);
    // Ends a failed submit that the form's owner ran itself (with setSubmitting): as submit does, the
    // failure's text becomes the error, and a write of unknown outcome keeps the flag set while it reloads.
    QCoro::Task<> failSubmit(std::exception_ptr failure);

    // Enter in a single-line field: the form's owner submits in answer to submitRequested.
    void requestSubmit();

Q_SIGNALS:
    void errorChanged(const QString& error);
    void submittingChanged(bool submitting);
    void submitRequested();

private:
    void openGroupsAround(FormField* field);
    QWidget* originWidget() const;
    void carryInto(FormField* field);

    QList<QPointer<FormField>> fields_;
    QString error_;
    bool submitting_ = false;
    QHash<QString, QVariant> carried_;
    // Fields that took a carried value other than the one the form gave them.
    QSet<QString> keptCarried_;
};
