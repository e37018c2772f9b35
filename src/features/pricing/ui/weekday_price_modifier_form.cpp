/*
 * Shows one multiplier field for each weekday and writes all seven back in a single request. The
 * table from weekdayFields() drives both directions: the constructor makes a field from each
 * entry, and save() reads the form values back under the same keys. A submit passes through
 * FormState into the save() coroutine, which sends the body, reloads the session's configuration
 * and then shows the success message. The form can be destroyed at either wait, so save() checks
 * for that after each one.
 */
#include "features/pricing/ui/weekday_price_modifier_form.h"

#include "app_localizations.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/number_text.h"
#include "shared/services/room_services.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/window_width.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace settings_form;

namespace {

// The key names the form field and also the JSON entry that is sent, so changing it changes the
// request. The member pointer lets one loop read a different UserConfig value for each day.
struct WeekdayField {
    const char* key;
    QString label;
    double UserConfig::*multiplier;
};

// Built anew on each call, so the labels come from the localizations current at that moment. The
// order here is the order of the fields on the grid.
QList<WeekdayField> weekdayFields() {
    const AppLocalizations& l10n = AppLocalizations::current();
    return {{"monday", l10n.commonMonday(), &UserConfig::roomPriceMultiplierMonday},
            {"tuesday", l10n.commonTuesday(), &UserConfig::roomPriceMultiplierTuesday},
            {"wednesday", l10n.commonWednesday(), &UserConfig::roomPriceMultiplierWednesday},
            {"thursday", l10n.commonThursday(), &UserConfig::roomPriceMultiplierThursday},
            {"friday", l10n.commonFriday(), &UserConfig::roomPriceMultiplierFriday},
            {"saturday", l10n.commonSaturday(), &UserConfig::roomPriceMultiplierSaturday},
            {"sunday", l10n.commonSunday(), &UserConfig::roomPriceMultiplierSunday}};
}

}  // namespace

WeekdayPriceModifierForm::WeekdayPriceModifierForm(QWidget* parent)
    : QWidget(parent), form_(new FormState(this)) {
    setObjectName(QStringLiteral("weekday_price_modifier_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Without a session, or before it has a configuration, this stays empty and the fields start
    // at 1.0, a factor that changes nothing.
    const std::optional<UserConfig> config =
        session && session->userConfig() ? std::optional(*session->userConfig()) : std::nullopt;

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel* intro = plainLabel(l10n.settingsWeekdayOverridesIntro());
    intro->setWordWrap(true);
    column->addWidget(new MessageBubble({.type = MessageType::info, .child = intro}));
    auto* grid = new QWidget;
    auto* rows = new QGridLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // Chosen once, while the form is built; the grid is not laid out again when the window is
    // resized later.
    const int perRow = isWideWindow(this) ? 4 : 3;
    int at = 0;
    for (const WeekdayField& day : weekdayFields()) {
        auto* field = new FormTextField(
            form_, QString::fromLatin1(day.key),
            {.label = day.label,
             .initialText = fieldDecimalText(config ? (*config).*(day.multiplier) : 1.0),
             .validator = Validators::compose({Validators::required(), Validators::nonNegativeNumber()})});
        field->setObjectName(QStringLiteral("field_weekday_") + QString::fromLatin1(day.key));
        // Fills row by row: with three per row, index 5 lands in row 1, column 2.
        rows->addWidget(field, at / perRow, at % perRow);
        ++at;
    }
    column->addWidget(grid);
    column->addStretch(1);

    auto* page = new FullPageForm(form_, fields, QString(), l10n.commonUpdate());
    page->setOnSubmit([this] { submit(); });
    // The multipliers live in the configuration: a write of unknown outcome loads it anew.
    setWriteReload(this, [this] { return reloadUserInfo(this); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

void WeekdayPriceModifierForm::submit() {
    // The running check comes first, so a second press during a write neither validates again nor
    // sends a second request.
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// Takes the values by value because a coroutine keeps its parameters across a wait, whereas a
// reference could outlive what it refers to.
QCoro::Task<> WeekdayPriceModifierForm::save(QVariantMap values) {
    QJsonObject body;
    for (const WeekdayField& day : weekdayFields()) {
        const QString key = QString::fromLatin1(day.key);
        // The fallback of 1 matches the starting value the constructor uses.
        body.insert(key, numberOr(values.value(key), 1));
    }
    // Becomes null when the form is deleted during a wait; no member may be touched after a
    // co_await until it has been checked.
    QPointer<WeekdayPriceModifierForm> self(this);
    co_await RoomService::updateWeekdayOverrides(body);
    if (!self) {
        co_return;
    }
    // The configuration carries the multipliers: reloaded so every screen reads the new ones.
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        auto reloading = session->getUserInfo();
        co_await reloading;
    }
    // The reload was a second wait, so the earlier check no longer holds.
    if (!self) {
        co_return;
    }
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(AppLocalizations::current().settingsWeekdayOverridesUpdated(),
                                MessageType::success);
    }
}
