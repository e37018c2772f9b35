/*
 * Shows the open points of one business day in five cards and closes or reopens that day.
 * fetchChecklist() fills checklist_ and record_ for date_, and render() rebuilds body and bottom
 * area from that state; taps change the state and render again, or start a coroutine. Writes ask
 * first, raise the busy overlay, call the service and, on success, load the day anew; failures end
 * in endFailedWrite(). Each coroutine that touches the screen after an await holds a QPointer to
 * it, since the page can be deleted meanwhile. The counter generation_ lets only the latest load
 * reach the state.
 */
#include "features/night_audit/ui/night_audit_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/folios/folio_service.h"
#include "features/night_audit/night_audit_service.h"
#include "features/night_audit/ui/night_audit_history_screen.h"
#include "features/night_audit/ui/night_audit_page_parts.h"
#include "features/night_audit/ui/night_audit_snapshot_screen.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/date_picker_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/label.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/tap_area.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/write_reload.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kNightAuditMaxWidth = 1040;
// The date picker reaches 730 days back from today, which is two years without a leap day.
constexpr int kPickerDaysBack = 730;
// A card's count is grey at zero and pink above it; the third colour is the background of a ticked
// arrival.
const QColor kCountZero = QColor::fromRgb(0x9E, 0x9E, 0x9E);
const QColor kCountOpen = QColor::fromRgb(0xE9, 0x1E, 0x63);
const QColor kSelectedRow = QColor::fromRgb(0xFA, 0xFF, 0xCB);

// The default opener. Only the folio's id goes into the route, so folio 42 opens
// /room/bookings/42/0; the widget, the balance and the tab serve an opener set through
// setNightAuditFolioOpener(). The folio comes by value, so the coroutine has its own copy across
// the await. Without a router it ends at once.
QCoro::Task<> openFolioRoute(QWidget*, FolioDetailRead folio, FolioBalance, int) {
    if (AppRouter* router = AppRouter::instance()) {
        auto pushed = router->push(QStringLiteral("/room/bookings/%1/0").arg(folio.id));
        co_await pushed;
    }
}

// One opener for the whole process, made on first use. The reference lets
// setNightAuditFolioOpener() put another in its place.
NightAuditFolioOpener& folioOpener() {
    static NightAuditFolioOpener opener = &openFolioRoute;
    return opener;
}

// The theme's text colour at 38 percent opacity, for the title, subtitle and arrow of a card
// without rows.
QColor disabledTextColor() {
    QColor color = themeColor(ColorRole::onSurface);
    color.setAlphaF(0.38);
    return color;
}

// Only a missing room name reads as unassigned; a name that is present but empty is shown as it
// is. Both times are turned into local time before they are formatted.
QString reservationSubtitle(const ReservationRow& row) {
    return row.roomName.value_or(AppLocalizations::current().commonUnassigned()) + QStringLiteral(" · ") +
           shortDateTimeFmt2.format(row.start.toLocalTime()) + QStringLiteral(" → ") +
           shortDateTimeFmt2.format(row.end.toLocalTime());
}

// A dense row: bold title, small subtitle, trailing widgets at the end.
TapArea* tileFrame(const QString& title, const QString& subtitle, QList<QWidget*> trailing, bool boldTitle) {
    auto* tile = new TapArea(themeColor(ColorRole::surfaceContainerHigh), 6);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 6, 8, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = nightAuditText(title, TextRole::bodyMedium);
    titleLabel->setObjectName(QStringLiteral("night_audit_tile_title"));
    if (boldTitle) {
        // Starts from the font the role gave the label, so only the weight changes.
        QFont font = titleLabel->font();
        font.setBold(true);
        titleLabel->setFont(font);
    }
    texts->addWidget(titleLabel);
    QLabel* subtitleLabel = nightAuditText(subtitle, TextRole::bodySmall, ColorRole::onSurfaceVariant);
    subtitleLabel->setObjectName(QStringLiteral("night_audit_tile_subtitle"));
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    // Adding the widgets to the layout makes the tile their parent, so they are deleted with it.
    for (QWidget* widget : trailing) {
        row->addWidget(widget, 0, Qt::AlignVCenter);
    }
    return tile;
}

}  // namespace

// An empty opener brings back the default. The change also holds for screens already open, from
// the next folio they open.
void setNightAuditFolioOpener(NightAuditFolioOpener opener) {
    folioOpener() = opener ? std::move(opener) : NightAuditFolioOpener(&openFolioRoute);
}

// Builds the page in stages and may stop early: without a user configuration there is just an
// empty layout, and without access there is the frame with a notice. The actions, the first load
// and the reload hooks are set up only when both tests pass.
NightAuditScreen::NightAuditScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("night_audit_screen"));
    date_ = Clock::instance().now().date();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (!session || !session->userConfig()) {
        return;
    }
    const int role = session->userConfig()->effectiveRole();
    // Roles 100, 80 and 60 get the checklist and can close a day, but 100 alone can reopen one.
    // For role 80 a closed day thus has no button at the bottom, as bottomAction() returns null.
    allowed_ = role == 100 || role == 80 || role == 60;
    canReopen_ = role == 100;
    const AppLocalizations& l10n = AppLocalizations::of(this);
    frame_ = new NightAuditFrame(l10n.nightAuditTitle(), this);
    layout->addWidget(frame_);
    if (!allowed_) {
        FullPageNotice::Options options;
        options.type = MessageType::warning;
        options.text = l10n.nightAuditNoAccess();
        options.docsPage = DocsPage::nightAudit;
        auto* notice = new FullPageNotice(std::move(options));
        notice->setObjectName(QStringLiteral("night_audit_no_access"));
        frame_->setBody(notice);
        return;
    }
    const QColor iconColor = themeColor(ColorRole::primary);
    auto* refresh = new ResponsiveButton(l10n.commonRefresh(), appIcon(AppIcon::refresh, iconColor, 20));
    refresh->setObjectName(QStringLiteral("night_audit_refresh"));
    // The returned task is dropped: a QCoro task starts at once and runs on without its Task
    // object. date_ is read at the click, so the day now chosen is the one reloaded.
    connect(refresh, &QToolButton::clicked, this, [this] { fetchChecklist(date_, true); });
    frame_->addAction(refresh);
    auto* changeDate =
        new ResponsiveButton(l10n.commonChangeDate(), appIcon(AppIcon::editCalendar, iconColor, 20));
    changeDate->setObjectName(QStringLiteral("night_audit_change_date"));
    connect(changeDate, &QToolButton::clicked, this, [this] { selectDate(); });
    frame_->addAction(changeDate);
    auto* history = new QPushButton(appIcon(AppIcon::history, iconColor, 20), l10n.nightAuditViewHistory());
    history->setObjectName(QStringLiteral("night_audit_history"));
    styleTextButton(history);
    connect(history, &QPushButton::clicked, this, [this] { openHistory(); });
    frame_->addAction(history);
    frame_->setRefresh([this] { fetchChecklist(date_, true); });
    // A child of the screen and not of the frame, so that setBusy() can raise it over the title
    // bar and the body alike.
    overlay_ = new FullScreenTransparentProgress(this);
    overlay_->hide();
    render();
    fetchChecklist(date_, false);
    // Here the task is returned and not dropped, so the caller can wait until the day is loaded.
    setWriteReload(this, [this] { return fetchChecklist(date_, true); });
}

// Loads the checklist and, for a closed day, its record, then renders. A loud load shows the
// progress body at once; a quiet one leaves the old content up until the answer is in, which also
// lets the scroll position carry over. Set date_ before the call: render() takes the subtitle from
// date_, not from the parameter. Service errors are caught and shown as the error body, so a
// caller can await this and go on.
QCoro::Task<> NightAuditScreen::fetchChecklist(QDate date, bool quiet) {
    if (!allowed_) {
        co_return;
    }
    // Each load takes the next number. If the load of day A holds 1 and day B is then picked, B's
    // load holds 2, and A's late answer finds 1 against 2 and is dropped.
    const int generation = ++generation_;
    // Cleared for a quiet load too, but an error notice on screen stays until the next render().
    error_.reset();
    if (!quiet) {
        loading_ = true;
        render();
    }
    QPointer<NightAuditScreen> self(this);
    std::exception_ptr failure;
    std::optional<NightAuditChecklist> checklist;
    std::optional<NightAuditRecord> record;
    try {
        auto awaited1 = NightAuditService::fetchChecklist(date);
        checklist = co_await awaited1;
    } catch (...) {
        failure = std::current_exception();
    }
    // The record takes a second request, so the generation is compared only after both. The screen
    // is tested here as well, to spare that request when the page is gone.
    if (self && checklist && checklist->alreadyClosed) {
        try {
            auto awaited2 = NightAuditService::fetchRecord(date);
            record = co_await awaited2;
        } catch (...) {
            // The banner then offers the snapshot without its closing details.
        }
    }
    // A newer date or reload supersedes this answer.
    if (!self || generation != generation_) {
        co_return;
    }
    if (failure) {
        // An older checklist_ stays in place, but render() tests error_ first, so the notice is
        // what shows.
        error_ = backendFormError(failure);
    } else {
        checklist_ = std::move(checklist);
        record_ = std::move(record);
        // The ticked ids belong to the list just replaced, so selection mode ends with each answer
        // taken in. expanded_ is left alone, and open cards stay open.
        multiSelect_ = false;
        selected_.clear();
    }
    // Needed after a quiet load too: when it overtakes a loud one, the loud one returns early and
    // leaves its progress body for this load to take down.
    loading_ = false;
    render();
}

// The common end of a failed write; the caller has set busy and returns right after. When the
// outcome is known the day is not reloaded, so ticked arrivals stay ticked for another try. The
// overlay comes down last in both cases, and fetchChecklist() catches its service errors, so that
// step is still reached after a failed reload.
QCoro::Task<> NightAuditScreen::endFailedWrite(std::exception_ptr failure) {
    QPointer<NightAuditScreen> self(this);
    showNightAuditSnack(this, backendWriteError(failure), MessageType::error);
    // A write whose answer was lost may have been made: the day is loaded anew, still busy, to show which.
    if (isUnknownWriteOutcome(failure)) {
        co_await fetchChecklist(date_, true);
    }
    if (self) {
        setBusy(false);
    }
}

// Rebuilds body and bottom area from the state. The order of the tests matters: loading comes
// before an error, and an error before a checklist that may be left from an earlier load.
void NightAuditScreen::render() {
    if (!frame_) {
        return;
    }
    frame_->setSubtitle(shortDateFmtWithYear.format(date_));
    // Read before setBody() lets the old body go. After a progress or error body it stays 0, so a
    // newly picked day starts at the top.
    int scrolled = 0;
    if (auto* old = qobject_cast<QScrollArea*>(frame_->body())) {
        scrolled = old->verticalScrollBar()->value();
    }
    QWidget* body = nullptr;
    if (loading_) {
        body = new FullScreenProgress;
    } else if (error_) {
        FullPageNotice::Options options;
        options.type = MessageType::error;
        options.text = *error_;
        options.docsPage = DocsPage::nightAudit;
        options.onRefresh = [this](bool) { fetchChecklist(date_, false); };
        body = new FullPageNotice(std::move(options));
        body->setObjectName(QStringLiteral("night_audit_error"));
    } else if (checklist_) {
        body = content();
    } else {
        body = new QWidget;
    }
    frame_->setBody(body);
    // The buttons for closing and reopening appear only under the checklist itself, not under the
    // progress or the error notice, where null clears the area.
    frame_->setBottom(!loading_ && !error_ && checklist_ ? bottomAction() : nullptr);
    if (auto* scroll = qobject_cast<QScrollArea*>(body); scroll && scrolled) {
        QPointer<QScrollArea> guard(scroll);
        // A new scroll area has no range until it is laid out and would clamp the value to 0, so
        // the position is set on a later pass of the event loop. If the new content is shorter,
        // the scroll bar stops at its own end.
        QTimer::singleShot(0, scroll, [guard, scrolled] {
            if (guard) {
                guard->verticalScrollBar()->setValue(scrolled);
            }
        });
    }
    // Fits the overlay to the page again and keeps it on top while work is under way.
    setBusy(busy_);
}

// No layout holds the overlay, so each call gives it the page's present size. busy_ is also what
// markNoShow(), openFolio(), closeDay() and reopenDay() test at their start to refuse a second
// run.
void NightAuditScreen::setBusy(bool busy) {
    busy_ = busy;
    if (!overlay_) {
        return;
    }
    overlay_->setGeometry(rect());
    overlay_->setVisible(busy);
    if (busy) {
        overlay_->raise();
    }
}

// Needs checklist_. Returns the scroll area itself and not a wrapper, because render() looks for a
// QScrollArea as the body when it carries the scroll position over.
QWidget* NightAuditScreen::content() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(banner());
    // Shown whether or not the chosen day itself is closed. A tap goes one day back, and that
    // day's own checklist can show the same warning, so a run of open days can be followed step by
    // step.
    if (!checklist_->previousDayClosed) {
        auto* tap = new TapArea(themeColor(ColorRole::surfaceContainerHigh), 6);
        tap->setObjectName(QStringLiteral("night_audit_yesterday"));
        auto* row = new QHBoxLayout(tap);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(nightAuditText(l10n.nightAuditYesterdayNotClosed(), TextRole::bodyMedium), 1);
        row->addWidget(nightAuditChevron(themeColor(ColorRole::onSurface)));
        connect(tap, &TapArea::clicked, this, [this] { jumpToPreviousDay(); });
        column->addWidget(new MessageBubble({MessageType::warning, tap}));
    }
    for (Section section : {arrivals, departures, folios, invoices, prices}) {
        column->addWidget(card(section));
    }
    column->addSpacing(8);
    column->addStretch();
    QScrollArea* scroll = verticalScrollArea(withMaxWidth(inner, kNightAuditMaxWidth));
    scroll->setObjectName(QStringLiteral("night_audit_scroll"));
    return scroll;
}

// Three states: closed with its record, closed without it, and open. The first can be tapped, as
// openSnapshot() needs a record; the second is plain text and appears when fetchRecord() failed.
QWidget* NightAuditScreen::banner() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    if (checklist_->alreadyClosed && record_) {
        auto* tap = new TapArea(themeColor(ColorRole::surfaceContainerHigh), 6);
        auto* row = new QHBoxLayout(tap);
        row->setContentsMargins(0, 0, 0, 0);
        QLabel* text =
            nightAuditText(l10n.nightAuditClosedAtBy(dateTimeFmt.format(record_->closedAt.toLocalTime()),
                                                     record_->closedByEmail),
                           TextRole::bodyMedium);
        text->setObjectName(QStringLiteral("night_audit_banner_text"));
        row->addWidget(text, 1);
        row->addWidget(nightAuditChevron(themeColor(ColorRole::onSurface)));
        // The click handler keeps its own copy, so a reload that replaces or clears record_ does
        // not touch what it opens.
        const NightAuditRecord record = *record_;
        connect(tap, &TapArea::clicked, this, [this, record] { openSnapshot(record); });
        auto* bubble = new MessageBubble({MessageType::success, tap});
        bubble->setObjectName(QStringLiteral("night_audit_banner_closed"));
        return bubble;
    }
    if (checklist_->alreadyClosed) {
        QLabel* text = nightAuditText(l10n.nightAuditViewSnapshot(), TextRole::bodyMedium);
        text->setObjectName(QStringLiteral("night_audit_banner_text"));
        auto* bubble = new MessageBubble({MessageType::success, text});
        bubble->setObjectName(QStringLiteral("night_audit_banner_unread"));
        return bubble;
    }
    QLabel* text = nightAuditText(l10n.nightAuditDayOpen(), TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("night_audit_banner_text"));
    auto* bubble = new MessageBubble({MessageType::info, text});
    bubble->setObjectName(QStringLiteral("night_audit_banner_open"));
    return bubble;
}

// Builds one card: a header with count, titles and arrow, and below it the rows. The rows are made
// even when the card is folded, so unfolding needs only a change of visibility and no render().
QWidget* NightAuditScreen::card(Section section) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const NightAuditChecklist& checklist = *checklist_;
    QString key;
    QString title;
    QString subtitle;
    QList<QWidget*> rows;
    switch (section) {
        case arrivals:
            key = QStringLiteral("pending_arrivals");
            title = l10n.nightAuditPendingArrivalsTitle();
            subtitle = l10n.nightAuditPendingArrivalsSubtitle();
            // Each handler copies its row or id, since the next load replaces the list this
            // reference points into. For arrivals the mode is read at the tap, which then either
            // ticks the row or opens the booking.
            for (const ReservationRow& row : checklist.pendingArrivals) {
                const qint64 id = row.reservationId;
                rows.append(reservationTile(
                    row,
                    [this, row, id] {
                        if (multiSelect_) {
                            multiselectTapped(id);
                        } else {
                            openReservation(row);
                        }
                    },
                    true));
            }
            break;
        case departures:
            key = QStringLiteral("pending_departures");
            title = l10n.nightAuditPendingDeparturesTitle();
            subtitle = l10n.nightAuditPendingDeparturesSubtitle();
            for (const ReservationRow& row : checklist.pendingDepartures) {
                rows.append(reservationTile(
                    row, [this, row] { openReservation(row); }, false));
            }
            break;
        case folios:
            key = QStringLiteral("unfinished_folios");
            title = l10n.nightAuditUnfinishedFoliosTitle();
            subtitle = l10n.nightAuditUnfinishedFoliosSubtitle();
            for (const UnfinishedFolioRow& row : checklist.unfinishedFolios) {
                rows.append(folioTile(row));
            }
            break;
        case invoices:
            key = QStringLiteral("unsettled_invoices");
            title = l10n.nightAuditUnsettledInvoicesTitle();
            subtitle = l10n.nightAuditUnsettledInvoicesSubtitle();
            for (const UnsettledInvoiceRow& row : checklist.unsettledInvoices) {
                rows.append(invoiceTile(row));
            }
            break;
        case prices:
            key = QStringLiteral("missing_nightly_prices");
            title = l10n.nightAuditMissingNightlyPricesTitle();
            subtitle = l10n.nightAuditMissingNightlyPricesSubtitle();
            for (const ReservationRow& row : checklist.missingNightlyPrices) {
                // These rows are reservations too, but a tap opens the folio, with tab 0, where a
                // row of the unfinished folios passes 3.
                const qint64 folioId = row.folioId;
                rows.append(reservationTile(
                    row, [this, folioId] { openFolio(folioId, 0); }, false));
            }
            break;
    }
    // Taken from the rows built, so the count and the list below it always agree.
    const int count = int(rows.size());
    auto* cardFrame = new QFrame;
    cardFrame->setObjectName(QStringLiteral("night_audit_card_") + key);
    // QLabel derives from QFrame, so a bare QFrame rule would also paint the labels inside; the
    // object name limits it to this frame. The name must therefore be set before the rule is put
    // together.
    cardFrame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }")
            .arg(cardFrame->objectName(), themeColorName(ColorRole::surfaceContainerLow)));
    auto* cardColumn = new QVBoxLayout(cardFrame);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);

    auto* header = new TapArea(themeColor(ColorRole::surfaceContainerHigh), 12);
    header->setObjectName(QStringLiteral("night_audit_card_header"));
    // With no rows there is nothing to unfold, so the header takes no clicks.
    header->setEnabled(count > 0);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 12, 10);
    headerRow->setSpacing(12);
    QLabel* countText = plainLabel(QString::number(count));
    countText->setObjectName(QStringLiteral("night_audit_count"));
    QFont bold = themeFont(TextRole::bodyMedium);
    bold.setBold(true);
    countText->setFont(bold);
    countText->setStyleSheet(QStringLiteral("color: white;"));
    auto* pill = new Label({count == 0 ? kCountZero : kCountOpen, countText});
    // The pill's own name carries its style: the colour is noted on the count for checks.
    countText->setProperty("pillColor", (count == 0 ? kCountZero : kCountOpen).name());
    headerRow->addWidget(pill, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Without a colour nightAuditText() sets no style sheet, and the labels keep their usual text
    // colour unless the count is 0.
    const std::optional<ColorRole> muted = std::nullopt;
    QLabel* titleLabel = nightAuditText(title, TextRole::titleSmall, muted);
    QLabel* subtitleLabel = nightAuditText(subtitle, TextRole::bodySmall, muted);
    if (count == 0) {
        const QString style = QStringLiteral("color: %1;").arg(cssColor(disabledTextColor()));
        titleLabel->setStyleSheet(style);
        subtitleLabel->setStyleSheet(style);
    }
    titleLabel->setObjectName(QStringLiteral("night_audit_card_title"));
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    headerRow->addLayout(texts, 1);
    auto* arrow = new QLabel;
    headerRow->addWidget(arrow, 0, Qt::AlignVCenter);
    cardColumn->addWidget(header);

    auto* expandedArea = new QWidget;
    expandedArea->setObjectName(QStringLiteral("night_audit_card_rows"));
    auto* rowsColumn = new QVBoxLayout(expandedArea);
    rowsColumn->setContentsMargins(16, 0, 16, 12);
    rowsColumn->setSpacing(2);
    // Only arrivals can be ticked. The same button enters and leaves the mode; toggleMultiSelect()
    // renders again, and the new button gets the other caption.
    if (section == arrivals && count > 0) {
        auto* select = new QPushButton(appIcon(AppIcon::checkCircle, themeColor(ColorRole::primary), 18),
                                       multiSelect_ ? l10n.commonCancel() : l10n.nightAuditSelect());
        select->setObjectName(QStringLiteral("night_audit_select"));
        styleTextButton(select);
        connect(select, &QPushButton::clicked, this, [this] { toggleMultiSelect(); });
        rowsColumn->addWidget(select, 0, Qt::AlignLeft);
    }
    // The rows had no parent until now. The layout gives them to expandedArea, so they are deleted
    // with the card.
    for (QWidget* row : rows) {
        rowsColumn->addWidget(row);
    }
    if (section == arrivals && multiSelect_) {
        rowsColumn->addSpacing(8);
        auto* mark = new QPushButton(appIcon(AppIcon::people, themeColor(ColorRole::onPrimary), 18),
                                     l10n.nightAuditMarkNoShow());
        mark->setObjectName(QStringLiteral("night_audit_mark_no_show"));
        styleFilledButton(mark);
        // Each tick renders again, so this follows the selection: off at zero ids, on from the
        // first.
        mark->setEnabled(!selected_.isEmpty());
        connect(mark, &QPushButton::clicked, this, [this] { markNoShow(); });
        rowsColumn->addWidget(mark, 0, Qt::AlignLeft);
    }
    cardColumn->addWidget(expandedArea);

    // expanded_ outlives reloads. If the arrivals are open and their count falls from 2 to 0, the
    // card is drawn folded; when rows come back on a later load, it is open again.
    const bool open = count > 0 && expanded_.contains(section);
    expandedArea->setVisible(open);
    const QColor arrowColor = count > 0 ? themeColor(ColorRole::onSurfaceVariant) : disabledTextColor();
    arrow->setPixmap(appIconPixmap(open ? AppIcon::expandLess : AppIcon::expandMore, arrowColor, 20));
    // Folds in place, and keeps expanded_ in step so that the next render() draws the same state.
    // The captured widgets sit in the same card as the header, so they last as long as the header
    // that sends the click.
    connect(header, &TapArea::clicked, this, [this, section, expandedArea, arrow, arrowColor] {
        const bool nowOpen = !expandedArea->isVisible();
        if (nowOpen) {
            expanded_.insert(section);
        } else {
            expanded_.remove(section);
        }
        expandedArea->setVisible(nowOpen);
        arrow->setPixmap(appIconPixmap(nowOpen ? AppIcon::expandLess : AppIcon::expandMore, arrowColor, 20));
    });
    return cardFrame;
}

// The row for the three cards that list reservations. Only arrivals pass selectable as true, and
// in selection mode their chevron gives way to a tick mark. The mode changes just the looks here;
// what a tap does is up to onTap.
QWidget* NightAuditScreen::reservationTile(const ReservationRow& row, std::function<void()> onTap,
                                           bool selectable) {
    const bool selected = selectable && multiSelect_ && selected_.contains(row.reservationId);
    QList<QWidget*> trailing;
    if (selectable && multiSelect_) {
        auto* box = new QLabel;
        box->setObjectName(QStringLiteral("night_audit_checkbox"));
        box->setPixmap(appIconPixmap(selected ? AppIcon::checkCircle : AppIcon::circleOutline,
                                     themeColor(ColorRole::primary), 20));
        trailing.append(box);
    } else {
        trailing.append(nightAuditChevron(themeColor(ColorRole::onSurfaceVariant)));
    }
    TapArea* tile = tileFrame(row.guestName, reservationSubtitle(row), trailing, true);
    tile->setObjectName(QStringLiteral("night_audit_reservation_%1").arg(row.reservationId));
    tile->setProperty("selected", selected);
    if (selected) {
        tile->setBackground(kSelectedRow);
    }
    connect(tile, &TapArea::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    return tile;
}

QWidget* NightAuditScreen::folioTile(const UnfinishedFolioRow& row) {
    TapArea* tile = tileFrame(row.leadGuestName, QStringLiteral("#%1").arg(row.displayId),
                              {nightAuditChevron(themeColor(ColorRole::onSurfaceVariant))}, false);
    tile->setObjectName(QStringLiteral("night_audit_folio_%1").arg(row.folioId));
    const qint64 folioId = row.folioId;
    connect(tile, &TapArea::clicked, this, [this, folioId] { openFolio(folioId, 3); });
    return tile;
}

// The total stands in the subtitle and the amount due in bold before the chevron, both formatted
// for the property's country.
QWidget* NightAuditScreen::invoiceTile(const UnsettledInvoiceRow& row) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QLabel* due = plainLabel(nightAuditMoney(this, row.due));
    due->setObjectName(QStringLiteral("night_audit_invoice_due"));
    QFont bold = themeFont(TextRole::bodyMedium);
    bold.setBold(true);
    due->setFont(bold);
    TapArea* tile = tileFrame(QStringLiteral("#%1").arg(row.invoiceId),
                              l10n.commonTotal() + QStringLiteral(": ") + nightAuditMoney(this, row.total),
                              {due, nightAuditChevron(themeColor(ColorRole::onSurfaceVariant))}, false);
    tile->setObjectName(QStringLiteral("night_audit_invoice_%1").arg(row.invoiceId));
    const qint64 invoiceId = row.invoiceId;
    connect(tile, &TapArea::clicked, this, [this, invoiceId] { openInvoice(invoiceId); });
    return tile;
}

// Needs checklist_. An open day gets the button to close it, a closed day the one to reopen it if
// the role may. Null stands for no bottom area, which setBottom() accepts.
QWidget* NightAuditScreen::bottomAction() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QPushButton* button = nullptr;
    if (!checklist_->alreadyClosed) {
        button = new QPushButton(appIcon(AppIcon::nightlight, themeColor(ColorRole::onPrimary), 20),
                                 l10n.nightAuditCloseDay());
        button->setObjectName(QStringLiteral("night_audit_close_day"));
        styleFilledButton(button);
        connect(button, &QPushButton::clicked, this, [this] { closeDay(); });
    } else if (canReopen_) {
        button = new QPushButton(appIcon(AppIcon::lock, themeColor(ColorRole::onError), 20),
                                 l10n.nightAuditReopenDay());
        button->setObjectName(QStringLiteral("night_audit_reopen_day"));
        styleFilledButton(button);
        // Set after styleFilledButton(), so that the error colours win.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                  .arg(themeColorName(ColorRole::error), themeColorName(ColorRole::onError)));
        connect(button, &QPushButton::clicked, this, [this] { reopenDay(); });
    } else {
        return nullptr;
    }
    button->setMinimumHeight(40);
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("night_audit_bottom"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(16, 16, 16, 16);
    row->addWidget(withMaxWidth(button, kNightAuditMaxWidth));
    return area;
}

// Needs checklist_. Gives one line per section that still has rows, with titles and order as in
// the cards: 2 arrivals and 1 invoice make two lines. An empty list tells closeDay() to leave the
// warning out.
QStringList NightAuditScreen::leftoverLines() const {
    const AppLocalizations& l10n = AppLocalizations::current();
    const NightAuditChecklist& c = *checklist_;
    const QList<QPair<QString, qsizetype>> sections{
        {l10n.nightAuditPendingArrivalsTitle(), c.pendingArrivals.size()},
        {l10n.nightAuditPendingDeparturesTitle(), c.pendingDepartures.size()},
        {l10n.nightAuditUnfinishedFoliosTitle(), c.unfinishedFolios.size()},
        {l10n.nightAuditUnsettledInvoicesTitle(), c.unsettledInvoices.size()},
        {l10n.nightAuditMissingNightlyPricesTitle(), c.missingNightlyPrices.size()},
    };
    QStringList lines;
    for (const auto& [title, count] : sections) {
        if (count > 0) {
            lines.append(QStringLiteral("• %1: %2").arg(title).arg(count));
        }
    }
    return lines;
}

// Today is the last day offered. Cancelling leaves date_ and the page as they are, while picking
// the day already shown loads it again with the progress body.
QCoro::Task<> NightAuditScreen::selectDate() {
    const QDate today = Clock::instance().now().date();
    QPointer<NightAuditScreen> self(this);
    auto picking = pickDate(this, date_, today.addDays(-kPickerDaysBack), today);
    const std::optional<QDate> picked = co_await picking;
    if (!self || !picked) {
        co_return;
    }
    date_ = *picked;
    auto awaited8 = fetchChecklist(date_, false);
    co_await awaited8;
}

void NightAuditScreen::jumpToPreviousDay() {
    // One calendar day back, whatever the clock does overnight.
    date_ = date_.addDays(-1);
    // A load still under way for the day left behind is dropped by the generation_ check.
    fetchChecklist(date_, false);
}

// Entering and leaving both start from an empty selection, so no old tick comes back.
void NightAuditScreen::toggleMultiSelect() {
    multiSelect_ = !multiSelect_;
    selected_.clear();
    render();
}

// An id is added only when absent, so selected_ holds it at most once. render() discards the body
// that holds the tapped tile, but through deleteLater(), so the tile outlives its own click
// handler.
void NightAuditScreen::multiselectTapped(qint64 id) {
    if (selected_.contains(id)) {
        selected_.removeAll(id);
    } else {
        selected_.append(id);
    }
    render();
}

QCoro::Task<> NightAuditScreen::markNoShow() {
    if (busy_ || selected_.isEmpty()) {
        co_return;
    }
    // Copied before the question: a reload meanwhile clears selected_, and the write must cover
    // the same ids whose number the title gave.
    const QList<qint64> ids = selected_;
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QPointer<NightAuditScreen> self(this);
    ConfirmDialog::Options options;
    options.title = l10n.nightAuditNoShowConfirmTitle(int(ids.size()));
    options.message = l10n.nightAuditNoShowConfirmBody();
    options.confirmLabel = l10n.nightAuditMarkNoShow();
    auto asking = ConfirmDialog::ask(this, options);
    const bool confirmed = co_await asking;
    if (!self || !confirmed) {
        co_return;
    }
    setBusy(true);
    // The failure is kept and handled after the try block, because C++ allows no co_await inside a
    // catch handler and endFailedWrite() has to be awaited. closeDay() and reopenDay() follow the
    // same pattern.
    std::exception_ptr failure;
    QList<qint64> updated;
    try {
        auto awaited3 = NightAuditService::markNoShow(ids);
        updated = co_await awaited3;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        co_await endFailedWrite(failure);
        co_return;
    }
    // The number comes from the answer and not from the request: with 3 ids sent and 2 returned,
    // the message says 2.
    showNightAuditSnack(this, AppLocalizations::of(this).nightAuditNoShowSuccess(int(updated.size())),
                        MessageType::success);
    // Busy stays on until the fresh list is up, so another markNoShow() cannot start on the old
    // one.
    auto awaited9 = fetchChecklist(date_, true);
    co_await awaited9;
    if (self) {
        setBusy(false);
    }
}

// The route takes both ids: reservation 7 in folio 42 opens /room/bookings/42/7. The push runs on
// by itself through detach(), and no reload follows it here.
void NightAuditScreen::openReservation(const ReservationRow& row) {
    if (AppRouter* router = AppRouter::instance()) {
        detach(router->push(QStringLiteral("/room/bookings/%1/%2").arg(row.folioId).arg(row.reservationId)),
               "Opening a booking from the night audit");
    }
}

void NightAuditScreen::openInvoice(qint64 invoiceId) {
    if (AppRouter* router = AppRouter::instance()) {
        detach(router->push(QStringLiteral("/invoices/%1").arg(invoiceId)),
               "Opening an invoice from the night audit");
    }
}

// Reads the folio and its balance, hands both to the opener and loads the day again when the
// opener ends, as the folio may have changed by then. If either read fails, nothing is opened and
// a snack bar gives the error, while the checklist stays on screen.
QCoro::Task<> NightAuditScreen::openFolio(qint64 folioId, int tab) {
    if (busy_) {
        co_return;
    }
    QPointer<NightAuditScreen> self(this);
    setBusy(true);
    std::exception_ptr failure;
    std::optional<FolioDetailRead> folio;
    std::optional<FolioBalance> balance;
    try {
        auto awaited4 = FolioService::fetchFolioDetail(folioId);
        folio = co_await awaited4;
        // The balance is asked for with the detail just read, so the two requests cannot run side
        // by side.
        auto awaited5 = FolioService::fetchFolioBalance(*folio);
        balance = co_await awaited5;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showNightAuditSnack(this, backendFormError(failure), MessageType::error);
        setBusy(false);
        co_return;
    }
    // Lifted before the opener runs, or the overlay would stay up for as long as the opener is
    // awaited.
    setBusy(false);
    // A copy, so that setNightAuditFolioOpener() cannot destroy the callable while its coroutine
    // is still running.
    NightAuditFolioOpener opener = folioOpener();
    auto opening = opener(this, *folio, *balance, tab);
    co_await opening;
    if (self) {
        auto awaited10 = fetchChecklist(date_, true);
        co_await awaited10;
    }
}

// Nothing of the screen is used after the await, so no guard is held. Without a navigator the
// click does nothing.
QCoro::Task<> NightAuditScreen::openHistory() {
    if (Navigator* navigator = Navigator::of(this)) {
        auto pushed = navigator->push([] { return new NightAuditHistoryScreen; });
        co_await pushed;
    }
}

// The record comes by value and the page factory copies it again, so neither depends on record_,
// which a reload may replace while the push is awaited.
QCoro::Task<> NightAuditScreen::openSnapshot(NightAuditRecord record) {
    if (Navigator* navigator = Navigator::of(this)) {
        auto pushed = navigator->push([record] { return new NightAuditSnapshotScreen(record); });
        co_await pushed;
    }
}

// Asks for notes, closes the day, opens its snapshot and loads the day again when openSnapshot()
// ends. Leftovers are listed with a warning but do not stop the close. checklist_ is tested first
// because leftoverLines() reads it.
QCoro::Task<> NightAuditScreen::closeDay() {
    if (busy_ || !checklist_) {
        co_return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("night_audit_close_dialog"));
    dialog->setWindowTitle(l10n.nightAuditCloseConfirmTitle());
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    QLabel* heading = nightAuditText(l10n.nightAuditCloseConfirmTitle(), TextRole::titleLarge);
    column->addWidget(heading);
    const QStringList lines = leftoverLines();
    if (!lines.isEmpty()) {
        QLabel* leftovers = nightAuditText(lines.join(QLatin1Char('\n')), TextRole::bodyMedium);
        leftovers->setObjectName(QStringLiteral("night_audit_close_leftovers"));
        column->addWidget(leftovers);
        column->addSpacing(12);
        QLabel* warning = nightAuditText(l10n.nightAuditLeftoversWarning(), TextRole::bodyMedium);
        warning->setObjectName(QStringLiteral("night_audit_close_warning"));
        column->addWidget(warning);
        column->addSpacing(12);
    }
    auto* notes = new QPlainTextEdit(dialog);
    notes->setObjectName(QStringLiteral("night_audit_close_notes"));
    notes->setPlaceholderText(l10n.nightAuditCloseNotesHint());
    notes->setToolTip(l10n.nightAuditCloseNotesHint());
    // Tab moves on to the next control and puts no tab into the notes. Enter makes a new line
    // while the box has the focus, although the confirm button is the default.
    notes->setTabChangesFocus(true);
    const int lineHeight = notes->fontMetrics().lineSpacing();
    // Two lines of text plus 18 pixels: with a line spacing of 16 the box is 50 high.
    notes->setFixedHeight(lineHeight * 2 + 18);
    column->addWidget(notes);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(l10n.commonCancel(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("night_audit_close_cancel"));
    styleTextButton(cancel);
    QPushButton* confirm = buttons->addButton(l10n.nightAuditCloseDay(), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("night_audit_close_confirm"));
    styleFilledButton(confirm);
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog->setMinimumWidth(420);
    notes->setFocus();

    QPointer<NightAuditScreen> self(this);
    // The box belongs to the dialog, which may be gone when the await resumes. The text is
    // therefore read through this guard, and is empty if the box no longer exists.
    QPointer<QPlainTextEdit> notesGuard(notes);
    auto running = DialogProvider::instance().run(dialog);
    const int result = co_await running;
    // Taken as typed: blanks and line breaks are the manager's own.
    const QString typed = notesGuard ? notesGuard->toPlainText() : QString();
    if (!self || result != QDialog::Accepted) {
        co_return;
    }
    setBusy(true);
    std::exception_ptr failure;
    std::optional<NightAuditRecord> record;
    try {
        auto awaited6 = NightAuditService::closeDay(date_, typed);
        record = co_await awaited6;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        co_await endFailedWrite(failure);
        co_return;
    }
    // Unlike in markNoShow() and reopenDay(), busy ends before the reload, because the snapshot
    // page comes first and is awaited.
    setBusy(false);
    showNightAuditSnack(this, AppLocalizations::of(this).nightAuditCloseSuccess(), MessageType::success);
    // The record is set at this point: it is missing only when the call threw, and that case has
    // returned above.
    auto awaited11 = openSnapshot(*record);
    co_await awaited11;
    if (self) {
        // Until this load the page still holds the checklist from before the close. If the answer
        // says the day is closed, its record is read too and the banner can be tapped.
        auto awaited12 = fetchChecklist(date_, true);
        co_await awaited12;
    }
}

// Asks first, with the question marked as destructive, then reopens date_. The page itself changes
// only through the reload: when the answer says the day is open, the banner and the bottom button
// follow from it.
QCoro::Task<> NightAuditScreen::reopenDay() {
    if (busy_) {
        co_return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QPointer<NightAuditScreen> self(this);
    ConfirmDialog::Options options;
    options.title = l10n.nightAuditReopenConfirmTitle();
    options.message = l10n.nightAuditReopenConfirmBody();
    options.confirmLabel = l10n.nightAuditReopenDay();
    options.destructive = true;
    auto asking = ConfirmDialog::ask(this, options);
    const bool confirmed = co_await asking;
    if (!self || !confirmed) {
        co_return;
    }
    setBusy(true);
    std::exception_ptr failure;
    try {
        auto awaited7 = NightAuditService::reopenDay(date_);
        co_await awaited7;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        co_await endFailedWrite(failure);
        co_return;
    }
    showNightAuditSnack(this, AppLocalizations::of(this).nightAuditReopenSuccess(), MessageType::success);
    // Busy holds until the reload is done, so a second click on the old button meets the test at
    // the top and returns.
    auto awaited13 = fetchChecklist(date_, true);
    co_await awaited13;
    if (self) {
        setBusy(false);
    }
}
