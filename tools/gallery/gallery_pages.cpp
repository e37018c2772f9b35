/*
 * Builds sample pages of the app's shared widgets and lists them in one table of name, size and
 * builder function. Calling a builder makes a fresh page and hands it to the caller; nothing is
 * built when the table itself is made. Small helpers stack widgets into rows, columns and pages,
 * while pages that depend on a host window, on focus or on a language set that up first and then
 * build. Handlers passed to the widgets do nothing. Colours and fonts are looked up while a page
 * is built, so the theme belongs on the application before that.
 */
#include "gallery_pages.h"

#include "app/theme.h"
#include "app_localizations.h"
#include "localization_controller.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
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
#include "shared/ui/toggle_switch.h"
#include "shared/ui/wide_submit_button_with_loading.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The layout makes the window the content's parent, so deleting the window frees everything in it.
// The background is filled because a plain child widget would otherwise leave it to whatever lies
// behind. No size is set here; callers that need one resize the result.
QWidget* page(QWidget* content, int margin = 24) {
    auto* window = new QWidget;
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
    return window;
}

// Shared by column and row, which differ only in the layout class. The list order is the order on
// screen.
template <typename BoxLayout>
QWidget* line(const QList<QWidget*>& widgets, int spacing) {
    auto* box = new QWidget;
    auto* layout = new BoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    // The stretch at the end takes the spare room, so the widgets stay together at the start.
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
    // A wrapping label's height depends on its width, so long samples grow downwards instead of
    // widening the page. Where the label must keep to one line, the caller turns this off again,
    // as the tool tip in selections does.
    label->setWordWrap(true);
    return label;
}

// A strip as wide as the page's column, showing one bar through a messenger of its own: bars are only ever
// shown by a messenger, which places them at the bottom of its window.
QWidget* snackBarStrip(const QString& message, MessageType type, std::optional<SnackBarAction> action = {}) {
    auto* strip = new QWidget;
    // Sized before the bar is shown, since the messenger places the bar by its window. 652 is the
    // 700 wide page less the 24 margin on both sides; the 200 only gives the bar room until the
    // height is fixed below.
    strip->resize(652, 200);
    SnackBar* bar =
        SnackBarMessenger::of(strip)->showSnackBar(message, type, std::nullopt, std::move(action));
    // Cuts the strip down to its bar plus 12 pixels. A bar 48 high, for example, gives a strip of
    // 60.
    strip->setFixedHeight(bar->height() + 12);
    return strip;
}

QWidget* snackBars() {
    // The column's spacing is 0 because each strip already brings its own 12 pixels of gap.
    return page(column(
        {snackBarStrip(QStringLiteral("Rates updated for 14 nights."), MessageType::info,
                       SnackBarAction{QStringLiteral("Undo"), {}}),
         snackBarStrip(QStringLiteral("Booking saved"), MessageType::success),
         snackBarStrip(QStringLiteral("The guest has no e-mail address; the confirmation was not sent."),
                       MessageType::warning, SnackBarAction{QStringLiteral("Add address"), {}}),
         snackBarStrip(
             QStringLiteral("We're having trouble connecting. Please check your internet connection "
                            "and try again."),
             MessageType::error)},
        0));
}

QWidget* snackBarInWindow() {
    auto* window = page(column({text(QStringLiteral("Reservations"), TextRole::titleLarge),
                                text(QStringLiteral("The board of rooms by day would be here."))}));
    // Resized before the bar is shown, so that the bar is placed for the final size. The same 1000
    // by 500 stands in the table and should change with it.
    window->resize(1000, 500);
    SnackBarMessenger::of(window)->showSnackBar(QStringLiteral("Room 101 is blocked from Jan 5 to Jan 9."),
                                                MessageType::success);
    return window;
}

// Listed twice in the table, at widths of 1400 and 500, so the same notice can be compared on a
// wide and a narrow window.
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
    // Left as it is built, next to a titled bubble that is opened by hand, so that both states are
    // on one page.
    auto* folded = new MessageBubble({.type = MessageType::warning,
                                      .child = text(QStringLiteral("Hidden until the heading is clicked.")),
                                      .title = QStringLiteral("Two rooms are not cleaned yet")});
    auto* open =
        new MessageBubble({.type = MessageType::error,
                           .child = text(QStringLiteral("Rooms 104 and 207 were booked twice for Jan 6. "
                                                        "Move one of the bookings to another room.")),
                           .title = QStringLiteral("Overbooking")});
    // A titled bubble needs this call for its child to be seen; the untitled ones on this page are
    // not opened by hand.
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
    // Made without a parent, because the fields need the form before the frame that will own it
    // exists.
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
    // The starting value is a number but lies below the minimum of 0, so it passes the first rule
    // and breaks the second. The page without errors holds the same value and simply never calls
    // validate.
    layout->addWidget(
        new FormTextField(form, QStringLiteral("credit_limit"),
                          {.label = QStringLiteral("Credit limit"),
                           .initialText = QStringLiteral("-20"),
                           .validator = Validators::compose({Validators::numeric(), Validators::min(0)})}));
    layout->addWidget(new FormSwitchField(form, QStringLiteral("active"), QStringLiteral("Active"), true,
                                          QStringLiteral("Inactive companies cannot be billed on account.")));
    auto* frame = new FullPageForm(form, fields, QStringLiteral("New company"), QStringLiteral("Save"));
    // From here on the frame deletes the form, so the form lives as long as the fields that use
    // it.
    form->setParent(frame);
    if (withErrors) {
        // Two kinds of error on one page: validate checks the fields, where the empty name and the
        // negative limit fail, and setError adds a message that belongs to the form as a whole.
        form->validate();
        form->setError(QStringLiteral("A company with this tax number already exists."));
    }
    frame->resize(width, 900);
    return frame;
}

// What the user sees of a save that may have gone through, in a language: a form's error strip with the
// connection text and the note beneath it, or, for an action without a form, the same in a snack bar.
QWidget* unknownOutcome(const QString& language, int width, bool form) {
    LocalizationController& languages = LocalizationController::instance();
    // Remembered so that it can be put back at the end; the language is shared by the whole
    // application, not by this page alone.
    const QString before = languages.storedLocale();
    languages.setLocale(language);
    // Both sentences are fetched as plain strings, so this has to come after setLocale. The two
    // line breaks leave an empty line between them.
    const QString failure = connectionErrorText() + QStringLiteral("\n\n") + unknownWriteOutcomeText();
    QWidget* shown = nullptr;
    if (form) {
        auto* state = new FormState;
        auto* fields = new QWidget;
        auto* layout = new QVBoxLayout(fields);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(
            new FormTextField(state, QStringLiteral("amount"),
                              {.label = QStringLiteral("Amount"), .initialText = QStringLiteral("43.21")}));
        auto* frame = new FullPageForm(state, fields, QStringLiteral("Expense"), QStringLiteral("Add"));
        state->setParent(frame);
        // Set directly, without validate: the input is in order here, and only the outcome of the
        // save is unknown.
        state->setError(failure);
        frame->resize(width, 720);
        shown = frame;
    } else {
        // The same failure text, this time set into a translated sentence. It is looked up while
        // the page is built, so it too must come before the language is put back.
        shown = page(column(
            {text(QStringLiteral("201 (Sea View Suite)"), TextRole::titleLarge),
             snackBarStrip(AppLocalizations::current().folioGenericError(failure), MessageType::error)}));
        shown->resize(width, 720);
    }
    // Both branches come through here. A return added above this line would leave the pages built
    // afterwards in the wrong language.
    languages.setLocale(before);
    return shown;
}

QWidget* boxedLogin() {
    auto* form = new FormState;
    // The message is set before the error widget is bound, and no later change announces it, so
    // the picture relies on bindTo taking over what is already there.
    form->setError(QStringLiteral("Invalid code. Please check the e-mail we sent and try again."));
    auto* error = new FormError({}, true);
    error->bindTo(form);
    auto* email =
        new FormTextField(form, QStringLiteral("email"),
                          {.label = QStringLiteral("E-mail"),
                           .initialText = QStringLiteral("frontdesk@seaview.example"),
                           .validator = Validators::compose({Validators::required(), Validators::email()})});
    auto* submit = new WideSubmitButtonWithLoading(QStringLiteral("Send login code"));
    // A second copy of the button, put into its loading state, so that the idle and the busy look
    // stand one above the other.
    auto* busy = new WideSubmitButtonWithLoading(QStringLiteral("Send login code"));
    busy->setLoading(true);
    auto* box = column({text(QStringLiteral("Log in"), TextRole::headlineSmall), error, email, submit, busy});
    // The box exists only now, after its fields were built with the form, so ownership is handed
    // over last.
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
    // The name country is also part of the menu's object name looked up at the end, so the two
    // have to be changed together.
    auto* field = new SearchableDropdownField(
        form, QStringLiteral("country"),
        {.label = QStringLiteral("Country"), .hint = QStringLiteral("Choose a country"), .items = items});
    auto* window = page(column({field}));
    form->setParent(window);
    window->resize(420, 160);
    // The window is shown and its events are handled before the menu opens, so that the field has
    // its place and size by then. The second round of events lets the menu settle before it is
    // returned.
    window->show();
    QApplication::processEvents();
    field->openMenu(QStringLiteral("in"));
    QApplication::processEvents();
    // Returns the menu alone, not the window around it. The menu is a descendant of the field, so
    // the window must stay alive as long as the menu is used. Null if no such frame is found.
    return field->findChild<QFrame*>(QStringLiteral("country_menu"));
}

QWidget* smallComponents() {
    const QColor green(0x2E7D32);
    // Labels in three styles, filled, outlined and with a border of their own, followed by two
    // badges with an icon.
    auto* pills =
        row({new Label({.color = themeColor(ColorRole::secondaryContainer), .child = text("Checked in")}),
             new Label({.color = green, .child = text("Paid"), .outlined = true}),
             new Label({.color = themeColor(ColorRole::surfaceContainerHigh),
                        .child = text("Dashed"),
                        .border = QStringLiteral("1px dashed %1").arg(themeColorName(ColorRole::primary))}),
             new IconTextBadge(appIcon(AppIcon::check, Qt::white, 12), QStringLiteral("Confirmed"), green),
             new IconTextBadge(appIcon(AppIcon::warning, Qt::white, 12), QStringLiteral("Unpaid"),
                               QColor(0xB71C1C))});
    // The second label is far too long on purpose for its row, to show where it is cut next to a
    // short value. The third row carries a widget as its value instead of a string.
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
    // The range runs from 20 December 2024 to 5 January 2025, so the title has to cope with two
    // different years.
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
    // Built after the rows, because Qt stacks a later sibling above the earlier ones. The pointer
    // is not kept, as the overlay is handed its page right away.
    new FullScreenTransparentProgress(content);
    return content;
}

QWidget* responsiveDialog(int hostWidth) {
    auto* host = page(text(QStringLiteral("The page under the dialog.")));
    // The host gets its width and is shown before the dialog is built over it, so the dialog meets
    // a window of the requested size. The table asks for 1000 and 600 to show the wide and the
    // narrow form.
    host->resize(hostWidth, 700);
    host->show();
    QApplication::processEvents();
    auto* form = new FormState;
    auto* body = column(
        {text(QStringLiteral("Sign in with your 6-digit PIN to continue.")),
         new FormTextField(form, QStringLiteral("pin"), {.label = QStringLiteral("PIN"), .password = true}),
         new WideSubmitButtonWithLoading(QStringLiteral("Sign in"))});
    auto* dialog = new ResponsiveDialog(QStringLiteral("Staff sign-in"), body, host);
    // The dialog is made after its body, so the form has no owner until this line.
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
    // As with the dialog, the host is sized, shown and given its events first, so that the sheet
    // opens over a window that is already laid out.
    host->resize(900, 600);
    host->show();
    QApplication::processEvents();
    QList<QWidget*> entries;
    for (const QString& label :
         {QStringLiteral("Check in"), QStringLiteral("Add payment"), QStringLiteral("Print")}) {
        entries.append(new ListTileArrowed(label, [] {}));
    }
    // What is returned is the sheet, not the host beneath it.
    return ScrollableBottomSheet::sheet(host, column(entries, 4));
}

QWidget* progress() {
    return new ScaffoldProgress;
}

// The states of one control that the grid compares. The value special has two meanings: checked
// for a checkable button, and marked as faulty for everything else.
enum class ControlState { normal, hover, focus, pressed, disabled, special };

// A control shown in one state: it is put in a small window of its own, so that each picture can carry the
// focus, and grabbed.
QLabel* stateShot(const std::function<QWidget*()>& make, ControlState state) {
    // Lives on the stack and owns the control through its layout, so both are gone on return; only
    // the picture survives. That is also why a control cannot be shared between two states.
    QWidget holder;
    // Lets the widget be shown, laid out and polished as usual without a window appearing on the
    // screen.
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    holder.setAutoFillBackground(true);
    // The grid in controlStates gets the same surface colour, so the edges of the pictures do not
    // stand out against it.
    QPalette surface = holder.palette();
    surface.setColor(QPalette::Window, themeColor(ColorRole::surface));
    holder.setPalette(surface);
    auto* layout = new QHBoxLayout(&holder);
    layout->setContentsMargins(6, 6, 6, 6);
    QWidget* control = make();
    layout->addWidget(control);
    // Null for controls that are no buttons, such as the combo box or the line edit; the cases
    // below have to test it before use.
    auto* button = qobject_cast<QAbstractButton*>(control);
    switch (state) {
        case ControlState::hover:
            // Qt styles take hover from this attribute, so it stands in for a real mouse pointer.
            // The children are marked as well, because a compound control such as the spin box has
            // parts that are drawn on their own.
            control->setAttribute(Qt::WA_UnderMouse);
            for (QWidget* child : control->findChildren<QWidget*>()) {
                child->setAttribute(Qt::WA_UnderMouse);
            }
            break;
        case ControlState::pressed:
            // setDown changes only the look and does not emit clicked. A control that is no button
            // has no such state, so it gets just the hover mark here.
            if (button) {
                button->setDown(true);
            }
            control->setAttribute(Qt::WA_UnderMouse);
            break;
        case ControlState::disabled:
            control->setEnabled(false);
            break;
        case ControlState::special:
            // A check box or radio button is ticked. The other controls, push buttons among them
            // because they are not checkable, get a dynamic property that style sheet rules can
            // select on.
            if (button && button->isCheckable()) {
                button->setChecked(true);
            } else {
                control->setProperty("hasError", true);
            }
            break;
        // Normal needs nothing, and focus has to wait until the holder is shown.
        default:
            break;
    }
    holder.show();
    // Only a visible control in the active window can hold the focus, so this comes after show.
    // The tab reason makes it look like focus reached by keyboard.
    if (state == ControlState::focus) {
        QApplication::setActiveWindow(&holder);
        control->setFocus(Qt::TabFocusReason);
    }
    // Style sheet rules that depend on a property are not looked at again when the property
    // changes. Removing and reapplying the style makes hasError count.
    control->style()->unpolish(control);
    control->style()->polish(control);
    // Handling one event can queue others, for layout or repainting, so a few rounds are run
    // before the picture is taken.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    auto* shot = new QLabel;
    shot->setPixmap(holder.grab());
    return shot;
}

// Draws a table with one row for each control and one column for each state. Every cell calls the
// row's maker again, so a state set for one picture cannot leak into the next.
QWidget* controlStates() {
    const AppLocalizations& l10n = AppLocalizations::current();
    using Make = std::function<QWidget*()>;
    // Turns a styling function and a label into a maker. Both are captured by value, since the
    // parameters of this lambda are gone by the time the maker runs.
    const auto styled = [](void (*style)(QAbstractButton*), QString label) -> Make {
        return [style, label] {
            auto* button = new QPushButton(label);
            style(button);
            return button;
        };
    };
    // The makers that capture l10n hold a reference to it, which is fine because they are all
    // called before this function returns. Do not keep the list beyond that.
    const QList<std::pair<QString, Make>> controls{
        {QStringLiteral("Filled"), styled(&styleFilledButton, l10n.loginSignIn())},
        {QStringLiteral("Tonal"), styled(&styleTonalButton, l10n.commonBack())},
        {QStringLiteral("Text"), styled(&styleTextButton, l10n.commonCancel())},
        {QStringLiteral("Outlined"), styled(&styleOutlinedButton, l10n.commonSave())},
        {QStringLiteral("Dialog button"), [&l10n] { return new QPushButton(l10n.commonClose()); }},
        {QStringLiteral("Icon button"),
         [] {
             auto* button = new QToolButton;
             button->setIcon(appIcon(AppIcon::close, themeColor(ColorRole::onSurfaceVariant), 24));
             button->setIconSize(QSize(24, 24));
             styleIconButton(button);
             return button;
         }},
        {QStringLiteral("Check box"), [&l10n] { return new QCheckBox(l10n.onboardingModuleInvoicing()); }},
        {QStringLiteral("Radio button"),
         [&l10n] { return new QRadioButton(l10n.onboardingModuleHousekeeping()); }},
        {QStringLiteral("Switch"), [] { return new ToggleSwitch; }},
        {QStringLiteral("Combo box"),
         [] {
             auto* box = new QComboBox;
             box->addItems({QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("ไทย")});
             box->setMinimumWidth(150);
             return box;
         }},
        {QStringLiteral("Line edit"),
         [] {
             auto* edit = new QLineEdit(QStringLiteral("front@lakeside.example"));
             edit->setMinimumWidth(150);
             return edit;
         }},
        {QStringLiteral("Spin box"),
         [] {
             auto* spin = new QSpinBox;
             spin->setValue(12);
             spin->setMinimumWidth(100);
             return spin;
         }},
        {QStringLiteral("Date field"),
         [] {
             auto* date = new QDateEdit(QDate(2026, 3, 14));
             // Replaces the up and down arrows with a button that opens a calendar.
             date->setCalendarPopup(true);
             date->setMinimumWidth(140);
             return date;
         }},
        {QStringLiteral("Tabs"),
         [&l10n] {
             auto* tabs = new QTabBar;
             tabs->addTab(l10n.settingsTabTaxes());
             tabs->addTab(l10n.settingsTabStaff());
             tabs->addTab(l10n.settingsTabTags());
             return tabs;
         }},
        {QStringLiteral("Scroll bar"),
         [] {
             auto* bar = new QScrollBar(Qt::Horizontal);
             bar->setRange(0, 100);
             bar->setValue(30);
             // The page step is what gives the handle its length in relation to the range.
             bar->setPageStep(30);
             bar->setFixedWidth(150);
             return bar;
         }},
    };
    // The order here is the order of the columns. The last heading names both meanings of the
    // special state.
    const QList<std::pair<QString, ControlState>> states{
        {QStringLiteral("normal"), ControlState::normal},
        {QStringLiteral("hover"), ControlState::hover},
        {QStringLiteral("focus"), ControlState::focus},
        {QStringLiteral("pressed"), ControlState::pressed},
        {QStringLiteral("disabled"), ControlState::disabled},
        {QStringLiteral("checked / error"), ControlState::special},
    };
    auto* grid = new QWidget;
    grid->setAutoFillBackground(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Window, themeColor(ColorRole::surface));
    grid->setPalette(palette);
    auto* layout = new QGridLayout(grid);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(4);
    for (int column = 0; column < states.size(); ++column) {
        // Row 0 holds the headings and column 0 the names of the controls, so both indexes are
        // moved by one: the state normal, index 0, stands in column 1.
        layout->addWidget(text(states[column].first, TextRole::titleSmall), 0, column + 1);
    }
    for (int row = 0; row < controls.size(); ++row) {
        layout->addWidget(text(controls[row].first, TextRole::titleSmall), row + 1, 0);
        for (int column = 0; column < states.size(); ++column) {
            // Aligned to the left so that a picture keeps its own size and lines up with those
            // above it, rather than floating in a wider cell.
            layout->addWidget(stateShot(controls[row].second, states[column].second), row + 1, column + 1,
                              Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return page(grid, 16);
}

// Lists and menus with their selected entry.
QWidget* selections() {
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Español"),
                    QStringLiteral("ไทย")});
    // Rows count from 0, so this selects English, the second entry.
    list->setCurrentRow(1);
    list->setFixedSize(220, 150);
    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("Check in"));
    QAction* selected = menu->addAction(QStringLiteral("Add payment"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Print"))->setEnabled(false);
    // Highlights the entry as if the pointer were on it, without the menu being open.
    menu->setActiveAction(selected);
    // The menu is never shown, so the polishing and sizing that showing it would bring have to be
    // asked for before it is grabbed.
    menu->ensurePolished();
    menu->adjustSize();
    auto* menuShot = new QLabel;
    menuShot->setPixmap(menu->grab());
    // A menu is a window of its own and does not fit into a row, so its picture takes its place.
    // It has no parent, hence the delete, which must come after the grab.
    delete menu;
    auto* tip = text(QStringLiteral("A tool tip"));
    // An ordinary label dressed up as a tool tip, since a real one shows only while the pointer
    // rests on something. An alpha of 222 out of 255 makes the black about 87 percent opaque.
    tip->setStyleSheet(
        QStringLiteral("background: rgba(0,0,0,222); color: white; border-radius: 2px;"
                       " padding: 4px 8px;"));
    // Without wrapping and with a fixed size the label stays as small as its text; otherwise the
    // row could stretch it to its full height.
    tip->setWordWrap(false);
    tip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return page(row({list, menuShot, tip}, 24));
}

}  // namespace

// Each entry is a name, a size and the builder, which is stored here and not called. Keep the
// names distinct, as they are what tells two entries of one builder apart. Where a builder takes a
// width, the entry's size repeats it, as in 1400 for the wide form, so change both together. The
// responsive dialogs are different: their number is the width of the host, and the size is left
// empty, as it is for the menu, the sheet and a few others.
std::vector<GalleryPage> galleryPages() {
    return {
        {QStringLiteral("controls"), {}, controlStates},
        {QStringLiteral("selections"), {}, selections},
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
        {QStringLiteral("unknown_outcome_form_de_1280"),
         {1280, 720},
         [] { return unknownOutcome("de", 1280, true); }},
        {QStringLiteral("unknown_outcome_form_de_700"),
         {700, 720},
         [] { return unknownOutcome("de", 700, true); }},
        {QStringLiteral("unknown_outcome_form_ja_1280"),
         {1280, 720},
         [] { return unknownOutcome("ja", 1280, true); }},
        {QStringLiteral("unknown_outcome_form_th_700"),
         {700, 720},
         [] { return unknownOutcome("th", 700, true); }},
        {QStringLiteral("unknown_outcome_snack_de_1280"),
         {1280, 720},
         [] { return unknownOutcome("de", 1280, false); }},
        {QStringLiteral("unknown_outcome_snack_ja_700"),
         {700, 720},
         [] { return unknownOutcome("ja", 700, false); }},
        {QStringLiteral("unknown_outcome_snack_th_700"),
         {700, 720},
         [] { return unknownOutcome("th", 700, false); }},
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
        {QStringLiteral("booking_money_advances"), {1000, 520}, advancePaymentsPage},
        {QStringLiteral("booking_money_deposits"), {1000, 620}, securityDepositsPage},
        {QStringLiteral("booking_money_addons_locked"), {700, 560}, reservationAddonsPage},
    };
}

// Reaches the application through qApp, so a QApplication must have been created before this is
// called.
void applyGalleryTheme() {
    Theme::apply(*qApp);
}
