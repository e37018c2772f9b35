#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// A page built again (a change of language builds every visible page anew) comes back as the user left it.
// Taken from the old page while it still stands and handed to the new one:
//  - what was typed into its forms: the raw value of each field goes to the field of the same name of the
//  same
//    form (the forms of a page taken in order);
//  - what its widgets hold beside the forms (keepOnRebuild): counts, picks, a day chosen;
//  - where each of its scroll areas stood and which tab each of its tab bars showed;
//  - the widget that last had the keyboard, on the page shown.
// The new page may build its parts late (a field made once its choices arrive, a list once it has loaded):
// what was carried waits for them, and the page's own later fills leave carried values standing, until the
// user first presses a key, clicks or scrolls on the page. A page built again before that hands on what it
// was handed. Dialogs stay out: a dialog is not built again. Installed once on the application, with the
// navigator's handler; safe to call more than once.
void installPageCarryOver();

// Hands what the widget holds (beside the page's forms) to the widget that takes its place when its page is
// built again: `save` is asked on the old page, and `restore` runs on the new page's widget of the same key
// once it stands in the page, also on one built later (once its data arrives) or made anew (a selector built
// for each answer), for as long as the carried state waits. The key names the widget within its page.
void keepOnRebuild(QWidget* widget, const QString& key, std::function<QVariant()> save,
                   std::function<void(const QVariant&)> restore);
