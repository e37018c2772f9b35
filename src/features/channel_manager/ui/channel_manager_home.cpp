/*
 * Builds the Channel Manager page and keeps it in step with its load state. The constructor and
 * refresh() start fetchStatus(), which sets loading_, error_ and status_ and calls showState()
 * before and after the request. showState() empties content_ and fills it with a progress
 * indicator, an error notice or the result of dashboard(). dashboard() turns one ChannexStatus
 * into cards, sections and tiles with the free functions above it, which return widgets without a
 * parent that the caller has to place in a layout. The widgets are rebuilt on each change of
 * state, not updated in place.
 */
#include "features/channel_manager/ui/channel_manager_home.h"

#include "core/clock.h"
#include "features/channel_manager/channel_manager_service.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/theme_roles.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Fixed signal colours that do not follow the theme, unlike those from themeColor(): green for a
// good state, amber for one that needs attention, red for a failure.
const QColor kChannexGreen(0x2E, 0x7D, 0x32);
const QColor kChannexAmber(0xB2, 0x6A, 0x00);
const QColor kChannexRed(0xC6, 0x28, 0x28);

// The colour is taken by value, so the shared constants stay opaque. Alpha runs from 0 to 1.
QColor channexAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

QString channexColorCss(const QColor& color) {
    return cssColor(color);
}

// The colour lives in the label's style sheet. A caller that wants further rules must append to
// that sheet, because setting a new one drops the colour.
QLabel* channexStyledText(const QString& text, TextRole role, const QColor& color, bool bold = false) {
    QLabel* label = plainLabel(text);
    QFont font = themeFont(role);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(channexColorCss(color)));
    return label;
}

QLabel* channexMutedLine(const QString& text) {
    QLabel* label = channexStyledText(text, TextRole::bodySmall, themeColor(ColorRole::outline));
    // Without wrapping the label could not get narrower than its whole text, and a long hint would
    // widen the page.
    label->setWordWrap(true);
    return label;
}

// The style is bound to the object name, because a plain QFrame rule would also reach the labels
// inside, QLabel being a QFrame. A caller that renames the card therefore loses its border and
// background.
QFrame* channexCardFrame() {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("channex_card"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#channex_card { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(themeColorName(ColorRole::surface),
                 channexColorCss(channexAlpha(themeColor(ColorRole::outlineVariant), 0.5))));
    return frame;
}

// The background is the text colour at 14% opacity, so a single colour argument sets the look of
// the whole pill.
QWidget* channexStatusPill(const QString& text, const QColor& color) {
    QLabel* label = plainLabel(text);
    QFont font = label->font();
    font.setPointSize(9);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                             .arg(channexColorCss(color), channexColorCss(channexAlpha(color, 0.14))));
    label->setObjectName(QStringLiteral("channex_status_pill"));
    return label;
}

// One flag picks colour, icon and word together, so they cannot contradict each other: a false
// webhook flag gives amber, the cancel icon and "Webhook: Missing".
QWidget* channexHealthChip(const QString& label, bool state, const QString& whenTrue,
                           const QString& whenFalse) {
    const QColor color = state ? kChannexGreen : kChannexAmber;
    auto* chip = new QFrame;
    chip->setObjectName(QStringLiteral("channex_health_chip"));
    chip->setStyleSheet(
        QStringLiteral(
            "QFrame#channex_health_chip { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(channexColorCss(channexAlpha(color, 0.10)), channexColorCss(channexAlpha(color, 0.40))));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(6);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("channex_health_chip_icon"));
    icon->setPixmap(appIconPixmap(state ? AppIcon::checkCircle : AppIcon::cancel, color, 14));
    row->addWidget(icon);
    QLabel* text = plainLabel(label + QStringLiteral(": ") + (state ? whenTrue : whenFalse));
    text->setObjectName(QStringLiteral("channex_health_chip_text"));
    QFont font = themeFont(TextRole::bodySmall);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                            .arg(themeColorName(ColorRole::onSurface)));
    row->addWidget(text);
    return chip;
}

QWidget* channexInfoRow(AppIcon icon, const QString& label, const QString& value) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(appIconPixmap(icon, themeColor(ColorRole::outline), 18));
    layout->addWidget(iconLabel, 0, Qt::AlignTop);
    // Beside the side menu of a narrow window the caption takes a second line; the value stays whole.
    QLabel* caption = channexStyledText(label, TextRole::bodyMedium, themeColor(ColorRole::onSurface));
    caption->setWordWrap(true);
    // The stretch gives the caption the spare width, which moves the value to the right edge of
    // the row.
    layout->addWidget(caption, 1);
    QLabel* valueLabel =
        channexStyledText(value, TextRole::bodySmall, themeColor(ColorRole::onSurface), true);
    valueLabel->setObjectName(QStringLiteral("channex_info_value"));
    layout->addWidget(valueLabel);
    return row;
}

// The line is the background of a frame one pixel high; without the fixed height a layout could
// make it thicker.
QFrame* channexThinDivider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;")
                            .arg(channexColorCss(channexAlpha(themeColor(ColorRole::outlineVariant), 0.4))));
    return line;
}

// The age is worked out once, when the label is built. It does not advance on screen until the
// page is rebuilt after another fetch.
QString channexNow(const QDateTime& time) {
    return channexTimeAgo(time, Clock::instance().now());
}

QWidget* channexConnectionCard(const ChannexStatus& status) {
    QFrame* card = channexCardFrame();
    card->setObjectName(QStringLiteral("channex_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    QString state = QStringLiteral("Disabled");
    QColor color = themeColor(ColorRole::outline);
    // The connected flag affects the pill and the dot once the link is enabled; until then they
    // stay at "Disabled" in the neutral outline colour.
    if (status.enabled) {
        state = status.connected ? QStringLiteral("Connected") : QStringLiteral("Not connected");
        color = status.connected ? kChannexGreen : kChannexAmber;
    }
    const QString description = status.connected ? QStringLiteral("Live with connected OTAs")
                                : status.enabled ? QStringLiteral("Awaiting connection")
                                                 : QStringLiteral("Not active on this account");
    auto* head = new QHBoxLayout;
    auto* dot = new QLabel;
    dot->setFixedSize(10, 10);
    // A radius of half the 10 pixel side makes the square a circle.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(channexColorCss(color)));
    head->addWidget(dot);
    QLabel* title = channexStyledText(description, TextRole::titleMedium, themeColor(ColorRole::onSurface));
    title->setObjectName(QStringLiteral("channex_connection_description"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    head->addWidget(channexStatusPill(state, color));
    column->addLayout(head);
    // The chips go on a second line where the card is too narrow for both.
    auto* chipRow = new QWidget;
    auto* chips = new FlowLayout(chipRow, 8, 8);
    chips->addWidget(channexHealthChip(QStringLiteral("Connection"), status.connected,
                                       QStringLiteral("Linked"), QStringLiteral("Offline")));
    chips->addWidget(channexHealthChip(QStringLiteral("Webhook"), status.webhookRegistered,
                                       QStringLiteral("Registered"), QStringLiteral("Missing")));
    column->addWidget(chipRow);
    column->addWidget(channexThinDivider());
    // The dash covers both an unset id and one that was read as empty text, since
    // ChannexStatus::fromJson can produce either.
    column->addWidget(channexInfoRow(
        AppIcon::link, QStringLiteral("Property ID"),
        status.propertyId && !status.propertyId->isEmpty() ? *status.propertyId : QStringLiteral("—")));
    QString lastPush = QStringLiteral("Never");
    // The age comes first, followed by the exact moment converted to local time, so that a push
    // sent with another UTC offset reads in the user's own clock. The English locale keeps month
    // names from following the system language.
    if (status.lastAriPush) {
        const QDateTime local = status.lastAriPush->toLocalTime();
        lastPush = channexNow(*status.lastAriPush) + QStringLiteral(" · ") +
                   QLocale(QLocale::English, QLocale::UnitedStates)
                       .toString(local, QStringLiteral("MMM d, yyyy HH:mm"));
    }
    column->addWidget(
        channexInfoRow(AppIcon::refresh, QStringLiteral("Last rates & availability push"), lastPush));
    return card;
}

// The same colour marks icon, icon background and value, so the caller signals good or bad through
// this one argument.
QWidget* channexStatCard(AppIcon icon, const QString& value, const QString& label, const QColor& color) {
    QFrame* card = channexCardFrame();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    auto* iconLabel = new QLabel;
    // An 18 pixel icon centred in a 30 pixel square leaves 6 pixels of tinted background on each
    // side.
    iconLabel->setFixedSize(30, 30);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setPixmap(appIconPixmap(icon, color, 18));
    iconLabel->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                                 .arg(channexColorCss(channexAlpha(color, 0.12))));
    column->addWidget(iconLabel);
    QLabel* valueLabel = channexStyledText(value, TextRole::headlineSmall, color, true);
    valueLabel->setObjectName(QStringLiteral("channex_stat_value"));
    column->addWidget(valueLabel);
    column->addWidget(
        channexStyledText(label.toUpper(), TextRole::bodySmall, themeColor(ColorRole::secondary), true));
    return card;
}

// Takes over the item widgets and lists them in the given order under a title with their count.
// Items need no divider of their own, because the card draws the lines between them.
QWidget* channexSectionCard(const QString& title, const QString& objectName, const QString& emptyText,
                            const QList<QWidget*>& items) {
    QFrame* card = channexCardFrame();
    // The card has to keep the object name its style sheet selects, so the section's name goes
    // into a property here and onto the wrapper widget that is returned.
    card->setProperty("section", objectName);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->addWidget(
        channexStyledText(title.toUpper(), TextRole::bodySmall, themeColor(ColorRole::secondary), true), 1);
    // An empty section shows no badge at all instead of a zero; the muted hint below takes its
    // place.
    if (!items.isEmpty()) {
        QLabel* badge = channexStyledText(QString::number(items.size()), TextRole::bodySmall,
                                          themeColor(ColorRole::secondary), true);
        badge->setObjectName(QStringLiteral("channex_count_badge"));
        // Appended to the existing sheet, which ends in a semicolon, so the text colour set by
        // channexStyledText survives.
        badge->setStyleSheet(badge->styleSheet() +
                             QStringLiteral("background: %1; border-radius: 10px; padding: 1px 8px;")
                                 .arg(themeColorName(ColorRole::surfaceContainerHighest)));
        head->addWidget(badge);
    }
    column->addLayout(head);
    if (items.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(channexMutedLine(emptyText));
    }
    // Dividers go above every item but the first, so three items get two lines and nothing trails
    // after the last.
    for (int i = 0; i < items.size(); ++i) {
        if (i == 0) {
            column->addSpacing(4);
        } else {
            column->addWidget(channexThinDivider());
        }
        column->addWidget(items.at(i));
    }
    auto* holder = new QWidget;
    holder->setObjectName(objectName);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(card);
    return holder;
}

// The shared row of the three sections. An unset leading pair leaves out the icon and a null pill
// leaves out the pill; the lines are handed over and end up as children of the row.
QWidget* channexTile(std::optional<std::pair<AppIcon, QColor>> leading, const QString& title,
                     const QList<QWidget*>& lines, QWidget* pill) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("channex_tile"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    if (leading) {
        auto* icon = new QLabel;
        icon->setPixmap(appIconPixmap(leading->first, leading->second, 20));
        layout->addWidget(icon, 0, Qt::AlignTop);
    }
    // This layout has no parent yet. The labels added to it become children of the row when the
    // column joins the row's layout below.
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel* titleLabel = channexStyledText(title, TextRole::titleSmall, themeColor(ColorRole::onSurface));
    titleLabel->setObjectName(QStringLiteral("channex_tile_title"));
    column->addWidget(titleLabel);
    for (QWidget* line : lines) {
        column->addWidget(line);
    }
    // The stretch keeps the pill at the right edge, and its top alignment keeps it beside the
    // title when the lines below wrap.
    layout->addLayout(column, 1);
    if (pill) {
        layout->addWidget(pill, 0, Qt::AlignTop);
    }
    return row;
}

QString channexJoinedParts(const QStringList& parts) {
    return parts.join(QStringLiteral("  ·  "));
}

// The outcome from isSuccess() decides colour and icon, while the pill shows the status word as
// received. A push with an empty status and a 200 answer is thus green but has no pill.
QWidget* channexPushTile(const ChannexAriLog& log) {
    const QColor color = log.isSuccess() ? kChannexGreen : kChannexRed;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The range needs both ends; with one date missing the title falls back to the general
    // wording.
    const QString title = log.dateFrom && log.dateTo
                              ? english.toString(log.dateFrom->date(), QStringLiteral("MMM d, yyyy")) +
                                    QStringLiteral(" → ") +
                                    english.toString(log.dateTo->date(), QStringLiteral("MMM d, yyyy"))
                              : QStringLiteral("Availability & rates");
    // Details without a value are left out, so the line reads like "5m ago  ·  2 attempts  ·  HTTP
    // 200" or shorter. A count of 0, which also stands for a missing one, is not shown.
    QStringList parts;
    if (log.created) {
        parts.append(channexNow(*log.created));
    }
    if (log.attempts > 0) {
        parts.append(QString::number(log.attempts) + QStringLiteral(" attempt") +
                     (log.attempts == 1 ? QString() : QStringLiteral("s")));
    }
    if (log.responseStatus) {
        parts.append(QStringLiteral("HTTP ") + QString::number(*log.responseStatus));
    }
    QList<QWidget*> lines;
    if (!parts.isEmpty()) {
        lines.append(channexMutedLine(channexJoinedParts(parts)));
    }
    if (!log.reason.isEmpty()) {
        // The reason of a successful push is plain information in the secondary colour; red is
        // kept for pushes that failed.
        QLabel* reason = channexStyledText(log.reason, TextRole::bodySmall,
                                           log.isSuccess() ? themeColor(ColorRole::secondary) : kChannexRed);
        reason->setWordWrap(true);
        lines.append(reason);
    }
    return channexTile(std::pair(log.isSuccess() ? AppIcon::checkCircle : AppIcon::error, color), title,
                       lines, log.status.isEmpty() ? nullptr : channexStatusPill(log.status, color));
}

// An error outranks the folio: a booking that has both shows "Error", not "In folio". Without an
// error, the folio flag chooses between "In folio" and "Unlinked", which share the calendar icon.
QWidget* channexBookingTile(const ChannexBooking& booking) {
    QString state = QStringLiteral("In folio");
    QColor color = kChannexGreen;
    AppIcon icon = AppIcon::eventAvailable;
    if (booking.hasError()) {
        state = QStringLiteral("Error");
        color = kChannexRed;
        icon = AppIcon::error;
    } else if (!booking.hasFolio) {
        state = QStringLiteral("Unlinked");
        color = kChannexAmber;
    }
    // Empty parts are dropped before joining, so a lone name or code has no stray separator. With
    // both missing, the tile is titled "OTA booking".
    QStringList titleParts;
    for (const QString& part : {booking.otaName, booking.otaReservationCode}) {
        if (!part.isEmpty()) {
            titleParts.append(part);
        }
    }
    QStringList parts;
    if (!booking.status.isEmpty()) {
        parts.append(booking.status);
    }
    if (booking.created) {
        parts.append(channexNow(*booking.created));
    }
    QList<QWidget*> lines;
    if (!parts.isEmpty()) {
        lines.append(channexMutedLine(channexJoinedParts(parts)));
    }
    if (booking.hasError()) {
        QLabel* error = channexStyledText(booking.error, TextRole::bodySmall, kChannexRed);
        error->setWordWrap(true);
        lines.append(error);
    }
    return channexTile(std::pair(icon, color),
                       titleParts.isEmpty() ? QStringLiteral("OTA booking") : channexJoinedParts(titleParts),
                       lines, channexStatusPill(state, color));
}

}  // namespace

// content_ and refreshButton_ must exist, and content_ must have its layout, before the first
// showState() call, which uses all three without a check.
ChannelManagerHome::ChannelManagerHome(QWidget* parent) : QWidget(parent), content_(new QWidget) {
    setObjectName(QStringLiteral("channel_manager_home"));
    refreshButton_ = new ResponsiveButton(QStringLiteral("Refresh"),
                                          appIcon(AppIcon::refresh, themeColor(ColorRole::primary), 18));
    refreshButton_->setObjectName(QStringLiteral("channel_manager_refresh"));
    connect(refreshButton_, &QToolButton::clicked, this, &ChannelManagerHome::refresh);
    auto* reload = new QAction(QStringLiteral("Refresh"), this);
    reload->setShortcut(QKeySequence::Refresh);
    // Lets the standard refresh key work while the focus is on this page or a widget inside it.
    // The action has to be added to the widget below, or the shortcut would have no widget to act
    // for.
    reload->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QAction::triggered, this, &ChannelManagerHome::refresh);
    addAction(reload);
    new QVBoxLayout(content_);
    content_->layout()->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = QStringLiteral("Channel Manager"),
                                       .actions = {refreshButton_},
                                       .body = content_,
                                       .background = themeColor(ColorRole::surface)}));
    showState();
    // A QCoro task starts running at once and carries on after this local handle is destroyed. The
    // request can therefore outlive the page, which fetchStatus() has to allow for.
    auto loading = fetchStatus();
}

void ChannelManagerHome::refresh() {
    // The button, the shortcut and the error notice all lead here. Ignoring calls during a load
    // keeps two requests from overlapping, so an older answer cannot overwrite a newer one.
    if (loading_) {
        return;
    }
    auto loading = fetchStatus();
}

QCoro::Task<> ChannelManagerHome::fetchStatus() {
    loading_ = true;
    // showState() looks at error_ before status_, so an old error left in place would hide the
    // report of a later successful load.
    error_.reset();
    showState();
    // Becomes null if the page is deleted while the request is pending. The answer and the failure
    // text are kept in locals for the same reason: members must not be touched after the wait
    // until this pointer has been checked.
    QPointer<ChannelManagerHome> self(this);
    std::optional<ChannexStatus> answer;
    QString failure;
    try {
        auto task = ChannelManagerService::fetchStatus();
        // An exception thrown inside the service's coroutine is rethrown at this point, so the
        // catch below handles it and the page still leaves its loading state.
        answer = co_await task;
    } catch (const std::exception& error) {
        failure = backendFormError(error);
    }
    if (!self) {
        co_return;
    }
    // After a failure status_ keeps the last report, but the page shows the error, since that is
    // tested first. The next successful load replaces the report.
    if (answer) {
        status_ = std::move(answer);
    } else {
        error_ = failure;
    }
    // Has to come before showState(), which would otherwise draw the progress indicator again;
    // refresh() would also stay blocked.
    loading_ = false;
    showState();
}

void ChannelManagerHome::showState() {
    QLayout* layout = content_->layout();
    // takeAt() hands over the layout item but leaves its widget alive under its parent, so both
    // have to be disposed of.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop because the call may come from a widget being
            // removed: the notice's refresh callback runs refresh(), fetchStatus() and then this
            // function while the notice is still executing.
            widget->deleteLater();
        }
        delete item;
    }
    // Refresh stays offered after a failure too: the page never ends in a dead end.
    refreshButton_->setVisible(!loading_);
    // The order sets what wins: a running load hides an earlier error or report, and an error
    // hides a report kept from an earlier load.
    if (loading_) {
        layout->addWidget(new FullScreenProgress);
    } else if (error_) {
        layout->addWidget(new FullPageNotice({.type = MessageType::error,
                                              .text = *error_,
                                              .onRefresh = [this](bool) { refresh(); },
                                              .docsPage = DocsPage::channelManager}));
    } else if (status_) {
        layout->addWidget(dashboard(*status_));
    }
}

// Returns a scroll area that owns the whole page and has no parent until showState() places it.
// The status is read while building and no reference to it is kept here, so status_ can be
// replaced later.
QWidget* ChannelManagerHome::dashboard(const ChannexStatus& status) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("channex_dashboard"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(24);
    column->addWidget(channexConnectionCard(status));

    auto* stats = new QHBoxLayout;
    stats->setSpacing(12);
    // Three mapped entries among four, plus one unmapped name, show "3/5" in amber. With no room
    // types at all it reads "0/0" and counts as fully mapped, so it gets the primary colour. The
    // equal stretch factors share the width evenly among the three cards.
    stats->addWidget(
        channexStatCard(AppIcon::meetingRoom,
                        QString::number(status.mappedRoomTypesCount()) + QLatin1Char('/') +
                            QString::number(status.totalRoomTypesCount()),
                        QStringLiteral("Rooms synced"),
                        status.allRoomTypesMapped() ? themeColor(ColorRole::primary) : kChannexAmber),
        1);
    stats->addWidget(
        channexStatCard(AppIcon::schedule, QString::number(status.pendingPushes), QStringLiteral("Pending"),
                        status.pendingPushes > 0 ? kChannexAmber : kChannexGreen),
        1);
    // Zero is green here and for the pending count; above zero, failures turn red while waiting
    // pushes turn amber.
    stats->addWidget(
        channexStatCard(AppIcon::error, QString::number(status.failedPushes), QStringLiteral("Failed"),
                        status.failedPushes > 0 ? kChannexRed : kChannexGreen),
        1);
    column->addLayout(stats);

    // The same names come back in the mapping section below as "Not provisioned" tiles; this
    // bubble brings them to the top, with the wording matched to one or several.
    if (!status.unmappedRoomTypes.isEmpty()) {
        auto* warning = new QWidget;
        auto* lines = new QVBoxLayout(warning);
        lines->setContentsMargins(0, 0, 0, 0);
        const qsizetype count = status.unmappedRoomTypes.size();
        QLabel* first = plainLabel(count == 1 ? QStringLiteral("1 room type is not selling on OTAs")
                                              : QString::number(count) +
                                                    QStringLiteral(" room types are not selling on OTAs"));
        first->setObjectName(QStringLiteral("channex_unmapped_warning"));
        first->setFont(themeFont(TextRole::titleSmall));
        lines->addWidget(first);
        QLabel* second =
            plainLabel(status.unmappedRoomTypes.join(QStringLiteral(", ")) +
                       QStringLiteral(" — set to sync but not yet provisioned on channel manager. "
                                      "Contact support to re-provision them."));
        second->setWordWrap(true);
        second->setFont(themeFont(TextRole::bodySmall));
        lines->addWidget(second);
        column->addWidget(new MessageBubble({.type = MessageType::warning, .child = warning}));
    }
    // A missing or null error was read as empty text, so emptiness is the sign that there is
    // nothing to report.
    if (!status.lastError.isEmpty()) {
        QLabel* error = plainLabel(status.lastError);
        error->setWordWrap(true);
        column->addWidget(new MessageBubble(
            {.type = MessageType::error, .child = error, .title = QStringLiteral("Last sync error")}));
    }

    // Collects the known room types first and then the unmapped names. The section's badge
    // therefore equals totalRoomTypesCount(), the second number of the "Rooms synced" card.
    QList<QWidget*> mapping;
    for (const ChannexRoomTypeMap& map : status.roomTypes) {
        QLabel* line =
            channexMutedLine(map.isMapped() ? QStringLiteral("Room ") + map.channexRoomTypeId +
                                                  QStringLiteral("  ·  Rate ") + map.channexRatePlanId
                                            : QStringLiteral("Awaiting Channel Manager mapping"));
        // The syncing flag matters once both ids are present. An entry without them shows "Not
        // mapped" even if it is flagged as syncing.
        QWidget* pill = !map.isMapped()
                            ? channexStatusPill(QStringLiteral("Not mapped"), themeColor(ColorRole::outline))
                        : map.syncing ? channexStatusPill(QStringLiteral("Syncing"), kChannexGreen)
                                      : channexStatusPill(QStringLiteral("Paused"), kChannexAmber);
        mapping.append(channexTile(std::nullopt, map.roomTypeName, {line}, pill));
    }
    // These entries are bare names without ids or flags, so line and pill are the same for all of
    // them.
    for (const QString& name : status.unmappedRoomTypes) {
        mapping.append(
            channexTile(std::nullopt, name,
                        {channexMutedLine(QStringLiteral("Set to sync but never sent to Channel Manager"))},
                        channexStatusPill(QStringLiteral("Not provisioned"), kChannexAmber)));
    }
    column->addWidget(
        channexSectionCard(QStringLiteral("Room type mapping"), QStringLiteral("cm_room_type_mapping"),
                           QStringLiteral("No room types are mapped yet. Mapping links each Dovrel room type "
                                          "to a channel-manager room type & rate plan."),
                           mapping));
    // Pushes, like the bookings below, are shown in full and in the order received; nothing is
    // sorted or cut off here.
    QList<QWidget*> pushes;
    for (const ChannexAriLog& log : status.recentPushes) {
        pushes.append(channexPushTile(log));
    }
    column->addWidget(
        channexSectionCard(QStringLiteral("Recent pushes"), QStringLiteral("cm_recent_pushes"),
                           QStringLiteral("No availability & rates sync activity recorded yet."), pushes));
    QList<QWidget*> bookings;
    for (const ChannexBooking& booking : status.recentBookings) {
        bookings.append(channexBookingTile(booking));
    }
    column->addWidget(channexSectionCard(QStringLiteral("Recent bookings"),
                                         QStringLiteral("cm_recent_bookings"),
                                         QStringLiteral("No OTA bookings have come in yet."), bookings));
    // Takes the spare height when the page is shorter than the window, so the cards stay together
    // at the top instead of being spread out.
    column->addStretch(1);

    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    // The cap and the 1:100:1 stretch work together. At a width of 510 the page gets about 500; at
    // 900 it stops at 700 and the two sides share the remaining 200, which centres it.
    page->setMaximumWidth(700);
    row->addStretch(1);
    row->addWidget(page, 100);
    row->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the width of the viewport, so that captions wrap and the chips can
    // move to a second line; otherwise it would keep its own preferred size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(centred);
    return scroll;
}
