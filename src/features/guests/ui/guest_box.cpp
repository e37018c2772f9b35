/*
 * Builds the card of one guest: caption and loyalty badge, name, notes, address, contact details,
 * tags and a row of action buttons. All of it is made in the constructor from the card's own copy
 * of the guest, and the card does not update itself. After an edit or a change of tags it calls
 * the host's onChanged callback, and the host decides what to do. The tags row comes from a
 * factory shared by all cards, which has to be set before a card is built.
 */
#include "features/guests/ui/guest_box.h"

#include "app_localizations.h"
#include "features/guests/ui/guest_booking_history.h"
#include "features/guests/ui/guest_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/card_row.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/guest_notes.h"
#include "shared/ui/loyalty_tier_badge.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the label it was given, so that the call can be wrapped around its creation.
QLabel* selectable(QLabel* label) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* secondaryText(const QString& text) {
    QLabel* label = selectable(plainLabel(text));
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::secondary)));
    return label;
}

QLabel* boldValue(const QString& text) {
    QLabel* label = selectable(plainLabel(text));
    QFont font = themeFont(TextRole::bodyMedium);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label may be shortened to fit, so the tool tip keeps the whole text.
    label->setToolTip(plainToolTip(text));
    // A long address is cut with an ellipsis where the box is narrow; a number never is.
    elideLabel(label);
    return label;
}

// One factory for the whole program, created empty on first use. The reference lets
// setTagsRowFactory() replace it in place.
GuestBox::TagsRowFactory& guestBoxTagsRow() {
    static GuestBox::TagsRowFactory factory;
    return factory;
}

// Wraps a plain callback as the task that the tags row expects. The callback is taken by value so
// that the coroutine holds its own copy; an empty one simply completes.
QCoro::Task<> callBack(std::function<void()> callback) {
    if (callback) {
        callback();
    }
    co_return;
}

}  // namespace

// Affects only cards built afterwards, since the constructor calls the factory right away and does
// not ask again.
void GuestBox::setTagsRowFactory(TagsRowFactory factory) {
    guestBoxTagsRow() = std::move(factory);
}

GuestBox::GuestBox(Guest guest, QString title, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), guest_(std::move(guest)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("guest_box"));
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Both the session and its user config can be missing; the badge then gets an empty list of
    // tiers.
    const QList<PyTupleIntStr> tiers =
        session && session->userConfig() ? session->userConfig()->loyaltyTiers : QList<PyTupleIntStr>();
    const QList<Tag> sessionTags = session ? session->tags() : QList<Tag>();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(8);
    QLabel* captionText = secondaryText(title.toUpper());
    captionText->setObjectName(QStringLiteral("guest_box_title"));
    // With no minimum and an ignored size hint, a long title gives way instead of widening the
    // card, and the badge keeps its room. The name below uses the same size policy.
    captionText->setMinimumWidth(0);
    captionText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caption->addWidget(captionText, 1);
    caption->addWidget(new LoyaltyTierBadge(guest_.loyaltyTier, tiers));
    column->addLayout(caption);

    QLabel* name = selectable(plainLabel(guest_.party.name));
    name->setObjectName(QStringLiteral("guest_box_name"));
    QFont nameFont = themeFont(TextRole::titleMedium);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(name);

    if (guest_.hasProfileNotes()) {
        column->addSpacing(4);
        column->addWidget(new GuestNotesBubbles(guest_));
        column->addSpacing(4);
    }
    // An address made only of blanks counts as missing, hence the trim in the test; an existing
    // address is shown untrimmed.
    const QString address = guest_.party.fullAddress();
    QLabel* addressLabel =
        secondaryText(address.trimmed().isEmpty() ? QStringLiteral("- address not available -") : address);
    addressLabel->setObjectName(QStringLiteral("guest_box_address"));
    addressLabel->setWordWrap(true);
    column->addWidget(addressLabel);
    column->addSpacing(40);

    // Country code 49 and number 12345 read "+49 12345".
    auto* contact =
        new CardRow(QStringLiteral("Contact"), boldValue(QStringLiteral("+%1 %2")
                                                             .arg(guest_.party.contactNumberCountryCode)
                                                             .arg(guest_.party.contactNumber)));
    contact->setObjectName(QStringLiteral("guest_box_contact"));
    column->addWidget(contact);
    // A missing e-mail and an empty one are treated alike: the row shows "-", and buildActions()
    // disables the button.
    const QString email = guest_.party.email.value_or(QString());
    auto* emailRow =
        new CardRow(QStringLiteral("E-mail"), boldValue(email.isEmpty() ? QStringLiteral("-") : email));
    emailRow->setObjectName(QStringLiteral("guest_box_email"));
    column->addWidget(emailRow);
    column->addSpacing(8);
    // The lambda below captures this copy rather than the card, so the tags row can report a
    // change without reaching into the card.
    const std::function<void()> changed = onChanged_;
    // Without a factory an empty widget takes the place of the row.
    column->addWidget(guestBoxTagsRow()
                          ? guestBoxTagsRow()(QStringLiteral("guest"), guest_.id, sessionTags, guest_.tags,
                                              [changed] { return callBack(changed); })
                          : new QWidget);
    column->addSpacing(16);
    column->addWidget(buildActions());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasicContainer(content));
}

// The buttons come from a table, left to right in its order, and the stretch in front pushes them
// to the right edge. To add an action, add an entry; its name becomes part of the object name by
// which action() finds the button.
QWidget* GuestBox::buildActions() {
    const QString email = guest_.party.email.value_or(QString());
    struct Action {
        const char* name;
        AppIcon icon;
        const char* tip;
        bool enabled;
        std::function<void()> run;
    };
    // The lambdas for history and editing drop the returned task; the coroutine starts at once and
    // goes on without it.
    const QList<Action> actions{
        {"email", AppIcon::email, "Send E-Mail", !email.isEmpty(),
         [this] { launch(guest_.party.sendEmail()); }},
        {"call", AppIcon::phone, "Call", true, [this] { launch(guest_.party.makePhoneCall()); }},
        {"whatsapp", AppIcon::chat, "WhatsApp", true, [this] { launch(guest_.party.sendWhatsapp()); }},
        {"history", AppIcon::history, "Booking History", true, [this] { openBookingHistory(); }},
        {"edit", AppIcon::edit, "Edit Guest Profile", true, [this] { editGuest(); }},
    };
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    for (const Action& action : actions) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("guest_box_") + QString::fromLatin1(action.name));
        button->setIcon(appIcon(action.icon, themeColor(ColorRole::primary), 22));
        button->setToolTip(QString::fromLatin1(action.tip));
        button->setEnabled(action.enabled);
        styleIconButton(button);
        // The card is the context object, so the captured this is not used after the card has been
        // destroyed.
        connect(button, &QToolButton::clicked, this, action.run);
        row->addWidget(button);
    }
    return bar;
}

// The type matters as well as the name: "guest_box_email" is also the name of the e-mail row, and
// only the search for a QToolButton picks the button. An unknown name gives null.
QToolButton* GuestBox::action(const QString& name) const {
    return findChild<QToolButton*>(QStringLiteral("guest_box_") + name);
}

// The application has already been asked to open when this runs; the argument is the outcome, and
// only a failure needs a message.
void GuestBox::launch(bool opened) {
    if (opened) {
        return;
    }
    // A desktop without a telephone or mail application opens nothing; say so rather than stay silent.
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(AppLocalizations::of(this).commonNoAppForLink(), MessageType::warning);
    }
}

QCoro::Task<> GuestBox::openBookingHistory() {
    if (Navigator* navigator = Navigator::of(this)) {
        // The id is copied so that the page's factory does not depend on the card. Nothing after
        // the wait uses the card, which may be gone by then.
        const qint64 id = guest_.id;
        const Completer<QVariant> closed = navigator->push([id] { return new GuestBookingHistory(id); });
        co_await closed;
    }
}

QCoro::Task<> GuestBox::editGuest() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    // Guest and callback are copied before the wait, because afterwards the members may no longer
    // exist; from there on only local values are used.
    const Guest guest = guest_;
    const std::function<void()> changed = onChanged_;
    // Pushed in a statement of its own: GCC 12 destroys the captures of a lambda temporary in a co_await
    // operand twice, which released the texts the card shares with the captured guest.
    const Completer<QVariant> closed = navigator->push([guest] { return new GuestForm(guest); });
    // Only a result that holds a Guest counts as a change. A form closed without one leaves the
    // host alone.
    const QVariant result = co_await closed;
    // The host's callback runs even when the card itself was rebuilt meanwhile.
    if (result.canConvert<Guest>() && changed) {
        changed();
    }
}
