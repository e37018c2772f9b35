#pragma once

#include "session/settings_models.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
struct UserConfig;

// The administrator's one page for the property's own configuration: an always-open essentials block (times,
// logo, photos, description, stars) and seven collapsible sections. One save sends every setting, reloads the
// configuration and then removes from storage the photos and the logo the save dropped. The route's "section"
// names the one section that starts open.
class OrgSettingsForm : public QWidget {
    Q_OBJECT
public:
    explicit OrgSettingsForm(std::optional<QString> section = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

    static const QStringList& sectionNames();

private:
    QWidget* buildFields(const UserConfig& config);
    QCoro::Task<> save(QVariantMap values);
    bool isOpen(const QString& name) const { return section_ && *section_ == name; }

    std::optional<QString> section_;
    FormState* form_;
    FullPageForm* page_;
};

// The settings a save sends: the form's values by field name, with the configuration's values where the form
// has none, and the four staff sign-in values always from the configuration. Throws std::invalid_argument
// when a stay or deposit number is not a whole number.
OrgConfigurableSettings orgSettingsFromFormValues(const QVariantMap& values, const UserConfig& config);

// The images a save dropped: old photos missing from the new list in their old order, then the old logo when
// it was set and changed.
QStringList orgRemovedImages(const QStringList& oldPhotos, const QString& oldLogo,
                             const OrgConfigurableSettings& saved);
