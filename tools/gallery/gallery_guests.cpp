/*
 * Shows the guest picker and the guest card around one invented guest. The picker page holds two
 * fields, each with its own FormState, one given the whole guest and the other only an id. Widgets
 * are owned by the page they are laid out in, so deleting the page frees them.
 */
#include "gallery_pages.h"

#include "features/guests/ui/guest_box.h"
#include "features/guests/ui/guest_searchable_dropdown.h"
#include "shared/ui/form_state.h"
#include "shared/ui/theme_roles.h"

#include <QVBoxLayout>

namespace {

Guest sampleGuest() {
    Guest guest;
    guest.id = 7;
    // The uneven letter case is passed on as it is, so the pictures show what the widgets make of
    // it.
    guest.party.name = QStringLiteral("anna MARIA Lopez");
    guest.party.email = QStringLiteral("anna.lopez@example.com");
    guest.party.contactNumberCountryCode = 41;
    guest.party.contactNumber = 612345678;
    guest.party.address = QStringLiteral("12 Lake Road");
    guest.party.cityDistrictTown = QStringLiteral("Lyon");
    guest.party.pincode = QStringLiteral("69001");
    guest.loyaltyTier = 3;
    guest.foodAllergies = QStringLiteral("Severe peanut allergy");
    guest.specialRequests = QStringLiteral("Extra pillows, late check-out");
    guest.notes = QStringLiteral("Prefers a quiet room away from the lift.");
    return guest;
}

QWidget* framed(QWidget* content) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(content);
    // Takes up the spare height, so the content stays at the top instead of being stretched.
    layout->addStretch(1);
    return page;
}

}  // namespace

QWidget* guestPickerPage() {
    auto* page = new QWidget;
    auto* form = new FormState(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new GuestSearchableDropdown(form, std::nullopt, sampleGuest()));
    // A host still loading the guest it edits: the field waits, "+" works.
    layout->addWidget(new GuestSearchableDropdown(new FormState(page), 7));
    layout->addStretch(1);
    return page;
}

QWidget* guestCardPage() {
    return framed(new GuestBox(sampleGuest(), QStringLiteral("Lead Guest"), [] {}));
}
