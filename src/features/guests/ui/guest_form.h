#pragma once

#include "shared/models/guest.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
class QVBoxLayout;

// The full-page form that adds a guest or edits one; it closes with the saved guest, or with an existing
// guest chosen from the similar-name hint. A new guest's name of five characters or more is looked up when
// the name field loses focus, so staff can pick the guest already on file instead of creating a duplicate.
class GuestForm : public QWidget {
    Q_OBJECT
public:
    explicit GuestForm(std::optional<Guest> guest = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    const QList<Guest>& similarGuests() const { return similarGuests_; }
    // The guest being edited, with the identity-photo flags as the photo tiles last reported them.
    const std::optional<Guest>& guest() const { return guest_; }

    // The guest the form's values describe, as it is sent.
    Guest guestFromValues(const QVariantMap& values) const;

    void submitForm();
    QCoro::Task<> _nameEntered();

Q_SIGNALS:
    // The page closed with a guest (saved, or chosen in the hint).
    void closedWithGuest(const Guest& guest);
    // The identity photos on file changed; the edited record already carries the new flags.
    void documentsChanged(bool hasFront, bool hasBack);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFields();
    QWidget* identityGroup();
    QWidget* notesGroup();
    QWidget* tierField();
    void showSimilarGuests();
    QWidget* existingGuestButton(const Guest& guest);
    QCoro::Task<> save(QVariantMap values);
    void closeWith(const Guest& guest);

    std::optional<Guest> guest_;
    FormState* form_;
    FullPageForm* page_ = nullptr;
    QList<Guest> similarGuests_;
    QWidget* similarPanel_ = nullptr;
    QVBoxLayout* similarRows_ = nullptr;
    quint64 nameCheck_ = 0;
    bool closing_ = false;
};
