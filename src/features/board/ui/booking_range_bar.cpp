/*
 * Shows a booking window's dates and turns clicks into signals, leaving the window itself to its
 * owner. The setters store what they are given and call refresh, which rewrites texts, sizes,
 * visibility and check marks from the stored fields, so they can be called in any order. A resize
 * across the wideFrom limit calls arrange, which refills the row with the same widgets in another
 * order and then refreshes too.
 */
#include "features/board/ui/booking_range_bar.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/theme_roles.h"

#include <QAction>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

#include <cmath>

namespace {

// Measures the 28th of each month, a two-digit day that February has as well, to get a width that
// does not depend on the month shown.
int widestTwentyEighth(const DateFormat& format, int year, const QFontMetrics& metrics) {
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        widest = std::max(widest, metrics.horizontalAdvance(format.format(QDate(year, month, 28))));
    }
    return widest;
}

// The year is shown only when the end lies outside the current local year: during 2025, 28
// December 2025 goes without it and 4 January 2026 gets it.
const DateFormat& endFormat(const QDate& end) {
    return end.year() == Clock::instance().now().toLocalTime().date().year() ? shortDateFmt
                                                                             : shortDateFmtWithYear;
}

}  // namespace

BookingRangeBar::BookingRangeBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("booking_range_bar"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    setAccessibleName(l10n.folioBookings());
    row_ = new QHBoxLayout(this);
    // The bar takes the width it is given and picks its layout by it: the wide row's parts never hold it
    // wider than that.
    row_->setSizeConstraint(QLayout::SetNoConstraint);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);

    previous_ = new QToolButton;
    previous_->setObjectName(QStringLiteral("booking_range_previous"));
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setAutoRaise(true);
    previous_->setToolTip(l10n.commonPreviousWeek());
    connect(previous_, &QToolButton::clicked, this, &BookingRangeBar::previousWeek);

    dates_ = new QToolButton;
    dates_->setObjectName(QStringLiteral("date_range_title"));
    dates_->setAutoRaise(true);
    dates_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(dates_, &QToolButton::clicked, this, &BookingRangeBar::pickStart);

    next_ = new QToolButton;
    next_->setObjectName(QStringLiteral("booking_range_next"));
    next_->setArrowType(Qt::RightArrow);
    next_->setAutoRaise(true);
    next_->setToolTip(l10n.commonNextWeek());
    connect(next_, &QToolButton::clicked, this, &BookingRangeBar::nextWeek);

    today_ = new QPushButton(l10n.commonToday());
    today_->setObjectName(QStringLiteral("back_to_today"));
    today_->setCursor(Qt::PointingHandCursor);
    today_->setStyleSheet(
        QStringLiteral("QPushButton { background: #E91E63; color: white; font-weight: bold; "
                       "border: none; border-radius: 6px; padding: 3px 8px; }"));
    connect(today_, &QPushButton::clicked, this, &BookingRangeBar::today);

    segments_ = new QWidget;
    segments_->setObjectName(QStringLiteral("booking_range_length"));
    auto* segmentRow = new QHBoxLayout(segments_);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    lengthMenuButton_ = new QToolButton;
    lengthMenuButton_->setObjectName(QStringLiteral("booking_range_length_menu"));
    lengthMenuButton_->setIcon(appIcon(AppIcon::dateRange, themeColor(ColorRole::primary), 20));
    lengthMenuButton_->setToolTip(l10n.folioDaysShown());
    lengthMenuButton_->setAutoRaise(true);
    lengthMenuButton_->setFixedSize(32, 32);
    lengthMenu_ = new QMenu(this);
    lengthMenu_->setObjectName(QStringLiteral("booking_range_length_menu_list"));
    const int choices = static_cast<int>(std::size(bookingWindowChoices));
    for (int i = 0; i < choices; ++i) {
        const int days = bookingWindowChoices[i];
        auto* segment = new QToolButton;
        segment->setObjectName(QStringLiteral("booking_range_length_%1").arg(days));
        // Integer division: a choice of 14 days reads as 2 weeks, and one that is no multiple of 7
        // would be rounded down.
        segment->setText(l10n.folioWeeksShort(days / 7));
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        styleSegmentedButton(segment, i == 0             ? SegmentPosition::first
                                      : i == choices - 1 ? SegmentPosition::last
                                                         : SegmentPosition::middle);
        connect(segment, &QToolButton::clicked, this, [this, segment, days] {
            // Tapping the selected segment leaves the selection as it was and calls nothing.
            if (!segment->isChecked()) {
                segment->setChecked(true);
                return;
            }
            // The other segments keep their marks for now; refresh sets them all from the range
            // once the owner passes the new one.
            Q_EMIT windowDaysChosen(days);
        });
        segmentRow->addWidget(segment);
        segmentButtons_.append(segment);
        QAction* item = lengthMenu_->addAction(l10n.folioWeeksShort(days / 7));
        item->setObjectName(QStringLiteral("booking_range_length_menu_%1").arg(days));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, days] { Q_EMIT windowDaysChosen(days); });
    }
    connect(lengthMenuButton_, &QToolButton::clicked, this, [this] {
        // Opens the menu at the button's lower left corner; popup returns at once and the choice
        // arrives through the action's signal.
        lengthMenu_->popup(lengthMenuButton_->mapToGlobal(QPoint(0, lengthMenuButton_->height())));
    });
    // Comes last because arrange and the refresh it calls touch every widget made above.
    arrange();
}

// Used both for drawing the dates and for measuring them in datesBoxWidth, so the reserved width
// fits the text shown. The compact size is 13 * 0.75 = 9.75 points.
QFont BookingRangeBar::datesFont() const {
    QFont font = wide_ ? themeFont(TextRole::titleSmall) : themeFont(TextRole::bodyMedium);
    if (!wide_) {
        font.setPointSizeF(13 * 0.75);
    }
    font.setWeight(QFont::DemiBold);
    return font;
}

// Adds the widest start text, a gap and the widest end text, so moving the window by a week within
// the same years leaves the width unchanged. In the wide form, parts of 48 and 52 give 48 + 28 +
// 52 = 128. An invalid start gives 0.
int BookingRangeBar::datesBoxWidth() const {
    const QFontMetrics metrics(datesFont());
    const QDate start = range_.start.toLocalTime().date();
    const QDate end = range_.end.toLocalTime().date();
    if (!start.isValid()) {
        return 0;
    }
    const int gap = wide_ ? 28 : metrics.horizontalAdvance(QStringLiteral(" – "));
    return widestTwentyEighth(shortDateFmt, start.year(), metrics) + gap +
           widestTwentyEighth(endFormat(end), end.year(), metrics);
}

void BookingRangeBar::setRange(const BookingRange& range) {
    range_ = range;
    refresh();
}

void BookingRangeBar::setIncludesToday(bool includesToday) {
    includesToday_ = includesToday;
    refresh();
}

void BookingRangeBar::setShowWindowLength(bool show) {
    showWindowLength_ = show;
    refresh();
}

void BookingRangeBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideFrom;
    // Rearranges only when the limit is crossed: going from 540 to 539 switches to the compact
    // row, and further shrinking changes nothing here.
    if (wide != wide_) {
        wide_ = wide;
        arrange();
    }
}

QSize BookingRangeBar::sizeHint() const {
    // The preferred width of 620 lies above the limit, so a bar given its hint is wide; the much
    // smaller minimum lets a parent squeeze it into the compact form.
    return QSize(wideFrom + 80, 40);
}

QSize BookingRangeBar::minimumSizeHint() const {
    return QSize(160, 32);
}

void BookingRangeBar::arrange() {
    // Deleting a layout item does not delete its widget, which is why the same buttons can be
    // added again below.
    while (row_->count() > 0) {
        delete row_->takeAt(0);
    }
    const int arrowSize = wide_ ? 32 : 28;
    previous_->setMinimumSize(arrowSize, 32);
    next_->setMinimumSize(arrowSize, 32);
    row_->setSpacing(wide_ ? 8 : 4);
    row_->addWidget(previous_);
    row_->addWidget(dates_);
    row_->addWidget(next_);
    // The row takes in only the length control of the current form; refresh hides the other one.
    if (wide_) {
        row_->addWidget(today_);
        row_->addWidget(segments_);
    } else {
        row_->addWidget(lengthMenuButton_);
        row_->addWidget(today_);
    }
    // Takes up the spare width so the parts stay together at the start of the row; the loop above
    // removes it with the other items next time.
    row_->addStretch(1);
    refresh();
}

void BookingRangeBar::refresh() {
    const QDate start = range_.start.toLocalTime().date();
    const QDate end = range_.end.toLocalTime().date();
    // With an invalid start the texts from the last valid range stay as they are.
    if (start.isValid()) {
        startText_ = shortDateFmt.format(start);
        endText_ = endFormat(end).format(end);
    }
    dates_->setFont(datesFont());
    QPalette palette = dates_->palette();
    palette.setColor(QPalette::ButtonText, themeColor(ColorRole::primary));
    dates_->setPalette(palette);
    dates_->setIcon(wide_ ? appIcon(AppIcon::editCalendar, themeColor(ColorRole::primary), 16) : QIcon());
    dates_->setText(startText_ + (wide_ ? QStringLiteral("  →  ") : QStringLiteral(" – ")) + endText_);
    dates_->setMinimumHeight(wide_ ? 40 : 32);
    // Adds room around the text, 16 + 6 + 16 = 38 in the wide form and 12 in the compact one. The
    // fixed width keeps the next arrow in place while the dates change.
    dates_->setFixedWidth(datesBoxWidth() + (wide_ ? 16 + 6 + 16 : 12));
    today_->setVisible(!includesToday_);
    segments_->setVisible(wide_ && showWindowLength_);
    lengthMenuButton_->setVisible(!wide_ && showWindowLength_);
    const int days = range_.days();
    for (int i = 0; i < segmentButtons_.size(); ++i) {
        // Segments and menu items were created in the order of bookingWindowChoices, so one index
        // serves all three. A length that matches no choice leaves everything unchecked.
        // setChecked emits neither clicked nor triggered, so refreshing never sends
        // windowDaysChosen.
        segmentButtons_[i]->setChecked(bookingWindowChoices[i] == days);
    }
    const QList<QAction*> items = lengthMenu_->actions();
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setChecked(bookingWindowChoices[i] == days);
    }
}
