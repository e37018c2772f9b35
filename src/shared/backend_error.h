#pragma once

#include <QString>

#include <exception>

// The one readable text for a failed backend call, for a snack bar, a form-error area or a full-page notice.
// Screens catch whatever the call threw (catch (...) { error = std::current_exception(); }) and pass it here.
// Connection failures and time-outs give a trouble-connecting text; an answer whose body is a JSON object
// gives the backend's own messages; anything else gives an apology that points to updates and to support.
QString backendFormError(const std::exception_ptr& error);
QString backendFormError(const std::exception& error);

// A write that failed without an answer after its request went out may have been carried out all the same
// (HttpError::outcomeUnknown): beneath the failure's text comes a note, in the user's language, that it may
// have gone through and to check before trying again. For any other failure the text stands alone.
QString withUnknownWriteNote(const QString& text, const std::exception_ptr& error);
// backendFormError's text of a failed write, with that note when its outcome is unknown.
QString backendWriteError(const std::exception_ptr& error);
QString unknownWriteOutcomeText();

// The same reading with the sign-up wizard's own fallback texts.
QString errorFromAllauthHeadless(const std::exception_ptr& error);
QString errorFromAllauthHeadless(const std::exception& error);

// The fixed texts, for screens that show them without an error at hand.
QString genericErrorText();
QString connectionErrorText();
QString emptyBodyErrorText();
// The advice of a page whose load failed: reload in a few minutes, then write to support.
QString reloadAppErrorText();
QString signUpGenericErrorText();
QString signUpConnectionErrorText();
