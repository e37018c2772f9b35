/*
 * Turns a caught failure of a backend call into the one text a screen shows. The public readers
 * differ only in the pair of fallback texts they pass to errorText, which unwraps an exception
 * pointer, sorts the failure by type and kind, and reads the answer's body when it is a JSON
 * object. The write readers then add a note beneath that text when the outcome of the write is
 * unknown. No state is kept here between calls, so they may come in any order.
 */
#include "shared/backend_error.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "core/http_client.h"
#include "shared/json_key_order.h"
#include "shared/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// The two texts in which the callers differ. Messages taken from a JSON body, and the text for a
// body without any, are the same for both pairs.
struct FallbackTexts {
    QString generic;
    QString connection;
};

QString supportEmail() {
    return QString::fromUtf8(dovrel::build::supportEmail);
}

bool isPresentList(const QJsonValue& value) {
    return value.isArray();
}

// Entries that are not objects, or whose "message" is absent or null, are skipped: [{"message":
// "A"}, 5, {}] yields one text. A list of nothing else yields none, and the caller falls back to
// the empty-body text.
QStringList messagesOfErrorsList(const QJsonArray& errors) {
    QStringList messages;
    for (const QJsonValue& item : errors) {
        const QJsonValue message = item.toObject().value(QStringLiteral("message"));
        if (item.isObject() && !message.isNull() && !message.isUndefined()) {
            messages.append(jsonValueText(message));
        }
    }
    return messages;
}

QStringList textsOf(const QJsonArray& items) {
    QStringList texts;
    for (const QJsonValue& item : items) {
        if (!item.isNull()) {
            texts.append(jsonValueText(item));
        }
    }
    return texts;
}

QStringList fieldMessages(const QJsonObject& body, const QByteArray& rawBody) {
    QStringList lines;
    // QJsonObject keeps its keys sorted, so the order in which the backend wrote the fields is
    // recovered from the raw text.
    for (const QString& key : JsonKeyOrder::fromText(rawBody).orderedKeys(body)) {
        const QJsonValue value = body.value(key);
        if (!value.isArray() || value.toArray().isEmpty()) {
            continue;
        }
        QStringList items;
        for (const QJsonValue& item : value.toArray()) {
            items.append(jsonValueText(item));
        }
        // Only the first letter is raised: a key "email" with two items gives one line that starts
        // with "Email: ", its items parted by a comma and a blank.
        const QString field = key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
        lines.append(field + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }
    return lines;
}

// Exactly one rule runs, the first whose key fits; a rule that finds nothing does not hand over to the next.
QString _extractBackendErrorMessage(const QJsonObject& body, const QByteArray& rawBody) {
    QStringList messages;
    const QJsonValue errors = body.value(QStringLiteral("errors"));
    const QJsonValue nonFieldErrors = body.value(QStringLiteral("non_field_errors"));
    const QJsonValue detail = body.value(QStringLiteral("detail"));
    // Being a list is what counts here, not being filled: {"errors": [], "detail": "No"} stops at
    // this branch without a message and ends as the empty-body text, not as "No".
    if (isPresentList(errors)) {
        messages = messagesOfErrorsList(errors.toArray());
    } else if (isPresentList(nonFieldErrors)) {
        messages = textsOf(nonFieldErrors.toArray());
    } else if (detail.isString()) {
        messages.append(detail.toString());
    } else {
        messages = fieldMessages(body, rawBody);
    }
    return messages.isEmpty() ? emptyBodyErrorText() : messages.join(QLatin1Char('\n'));
}

// Written without a default case, so a compiler that checks switches can point out a kind added to
// the enum but not sorted here.
bool isConnectionFailure(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::connectionTimeout:
        case HttpErrorKind::sendTimeout:
        case HttpErrorKind::receiveTimeout:
        case HttpErrorKind::connectionError:
            return true;
        case HttpErrorKind::badResponse:
        case HttpErrorKind::cancel:
        case HttpErrorKind::unknown:
            break;
    }
    return false;
}

QString errorText(const std::exception& error, const FallbackTexts& texts) {
    const auto* httpError = dynamic_cast<const HttpError*>(&error);
    if (!httpError) {
        return texts.generic;
    }
    // The kind is looked at before the response, so a time-out gives the connection text even if
    // the error carries a body.
    if (isConnectionFailure(httpError->kind)) {
        return texts.connection;
    }
    if (httpError->response && httpError->response->data.isObject()) {
        return _extractBackendErrorMessage(httpError->response->data.toObject(),
                                           httpError->response->rawBody);
    }
    return texts.generic;
}

QString errorText(const std::exception_ptr& error, const FallbackTexts& texts) {
    // Rethrowing a null exception pointer is undefined behaviour, so an empty one is answered
    // first. The last catch takes thrown objects that do not derive from std::exception.
    if (!error) {
        return texts.generic;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return errorText(caught, texts);
    } catch (...) {
        return texts.generic;
    }
}

FallbackTexts formTexts() {
    // Filled by position, generic text first and connection text second; swapping the two would
    // still compile.
    return {genericErrorText(), connectionErrorText()};
}

FallbackTexts signUpTexts() {
    return {signUpGenericErrorText(), signUpConnectionErrorText()};
}

}  // namespace

QString genericErrorText() {
    return QStringLiteral(
               "We're sorry \u2014 an unexpected error occurred. Check if an update is available in the "
               "PlayStore/AppStore. If it's still unresolved, please send an email to ") +
           supportEmail() + QLatin1Char('.');
}

QString connectionErrorText() {
    return QStringLiteral(
               "We're having trouble connecting. Please check your internet connection and try again. Check "
               "if an "
               "update is available in the PlayStore/AppStore. If it's still unresolved, please send an "
               "email to ") +
           supportEmail() + QLatin1Char('.');
}

QString reloadAppErrorText() {
    return QStringLiteral(
               "Please try restarting or reloading the app in a few minutes. If the issue persists, don't "
               "hesitate to contact us at ") +
           supportEmail() + QStringLiteral(" for assistance.");
}

QString emptyBodyErrorText() {
    return QStringLiteral("An unexpected error occurred. Please try again.");
}

QString signUpGenericErrorText() {
    return QStringLiteral("Something went wrong during sign-up. Please check your details and try again.");
}

QString signUpConnectionErrorText() {
    return QStringLiteral(
        "We're having trouble connecting. Please check your internet connection and try again.");
}

QString backendFormError(const std::exception_ptr& error) {
    return errorText(error, formTexts());
}

QString backendFormError(const std::exception& error) {
    return errorText(error, formTexts());
}

QString errorFromAllauthHeadless(const std::exception_ptr& error) {
    return errorText(error, signUpTexts());
}

QString errorFromAllauthHeadless(const std::exception& error) {
    return errorText(error, signUpTexts());
}

QString unknownWriteOutcomeText() {
    return AppLocalizations::current().commonWriteOutcomeUnknown();
}

QString withUnknownWriteNote(const QString& text, const std::exception_ptr& error) {
    if (!isUnknownWriteOutcome(error)) {
        return text;
    }
    // Without a text of its own the note stands alone, with no blank line above it.
    if (text.isEmpty()) {
        return unknownWriteOutcomeText();
    }
    return text + QStringLiteral("\n\n") + unknownWriteOutcomeText();
}

QString backendWriteError(const std::exception_ptr& error) {
    // The error is passed twice because the finished text no longer tells what kind of failure it
    // came from.
    return withUnknownWriteNote(backendFormError(error), error);
}
