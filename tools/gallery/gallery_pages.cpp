#include "gallery_pages.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/card_row.h"
#include "shared/ui/choice_chip_input_decoration.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/date_range_title.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/key_value_col.h"
#include "shared/ui/label.h"
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/party_common_fields.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/qr_dialog.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/responsive_dialog.h"
#include "shared/ui/scrollable_bottom_sheet.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/wide_submit_button_with_loading.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

QWidget* page(QWidget* content, int margin = 24) {
    auto* window = new QWidget;
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
    return window;
}

template <typename BoxLayout>
QWidget* line(const QList<QWidget*>& widgets, int spacing) {
    auto* box = new QWidget;
    auto* layout = new BoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    layout->addStretch();
    return box;
}

QWidget* column(const QList<QWidget*>& widgets, int spacing = 16) {
    return line<QVBoxLayout>(widgets, spacing);
}

QWidget* row(const QList<QWidget*>& widgets, int spacing = 12) {
    return line<QHBoxLayout>(widgets, spacing);
}

QLabel* text(const QString& value, TextRole role = TextRole::bodyMedium) {
    auto* label = new QLabel(value);
    label->setFont(themeFont(role));
    label->setWordWrap(true);
    return label;
}

QWidget* snackBars() {
    QList<QWidget*> bars;
    bars.append(appSnackBar(QStringLiteral("Rates updated for 14 nights."), MessageType::info));
    bars.append(appSnackBar(QStringLiteral("Booking saved"), MessageType::success, 4));
    bars.append(appSnackBar(QStringLiteral("The guest has no e-mail address; the confirmation was not sent."),
                            MessageType::warning));
    bars.append(
        appSnackBar(QStringLiteral("We're having trouble connecting. Please check your internet connection "
                                   "and try again."),
                    MessageType::error));
    return page(column(bars, 12));
}

QWidget* snackBarInWindow() {
    auto* window = page(column({text(QStringLiteral("Reservations"), TextRole::titleLarge),
                                text(QStringLiteral("The board of rooms by day would be here."))}));
    auto* bar = appSnackBar(QStringLiteral("Room 101 is blocked from Jan 5 to Jan 9."), MessageType::success);
    window->resize(1000, 500);
    SnackBarMessenger::of(window)->showSnackBar(bar);
    return window;
}

QWidget* errorNotice() {
    return new FullPageNotice(
        {.type = MessageType::error,
         .text = QStringLiteral("We're having trouble connecting. Please check your internet "
                                "connection and try again."),
         .onRefresh = [](bool) {},
         .docsPage = DocsPage::frontDesk});
}

QWidget* infoNotice() {
    return new FullPageNotice({.type = MessageType::info,
                               .message = new TitleSubtitleMessage(
                                   QStringLiteral("No invoices yet"),
                                   QStringLiteral("Invoices you generate from bookings, hall bookings and "
                                                  "restaurant orders show up here.")),
                               .docsPage = DocsPage::billing});
}

QWidget* bubbles() {
    auto* folded = new MessageBubble({.type = MessageType::warning,
                                      .child = text(QStringLiteral("Hidden until the heading is clicked.")),
                                      .title = QStringLiteral("Two rooms are not cleaned yet")});
    auto* open =
        new MessageBubble({.type = MessageType::error,
                           .child = text(QStringLiteral("Rooms 104 and 207 were booked twice for Jan 6. "
                                                        "Move one of the bookings to another room.")),
                           .title = QStringLiteral("Overbooking")});
    open->setOpen(true);
    return page(column(
        {new MessageBubble({.type = MessageType::info,
                            .child = text(QStringLiteral("Prices are per night and include tax."))}),
         new MessageBubble({.type = MessageType::success,
                            .child = text(QStringLiteral("An info and a success bubble look alike."))}),
         folded, open, new BookingLockedMessageBubble,
         new AnnouncementBubble(QStringLiteral("Late arrival around 23:30. Guest asked for a quiet "
                                               "room on a high floor and an extra pillow."))},
        12));
}

QWidget* qrDialog() {
    auto* extra = new ListTileArrowed(
        QStringLiteral("Share on WhatsApp"), [] {}, QStringLiteral("+91 98765 43210"),
        appIcon(AppIcon::openInNew, themeColor(ColorRole::onSurfaceVariant)));
    return new QrDialog(QStringLiteral("https://book.dovrel.com/invoice/8f1c2a"),
                        QStringLiteral("Invoice #1024"), nullptr, extra);
}

QWidget* partyForm(int width, bool withErrors) {
    auto* form = new FormState;
    auto* fields = new QWidget;
    auto* layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(
        new FormTextField(form, QStringLiteral("name"),
                          {.label = QStringLiteral("Name"), .validator = Validators::required()}));
    const QList<PyTupleStrStr> countries{{QStringLiteral("DE"), QStringLiteral("Germany")},
                                         {QStringLiteral("IN"), QStringLiteral("India")},
                                         {QStringLiteral("TH"), QStringLiteral("Thailand")}};
    for (QWidget* widget : partyCommonFields(form, nullptr, countries, QStringLiteral("IN"))) {
        layout->addWidget(widget);
    }
    layout->addWidget(
        new FormTextField(form, QStringLiteral("credit_limit"),
                          {.label = QStringLiteral("Credit limit"),
                           .initialText = QStringLiteral("-20"),
                           .validator = Validators::compose({Validators::numeric(), Validators::min(0)})}));
    layout->addWidget(new FormSwitchField(form, QStringLiteral("active"), QStringLiteral("Active"), true,
                                          QStringLiteral("Inactive companies cannot be billed on account.")));
    auto* frame = new FullPageForm(form, fields, QStringLiteral("New company"), QStringLiteral("Save"));
    form->setParent(frame);
    if (withErrors) {
        form->validate();
        form->setError(QStringLiteral("A company with this tax number already exists."));
    }
    frame->resize(width, 900);
    return frame;
}

QWidget* boxedLogin() {
    auto* form = new FormState;
    form->setError(QStringLiteral("Invalid code. Please check the e-mail we sent and try again."));
    auto* error = new FormError({}, true);
    error->bindTo(form);
    auto* email =
        new FormTextField(form, QStringLiteral("email"),
                          {.label = QStringLiteral("E-mail"),
                           .initialText = QStringLiteral("frontdesk@seaview.example"),
                           .validator = Validators::compose({Validators::required(), Validators::email()})});
    auto* submit = new WideSubmitButtonWithLoading(QStringLiteral("Send login code"));
    auto* busy = new WideSubmitButtonWithLoading(QStringLiteral("Send login code"));
    busy->setLoading(true);
    auto* box = column({text(QStringLiteral("Log in"), TextRole::headlineSmall), error, email, submit, busy});
    form->setParent(box);
    return page(box, 32);
}

QWidget* dropdownOpen() {
    auto* form = new FormState;
    QList<DropdownItem> items;
    for (const QString& name :
         {QStringLiteral("Australia"), QStringLiteral("Austria"), QStringLiteral("Germany"),
          QStringLiteral("India"), QStringLiteral("Indonesia"), QStringLiteral("Thailand")}) {
        items.append({name.left(2).toUpper(), name, name});
    }
    auto* field = new SearchableDropdownField(
        form, QStringLiteral("country"),
        {.label = QStringLiteral("Country"), .hint = QStringLiteral("Choose a country"), .items = items});
    auto* window = page(column({field}));
    form->setParent(window);
    window->resize(420, 160);
    window->show();
    QApplication::processEvents();
    field->openMenu(QStringLiteral("in"));
    QApplication::processEvents();
    return field->findChild<QFrame*>(QStringLiteral("country_menu"));
}

QWidget* smallComponents() {
    const QColor green(0x2E7D32);
    auto* pills =
        row({new Label({.color = themeColor(ColorRole::secondaryContainer), .child = text("Checked in")}),
             new Label({.color = green, .child = text("Paid"), .outlined = true}),
             new Label({.color = themeColor(ColorRole::surfaceContainerHigh),
                        .child = text("Dashed"),
                        .border = QStringLiteral("1px dashed %1").arg(themeColorName(ColorRole::primary))}),
             new IconTextBadge(appIcon(AppIcon::check, Qt::white, 12), QStringLiteral("Confirmed"), green),
             new IconTextBadge(appIcon(AppIcon::warning, Qt::white, 12), QStringLiteral("Unpaid"),
                               QColor(0xB71C1C))});
    auto* card = new BasicContainer(
        column({new CardRow(QStringLiteral("Guest"), QStringLiteral("Maria Fernández")),
                new CardRow(QStringLiteral("A very long label that is cut at forty-five percent of the row"),
                            QStringLiteral("$1,234.50")),
                new CardRow(QStringLiteral("Stay"),
                            new ArrowedText(QStringLiteral("Jan 5"), QStringLiteral("Jan 9")))},
               8));
    auto* keyValues = row({new KeyValueCol(QStringLiteral("Check-in"), QStringLiteral("Jan 5, 2025")),
                           new KeyValueCol(QStringLiteral("Nights"), QStringLiteral("4")),
                           new KeyValueCol(QStringLiteral("Balance"), QStringLiteral("$420.00"))},
                          24);
    auto* tile = new ListTileArrowed(
        QStringLiteral("Room types"), [] {}, QStringLiteral("Deluxe, Standard, Dorm"),
        appIcon(AppIcon::lock, themeColor(ColorRole::onSurfaceVariant)));
    auto* range = new DateRangeTitle(QStringLiteral("Invoices"), QDateTime(QDate(2024, 12, 20), QTime(0, 0)),
                                     QDateTime(QDate(2025, 1, 5), QTime(0, 0)), [] {});
    auto* buttons = row(
        {new ResponsiveButton(QStringLiteral("Export CSV"),
                              appIcon(AppIcon::openInNew, themeColor(ColorRole::onSurface))),
         new ResponsiveButton(QStringLiteral("Add"), appIcon(AppIcon::add, themeColor(ColorRole::onSurface)),
                              themeColor(ColorRole::secondaryContainer)),
         new BaseProgressIndicator(24)});
    auto* group = new FormExpansionTile(QStringLiteral("Address"), QStringLiteral("Optional"), false);
    auto* chips =
        choiceChipInputDecoration(QStringLiteral("Room types"), QStringLiteral("Choose one or more"));
    return page(column({range, pills, card, keyValues, tile, buttons, group, chips}, 20));
}

QWidget* reloadOverlay() {
    auto* content = page(column({text(QStringLiteral("Housekeeping"), TextRole::titleLarge),
                                 new CardRow(QStringLiteral("Room 101"), QStringLiteral("Clean")),
                                 new CardRow(QStringLiteral("Room 102"), QStringLiteral("Dirty")),
                                 new CardRow(QStringLiteral("Room 103"), QStringLiteral("Inspected"))}));
    new FullScreenTransparentProgress(content);
    return content;
}

QWidget* responsiveDialog(int hostWidth) {
    auto* host = page(text(QStringLiteral("The page under the dialog.")));
    host->resize(hostWidth, 700);
    host->show();
    QApplication::processEvents();
    auto* form = new FormState;
    auto* body = column(
        {text(QStringLiteral("Sign in with your 6-digit PIN to continue.")),
         new FormTextField(form, QStringLiteral("pin"), {.label = QStringLiteral("PIN"), .password = true}),
         new WideSubmitButtonWithLoading(QStringLiteral("Sign in"))});
    auto* dialog = new ResponsiveDialog(QStringLiteral("Staff sign-in"), body, host);
    form->setParent(dialog);
    return dialog;
}

QWidget* confirmDialog() {
    return new ConfirmDialog({.title = QStringLiteral("Delete “Deluxe”?"),
                              .message = QStringLiteral("Rooms of this type keep their bookings."),
                              .confirmLabel = QStringLiteral("Delete"),
                              .destructive = true});
}

QWidget* bottomSheet() {
    auto* host = page(text(QStringLiteral("The page under the sheet.")));
    host->resize(900, 600);
    host->show();
    QApplication::processEvents();
    QList<QWidget*> entries;
    for (const QString& label :
         {QStringLiteral("Check in"), QStringLiteral("Add payment"), QStringLiteral("Print")}) {
        entries.append(new ListTileArrowed(label, [] {}));
    }
    return ScrollableBottomSheet::sheet(host, column(entries, 4));
}

QWidget* progress() {
    return new ScaffoldProgress;
}

}  // namespace

std::vector<GalleryPage> galleryPages() {
    return {
        {QStringLiteral("snack_bars"), {700, 330}, snackBars},
        {QStringLiteral("snack_bar_in_window"), {1000, 500}, snackBarInWindow},
        {QStringLiteral("notice_error_1400"), {1400, 800}, errorNotice},
        {QStringLiteral("notice_error_500"), {500, 800}, errorNotice},
        {QStringLiteral("notice_info"), {1000, 700}, infoNotice},
        {QStringLiteral("message_bubbles"), {700, 520}, bubbles},
        {QStringLiteral("qr_dialog"), {400, 600}, qrDialog},
        {QStringLiteral("form_full_page_1400"), {1400, 1000}, [] { return partyForm(1400, true); }},
        {QStringLiteral("form_full_page_700"), {700, 1000}, [] { return partyForm(700, true); }},
        {QStringLiteral("form_full_page_clean"), {1000, 800}, [] { return partyForm(1000, false); }},
        {QStringLiteral("form_boxed_login"), {480, 420}, boxedLogin},
        {QStringLiteral("dropdown_menu"), {}, dropdownOpen},
        {QStringLiteral("small_components"), {760, 720}, smallComponents},
        {QStringLiteral("reload_overlay"), {700, 300}, reloadOverlay},
        {QStringLiteral("scaffold_progress"), {700, 400}, progress},
        {QStringLiteral("responsive_dialog_wide"), {}, [] { return responsiveDialog(1000); }},
        {QStringLiteral("responsive_dialog_narrow"), {}, [] { return responsiveDialog(600); }},
        {QStringLiteral("confirm_dialog"), {}, confirmDialog},
        {QStringLiteral("bottom_sheet"), {}, bottomSheet},
        {QStringLiteral("guest_picker"), {600, 260}, guestPickerPage},
        {QStringLiteral("guest_card"), {460, 620}, guestCardPage},
    };
}

void applyGalleryTheme() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    palette.setColor(QPalette::Window, themeColor(ColorRole::surface));
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::Base, themeColor(ColorRole::surfaceContainerLowest));
    palette.setColor(QPalette::AlternateBase, themeColor(ColorRole::surfaceContainerLow));
    palette.setColor(QPalette::Text, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::Button, themeColor(ColorRole::surfaceContainerLow));
    palette.setColor(QPalette::ButtonText, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::Highlight, themeColor(ColorRole::primary));
    palette.setColor(QPalette::HighlightedText, themeColor(ColorRole::onPrimary));
    palette.setColor(QPalette::PlaceholderText, themeColor(ColorRole::onSurfaceVariant));
    palette.setColor(QPalette::Link, themeColor(ColorRole::primary));
    palette.setColor(QPalette::ToolTipBase, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::ToolTipText, themeColor(ColorRole::surface));
    QApplication::setPalette(palette);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
}
