/*
 * Hands the caught exception to backendFormError and returns its text unchanged.
 */
#include "shared/form_error_text.h"

#include "shared/backend_error.h"

QString formErrorText(std::exception_ptr error) {
    return backendFormError(error);
}
