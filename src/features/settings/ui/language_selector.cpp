/*
 * Gives the language dialog an object name by which it can be found.
 */
#include "features/settings/ui/language_selector.h"

LanguageDialog::LanguageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("language_dialog"));
}

QCoro::Task<> showLanguageDialog(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}
