/*
 * Builds the menu's account panel and its dialogs for switching property, public links, customer
 * support and the about box. Each show function is a coroutine that takes the window of its
 * context as parent, puts the dialog together and awaits DialogProvider while it runs. The content
 * widgets look up the session and fill themselves once, in their constructors; AccountPanel also
 * follows the session's change signal. Tiles start further coroutines, which hold the widget
 * through a QPointer because it can be gone when they resume. Picking a property closes its dialog
 * first and then hands a route to the router.
 */
#include "features/app_menu/ui/menu_dialogs.h"
#include "core/detached_task.h"
#include "shared/ui/bundled_image.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "core/app_assets.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/label.h"
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/need_help_whatsapp.h"
#include "shared/ui/qr_dialog.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/url_launcher.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The width of the content alone; showSwitchOrgDialog adds 48 for the space around it before
// fitting it to the window. The two widths below are those of whole dialogs.
constexpr int kSwitchOrgContentWidth = 700;
constexpr int kListDialogWidth = 480;
constexpr int kInfoDialogWidth = 520;

// The top-level window is taken, not the widget itself, so fittedWidth measures the whole window.
// When the widget sits inside a dialog, that dialog is its window and becomes the parent of the
// next one.
QWidget* dialogParent(QWidget* context) {
    return context ? context->window() : nullptr;
}

// The width a dialog may take beside the window it opens over.
int fittedWidth(QWidget* parent, int wanted) {
    // A parent without a width yet gives nothing to fit to, so the wanted width stands.
    if (!parent || parent->width() <= 0) {
        return wanted;
    }
    // The 32 leaves 16 pixels at each side: wanting 480 over a window 400 wide gives 368. The
    // floor of 280 wins in very narrow windows, where the dialog is then wider than its parent:
    // 200 gives 168, raised to 280.
    return std::max(280, std::min(wanted, parent->width() - 32));
}

// The result is a reference, so the empty value for a missing session has to be static to outlive
// the call.
const std::optional<UserConfig>& menuConfigOf(const QObject* context) {
    static const std::optional<UserConfig> none;
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session ? session->userConfig() : none;
}

// Walks from the widget itself up through its parents and accepts the nearest dialog only, leaving
// a dialog further out open. Outside any dialog it does nothing.
void closeEnclosingDialog(QWidget* widget) {
    for (QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(ancestor)) {
            dialog->accept();
            return;
        }
    }
}

// The button is made without a parent and gets one when the caller adds it to the dialog's layout.
// A click rejects the dialog, the same result as Escape.
QToolButton* closeButton(QDialog* dialog) {
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("menu_dialog_close"));
    close->setIcon(appIcon(AppIcon::close, themeColor(ColorRole::onSurfaceVariant), 24));
    close->setIconSize(QSize(24, 24));
    close->setToolTip(AppLocalizations::current().commonClose());
    styleIconButton(close);
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    return close;
}

QLabel* dialogTitle(const QString& text) {
    auto* title = plainLabel(text);
    title->setObjectName(QStringLiteral("menu_dialog_title"));
    title->setFont(themeFont(TextRole::headlineSmall));
    title->setWordWrap(true);
    return title;
}

// Gives the dialog no layout, so that each caller can set its own: titledDialog a column,
// showSwitchOrgDialog a grid.
QDialog* emptyDialog(QWidget* parent, const QString& name, const QString& title) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    useDialogSurface(dialog);
    return dialog;
}

// A dialog whose title row holds the title at the left and a closing "x" at the right, above the content.
QDialog* titledDialog(QWidget* parent, const QString& name, const QString& title, QWidget* content,
                      int width) {
    QDialog* dialog = emptyDialog(parent, name, title);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 16, 16, 24);
    layout->setSpacing(16);
    // The row joins the layout before the content and so stands above it, though it is filled only
    // later.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    layout->addLayout(row);
    // These 8 pixels and the layout's right margin of 16 match the 24 at the left, while the close
    // button in the title row reaches 8 pixels further out.
    content->setContentsMargins(0, 0, 8, 0);
    layout->addWidget(content, 1);
    // Placed after the content, so that the keyboard starts on the content's first entry.
    row->addWidget(dialogTitle(title), 1, Qt::AlignVCenter);
    row->addWidget(closeButton(dialog), 0, Qt::AlignTop);
    // Only the width is fixed; the height is left to follow the wrapped text or the tiles.
    dialog->setFixedWidth(fittedWidth(parent, width));
    return dialog;
}

QDialog* infoDialog(QWidget* parent, const QString& name, const QString& title, const QString& text) {
    auto* message = plainLabel(text);
    message->setObjectName(QStringLiteral("menu_dialog_text"));
    message->setFont(themeFont(TextRole::bodyMedium));
    message->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return titledDialog(parent, name, title, message, kInfoDialogWidth);
}

// A column that scrolls vertically once it is taller than the window allows.
QScrollArea* scrollingColumn(QWidget* column) {
    QScrollArea* scroll = verticalScrollArea(column);
    // QScrollArea turns on the background fill of the widget it is given, so the fills are turned
    // off after the column has been handed over. Otherwise the column would cover the dialog's
    // surface with its own colour.
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    return scroll;
}

// Gives the owner a scroll area as its sole content and returns the layout inside it, to which the
// caller adds its tiles. The owner must not have a layout yet, because Qt refuses a second one.
QVBoxLayout* tileColumn(QWidget* owner) {
    auto* column = new QWidget;
    auto* tiles = new QVBoxLayout(column);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = scrollingColumn(column);
    outer->addWidget(scroll);
    return tiles;
}

// Fits a scrolling column to its tiles, so that the dialog is only as tall as needed.
void fitScrollHeight(QWidget* owner) {
    // Must run after the tiles are added, since the column's size hint is measured here and not
    // followed later. A hint of 300 gives a minimum height of 300; one of 900 is held at 480 and
    // the rest scrolls.
    if (auto* scroll = owner->findChild<QScrollArea*>()) {
        scroll->setMinimumHeight(std::min(scroll->widget()->sizeHint().height(), 480));
    }
}

// One property to switch to; a click or Enter and Space while it has the focus picks it.
class OrgPill : public Label {
public:
    // pillText is static because it runs while the base class is still being built, before the
    // pill's own members exist. The pill has no window of its own until a layout takes it in.
    OrgPill(const SuperAdmin& org, QWidget* parent = nullptr)
        : Label({.color = QColor(0xE0, 0xF7, 0xFA),
                 .child = pillText(org),
                 .radius = 16,
                 .padding = {14, 6, 14, 6}},
                parent),
          id_(org.id) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(org.nameHotel);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acting on release, and only inside the pill, lets a person cancel by dragging off it
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            pick();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            pick();
            return;
        }
        // Other keys go on to the base class, so that Escape can still reach the dialog.
        Label::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        Label::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(themeColor(ColorRole::primary), 2));
            // A pen 2 wide is centred on its path, so moving the outline in by 1 keeps the whole
            // stroke inside the widget. The radius drops from 16 to 15 to stay parallel with the
            // pill's edge.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 15, 15);
        }
    }

private:
    static QLabel* pillText(const SuperAdmin& org) {
        auto* text = plainLabel(org.nameHotel);
        text->setObjectName(QStringLiteral("switch_org_pill_%1").arg(org.id));
        text->setFont(themeFont(TextRole::bodyLarge));
        // The text colour is fixed, like the pale fill set in the constructor: a theme colour
        // could turn light and become unreadable on it.
        text->setStyleSheet(QStringLiteral("color: #1f2a30; background: transparent;"));
        return text;
    }

    void pick() {
        // The route is built before the dialog closes, and nothing of the pill is used afterwards,
        // so the pill may be destroyed with its dialog. Property 42 gives "/change-org/42".
        // Without a router the dialog just closes.
        const QString location = QStringLiteral("/change-org/%1").arg(id_);
        closeEnclosingDialog(this);
        if (AppRouter* router = AppRouter::instance()) {
            router->go(location);
        }
    }

    // The id is copied because the record the pill is built from belongs to a list local to the
    // content's constructor.
    qint64 id_;
};

// The parameters are taken by value: they live in the coroutine's frame and stay valid after the
// tile that started it is gone. A ticket that throws a std::exception and one that answers false
// end in the same error message.
QCoro::Task<> runSupportTicket(QPointer<QWidget> where, CustomerSupportTicket ticket) {
    bool opened = false;
    try {
        auto opening = ticket.clicked();
        opened = co_await std::move(opening);
    } catch (const std::exception& error) {
        qDebug() << "support request could not be opened:" << error.what();
    }
    // The widget is checked only now because it can be destroyed while the ticket is awaited; in
    // that case the failure is left in the debug log, if it threw, and no message is shown.
    if (!opened && where) {
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(where->window())) {
            messenger->showSnackBar(supportRequestFailedText(), MessageType::error);
        }
    }
}

// The path decides what is shown: an empty one means there is no booking page to point at, so a
// text explains the service instead of a QR code. Path and address are copies, as the content that
// holds them may go while this dialog is open.
QCoro::Task<> openBookingEngine(QPointer<QWidget> from, QString path, QString address) {
    if (!from) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::current();
    // The caller passes the public links content, whose window is the links dialog, so the new
    // dialog opens over that one.
    QWidget* parent = dialogParent(from);
    QDialog* dialog = path.isEmpty()
                          ? infoDialog(parent, QStringLiteral("booking_engine_info"),
                                       texts.drawerBookingEngine(), texts.drawerBookingEngineInfo())
                          : new QrDialog(address, texts.drawerBookingEngine(), nullptr, nullptr, parent);
    co_await DialogProvider::instance().run(dialog);
}

QCoro::Task<> openOnlineMenu(QPointer<QWidget> from, QString address) {
    if (!from) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::current();
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(from);
    // Read at the click, not when the tile was made, so dishes added to the session meanwhile
    // count. A missing session is treated as an empty menu.
    const bool noDishes = !session || session->menuItems().isEmpty();
    QWidget* parent = dialogParent(from);
    QDialog* dialog =
        noDishes ? infoDialog(parent, QStringLiteral("online_menu_info"), texts.drawerQrMenuTitle(),
                              texts.drawerNoDishes())
                 : new QrDialog(address, texts.drawerRestaurantMenuTitle(), nullptr, nullptr, parent);
    co_await DialogProvider::instance().run(dialog);
}

// Draws the icon at 40 by 40 logical pixels with twice the density, so 80 by 80 real ones, its
// corners rounded by 8 logical pixels. An image that can't be loaded gives a null pixmap, and the
// about box then goes without.
QPixmap roundedAppIcon() {
    registerAppAssets();
    const QPixmap source = bundledPixmap(QStringLiteral(":/assets/images/app-icon.png"), "png");
    if (source.isNull()) {
        return {};
    }
    const qreal ratio = 2.0;
    QPixmap rounded(QSize(40, 40) * ratio);
    // A new pixmap holds undefined pixels; the corners outside the clip are not painted again and
    // would show them.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rounded.rect()), 8 * ratio, 8 * ratio);
    painter.setClipPath(clip);
    painter.drawPixmap(rounded.rect(), source);
    painter.end();
    // Set only after drawing: rect() counts real pixels, and a painter on a pixmap of ratio 2
    // would scale those coordinates once more.
    rounded.setDevicePixelRatio(ratio);
    return rounded;
}

}  // namespace

AccountPanel::AccountPanel(QColor color, QWidget* parent) : QWidget(parent), email_(plainLabel()) {
    setObjectName(QStringLiteral("account_panel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);
    // Replaces whatever opacity the given colour had.
    color.setAlphaF(0.85);
    email_->setObjectName(QStringLiteral("account_panel_email"));
    email_->setAlignment(Qt::AlignCenter);
    email_->setWordWrap(true);
    email_->setFont(themeFont(TextRole::bodyMedium));
    email_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    email_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(email_);
    // The signal is connected only if a session is found at this point; a panel built without one
    // is not told of later changes. With the panel as receiver, the connection ends when the panel
    // is destroyed.
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, &AccountPanel::refresh);
    }
    // The signal reports changes only, so the first text is set here.
    refresh();
}

void AccountPanel::refresh() {
    const std::optional<UserConfig>& config = menuConfigOf(this);
    // No config gives an empty text, so the old email does not stay once the session has lost its
    // config.
    email_->setText(config ? config->email : QString());
}

SwitchOrgDialogContent::SwitchOrgDialogContent(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("switch_org_content"));
    const std::optional<UserConfig>& config = menuConfigOf(this);
    // The list is copied once, and later changes to the session do not alter an open dialog. A
    // missing config counts as an empty list and leads to the pitch below.
    const QList<SuperAdmin> orgs = config ? config->superAdmin : QList<SuperAdmin>();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (orgs.isEmpty()) {
        auto* pitch = plainLabel(AppLocalizations::current().drawerSwitchOrgPitch());
        pitch->setObjectName(QStringLiteral("switch_org_pitch"));
        pitch->setFont(themeFont(TextRole::bodyLarge));
        pitch->setAlignment(Qt::AlignCenter);
        pitch->setWordWrap(true);
        layout->addWidget(pitch);
        return;
    }
    auto* pills = new QWidget;
    auto* flow = new FlowLayout(pills, 8, 8);
    flow->setCentered(true);
    for (const SuperAdmin& org : orgs) {
        flow->addWidget(new OrgPill(org));
    }
    layout->addWidget(pills);
}

CustomerSupportDialogContent::CustomerSupportDialogContent(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("customer_support_content"));
    QVBoxLayout* tiles = tileColumn(this);
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const QList<CustomerSupportTicket> tickets =
        session ? session->supportTickets() : QList<CustomerSupportTicket>();
    for (const CustomerSupportTicket& ticket : tickets) {
        // The ticket is captured by value because the list ends with this constructor. The task is
        // not awaited here; runSupportTicket itself turns a std::exception into a message for the
        // user.
        auto* tile = new ListTileArrowed(ticket.label, [this, ticket] { runSupportTicket(this, ticket); });
        tile->setObjectName(QStringLiteral("support_ticket_%1").arg(ticket.key));
        tiles->addWidget(tile);
    }
    // Added whatever the session holds, so the dialog offers at least this way to get help when
    // there are no tickets. The address is asked for at the click.
    auto* chat = new ListTileArrowed(AppLocalizations::current().drawerChatOnWhatsApp(),
                                     [] { launchUrl(NeedHelpWhatsapp::supportChatUrl()); });
    chat->setObjectName(QStringLiteral("support_chat_whatsapp"));
    tiles->addWidget(chat);
    // The stretch takes up spare height, keeping the tiles together at the top.
    tiles->addStretch();
    fitScrollHeight(this);
}

PublicLinksDialogContent::PublicLinksDialogContent(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("public_links_content"));
    const std::optional<UserConfig>& config = menuConfigOf(this);
    const HttpClient& client = HttpClient::instance();
    // The path is kept beside the address made from it, because openBookingEngine needs it to tell
    // whether a booking page is set. Both are members, as the tile reads them at a click, long
    // after this constructor.
    bookingEnginePath_ = config ? config->orgBookingEngineUrl : QString();
    bookingEngineAddress_ = client.publicAddress(bookingEnginePath_);
    menuAddress_ = client.publicAddress(config ? config->orgMenuUrl : QString());

    const AppLocalizations& texts = AppLocalizations::current();
    QVBoxLayout* tiles = tileColumn(this);
    auto* bookingEngine = new ListTileArrowed(
        texts.drawerBookingEngine(),
        [this] {
            detach(openBookingEngine(this, bookingEnginePath_, bookingEngineAddress_), "openBookingEngine");
        },
        texts.drawerBookingEngineSubtitle());
    bookingEngine->setObjectName(QStringLiteral("public_links_booking_engine"));
    tiles->addWidget(bookingEngine);
    auto* onlineMenu = new ListTileArrowed(
        texts.drawerOnlineMenu(), [this] { detach(openOnlineMenu(this, menuAddress_), "openOnlineMenu"); },
        texts.drawerOnlineMenuSubtitle());
    onlineMenu->setObjectName(QStringLiteral("public_links_online_menu"));
    tiles->addWidget(onlineMenu);
    tiles->addStretch();
    fitScrollHeight(this);
}

// The context is a plain pointer, so it is used only before the co_await; the widget behind it may
// be gone when the coroutine resumes.
QCoro::Task<> showSwitchOrgDialog(QWidget* context) {
    QWidget* parent = dialogParent(context);
    const QString title = AppLocalizations::current().drawerSwitchOrgTitle();
    QDialog* dialog = emptyDialog(parent, QStringLiteral("switch_org_dialog"), title);
    auto* layout = new QGridLayout(dialog);
    layout->setContentsMargins(24, 16, 16, 24);
    layout->setVerticalSpacing(16);
    auto* content = new SwitchOrgDialogContent;
    // The 48 covers the grid's side margins of 24 and 16 with 8 to spare. A window 1000 wide fits
    // 748 and leaves the content 700; one 600 wide fits 568 and leaves 520.
    content->setFixedWidth(fittedWidth(parent, kSwitchOrgContentWidth + 48) - 48);
    content->setContentsMargins(0, 0, 8, 0);
    layout->addWidget(content, 2, 0);
    // Placed after the content, so that the keyboard starts on the first property. The dialog closes on
    // Escape or with the button, there being no outside to tap on the desktop.
    auto* icon = plainLabel();
    icon->setPixmap(appIconPixmap(AppIcon::swapHoriz, themeColor(ColorRole::secondary), 32));
    layout->addWidget(icon, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    // Shares the grid cell of the icon, each with its own alignment: the icon stays centred over
    // the full width and the button takes the corner.
    layout->addWidget(closeButton(dialog), 0, 0, Qt::AlignRight | Qt::AlignTop);
    QLabel* titleLabel = dialogTitle(title);
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel, 1, 0);
    co_await DialogProvider::instance().run(dialog);
}

QCoro::Task<> showPublicLinksDialog(QWidget* context) {
    QWidget* parent = dialogParent(context);
    QDialog* dialog = titledDialog(parent, QStringLiteral("public_links_dialog"),
                                   AppLocalizations::current().drawerOnlineServices(),
                                   new PublicLinksDialogContent, kListDialogWidth);
    co_await DialogProvider::instance().run(dialog);
}

QCoro::Task<> showCustomerSupportDialog(QWidget* context) {
    QWidget* parent = dialogParent(context);
    QDialog* dialog = titledDialog(parent, QStringLiteral("customer_support_dialog"),
                                   AppLocalizations::current().drawerContactSupport(),
                                   new CustomerSupportDialogContent, kListDialogWidth);
    co_await DialogProvider::instance().run(dialog);
}

QCoro::Task<> showAboutBox(QWidget* context) {
    QWidget* parent = dialogParent(context);
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    // The session's version is preferred when it has one; otherwise the version of the running
    // program is shown.
    const SemanticVersion version =
        session && session->appVersion() ? *session->appVersion() : runningAppVersion();
    const QString name = QStringLiteral("Dovrel");
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("about_box"));
    box->setWindowTitle(name);
    box->setTextFormat(Qt::RichText);
    box->setText(
        QStringLiteral("<span style='font-size:18pt;'>%1</span><br>%2").arg(name, version.toString()));
    // QMessageBox works out its own size from its labels, so the width is set on those labels, by
    // the names Qt gives them.
    box->setStyleSheet(
        QStringLiteral("QLabel#qt_msgbox_label, QLabel#qt_msgbox_informativelabel { min-width: 240px; }"));
    // The escape applies to the finished line, so that an "&" or "<" in the maker's name shows as
    // written instead of being read as markup.
    box->setInformativeText(QStringLiteral("\u00A9 %1 %2")
                                .arg(Clock::instance().now().date().year())
                                .arg(QString::fromUtf8(dovrel::build::makerName))
                                .toHtmlEscaped());
    const QPixmap icon = roundedAppIcon();
    if (!icon.isNull()) {
        box->setIconPixmap(icon);
    }
    QPushButton* close = box->addButton(AppLocalizations::current().commonClose(), QMessageBox::RejectRole);
    close->setObjectName(QStringLiteral("about_box_close"));
    styleTextButton(close);
    // Names the button that Escape and the window's own close control stand for, so each way of
    // closing the box ends in the same result.
    box->setEscapeButton(close);
    co_await DialogProvider::instance().run(box);
}
