/*
 * Holds the one application-wide provider pointer, null until set and never owned here.
 */
#include "features/staff/staff_prompt.h"

namespace {
StaffPromptProvider* currentProvider = nullptr;
}

StaffPromptProvider* StaffPromptProvider::current() {
    return currentProvider;
}

void StaffPromptProvider::setCurrent(StaffPromptProvider* provider) {
    currentProvider = provider;
}
