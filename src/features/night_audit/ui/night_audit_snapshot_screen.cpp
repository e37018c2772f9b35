/*
 * Lays out one closed audit record as a read-only page, built entirely in the constructor. A
 * snapshot that can't be displayed gets a warning notice and nothing else; otherwise a scrolling
 * column takes the close details, the leftovers if recorded, and the two reports. The report
 * bodies come from factories kept in one shared static, which are read while the page is built, so
 * they have to be set before a screen is created. The two card builders read record_, which the
 * initialiser list fills before either of them runs.
 */
#include "features/night_audit/ui/night_audit_snapshot_screen.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "features/night_audit/ui/night_audit_page_parts.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The function-local static is created on first use, so a call during static initialisation
// already finds it. It is returned by reference because the setter assigns through it.
NightAuditReportViews& reportViews() {
    static NightAuditReportViews views;
    return views;
}

// A caption upper-cased in small muted text above its value.
QWidget* snapshotItem(const QString& caption, const QString& value, const QString& name) {
    auto* item = new QWidget;
    item->setObjectName(name);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* captionLabel =
        nightAuditText(caption.toUpper(), TextRole::bodySmall, ColorRole::onSurfaceVariant);
    QFont small = captionLabel->font();
    // Comes to 9 points. Only the size changes: the font starts as a copy of the label's own, so
    // family and weight stay those of the role.
    small.setPointSizeF(12 * 0.75);
    captionLabel->setFont(small);
    column->addWidget(captionLabel);
    QLabel* valueLabel = nightAuditText(value, TextRole::bodyLarge);
    // Each item's value label carries this same name, so a lookup has to find the item by its own
    // name first and then the value inside it.
    valueLabel->setObjectName(QStringLiteral("snapshot_value"));
    column->addWidget(valueLabel);
    return item;
}

}  // namespace

// Replaces both factories at once. Screens already built keep the report widgets they were given.
void setNightAuditReportViews(NightAuditReportViews views) {
    reportViews() = std::move(views);
}

NightAuditSnapshotScreen::NightAuditSnapshotScreen(NightAuditRecord record, QWidget* parent)
    : QWidget(parent), record_(std::move(record)) {
    setObjectName(QStringLiteral("night_audit_snapshot_screen"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new NightAuditFrame(shortDateFmtWithYear.format(record_.date), this);
    layout->addWidget(frame);
    const NightAuditSnapshot& snapshot = record_.snapshot;
    // Both reports are dereferenced further down, so this check must stay ahead of them. Leftovers
    // are not part of it, since their absence only drops one card.
    if (snapshot.version != 1 || !snapshot.occupancy || !snapshot.revenue) {
        FullPageNotice::Options options;
        options.type = MessageType::warning;
        options.text = l10n.nightAuditUnsupportedSnapshot();
        options.docsPage = DocsPage::nightAudit;
        auto* notice = new FullPageNotice(std::move(options));
        notice->setObjectName(QStringLiteral("snapshot_unsupported"));
        frame->setBody(notice);
        return;
    }
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(closeDetails());
    // Missing leftovers and leftovers of zero differ: the first leaves the card out, the second
    // shows it with the text for nothing left.
    if (snapshot.checklistLeftovers) {
        column->addWidget(leftoversCard());
    }
    QLabel* occupancyTitle = nightAuditText(l10n.reportOccupancyTitle(), TextRole::titleMedium);
    column->addWidget(occupancyTitle);
    // Calling an empty std::function would throw std::bad_function_call, so a blank widget stands
    // under the title when no factory is set. The same holds for revenue below.
    column->addWidget(reportViews().occupancy ? reportViews().occupancy(*snapshot.occupancy) : new QWidget);
    QLabel* revenueTitle = nightAuditText(l10n.reportRevenueTitle(), TextRole::titleMedium);
    column->addWidget(revenueTitle);
    column->addWidget(reportViews().revenue ? reportViews().revenue(*snapshot.revenue) : new QWidget);
    // Takes up the spare height, so a short page keeps its cards at the top instead of spreading
    // them out.
    column->addStretch();
    QScrollArea* scroll = verticalScrollArea(withMaxWidth(inner, 1040));
    scroll->setObjectName(QStringLiteral("snapshot_scroll"));
    frame->setBody(scroll);
}

QWidget* NightAuditSnapshotScreen::closeDetails() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* halves = new QHBoxLayout;
    halves->setSpacing(24);
    // Equal stretch factors of 1 split the row between the two items; the closing time is
    // converted to local time for display.
    halves->addWidget(
        snapshotItem(l10n.nightAuditClosedAt(), dateTimeFmt.format(record_.closedAt.toLocalTime()),
                     QStringLiteral("snapshot_closed_at")),
        1);
    halves->addWidget(
        snapshotItem(l10n.nightAuditClosedBy(), record_.closedByEmail, QStringLiteral("snapshot_closed_by")),
        1);
    column->addLayout(halves);
    // Trimming serves the test only: notes of nothing but blanks are left out, while other notes
    // appear exactly as stored, outer spaces included.
    if (record_.notes && !record_.notes->trimmed().isEmpty()) {
        column->addWidget(snapshotItem(l10n.commonNotes(), *record_.notes, QStringLiteral("snapshot_notes")));
    }
    auto* card = new BasicContainer(content);
    card->setObjectName(QStringLiteral("snapshot_close_details"));
    return card;
}

QWidget* NightAuditSnapshotScreen::leftoversCard() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Dereferenced without a check, so this may be called only when the leftovers are present, as
    // the constructor ensures.
    const ChecklistLeftovers& left = *record_.snapshot.checklistLeftovers;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(nightAuditText(l10n.nightAuditLeftovers(), TextRole::titleSmall));
    const QList<QPair<QString, qint64>> counts{
        {l10n.nightAuditPendingArrivalsTitle(), left.pendingArrivals},
        {l10n.nightAuditPendingDeparturesTitle(), left.pendingDepartures},
        {l10n.nightAuditUnfinishedFoliosTitle(), left.unfinishedFolios},
        {l10n.nightAuditUnsettledInvoicesTitle(), left.unsettledInvoices},
        {l10n.nightAuditMissingNightlyPricesTitle(), left.missingNightlyPrices},
    };
    int shown = 0;
    for (const auto& [label, count] : counts) {
        // Counts of zero or less get no line. With 2, 0, 0, 1, 0 the card lists arrivals and
        // invoices, shown ends at 2 and the fallback text stays away.
        if (count <= 0) {
            continue;
        }
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("snapshot_leftover_line"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(nightAuditText(label, TextRole::bodyMedium), 1);
        QLabel* number = plainLabel(QString::number(count));
        QFont bold = themeFont(TextRole::bodyMedium);
        bold.setBold(true);
        number->setFont(bold);
        row->addWidget(number);
        column->addWidget(line);
        ++shown;
    }
    if (shown == 0) {
        QLabel* none =
            nightAuditText(l10n.nightAuditNoLeftovers(), TextRole::bodyMedium, ColorRole::onSurfaceVariant);
        none->setObjectName(QStringLiteral("snapshot_no_leftovers"));
        column->addWidget(none);
    }
    auto* card = new BasicContainer(content);
    card->setObjectName(QStringLiteral("snapshot_leftovers"));
    return card;
}
