/*
 * Builds the dialogs from which a guest is sent a notice by WhatsApp or has one printed, together
 * with the plain default wording of those notices. Each dialog first turns its booking or folio
 * into row templates whose callbacks hold copies of the data; the shared base lays out the rows
 * and runs a callback on a click. The text or document is written only then, by whichever writer
 * is current at that moment. Printing runs as a coroutine that can outlast the dialog, so it
 * checks the widget again after waiting.
 */
#include "features/bookings/ui/guest_notify_dialogs.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "shared/models/booking_values.h"
#include "session/user_config_inherited_widget.h"
#include "shared/printable_document.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/print_or_share.h"
#include "shared/ui/theme_roles.h"

#include <QCoro/QCoroTask>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Null selects the plain writer. The pointer is not owned, so a registered writer has to stay
// alive until another one or null replaces it.
const GuestNoticeWriter* customNoticeWriter = nullptr;

// The custom notice has no title and gives an empty string; both chat methods leave out the title
// line for that kind, which would otherwise read "**".
QString noticeTitle(GuestNoticeKind kind) {
    switch (kind) {
        case GuestNoticeKind::confirmation:
            return QStringLiteral("Booking Confirmation");
        case GuestNoticeKind::registrationCard:
            return QStringLiteral("Registration Card");
        case GuestNoticeKind::updatedBooking:
            return QStringLiteral("Updated Booking");
        case GuestNoticeKind::custom:
            break;
    }
    return QString();
}

// Takes the common base so that single bookings and the bookings inside a folio share one format.
// Both ends are converted to the machine's local time before formatting.
QString stayLine(const RoomReservationCommon& booking) {
    return dateTimeFmt.format(booking.start.toLocalTime()) + QStringLiteral(" - ") +
           dateTimeFmt.format(booking.end.toLocalTime());
}

// Any kind other than the registration card and the updated booking gets the confirmation prefix.
// For display id 42 the registration card is named "registration-42".
QString notifyFolioDocumentName(GuestNoticeKind kind, const FolioDetailRead& folio) {
    const QString prefix = kind == GuestNoticeKind::registrationCard ? QStringLiteral("registration-")
                           : kind == GuestNoticeKind::updatedBooking ? QStringLiteral("updated-")
                                                                     : QStringLiteral("confirmation-");
    return prefix + QString::number(folio.displayId);
}

// Registered on first use so that QCoro can drive the print from a button.
QCoro::Task<> printNotice(QPointer<QWidget> from, QString name, PdfContent content) {
    // The arguments are taken by value because the coroutine frame must keep them across
    // suspensions. The QPointer turns null if the widget is destroyed, and the session lookup
    // below needs a live widget.
    if (!from) {
        co_return;
    }
    // This reference into the session is used only before the first suspension; the settings built
    // from it are what the rest of the coroutine works with.
    const std::optional<UserConfig>& config = UserConfigInheritedWidget::of(from).userConfig();
    const PrintableSettings settings = config ? PrintableSettings::fromConfig(*config) : PrintableSettings{};
    auto building = printableDocument(settings, name, content);
    PrintableDocument document = co_await building;
    // The dialog may have been closed and destroyed while the document was being built, so there
    // may no longer be a widget to print from.
    if (!from) {
        co_return;
    }
    auto printing = printOrShare(from, std::move(document));
    co_await printing;
}

}  // namespace

// Collects the lines and joins them with an encoded line feed. A custom notice holds only greeting
// and sign-off: for guest Ana and hotel Sol it gives "Dear Ana,%0A%0ARegards,%0ASol", the empty
// entry making the blank line.
QString GuestNoticeWriter::bookingChat(GuestNoticeKind kind, const RoomReservationRead& booking,
                                       const BookingNoticeFacts& facts) const {
    QStringList lines{QStringLiteral("Dear %1,").arg(booking.guest.party.name)};
    if (kind != GuestNoticeKind::custom) {
        lines << QString() << QStringLiteral("*%1*").arg(noticeTitle(kind))
              << QStringLiteral("Reference: %1/%2").arg(booking.folio.displayId).arg(booking.id)
              << QStringLiteral("Room: %1 (%2)").arg(facts.roomName, facts.roomTypeName)
              << QStringLiteral("Stay: %1").arg(stayLine(booking));
        // Without a meal plan label the chat drops the line, whereas the document below keeps its
        // row with an empty value.
        if (!facts.mealPlanLabel.isEmpty()) {
            lines << QStringLiteral("Meal plan: %1").arg(facts.mealPlanLabel);
        }
    }
    lines << QString() << QStringLiteral("Regards,") << facts.hotelName;
    return lines.join(QStringLiteral("%0A"));
}

PdfContent GuestNoticeWriter::bookingDocument(GuestNoticeKind kind, const RoomReservationRead& booking,
                                              const BookingNoticeFacts& facts) const {
    PdfContent content;
    content.heading(noticeTitle(kind));
    content.keyValues(
        {{QStringLiteral("Reference"), QStringLiteral("%1/%2").arg(booking.folio.displayId).arg(booking.id)},
         {QStringLiteral("Guest"), booking.guest.party.name},
         {QStringLiteral("Room"), QStringLiteral("%1 (%2)").arg(facts.roomName, facts.roomTypeName)},
         {QStringLiteral("Stay"), stayLine(booking)},
         {QStringLiteral("Meal plan"), facts.mealPlanLabel}});
    return content;
}

// Gives the number of notifiable bookings rather than listing them; the count is the same for
// every kind that has a body, the registration card included.
QString GuestNoticeWriter::folioChat(GuestNoticeKind kind, const FolioDetailRead& folio,
                                     const QString& hotelName) const {
    QStringList lines{QStringLiteral("Dear %1,").arg(folio.leadGuest.party.name)};
    if (kind != GuestNoticeKind::custom) {
        lines << QString() << QStringLiteral("*%1*").arg(noticeTitle(kind))
              << QStringLiteral("Folio: #%1").arg(folio.displayId)
              << QStringLiteral("Rooms: %1").arg(notifiableReservations(folio).size());
    }
    lines << QString() << QStringLiteral("Regards,") << hotelName;
    return lines.join(QStringLiteral("%0A"));
}

PdfContent GuestNoticeWriter::folioDocument(GuestNoticeKind kind, const FolioDetailRead& folio,
                                            const QString&) const {
    PdfContent content;
    content.heading(noticeTitle(kind));
    QList<QPair<QString, QString>> rows{{QStringLiteral("Folio"), QStringLiteral("#%1").arg(folio.displayId)},
                                        {QStringLiteral("Guest"), folio.leadGuest.party.name}};
    // A registration card lists only the bookings already checked in, while the other kinds list
    // all notifiable ones. With three notifiable bookings of which one is checked in, the card has
    // one booking row and the confirmation three.
    const QList<RoomReservationInsideFolioDetail> shown = kind == GuestNoticeKind::registrationCard
                                                              ? checkedInReservations(folio)
                                                              : notifiableReservations(folio);
    for (const RoomReservationInsideFolioDetail& booking : shown) {
        rows.append({QStringLiteral("Booking %1").arg(booking.id), stayLine(booking)});
    }
    content.keyValues(rows);
    return content;
}

const GuestNoticeWriter& GuestNoticeWriter::instance() {
    // Built on the first call and kept for the life of the process, so the reference returned for
    // the default stays valid.
    static const GuestNoticeWriter plain;
    return customNoticeWriter ? *customNoticeWriter : plain;
}

void GuestNoticeWriter::setInstance(const GuestNoticeWriter* writer) {
    customNoticeWriter = writer;
}

std::pair<QString, QString> notifyContactTexts(const Party& party) {
    const AppLocalizations& l10n = AppLocalizations::current();
    // Trimming comes before the empty check, so an address made only of spaces is shown as not
    // available, just like a missing one.
    const QString email = party.email.value_or(QString()).trimmed();
    return {QStringLiteral("WhatsApp: ") + party.fullCleanContactNumber(),
            l10n.commonEmail() + QStringLiteral(": ") + (email.isEmpty() ? l10n.commonNA() : email)};
}

// The templates are moved into the member first, and everything after reads templates_, since the
// parameter is left in a moved-from state. The button handlers depend on the list keeping its
// order and size, because they find their row by index.
NotifyDialogBase::NotifyDialogBase(QList<NotificationTemplate> templates, Party recipient, QWidget* parent)
    : QDialog(parent), templates_(std::move(templates)) {
    setObjectName(QStringLiteral("notify_dialog"));
    useDialogSurface(this);
    const AppLocalizations& l10n = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    setWindowTitle(l10n.folioNotifyGuest());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    auto* title = new QLabel(l10n.folioNotifyGuest());
    title->setFont(themeFont(TextRole::headlineSmall));
    column->addWidget(title);
    for (int row = 0; row < templates_.size(); ++row) {
        const NotificationTemplate& notice = templates_[row];
        auto* frame = new QFrame;
        // The row number in the name serves two purposes: chatButton and printButton find the row
        // by it, and the style rule below selects by it. Without the selector the border would
        // also be applied to the labels inside the frame.
        frame->setObjectName(QStringLiteral("notify_row_%1").arg(row));
        frame->setStyleSheet(QStringLiteral("#notify_row_%1 { border: 1px solid %2; border-radius: 8px; }")
                                 .arg(row)
                                 .arg(cssColor(themeColor(ColorRole::outlineVariant))));
        frame->setMinimumWidth(420);
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(16, 4, 8, 4);
        line->setSpacing(24);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel* label = plainLabel(notice.label);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        texts->addWidget(label);
        if (notice.note) {
            QLabel* note = plainLabel(*notice.note);
            note->setObjectName(QStringLiteral("notify_note"));
            note->setFont(themeFont(TextRole::bodySmall));
            note->setStyleSheet(
                QStringLiteral("color: %1;").arg(cssColor(themeColor(ColorRole::onSurfaceVariant))));
            texts->addWidget(note);
        }
        // The stretch of 1 gives the texts all spare width, which keeps the two buttons at the
        // right edge and in line across rows.
        line->addLayout(texts, 1);
        auto* chat = new QToolButton;
        chat->setObjectName(QStringLiteral("notify_chat"));
        chat->setIcon(appIcon(AppIcon::chat, QColor::fromRgba(0xFF25D366)));
        chat->setToolTip(QStringLiteral("WhatsApp"));
        styleIconButton(chat);
        // An empty callback disables the button; this is how the templates switch off an action
        // for a row.
        chat->setEnabled(bool(notice.onWhatsApp));
        // Captures the index by value, as the loop variable is gone by the time of a click.
        connect(chat, &QToolButton::clicked, this, [this, row] {
            if (templates_[row].onWhatsApp) {
                templates_[row].onWhatsApp();
            }
        });
        auto* print = new QToolButton;
        print->setObjectName(QStringLiteral("notify_print"));
        print->setIcon(appIcon(AppIcon::descriptionOutlined, themeColor(ColorRole::onSurface)));
        print->setToolTip(l10n.commonPrint());
        styleIconButton(print);
        print->setEnabled(bool(notice.onPrint));
        connect(print, &QToolButton::clicked, this, [this, row] {
            if (!templates_[row].onPrint) {
                return;
            }
            auto [name, content] = templates_[row].onPrint();
            // The returned task is dropped on purpose of not blocking the click: a QCoro task
            // starts at once and goes on running after its handle is destroyed. The dialog is
            // passed as a QPointer because it may close in the meantime.
            printNotice(QPointer<QWidget>(this), name, content);
        });
        line->addWidget(chat);
        line->addWidget(print);
        column->addWidget(frame);
    }
    column->addSpacing(8);
    const auto [whatsApp, email] = notifyContactTexts(recipient);
    auto* contact = new QHBoxLayout;
    // Each label is followed by a stretch, giving label, stretch, label, stretch.
    for (const QString& text : {whatsApp, email}) {
        QLabel* label = plainLabel(text);
        label->setObjectName(QStringLiteral("notify_contact"));
        label->setFont(themeFont(TextRole::bodySmall));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        contact->addWidget(label);
        contact->addStretch();
    }
    // Removes the last stretch, item 3 of 0 to 3, so that the second text ends at the right edge.
    // takeAt hands over ownership of the item, hence the delete.
    delete contact->takeAt(contact->count() - 1);
    column->addLayout(contact);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(l10n.commonClose());
    // Close has the reject role in a QDialogButtonBox, so pressing it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

// Looks up the row's frame first because the chat buttons share one object name across rows. A row
// number outside the list finds no frame and gives null.
QAbstractButton* NotifyDialogBase::chatButton(int row) const {
    QFrame* frame = findChild<QFrame*>(QStringLiteral("notify_row_%1").arg(row));
    return frame ? frame->findChild<QToolButton*>(QStringLiteral("notify_chat")) : nullptr;
}

QAbstractButton* NotifyDialogBase::printButton(int row) const {
    QFrame* frame = findChild<QFrame*>(QStringLiteral("notify_row_%1").arg(row));
    return frame ? frame->findChild<QToolButton*>(QStringLiteral("notify_print")) : nullptr;
}

// Reads the texts back from the labels by their shared object name, so it reports what the dialog
// displays rather than recomputing it from the recipient.
QString NotifyDialogBase::contactLine() const {
    QStringList parts;
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("notify_contact"))) {
        parts.append(label->text());
    }
    return parts.join(QStringLiteral(" | "));
}

namespace {

// Resolves the codes and ids stored in the booking to the names shown to a guest. Without a
// session every fact stays empty; a meal plan code that matches no configured plan leaves just
// that label empty.
BookingNoticeFacts factsFor(const RoomReservationRead& booking, const UserConfigInheritedWidget* session) {
    BookingNoticeFacts facts;
    if (!session) {
        return facts;
    }
    if (session->userConfig()) {
        facts.hotelName = session->userConfig()->orgNameHotel;
        for (const PyTupleIntStr& plan : session->userConfig()->mealPlans) {
            if (plan.code == booking.mealPlan) {
                facts.mealPlanLabel = plan.label;
                break;
            }
        }
    }
    std::optional<RoomType> type;
    for (const RoomType& candidate : session->roomTypes()) {
        if (candidate.id == booking.roomType) {
            type = candidate;
            break;
        }
    }
    facts.roomTypeName = type ? type->name : QString();
    // Sets the fallback first: the room type's own placeholder name, or a fixed word when the type
    // is not found. The loop below replaces it only if the booking has a room and the session
    // knows that room, so an unknown room id keeps the fallback.
    facts.roomName = type ? type->unassignedRoom().name : QStringLiteral("Unassigned");
    for (const Room& room : session->rooms()) {
        if (booking.room && room.id == *booking.room) {
            facts.roomName = room.name;
            break;
        }
    }
    return facts;
}

}  // namespace

// Builds the rows without needing a dialog. The order of the rows matters, as chatButton and
// printButton address them by position: 0 confirmation, 1 registration card, 2 updated booking, 3
// custom.
QList<NotificationTemplate> GuestNotifyDialog::templatesFor(const RoomReservationRead& reservation,
                                                            const BookingNoticeFacts& facts) {
    const AppLocalizations& l10n = AppLocalizations::current();
    const bool checkedIn = reservation.checkin.has_value();
    // A factory: called with a kind, it returns the click action for that kind. Reservation and
    // facts are captured by value at both levels because the actions run long after this
    // function's reference parameters may be gone.
    auto chat = [reservation, facts](GuestNoticeKind kind) {
        return [reservation, facts, kind] {
            // The writer is fetched at the click, so one registered after the dialog opened is
            // still used.
            reservation.guest.party.sendWhatsapp(
                GuestNoticeWriter::instance().bookingChat(kind, reservation, facts));
        };
    };
    auto print = [reservation, facts](GuestNoticeKind kind) {
        return [reservation, facts, kind]() -> std::pair<QString, PdfContent> {
            return {QStringLiteral("confirmation-%1").arg(reservation.id),
                    GuestNoticeWriter::instance().bookingDocument(kind, reservation, facts)};
        };
    };
    QList<NotificationTemplate> rows;
    rows.append({l10n.folioMsgConfirmation(), std::nullopt, chat(GuestNoticeKind::confirmation),
                 print(GuestNoticeKind::confirmation)});
    // Before check-in the row carries the explanatory note and an empty chat callback, but keeps
    // its print callback so the card can be printed ahead of arrival.
    rows.append({l10n.folioMsgRegistrationCard(),
                 checkedIn ? std::nullopt : std::optional<QString>(l10n.folioGuestNotCheckedIn()),
                 checkedIn ? chat(GuestNoticeKind::registrationCard) : std::function<void()>(),
                 print(GuestNoticeKind::registrationCard)});
    rows.append({l10n.folioMsgUpdatedBooking(), std::nullopt, chat(GuestNoticeKind::updatedBooking),
                 print(GuestNoticeKind::updatedBooking)});
    // The empty print callback disables printing, since the custom notice exists only as a chat
    // text.
    rows.append({l10n.folioMsgCustom(), std::nullopt, chat(GuestNoticeKind::custom), {}});
    return rows;
}

// The rows are built while the base class is being initialised, so the session is looked up from
// the parent and not from this dialog. The object name set in the body replaces the one given by
// the base.
GuestNotifyDialog::GuestNotifyDialog(const RoomReservationRead& reservation, QWidget* parent)
    : NotifyDialogBase(
          templatesFor(reservation, factsFor(reservation, UserConfigInheritedWidget::maybeOf(parent))),
          reservation.guest.party, parent) {
    setObjectName(QStringLiteral("guest_notify_dialog"));
}

QList<NotificationTemplate> FolioNotifyDialog::templatesFor(const FolioDetailRead& folio,
                                                            const QString& hotelName) {
    const AppLocalizations& l10n = AppLocalizations::current();
    // One checked-in booking is enough to enable the card for the whole folio; it is decided here
    // once, and an open dialog does not follow later check-ins.
    const bool anyCheckedIn = !checkedInReservations(folio).isEmpty();
    // Copies the whole folio into each action, so the texts reflect the folio as it was when the
    // rows were built.
    auto chat = [folio, hotelName](GuestNoticeKind kind) {
        return [folio, hotelName, kind] {
            folio.leadGuest.party.sendWhatsapp(
                GuestNoticeWriter::instance().folioChat(kind, folio, hotelName));
        };
    };
    auto print = [folio, hotelName](GuestNoticeKind kind) {
        return [folio, hotelName, kind]() -> std::pair<QString, PdfContent> {
            return {notifyFolioDocumentName(kind, folio),
                    GuestNoticeWriter::instance().folioDocument(kind, folio, hotelName)};
        };
    };
    QList<NotificationTemplate> rows;
    rows.append({l10n.folioMsgConfirmation(), std::nullopt, chat(GuestNoticeKind::confirmation),
                 print(GuestNoticeKind::confirmation)});
    if (anyCheckedIn) {
        rows.append({l10n.folioMsgRegistrationCard(), std::nullopt, chat(GuestNoticeKind::registrationCard),
                     print(GuestNoticeKind::registrationCard)});
    } else {
        // Unlike the single booking's row, this one loses both actions: the folio card lists only
        // checked-in bookings and would have no booking rows.
        rows.append({l10n.folioMsgRegistrationCard(), l10n.folioGuestNotCheckedIn(), {}, {}});
    }
    rows.append({l10n.folioMsgUpdatedBooking(), std::nullopt, chat(GuestNoticeKind::updatedBooking),
                 print(GuestNoticeKind::updatedBooking)});
    rows.append({l10n.folioMsgCustom(), std::nullopt, chat(GuestNoticeKind::custom), {}});
    return rows;
}

namespace {
// Gives an empty name when there is no session or it has no configuration; the plain chat then
// ends with an empty line after "Regards,".
QString hotelNameOf(QWidget* parent) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(parent);
    return session && session->userConfig() ? session->userConfig()->orgNameHotel : QString();
}
}  // namespace

// Messages go to the lead guest, whose contact details also fill the dialog's bottom line; guests
// of the individual bookings are not addressed.
FolioNotifyDialog::FolioNotifyDialog(const FolioDetailRead& folio, QWidget* parent)
    : NotifyDialogBase(templatesFor(folio, hotelNameOf(parent)), folio.leadGuest.party, parent) {
    setObjectName(QStringLiteral("folio_notify_dialog"));
}
