/*
 * Builds the small widgets that sum up a folio: its status tag, its billing totals and the card
 * that carries both chips and totals. FolioQuickView puts a FolioBalanceTable inside itself, and
 * the table stacks FolioBalanceRow lines, so folio and balance flow down through constructors
 * while taps flow back up through the callbacks. The widgets are filled once, in their
 * constructors, and have no setters for new data, so showing other data means building new ones.
 * The card keeps its folio and balance because a refresh and the folio screen need them later.
 */
#include "features/folios/ui/folio_summary_parts.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/folios/folio_screen_rules.h"
#include "features/folios/ui/folio_detail_screen.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The size is in pixels, not points, so it doesn't follow the screen's font DPI. Qt substitutes
// another family if none is registered under this exact name.
QFont condensedFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("IBMPlexSansCondensedRegular"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The callback is copied into the click handler, so it outlives the caller's reference. An empty
// callback still gives a button, which then does nothing when clicked.
QPushButton* balanceRefreshButton(const std::function<void()>& onRefresh) {
    auto* button = new QPushButton(appIcon(AppIcon::refresh, themeColor(ColorRole::primary), 18), QString());
    button->setText(AppLocalizations::current().commonRefresh());
    // FolioQuickView finds the button by this name to restyle it for the card, so both strings
    // must change together.
    button->setObjectName(QStringLiteral("folio_balance_refresh"));
    styleOutlinedButton(button);
    QObject::connect(button, &QPushButton::clicked, button, [onRefresh] {
        if (onRefresh) {
            onRefresh();
        }
    });
    return button;
}

// An outlined button on the folio card, which is filled with the tertiary colour: white ink, as the card's
// labels, so that it reads on the fill.
void styleOnCardButton(QPushButton* button, AppIcon icon) {
    // The lookup in FolioQuickView yields null while the balance table shows its spinner, as that
    // state has no Refresh button.
    if (!button) {
        return;
    }
    button->setIcon(appIcon(icon, Qt::white, 18));
    // This replaces the button's whole style sheet. The focus border is one pixel wider and the
    // side padding one smaller, so 1 + 24 and 2 + 23 both come to 25 and the text doesn't shift
    // sideways on focus. The minimum height of 38 plus two 1-pixel borders gives 40, which the
    // radius of 20 rounds into full half-circles.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; color: white; border: 1px solid rgba(255,255,255,"
        "160); border-radius: 20px; padding: 0 24px; min-height: 38px; }"
        "QPushButton:hover { background: rgba(255,255,255,20); }"
        "QPushButton:pressed { background: rgba(255,255,255,31); }"
        "QPushButton:focus { border: 2px solid white; padding: 0 23px; }"));
}

// Gives the spinner and the error text the same height of 128, so the space they take doesn't
// change when one replaces the other. The equal stretches above and below centre the content, and
// the layout makes the box its parent.
QWidget* fixedHeightBox(QWidget* content) {
    auto* box = new QWidget;
    box->setFixedHeight(128);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(content, 0, Qt::AlignCenter);
    layout->addStretch();
    return box;
}

}  // namespace

// The presence of a room invoice alone decides between the two states; a food invoice has no
// influence on the tag.
FolioStatusLabel::FolioStatusLabel(const FolioEssential& folio, QWidget* parent) : QFrame(parent) {
    const AppLocalizations& l10n = AppLocalizations::current();
    const bool invoiced = folio.invoiceRoomFolio.has_value();
    setObjectName(QStringLiteral("folio_status_label"));
    const QColor fill = invoiced ? invoicedColor() : openColor();
    // The id selector keeps the fill and radius on this frame, so the label inside doesn't inherit
    // them. HexRgb drops the alpha byte: 0xFF4CAF50 becomes #4caf50.
    setStyleSheet(QStringLiteral("#folio_status_label { background: %1; border-radius: 4px; }")
                      .arg(fill.name(QColor::HexRgb)));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    QLabel* text = plainLabel((invoiced ? l10n.folioStatusInvoiced() : l10n.folioStatusOpen()).toUpper());
    QFont font = condensedFont(12, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    layout->addWidget(text);
}

// The caption takes all spare width, which pushes the leading view and the amount to the right
// edge. The layout takes ownership of the leading view; null simply leaves it out.
FolioBalanceRow::FolioBalanceRow(const QString& label, Money amount, QWidget* leading, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = plainLabel(label);
    caption->setFont(condensedFont(14, false));
    caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(caption, 1);
    if (leading) {
        layout->addWidget(leading);
    }
    QLabel* value = plainLabel(propertyAmountText(amount));
    value->setObjectName(QStringLiteral("folio_balance_amount"));
    value->setFont(condensedFont(14, true));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(value);
}

// The settled flag is tested first, so a settled balance shows as settled even without a room
// invoice. Only an unsettled one is split by the invoice: with it the result is unsettled, without
// it notGenerated.
FolioBalanceTable::StatusIcon FolioBalanceTable::statusIconFor(const FolioBalance& balance) {
    if (balance.settled) {
        return StatusIcon::settled;
    }
    return balance.hasRoomInvoice ? StatusIcon::unsettled : StatusIcon::notGenerated;
}

// Picks one of three states in a fixed order: error, then spinner, then totals. The first two
// return early, and refresh_ stays null in the spinner state, so users of refreshButton() must
// expect null.
FolioBalanceTable::FolioBalanceTable(std::optional<FolioBalance> balance, std::optional<QString> error,
                                     std::function<void()> onRefresh, std::function<void()> onStatusTap,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("folio_balance_table"));
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The error wins over a balance passed along with it. The test is for presence, not content,
    // so an error with empty text also lands here.
    if (error) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(appIconPixmap(AppIcon::error, themeColor(ColorRole::error), 24));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* text = plainLabel(*error);
        text->setObjectName(QStringLiteral("folio_balance_error"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        refresh_ = balanceRefreshButton(onRefresh);
        column->addWidget(refresh_, 0, Qt::AlignHCenter);
        layout->addWidget(fixedHeightBox(content));
        return;
    }
    if (!balance) {
        layout->addWidget(fixedHeightBox(new BaseProgressIndicator(32)));
        return;
    }
    layout->setSpacing(2);
    layout->addWidget(new FolioBalanceRow(l10n.folioBalanceRoom(), balance->roomTotal));
    layout->addWidget(new FolioBalanceRow(l10n.folioTabRoomService(), balance->foodTotal));
    layout->addWidget(new FolioBalanceRow(l10n.folioAdvanceDeposits(), balance->paid));
    layout->addSpacing(6);
    // Only the due line carries the status icon, as its leading view just before the amount.
    layout->addWidget(
        new FolioBalanceRow(l10n.folioBalanceDue(), balance->due, statusIcon(*balance, onStatusTap)));
    refresh_ = balanceRefreshButton(onRefresh);
    layout->addWidget(refresh_, 0, Qt::AlignRight);
}

// Yields a clickable button when there is a callback and a plain picture otherwise. Both get the
// same object name, tooltip and statusIcon property, so code that looks the icon up needn't know
// which one was built.
QWidget* FolioBalanceTable::statusIcon(const FolioBalance& balance,
                                       const std::function<void()>& onStatusTap) {
    const AppLocalizations& l10n = AppLocalizations::current();
    // These starting values are the notGenerated look, which is why that case in the switch below
    // only breaks.
    AppIcon icon = AppIcon::schedule;
    QColor color = QColor::fromRgba(0xFF40C4FF);
    QString tip = l10n.folioInvoiceNotGenerated();
    switch (statusIconFor(balance)) {
        case StatusIcon::settled:
            icon = AppIcon::checkCircle;
            color = QColor::fromRgba(0xFFB2FF59);
            tip = l10n.folioInvoiceSettled();
            break;
        case StatusIcon::unsettled:
            icon = AppIcon::warning;
            color = QColor::fromRgba(0xFFFFFF00);
            tip = l10n.folioUnsettledInvoices();
            break;
        case StatusIcon::notGenerated:
            break;
    }
    if (onStatusTap) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("folio_balance_status"));
        button->setIcon(appIcon(icon, color, 16));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setToolTip(tip);
        // Stores the enum as its position: 0 for settled, 1 for unsettled, 2 for notGenerated.
        // Reordering StatusIcon changes these numbers.
        button->setProperty("statusIcon", static_cast<int>(statusIconFor(balance)));
        connect(button, &QToolButton::clicked, button, [onStatusTap] { onStatusTap(); });
        return button;
    }
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("folio_balance_status"));
    label->setPixmap(appIconPixmap(icon, color, 16));
    label->setToolTip(tip);
    label->setProperty("statusIcon", static_cast<int>(statusIconFor(balance)));
    return label;
}

// Lays out the card from top to bottom: number and guest, booking chips, totals, then the manage
// button. The folio is moved into folio_ before the body runs, so the code below must read the
// member and not the emptied parameter.
FolioQuickView::FolioQuickView(FolioDetailRead folio, std::optional<FolioBalance> balance,
                               qint64 currentReservationId, std::function<void(qint64)> onSelectReservation,
                               RefreshOperation onRefresh, std::function<void()> onOpenBilling,
                               QWidget* parent, std::optional<QString> balanceError)
    : QFrame(parent), folio_(std::move(folio)), balance_(balance), onRefresh_(std::move(onRefresh)) {
    setObjectName(QStringLiteral("folio_quick_view"));
    const AppLocalizations& l10n = AppLocalizations::current();
    const QString onTertiary = QStringLiteral("#FFFFFF");
    setStyleSheet(QStringLiteral("#folio_quick_view { background: %1; border-radius: 12px; }"
                                 "#folio_quick_view QLabel { color: %2; background: transparent; }")
                      .arg(themeColorName(ColorRole::tertiary), onTertiary));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(32);
    QLabel* number = plainLabel(l10n.folioNumber(QString::number(folio_.displayId)));
    number->setFont(themeFont(TextRole::titleMedium));
    header->addWidget(number);
    QLabel* guest = plainLabel(folio_.leadGuest.party.name);
    guest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With its size hint ignored and a stretch of 1, the name gets whatever width the number
    // leaves, so a long name can't force the card wider.
    guest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(guest, 1);
    layout->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    QLabel* booked = plainLabel(l10n.folioRoomsBooked(static_cast<int>(folio_.reservations.size())));
    booked->setAlignment(Qt::AlignCenter);
    layout->addWidget(booked);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 4, 4);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    for (const RoomReservationInsideFolioDetail& booking : folio_.reservations) {
        const bool current = booking.id == currentReservationId;
        auto* chip = new QToolButton;
        chip->setObjectName(QStringLiteral("folio_chip_%1").arg(booking.id));
        chip->setText(folioBookingRoom(session, booking.room, booking.roomType).name);
        // A tool button shows only its icon by default once it has one, so the style must change
        // here or the room name would vanish. Chips without an icon show their text anyway.
        if (booking.statusRoom == 3) {
            chip->setIcon(appIcon(AppIcon::close, QColor::fromRgba(0xFFFF8A80), 13));
            chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        chip->setCheckable(true);
        chip->setChecked(current);
        chip->setToolTip(l10n.folioSwitchToRoom());
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(current
                                ? QStringLiteral("QToolButton { background: black; color: white; border: 2px "
                                                 "solid white; border-radius: 6px; padding: 4px 10px; }")
                                : QStringLiteral("QToolButton { background: rgba(0,0,0,66); color: white; "
                                                 "border: 1px solid rgba(255,255,255,115); border-radius: "
                                                 "6px; padding: 4px 10px; }"));
        const qint64 id = booking.id;
        // A checkable button flips itself on click, so the handler first puts back the state the
        // chip was built with. Tapping an unselected chip turns it on and at once off again; the
        // highlight moves only when the card is built anew for the other booking.
        connect(chip, &QToolButton::clicked, this, [onSelectReservation, id, chip, current] {
            chip->setChecked(current);
            if (onSelectReservation) {
                onSelectReservation(id);
            }
        });
        flow->addWidget(chip);
    }
    layout->addWidget(chips);

    // Refresh hands back the folio already shown, so only the balance needs loading, and the click
    // doesn't wait for the task. An empty onOpenBilling is replaced by a function that does
    // nothing, because the table draws the status as a button only when it gets a callback.
    auto* table = new FolioBalanceTable(
        balance_, std::move(balanceError),
        [this] {
            if (onRefresh_) {
                auto running = onRefresh_(folio_, std::nullopt);
            }
        },
        onOpenBilling ? onOpenBilling : std::function<void()>([] {}));
    layout->addWidget(table);
    auto* manage = new QPushButton(l10n.folioManageFolio());
    manage->setObjectName(QStringLiteral("folio_manage"));
    manage->setIcon(appIcon(AppIcon::arrowForward, themeColor(ColorRole::primary), 18));
    // Right-to-left layout puts the arrow after the text.
    manage->setLayoutDirection(Qt::RightToLeft);
    styleOutlinedButton(manage);
    // Must come after styleOutlinedButton, since it overrides the icon and style sheet with white
    // ones that show on the card's fill.
    styleOnCardButton(manage, AppIcon::arrowForward);
    styleOnCardButton(table->findChild<QPushButton*>(QStringLiteral("folio_balance_refresh")),
                      AppIcon::refresh);
    connect(manage, &QPushButton::clicked, this, [this] { auto running = manageFolio(); });
    layout->addWidget(manage);
}

// Opens the folio screen on its first tab, waits until it closes, then refreshes the card's owner.
// A booking id as the result asks for a switch to that booking; any other result asks for a plain
// refresh with neither argument set.
QCoro::Task<> FolioQuickView::manageFolio() {
    // The card may be destroyed while the folio screen is open, so self is checked after the wait
    // before any member is read.
    QPointer<FolioQuickView> self(this);
    auto opened = FolioDetailScreen::open(this, folio_, balance_, 0);
    const QVariant result = co_await opened;
    if (!self || !onRefresh_) {
        co_return;
    }
    bool isId = false;
    const qint64 id = result.toLongLong(&isId);
    // The refresh may replace this card and destroy onRefresh_ with it. The copy lives in the
    // coroutine's frame, so the function and its captures last until the awaited task ends.
    RefreshOperation refresh = onRefresh_;
    if (result.isValid() && isId) {
        auto running = refresh(std::nullopt, id);
        co_await running;
    } else {
        auto running = refresh(std::nullopt, std::nullopt);
        co_await running;
    }
}
