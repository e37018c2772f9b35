#pragma once

#include <QString>

#include <exception>

// The text a form shows for a failed submit: the backend's refusal, or a connection or generic apology.
QString formErrorText(std::exception_ptr error);
