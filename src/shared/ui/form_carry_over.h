#pragma once

// A page built again (a change of language builds every visible page anew) gets back what staff typed into
// its forms: the raw value of each field goes to the field of the same name of the same form (the forms of a
// page taken in order) on the new page, and the field that last had the keyboard on the page shown has it
// again. Values the new page's forms fill in later (a loaded record, choices that arrive) leave the carried
// ones standing until the user first presses a key, clicks or scrolls on the page (FormState::carryOver).
// Forms in dialogs stay out: a dialog is not built again. Installed once on the application, with the
// navigator's handler; safe to call more than once.
void installFormCarryOver();
