#pragma once

#include "features/getting_started/property_type.h"
#include "features/getting_started/quick_room_setup_service.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class FormFilterChipsField;
class FormState;
class FormTextAreaField;
class FormTextField;
class QLabel;

// The quick room setup form: the kind of property, a room type name, the nightly rate, the room names and,
// when the property has several taxes, the tax. Submitting creates the room type and its rooms.
class QuickStartRoomSetup : public QWidget {
    Q_OBJECT
public:
    explicit QuickStartRoomSetup(PropertyType initialType, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    PropertyType selectedType() const { return selectedType_; }
    std::optional<Tax> selectedTax() const { return selectedTax_; }
    void submit();

Q_SIGNALS:
    // The rooms were created: the sheet closes. The message is the text of the snack bar that follows,
    // a warning when the rooms exist but the lists could not be reloaded.
    void saved(const QString& message, bool refreshFailed);

private:
    void prepareTax();
    void onTypeChanged(const QVariant& type);
    void lockCreatedRoomType();
    QCoro::Task<> run(RoomType draft, QStringList names);

    FormState* form_;
    PropertyType selectedType_;
    std::optional<Tax> selectedTax_;
    FormFilterChipsField* typeChips_ = nullptr;
    FormTextField* nameField_ = nullptr;
    FormTextField* priceField_ = nullptr;
    FormTextAreaField* roomsField_ = nullptr;
    FormFilterChipsField* taxChips_ = nullptr;
    std::shared_ptr<QuickRoomSetupProgress> progress_;
};

// Opens the sheet that creates a room type and all its rooms; completes when the sheet closes.
QCoro::Task<> showQuickStartRoomSetup(QWidget* context, PropertyType initialType = PropertyType::hotel);
