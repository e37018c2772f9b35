#include "shared/ui/saved_write.h"

#include "app_localizations.h"
#include "shared/ui/app_snack_bar.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSavedWrite, "dovrel.savedwrite")

}  // namespace

void reportUnreadableSavedAnswer(QWidget* context) {
    // The answer may hold guest data, so the log says only that it could not be read.
    qCWarning(lcSavedWrite) << "a write succeeded but its answer could not be read";
    if (context) {
        showSnackBar(context, AppLocalizations::of(context).commonSavedAnswerUnreadable(),
                     MessageType::warning);
    }
}
