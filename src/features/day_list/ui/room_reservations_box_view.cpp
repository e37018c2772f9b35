/*
 * Shows one selected day of bookings: a strip of days, a summary card, a filter bar and sections
 * of painted rows or cards. Data enters through setInput and goes to rebuildAll, which sorts the
 * day's bookings into lists with their next steps and then rebuilds strip, summary and sections.
 * Searching, filtering or folding a section reruns just rebuildSections on those lists. Presses
 * end in coroutines that wait for the backend or another screen, check that the view still exists
 * and reload. A set of busy booking ids, read by rows and card buttons alike, keeps a second
 * action off a booking.
 */
#include "features/day_list/ui/room_reservations_box_view.h"
#include "core/currency.h"
#include "core/local_today.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "core/json_read.h"
#include "core/money.h"
#include "core/utilities.h"
#include "features/day_list/ui/booking_card_grid.h"
#include "features/day_list/ui/booking_list_parts.h"
#include "features/day_list/ui/booking_list_rows.h"
#include "features/folios/folio_service.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/ota_brand.h"
#include "session/ui/reservation_mini_view.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/docs_page.h"
#include "shared/models/booking_status.h"
#include "shared/models/booking_values.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/area_placeholder_page.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/booking_engine_payment_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/version_check.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDayList, "dovrel.daylist")

namespace {

// Names under which the folded or open state of the parts is kept in the user's settings. Renaming
// one makes restorePreferences fall back to its default, so the user's earlier choice is lost.
const char* const summaryKey = "folio_summary_expanded";
const char* const continuingKey = "folio_list_continuing_expanded";
const char* const cancelledKey = "folio_list_cancelled_expanded";

// The strip has this margin on both sides, so its room is the holder's width less 32. A day's slot
// is at least 72 pixels: the 64 of the button and 8 between neighbours.
constexpr int stripMargin = 16;
constexpr int dayPitch = 72;
constexpr int dayButtonWidth = 64;
// Written as alpha, red, green, blue, so the leading FF makes it opaque. It is the same #22304A
// the style sheets below use for text.
const QColor selectedFill = QColor::fromRgba(0xFF22304A);

// Finds the messenger from the widget's place in the window. Where there is none, the message is
// dropped without a word.
void showSnack(QWidget* where, const QString& text, MessageType type) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(where)) {
        messenger->showSnackBar(text, type);
    }
}

RoomReservationsBoxView::FolioScreenOpener& folioOpener();

// Until the application plugs in the folio screen, a placeholder page stands at its location.
QCoro::Task<QVariant> pushFolioScreen(QWidget* from, FolioDetailRead folio, FolioBalance, int tab) {
    // Without a navigator nothing can be shown. The invalid QVariant tells openFolioBilling that
    // no booking was chosen, so it goes straight on to reloading.
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        co_return QVariant();
    }
    // Folio 12 with tab 3 gives "/room/folio/12?tab=3". The page builder below takes its own copy
    // of this text, so it does not depend on this coroutine's local.
    const QString location = QStringLiteral("/room/folio/%1?tab=%2").arg(folio.id).arg(tab);
    auto pushed =
        navigator->push([location] { return new AreaPlaceholderPage(location, location); }, location);
    // Waits until the placeholder is left and drops whatever it returned: a placeholder has no
    // booking to hand back.
    co_await pushed;
    co_return QVariant();
}

RoomReservationsBoxView::FolioScreenOpener& folioOpener() {
    // Created with the placeholder on the first call and handed out by reference, so that
    // setFolioScreenOpener replaces the one opener that every view uses.
    static RoomReservationsBoxView::FolioScreenOpener opener = &pushFolioScreen;
    return opener;
}

// A travel-agency hold of the day: a white card with the agency's stripe down its left edge, its lines laid
// out by the layout it is given (a push button would size itself by its own empty text).
class OtaHoldCard : public QAbstractButton {
public:
    // The card itself is the context of the connection, so the callback goes when the card goes.
    // Strong focus lets the card be reached with Tab as well as by a click.
    OtaHoldCard(QColor stripe, std::function<void()> onTap) : stripe_(std::move(stripe)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
    }

    // The height follows the lines in the layout; the fixed size stands in until holdCard has
    // given the card one. The minimum width of 0 below lets a grid column make the card narrower
    // than its text, while the height is kept.
    QSize sizeHint() const override { return layout() ? layout()->totalSizeHint() : QSize(200, 84); }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A one-pixel pen is centred on its path, so the half-pixel inset puts the border exactly
        // on the outer pixels instead of smearing it over two.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 6, 6);
        painter.fillPath(shape, Qt::white);
        // The clip rounds the stripe's left corners to the card's shape. It has to be undone
        // before the border is drawn, or the outer half of the line would be cut away.
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(QRectF(box.left(), box.top(), 4, box.height()), stripe_);
        painter.restore();
        painter.setPen(QPen(hasFocus() ? themeColor(ColorRole::primary) : QColor(0xE2, 0xE5, 0xEA), 1));
        painter.drawPath(shape);
    }

private:
    QColor stripe_;
};

// One day of the strip: weekday, day of month and the occupancy bar.
class DayButton : public QAbstractButton {
public:
    // The rate is held between 0 and 1 for the bar, which must not run past its track, while the
    // tooltip is given the rate as it came. A rate of 1.1 thus fills the bar and no more, but the
    // tooltip's figure is worked out from 1.1.
    DayButton(const DayBookings& day, bool selected, QWidget* parent)
        : QAbstractButton(parent), selected_(selected) {
        date_ = day.date();
        rate_ = std::clamp(day.occupancyRate(), 0.0, 1.0);
        setObjectName(QStringLiteral("day_button_%1").arg(date_.toString(Qt::ISODate)));
        setFixedSize(dayButtonWidth, 72);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("%1%").arg(occupancyPercent(day.occupancyRate())));
    }

    QDate date() const { return date_; }
    // Lets rebuildStrip move the selection without new buttons. A repaint is asked for only on a
    // real change, so a day change repaints two buttons and not the whole strip.
    void setSelected(bool selected) {
        if (selected != selected_) {
            selected_ = selected;
            update();
        }
    }

protected:
    // The 72 pixels of height are shared out by hand: the weekday from 8 to 24, the day number
    // from 24 to 48 and the bar from 56 to 60. A change to one part has to leave the others their
    // place.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(selected_ ? Qt::NoPen : QPen(QColor(0xE2, 0xE5, 0xEA)));
        painter.setBrush(selected_ ? selectedFill : QColor(Qt::white));
        painter.drawRoundedRect(box, 10, 10);
        const QColor ink = selected_ ? QColor(Qt::white) : selectedFill;
        QFont font = this->font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(selected_ ? QColor(255, 255, 255, 200) : QColor(0x6B, 0x72, 0x80));
        painter.drawText(QRect(0, 8, width(), 16), Qt::AlignCenter, shortWeekDay.format(date_));
        font.setPixelSize(18);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(0, 24, width(), 24), Qt::AlignCenter, QString::number(date_.day()));
        // The track keeps 12 pixels free on both sides: 64 less 24 leaves 40. A rate of 0.75 then
        // fills 30 of them.
        const QRectF track(12, 56, width() - 24, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected_ ? QColor(255, 255, 255, 70) : QColor(0xE2, 0xE5, 0xEA));
        painter.drawRoundedRect(track, 2, 2);
        painter.setBrush(ink);
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * rate_, track.height()), 2,
                                2);
    }

private:
    QDate date_;
    double rate_ = 0;
    bool selected_ = false;
};

// One figure of the summary card.
QWidget* figureTile(const QString& key, const QString& value, const QString& label,
                    const QString& tooltip = {}) {
    auto* tile = new QFrame;
    // The key makes the object name unique, and the style sheet below selects by that name.
    // Without the selector the background and the rounding would spread to the labels inside the
    // tile.
    tile->setObjectName(QStringLiteral("summary_") + key);
    tile->setStyleSheet(
        QStringLiteral("QFrame#summary_%1 { background: #F5F6F8; border-radius: 8px; }").arg(key));
    if (!tooltip.isEmpty()) {
        tile->setToolTip(tooltip);
    }
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(0);
    auto* number = new QLabel(value);
    // The same name in every tile: rebuildSummary looks it up inside a tile to find the label
    // whose text it later changes in place.
    number->setObjectName(QStringLiteral("summary_value"));
    number->setTextFormat(Qt::PlainText);
    number->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #22304A;"));
    auto* caption = new QLabel(label);
    caption->setTextFormat(Qt::PlainText);
    caption->setStyleSheet(QStringLiteral("color: #6B7280;"));
    // One line with an ellipsis should a translation outgrow even a tile of its own row's share.
    elideLabel(caption);
    column->addWidget(number);
    column->addWidget(caption);
    return tile;
}

// The width a figure tile needs for its value and label, as the tile draws them.
int figureTileWidth(const QFont& base, const QString& value, const QString& label) {
    QFont valueFont = base;
    valueFont.setPixelSize(20);
    valueFont.setBold(true);
    const int text = std::max(QFontMetrics(valueFont).horizontalAdvance(value),
                              QFontMetrics(base).horizontalAdvance(label));
    return text + 12 + 12 + 2;
}

// Empties a layout together with its widgets, going down into nested layouts. A widget that should
// outlive the call must be taken out of the layout first, as rebuildSections does with its rows
// and card grids.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, deleted later: a button inside may be the one whose press rebuilds.
            widget->hide();
            // Without a parent the widget can no longer be found by a search through the children,
            // although it lives on until the event loop deletes it.
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        // Frees the layout item alone. For a widget that is just its wrapper, while a nested
        // layout is its own item and goes here, after the call above has emptied it.
        delete item;
    }
}

QWidget* responsiveGrid(const QList<QWidget*>& cells, double width, const GridConfiguration& grid);

// Cards in rows of exactly `columns`.
QWidget* cardRows(const QList<QWidget*>& cards, int columns) {
    // The same count for each window size, so the width of 0 has no say in the number of columns.
    return responsiveGrid(cards, 0, GridConfiguration{columns, columns, columns});
}

// Cells laid out in rows of `columns`, each cell the same share of the width.
QWidget* responsiveGrid(const QList<QWidget*>& cells, double width, const GridConfiguration& grid) {
    // Starts without a parent; the layout it is added to later takes it over, and the cells become
    // its children as they are added to the grid here.
    auto* holder = new QWidget;
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(12);
    const QList<QList<int>> rows = responsiveRowSlots(static_cast<int>(cells.size()), width, grid);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            // Set for an empty slot too, so that a column keeps its share of the width even where
            // a row has nothing to put in it.
            layout->setColumnStretch(static_cast<int>(c), 1);
            // A slot holds the index of a cell, or a negative number where the place stays empty.
            if (rows[r][c] >= 0) {
                QWidget* cell = cells[rows[r][c]];
                // The width comes from the column's share alone, not from what the cell's text would like.
                cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
                layout->addWidget(cell, static_cast<int>(r), static_cast<int>(c));
            }
        }
    }
    return holder;
}

}  // namespace

// Meant for the whole application, not for one view: the opener is shared. Passing an empty
// function puts the placeholder back, so there is something to call at any time.
void RoomReservationsBoxView::setFolioScreenOpener(FolioScreenOpener opener) {
    folioOpener() = opener ? std::move(opener) : FolioScreenOpener(&pushFolioScreen);
}

// Builds the frame that stays for the life of the view; the days, the figures and the sections are
// filled in once setInput has brought data. The counts on the filter buttons are also written
// later, by updateFilterCounts, because they depend on the day.
RoomReservationsBoxView::RoomReservationsBoxView(Reload reload, SelectDate selectDate, QWidget* parent)
    : QWidget(parent), reload_(std::move(reload)), selectDate_(std::move(selectDate)) {
    setObjectName(QStringLiteral("bookings_day_list"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    strip_ = new QScrollArea;
    strip_->setObjectName(QStringLiteral("day_strip"));
    strip_->setFrameShape(QFrame::NoFrame);
    // The content keeps the fixed size layoutStrip gives it. If the scroll area resized it to its
    // own width, there would be nothing to scroll.
    strip_->setWidgetResizable(false);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The 72 of a button and 4 pixels above and below make the 80 that layoutStrip gives the
    // content; the other 14 leave room for the horizontal scroll bar.
    strip_->setFixedHeight(72 + 8 + 14);
    stripContent_ = new QWidget;
    strip_->setWidget(stripContent_);
    // Animates the scroll bar's own value, so the user's scrolling and the animation work on one
    // and the same position.
    stripAnimation_ = new QPropertyAnimation(strip_->horizontalScrollBar(), "value", this);
    stripAnimation_->setDuration(300);
    stripAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
    // The strip's margins lie outside its view, so that the view's edges fall between two days.
    stripHolder_ = new QWidget;
    auto* stripRow = new QHBoxLayout(stripHolder_);
    stripRow->setContentsMargins(stripMargin, 0, stripMargin, 0);
    stripRow->addWidget(strip_);
    // The holder is watched and not the strip, since layoutStrip itself limits the strip's width
    // and would otherwise answer its own changes.
    stripHolder_->installEventFilter(this);
    column->addWidget(stripHolder_);

    pages_ = new QStackedWidget;
    listScroll_ = new QScrollArea;
    listScroll_->setObjectName(QStringLiteral("day_list_scroll"));
    listScroll_->setFrameShape(QFrame::NoFrame);
    listScroll_->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    // Room at the end for the board's floating buttons (the unassigned alert, the zoom and view toggles and
    // the new-booking button, one above the other, 16 px from the edge), so the last card scrolls clear of
    // them.
    contentColumn->setContentsMargins(16, 8, 16, 40 + 8 + 40 + 8 + 48 + 2 * 16);
    contentColumn->setSpacing(12);
    // A lasting place for the summary card: rebuildSummary empties its layout and puts a new card
    // in, while the order of the parts in the column stays.
    summaryHolder_ = new QWidget;
    summaryHolder_->setLayout(new QVBoxLayout);
    summaryHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(summaryHolder_);

    filterBar_ = new QWidget;
    filterBar_->setObjectName(QStringLiteral("list_filter_bar"));
    auto* segments = new QWidget;
    segments->setObjectName(QStringLiteral("list_filter"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    filterAll_ = new QToolButton;
    filterAll_->setObjectName(QStringLiteral("list_filter_all"));
    filterToDo_ = new QToolButton;
    filterToDo_->setObjectName(QStringLiteral("list_filter_todo"));
    for (QToolButton* segment : {filterAll_, filterToDo_}) {
        segment->setCheckable(true);
        segment->setMinimumHeight(32);
        segment->setCursor(Qt::PointingHandCursor);
        segment->setStyleSheet(QStringLiteral(
            "QToolButton { background: white; border: 1px solid #C9CED6; padding: 0 14px; color: #22304A; }"
            "QToolButton:checked { background: #DCE3F0; font-weight: 600; }"));
        group->addButton(segment);
        segmentRow->addWidget(segment);
    }
    filterAll_->setChecked(true);
    // Listening to one button is enough. The group is exclusive, so pressing the other one
    // switches this one off, and the signal arrives with false.
    connect(filterToDo_, &QToolButton::toggled, this, [this](bool on) {
        toDoOnly_ = on;
        rebuildSections();
    });
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("list_search"));
    search_->setPlaceholderText(l10n.folioListSearchHint());
    search_->setClearButtonEnabled(true);
    search_->addAction(appIcon(AppIcon::search, themeColor(ColorRole::onSurfaceVariant), 18),
                       QLineEdit::LeadingPosition);
    search_->setMinimumHeight(32);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The query is kept trimmed and in lower case, which matches and holdMatches rely on.
        // Typing a space after a word leaves it the same, so nothing is rebuilt.
        const QString query = text.trimmed().toLower();
        if (query != query_) {
            query_ = query;
            rebuildSections();
        }
    });
    auto* filterLayout = new QGridLayout(filterBar_);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(8);
    // A first arrangement with the field on the same line; placeFilterBar moves both parts to suit
    // the width once there is data.
    filterLayout->addWidget(segments, 0, 0, Qt::AlignLeft);
    filterLayout->addWidget(search_, 0, 1, Qt::AlignRight);
    contentColumn->addWidget(filterBar_);

    sectionsHolder_ = new QWidget;
    sectionsHolder_->setObjectName(QStringLiteral("day_list_sections"));
    auto* sectionsColumn = new QVBoxLayout(sectionsHolder_);
    sectionsColumn->setContentsMargins(0, 0, 0, 0);
    sectionsColumn->setSpacing(6);
    contentColumn->addWidget(sectionsHolder_);
    contentColumn->addStretch(1);
    listScroll_->setWidget(content);
    pages_->addWidget(listScroll_);
    column->addWidget(pages_, 1);

    restorePreferences();
}

// A user with no stored choice gets the summary and the continuing stays open and the cancelled
// bookings folded away.
void RoomReservationsBoxView::restorePreferences() {
    QSettings settings;
    summaryExpanded_ = settings.value(QLatin1String(summaryKey), true).toBool();
    continuingExpanded_ = settings.value(QLatin1String(continuingKey), true).toBool();
    cancelledExpanded_ = settings.value(QLatin1String(cancelledKey), false).toBool();
}

void RoomReservationsBoxView::storeToggle(const char* key, bool value) {
    QSettings().setValue(QLatin1String(key), value);
}

// The window's size sets the upper limit and the view's own width may lower it, so that cards do
// not get narrower than 300 pixels while more than one stands in a row.
int RoomReservationsBoxView::cardColumns() const {
    constexpr int smallestCard = 300;
    constexpr int gap = 12;
    const double windowWidth = window() ? window()->width() : width();
    const int byWindow = GridConfiguration{1, 3, 4}.columnsFor(windowWidth);
    // The view's own width less the list's side margins and scroll bar; before the first layout (a child
    // starts 100 pixels wide) the window stands in for it.
    const int own = width() > 100 ? width() : static_cast<int>(windowWidth);
    // Takes off the two side margins of 16 and 16 more for the scroll bar.
    const int content = own - 32 - 16;
    // Adding one gap to the content pays for the last card, which has none after it. A view 1000
    // wide has 952 for content, and 964 / 312 gives 3 columns. At 340 the division gives 0, and
    // the clamp makes it 1.
    return std::clamp((content + gap) / (smallestCard + gap), 1, byWindow);
}

// Decides by the window first and then by what the parts really need. With segments 180 wide, the
// gap of 8 and the 280-pixel field, 468 are needed: a view of 520 leaves 472 and keeps one line, a
// view of 510 leaves 462 and puts the field below.
RoomReservationsBoxView::FilterShape RoomReservationsBoxView::filterShapeFor() const {
    if (narrow()) {
        return FilterShape::stacked;
    }
    // Beside the side menu a 700-px window leaves the list too little room for the segments and the 280-px
    // field on one line: the field then goes below the segments, at the line's end. Measured as the cards
    // are.
    const int own = width() > 100 ? width() : (window() ? window()->width() : width());
    const int content = own - 32 - 16;
    const int needed = filterAll_->parentWidget()->sizeHint().width() + 8 + searchWidth;
    return needed <= content ? FilterShape::oneLine : FilterShape::searchBelow;
}

void RoomReservationsBoxView::placeFilterBar() {
    const FilterShape shape = filterShapeFor();
    // Called on resizes, so it stops here while the arrangement still fits. To force a new one,
    // rebuildAll first sets the shape to unset, which filterShapeFor does not return.
    if (shape == filterShape_) {
        return;
    }
    filterShape_ = shape;
    auto* filterLayout = static_cast<QGridLayout*>(filterBar_->layout());
    QWidget* segments = filterAll_->parentWidget();
    // Taking a widget out of the layout neither deletes it nor clears it, so the typed search text
    // and the chosen segment survive the move.
    filterLayout->removeWidget(segments);
    filterLayout->removeWidget(search_);
    switch (shape) {
        case FilterShape::stacked:
            // Fixing the width sets both the minimum and the maximum, so the minimum has to go
            // back to 0 afterwards. Left at the largest size, it would force the field, and the
            // list with it, to an enormous width.
            search_->setFixedWidth(QWIDGETSIZE_MAX);
            search_->setMinimumWidth(0);
            search_->setMaximumWidth(QWIDGETSIZE_MAX);
            filterLayout->addWidget(segments, 0, 0, Qt::AlignLeft);
            filterLayout->addWidget(search_, 1, 0);
            break;
        case FilterShape::searchBelow:
            search_->setFixedWidth(searchWidth);
            filterLayout->addWidget(segments, 0, 0, Qt::AlignLeft);
            filterLayout->addWidget(search_, 1, 0, Qt::AlignRight);
            break;
        default:
            search_->setFixedWidth(searchWidth);
            filterLayout->addWidget(segments, 0, 0, Qt::AlignLeft);
            filterLayout->addWidget(search_, 0, 1, Qt::AlignRight);
            break;
    }
}

// Goes by the window and not by the view, so a side menu beside the list does not change the
// answer. The view's own width counts only if there is no window to ask.
bool RoomReservationsBoxView::narrow() const {
    const QWidget* top = window();
    return (top ? top->width() : width()) < 700;
}

QWidget* RoomReservationsBoxView::dayStrip() const {
    return strip_;
}

// The old input is compared before it is overwritten. A reload with the same day and window start
// leaves the strip where the user scrolled it; the scroll comes after the rebuild because its
// target depends on the new days.
void RoomReservationsBoxView::setInput(BoxViewInput input) {
    const bool rescroll =
        !hasInput_ || input.selectedDate != input_.selectedDate || input.window.start != input_.window.start;
    input_ = std::move(input);
    hasInput_ = true;
    rebuildAll();
    if (rescroll) {
        scrollToSelectedDate();
    }
}

// Asks the owner for new data, which comes back through setInput. With no reload function set, it
// finishes at once.
QCoro::Task<> RoomReservationsBoxView::refresh() {
    if (reload_) {
        auto task = reload_();
        co_await task;
    }
}

void RoomReservationsBoxView::keyPressEvent(QKeyEvent* event) {
    // The key stops here and is not passed on to the parents. The reload runs by itself; nobody
    // waits for it.
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Watches and does not swallow: the event goes on to the base class. A pitch of 0 means that
// layoutStrip has not placed the buttons yet, and the stored width keeps a change of height alone
// from moving them.
bool RoomReservationsBoxView::eventFilter(QObject* watched, QEvent* event) {
    // The days take new slots as the strip's room changes width, once they are placed.
    if (watched == stripHolder_ && event->type() == QEvent::Resize && shownStripPitch_ > 0 &&
        stripHolder_->width() != shownStripWidth_) {
        layoutStrip();
    }
    return QWidget::eventFilter(watched, event);
}

void RoomReservationsBoxView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool isNarrow = narrow();
    // Crossing the 700-pixel limit changes the summary, the filter bar and the section headers
    // together, so everything is rebuilt. The steps below would be double work after that.
    if (hasInput_ && isNarrow != wasNarrow_) {
        rebuildAll();
        return;
    }
    // Cards need building again only if another number of them fits in a row; the grids take
    // smaller changes of width themselves. Painted rows choose their layout from their own width.
    if (hasInput_ && !input_.rowsMode && cardColumns() != shownCardColumns_) {
        rebuildSections();
    }
    if (hasInput_ && filterShape_ != FilterShape::unset) {
        placeFilterBar();
    }
    // Only rebuilt when the tiles per row change.
    if (hasInput_ && day_ && pages_->currentWidget() == listScroll_) {
        rebuildSummary();
    }
}

void RoomReservationsBoxView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a scroll asked for while the view was hidden (a hidden strip has no extent to scroll in): shown
    // again after a page over it, the strip stays where the user left it.
    if (hasInput_ && stripScrollPending_) {
        scrollToSelectedDate();
    }
}

// Gives the scroll position that leaves one day in view before the wanted one. With 30 days and
// room for 10 of 72 pixels, day 5 goes to 5 * 72 - 72 = 288, day 0 is raised from -72 to 0, and
// day 29 is held at 20 * 72 = 1440. A date before the window has no position.
std::optional<int> RoomReservationsBoxView::stripTargetFor(const QDate& date) const {
    // Calendar days, so a 23-hour day at a clock change does not shift the strip.
    const qint64 d = input_.window.start.toLocalTime().date().daysTo(date);
    if (d < 0) {
        return std::nullopt;
    }
    // The strip's end as its slots place it, whether or not its view has taken its new width yet.
    const int pitch = stripPitch();
    const int whole = std::max(1, (stripHolder_->width() - 2 * stripMargin) / pitch);
    const int largest = std::max(0, static_cast<int>(days_.size() - whole) * pitch);
    return std::clamp(static_cast<int>(d * pitch - pitch), 0, largest);
}

int RoomReservationsBoxView::stripPitch() const {
    // The days share the strip's room in whole slots: scrolled to a slot's edge, the strip shows no day in
    // part, whose date would read as another ("2" of "27").
    const int room = stripHolder_->width() - 2 * stripMargin;
    // A room of 700 takes 9 slots of 72, and 700 / 9 widens them to 77, with 7 pixels left over.
    // In a room of 50 no slot fits; the inner maximum avoids dividing by zero and the outer one
    // keeps the slot at 72.
    return std::max(dayPitch, room / std::max(1, room / dayPitch));
}

// Places the buttons anew after a change of width or new days. An old pitch of 0, set by
// rebuildStrip, says that the buttons are fresh and there is no earlier position to carry over.
void RoomReservationsBoxView::layoutStrip() {
    const int pitch = stripPitch();
    const int oldPitch = shownStripPitch_;
    // The day at the left edge, counted in slots, because the same pixel position would mean
    // another day under the new pitch.
    const int first = oldPitch > 0 ? strip_->horizontalScrollBar()->value() / oldPitch : 0;
    shownStripPitch_ = pitch;
    shownStripWidth_ = stripHolder_->width();
    // The view is as wide as its whole slots; the pixels the room has beyond them stay beside it.
    const int room = stripHolder_->width() - 2 * stripMargin;
    strip_->setMaximumWidth(std::max(1, room / pitch) * pitch);
    for (DayButton* button : stripContent_->findChildren<DayButton*>(Qt::FindDirectChildrenOnly)) {
        // The slot comes from the date's distance to the first day, not from the order in which
        // the children are found.
        const auto index =
            static_cast<int>(days_.isEmpty() ? 0 : days_.first().date().daysTo(button->date()));
        // Centres the button in its slot: a pitch of 77 leaves 13 pixels over, 6 of them to the
        // left.
        button->move(index * pitch + (pitch - dayButtonWidth) / 2, 4);
    }
    stripContent_->setFixedSize(static_cast<int>(days_.size()) * pitch, 80);
    if (stripAnimation_->state() == QAbstractAnimation::Running) {
        // A scroll under way ends on its day's new slot.
        stripAnimation_->setEndValue(stripTargetFor(input_.selectedDate).value_or(0));
    } else if (oldPitch > 0 && oldPitch != pitch) {
        // With day 5 at the edge, the position goes from 360 at a pitch of 72 to 385 at 77. This
        // waits until the content has its new size, since a scroll bar cuts a value off at the end
        // of its range.
        strip_->horizontalScrollBar()->setValue(first * pitch);
    }
}

void RoomReservationsBoxView::scrollToSelectedDate() {
    if (!isVisible()) {
        // Remembered for showEvent, which repeats the call once the strip has an extent.
        stripScrollPending_ = true;
        return;
    }
    stripScrollPending_ = false;
    QPointer<RoomReservationsBoxView> self(this);
    // Put off until the event loop runs again, so that the layout can settle first. The target is
    // worked out then and not now, so a selection changed in between is the one that counts.
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        const std::optional<int> target = self->stripTargetFor(self->input_.selectedDate);
        if (!target) {
            return;
        }
        self->stripAnimation_->stop();
        // Starts from where the strip stands, so that a new choice in the middle of a scroll goes
        // on smoothly instead of jumping back.
        self->stripAnimation_->setStartValue(self->strip_->horizontalScrollBar()->value());
        self->stripAnimation_->setEndValue(*target);
        self->stripAnimation_->start();
    });
}

// Tries the assigned room first, then the placeholder room of the booking's type. An assigned room
// that the session does not list ends up at the type as well. The map is filled by rebuildAll, so
// this gives real rooms only after that has run.
Room RoomReservationsBoxView::roomOf(const RoomReservationRead& booking) const {
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    if (booking.room) {
        const auto found = roomsById_.constFind(*booking.room);
        if (found != roomsById_.constEnd()) {
            return *found;
        }
    }
    for (const RoomType& type : session.roomTypes()) {
        if (type.id == booking.roomType) {
            return type.unassignedRoom();
        }
    }
    // A room type the session lacks: still a named stand-in rather than nothing.
    Room room;
    room.name = QStringLiteral("Unassigned");
    room.roomType.id = booking.roomType;
    return room;
}

// Expects a query already in lower case. A booking with no room assigned can still be found by its
// room type, and a part of a word is enough: "dou" finds "Double".
bool RoomReservationsBoxView::matches(const RoomReservationRead& booking) const {
    if (query_.isEmpty()) {
        return true;
    }
    const Room room = roomOf(booking);
    return booking.guest.party.name.toLower().contains(query_) || room.name.toLower().contains(query_) ||
           room.roomType.name.toLower().contains(query_);
}

bool RoomReservationsBoxView::holdMatches(const OTABlock& hold) const {
    if (query_.isEmpty()) {
        return true;
    }
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    QString roomName;
    for (const Room& room : session.rooms()) {
        if (room.id == hold.source.room) {
            roomName = room.name;
            break;
        }
    }
    // If the session lacks the room, the name stays empty and cannot contain the query, which is
    // not empty here; the agency then decides.
    if (roomName.toLower().contains(query_)) {
        return true;
    }
    std::optional<OtaBrand> brand =
        session.userConfig() ? otaBrand(*session.userConfig(), hold.source.ota) : std::nullopt;
    // Searches the text that the hold's card shows: the brand's label, or the agency's code as
    // stored if no brand is known.
    return (brand ? brand->label : hold.source.ota).toLower().contains(query_);
}

// Works out everything that depends on the input, in a fixed order: rooms, the window's days, the
// selected day, its lists and counts, and then the widgets that read them. The room map comes
// first because searches and rows need it.
void RoomReservationsBoxView::rebuildAll() {
    wasNarrow_ = narrow();
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // Rooms by id once per input: the search and every row look a booking's room up.
    roomsById_.clear();
    roomsById_.reserve(session.rooms().size());
    for (const Room& room : session.rooms()) {
        roomsById_.insert(room.id, room);
    }
    // A day change hands the same lists again (the board shares them): the window's days stand as they were.
    const bool sameData = daysComputed_ && input_.reservations.isSharedWith(daysFrom_.reservations) &&
                          input_.blockers.isSharedWith(daysFrom_.blockers) &&
                          input_.holds.isSharedWith(daysFrom_.holds) && input_.window == daysFrom_.window &&
                          session.rooms().isSharedWith(daysRooms_);
    if (!sameData) {
        days_ = prepareDayBookings(input_.blockers, input_.window.end, input_.holds, input_.reservations,
                                   session.rooms(), input_.window.start);
        daysFrom_ = input_;
        daysRooms_ = session.rooms();
        daysComputed_ = true;
        // The day buttons and the kept cards were made from the old data, so both are marked for
        // rebuilding along with the days.
        stripDirty_ = true;
        dropBuiltCards();
    }
    // Stays empty if the selected date is not among the window's days; the list then gives way to
    // the empty notice.
    day_.reset();
    for (const DayBookings& day : days_) {
        if (day.date() == input_.selectedDate) {
            day_ = day;
            break;
        }
    }
    dayHolds_.clear();
    for (const OTABlock& hold : input_.holds) {
        if (holdOverlapsDay(hold, input_.selectedDate)) {
            dayHolds_.append(hold);
        }
    }
    // The next steps depend on the selected day, the role and today's date, so they are worked out
    // again even when the bookings are the same.
    actions_.clear();
    dayBookings_.clear();
    hourly_.clear();
    checkIns_.clear();
    checkOuts_.clear();
    continuing_.clear();
    cancelled_.clear();
    allCount_ = 0;
    toDoCount_ = 0;
    const int role = session.userConfig() ? session.userConfig()->effectiveRole() : 0;
    const QDate today = localToday();
    if (day_) {
        // Each list may take every booking of the day: reserved, so that no list grows by copying them.
        for (QList<RoomReservationRead>* list :
             {&hourly_, &checkIns_, &checkOuts_, &continuing_, &cancelled_}) {
            list->reserve(day_->bookings.size());
        }
        // A stay that arrives and leaves on the same day stands in both the check-ins and the
        // check-outs. This set makes it count once in the totals on the filter buttons.
        QSet<qint64> listed;
        // Read-only: the day shares its bookings with the window's days.
        for (const RoomReservationRead& booking : std::as_const(day_->bookings)) {
            const BookingListAction action = listActionFor(booking, input_.selectedDate, role, today);
            actions_.insert(booking.id, action);
            dayBookings_.insert(booking.id, booking);
            bool inList = true;
            // Asked first, so that a cancelled or no-show booking by the hour lands among the
            // cancelled ones and not under the hourly section.
            if (booking.statusRoom == BookingStatus::cancelled ||
                booking.statusRoom == BookingStatus::noShow) {
                cancelled_.append(booking);
            } else if (booking.folio.invoiceByHour) {
                hourly_.append(booking);
            } else {
                // Both bounds are exclusive: a start or an end exactly on a bound of the day is
                // neither an arrival nor a departure. A stay that began exactly at the day's start
                // and runs past its end is therefore continuing.
                const bool arrives = booking.start > day_->dayStart && booking.start < day_->dayEnd;
                const bool leaves = booking.end > day_->dayStart && booking.end < day_->dayEnd;
                if (arrives) {
                    checkIns_.append(booking);
                }
                if (leaves) {
                    checkOuts_.append(booking);
                }
                if (!arrives && !leaves) {
                    if (booking.start < day_->dayEnd && booking.end > day_->dayEnd) {
                        continuing_.append(booking);
                    } else {
                        // The booking stays in the lookup by id but appears in no section, so it
                        // must not be counted either.
                        inList = false;
                    }
                }
            }
            if (inList && !listed.contains(booking.id)) {
                listed.insert(booking.id);
                ++allCount_;
                toDoCount_ += action.action != ListAction::none ? 1 : 0;
            }
        }
    }
    // Comes before the test for an empty day, so that the strip shows the new selection and the
    // user can move on from a day without bookings.
    rebuildStrip();
    const bool empty = !day_ || (day_->bookings.isEmpty() && dayHolds_.isEmpty());
    // The notice names its date, so an old one is not used again. It leaves the stack now and is
    // deleted later.
    if (notice_) {
        pages_->removeWidget(notice_);
        notice_->deleteLater();
        notice_ = nullptr;
    }
    if (empty) {
        const AppLocalizations& l10n = AppLocalizations::of(this);
        FullPageNotice::Options options;
        options.type = MessageType::info;
        options.docsPage = DocsPage::frontDesk;
        options.message = new TitleSubtitleMessage(
            l10n.folioNoBookingsForDate(
                QLocale(QLocale::English).toString(input_.selectedDate, QStringLiteral("MMMM d, yyyy"))),
            l10n.folioNoBookingsBody());
        notice_ = new FullPageNotice(options);
        notice_->setObjectName(QStringLiteral("day_list_empty"));
        pages_->addWidget(notice_);
        pages_->setCurrentWidget(notice_);
        return;
    }
    pages_->setCurrentWidget(listScroll_);
    // Forgets the arrangement, so that the next call measures the bar again and lays it out even
    // if the shape comes out the same.
    filterShape_ = FilterShape::unset;
    placeFilterBar();
    rebuildSummary();
    rebuildSections();
}

void RoomReservationsBoxView::rebuildStrip() {
    if (!stripDirty_) {
        // The same days: only the selection moves.
        for (auto* button : stripContent_->findChildren<DayButton*>(Qt::FindDirectChildrenOnly)) {
            button->setSelected(button->date() == input_.selectedDate);
        }
        return;
    }
    stripDirty_ = false;
    // The day that has the keyboard keeps it on its new button. Taken before the old buttons go: a focused
    // button that is hidden hands the focus on to the next one, which the strip would scroll to, day after
    // day, to its end.
    std::optional<QDate> focusedDay;
    const QList<DayButton*> old = stripContent_->findChildren<DayButton*>(Qt::FindDirectChildrenOnly);
    for (DayButton* button : old) {
        if (button->hasFocus()) {
            focusedDay = button->date();
            // The strip itself holds the focus while there are no day buttons to give it to.
            strip_->setFocus(Qt::OtherFocusReason);
        }
    }
    // Deleted later: the pressed day's own click may be what rebuilds the strip.
    for (QWidget* button : old) {
        button->hide();
        // Out of the strip at once: layoutStrip searches the same children right after this and
        // must not place the old buttons among the new ones.
        button->setParent(nullptr);
        button->deleteLater();
    }
    for (qsizetype i = 0; i < days_.size(); ++i) {
        auto* button = new DayButton(days_[i], days_[i].date() == input_.selectedDate, stripContent_);
        const QDate date = days_[i].date();
        // Remembers the date and not the position in the list, which would mean another day once
        // the window moves.
        connect(button, &QAbstractButton::clicked, this, [this, date] {
            if (selectDate_) {
                selectDate_(date);
            }
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        if (focusedDay == date) {
            button->setFocus(Qt::OtherFocusReason);
        }
    }
    // Tells layoutStrip that there is no old pitch, so it does not convert the scroll position
    // from the previous days.
    shownStripPitch_ = 0;
    layoutStrip();
}

// Needs the selected day to be set, which both callers see to. It updates the figures in place if
// it can and builds a new card only if the arrangement has changed.
void RoomReservationsBoxView::rebuildSummary() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool isToday = input_.selectedDate == localToday();
    // The state of the rooms at this moment says nothing about another day, so the upper group
    // appears for today alone, and only if the board has rows.
    const bool hasRightNow = isToday && !input_.roomBoard.isEmpty();
    const bool isNarrow = narrow();
    const GridConfiguration tiles{2, 4, 4};
    const double width = window() ? window()->width() : this->width();

    struct Figure {
        QString key;
        QString value;
        QString label;
        QString tooltip;
    };
    QList<Figure> rightNow;
    if (hasRightNow && summaryExpanded_) {
        int occupied = 0, vacant = 0, outOfOrder = 0, outOfService = 0;
        for (const RoomBoardRow& row : input_.roomBoard) {
            // Sorts the board's status codes into the four figures. A code that is not listed goes
            // into none of them, so the figures may add up to less than the number of rows.
            switch (row.boardStatus) {
                case 30:
                case 40:
                case 50:
                    ++occupied;
                    break;
                case 10:
                case 20:
                    ++vacant;
                    break;
                case 70:
                    ++outOfOrder;
                    break;
                case 60:
                    ++outOfService;
                    break;
                default:
                    break;
            }
        }
        rightNow = {{QStringLiteral("occupied_now"), QString::number(occupied), l10n.folioOccupiedNow(), {}},
                    {QStringLiteral("vacant_now"), QString::number(vacant), l10n.folioVacantNow(), {}},
                    {QStringLiteral("ooo"), QString::number(outOfOrder), QStringLiteral("OOO"),
                     l10n.folioOutOfOrder()},
                    {QStringLiteral("oos"), QString::number(outOfService), QStringLiteral("OOS"),
                     l10n.folioOutOfService()}};
    }
    const QList<Figure> tonight{
        {QStringLiteral("sold"), QString::number(day_->roomsSold()), l10n.folioRoomsSold(), {}},
        {QStringLiteral("available"),
         QString::number(day_->availableToSell()),
         l10n.folioAvailableToSell(),
         {}},
        {QStringLiteral("occupancy"),
         QStringLiteral("%1%").arg(occupancyPercent(day_->occupancyRate())),
         l10n.folioOccupancyRate(),
         {}},
        {QStringLiteral("guests"), QString::number(day_->guests), l10n.folioGuestsTonight(), {}}};

    // Another day of the same look only changes the figures: the card is kept (building it again, styled
    // tiles and all, was a good part of a day change).
    // Tiles per row by window width, yet never so many that a tile gets narrower than its figure and label:
    // beside the side menu a 700-px window leaves the card too little room for four.
    int needed = 0;
    // One list is const and the other is not. The cast gives both pointers one type, without which
    // the loop's list of the two would not compile.
    for (const QList<Figure>* figures : {static_cast<const QList<Figure>*>(&rightNow), &tonight}) {
        for (const Figure& figure : *figures) {
            needed = std::max(needed, figureTileWidth(font(), figure.value, figure.label));
        }
    }
    const int own = this->width() > 100 ? this->width() : static_cast<int>(width);
    // What the tiles get: the view less the margins, the scroll bar and the card's padding of 12
    // on both sides. On a wide window the 96-pixel title, the 32-pixel button slot and 12 for
    // spacing go as well, so a view of 700 leaves 488.
    const int room = own - 32 - 16 - 24 - (isNarrow ? 0 : 96 + 32 + 12);
    int columns = tiles.columnsFor(width);
    // Four tiles of 116 with three gaps need 500. With 488 there is too little room, so it goes to
    // two, which need 244. Halving skips three columns, which would leave one of the four figures
    // alone on a second row.
    while (columns > 1 && columns * needed + (columns - 1) * 12 > room) {
        columns /= 2;
    }
    // Sums up what decides the card's structure. As long as this text is the same, new numbers fit
    // into the labels already there.
    const QString shape =
        QStringLiteral("%1/%2/%3/%4").arg(hasRightNow).arg(summaryExpanded_).arg(isNarrow).arg(columns);
    if (shape == summaryShape_ && !summaryValues_.isEmpty()) {
        bool kept = true;
        for (const QList<Figure>* figures : {static_cast<const QList<Figure>*>(&rightNow), &tonight}) {
            for (const Figure& figure : *figures) {
                // The label may have been deleted meanwhile, or its group may not have been shown
                // before. One missing label is enough to have the card built again.
                const QPointer<QLabel> value = summaryValues_.value(figure.key);
                kept = kept && value;
                if (value) {
                    value->setText(figure.value);
                }
            }
        }
        if (kept) {
            return;
        }
    }
    summaryShape_ = shape;
    summaryValues_.clear();
    clearLayout(summaryHolder_->layout());
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("day_summary"));
    // The selector by name keeps the border on the card; without it the tiles and labels inside
    // would get one too.
    card->setStyleSheet(
        QStringLiteral("#day_summary { background: white; border: 1px solid #E2E5EA; "
                       "border-radius: 10px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(10);

    QToolButton* toggle = nullptr;
    if (hasRightNow) {
        toggle = new QToolButton;
        toggle->setObjectName(QStringLiteral("summary_toggle"));
        toggle->setAutoRaise(true);
        toggle->setIcon(appIcon(summaryExpanded_ ? AppIcon::expandLess : AppIcon::expandMore,
                                themeColor(ColorRole::onSurface), 20));
        toggle->setToolTip(summaryExpanded_ ? l10n.folioSummaryCollapse() : l10n.folioSummaryExpand());
        connect(toggle, &QToolButton::clicked, this, [this] {
            // The changed state alters the shape text, so the call builds a new card instead of
            // just updating figures.
            summaryExpanded_ = !summaryExpanded_;
            rebuildSummary();
            storeToggle(summaryKey, summaryExpanded_);
        });
    }
    // Builds one titled row of tiles and records the value labels for the update in place. The
    // button is passed in, because which group carries it depends on which one comes first.
    const auto addGroup = [&](const QString& key, const QString& title, const QList<Figure>& figures,
                              QToolButton* groupToggle) {
        QList<QWidget*> cells;
        for (const Figure& figure : figures) {
            QWidget* tile = figureTile(figure.key, figure.value, figure.label, figure.tooltip);
            summaryValues_.insert(figure.key, tile->findChild<QLabel*>(QStringLiteral("summary_value")));
            cells.append(tile);
        }
        auto* group = new QWidget;
        group->setObjectName(key);
        auto* titleLabel = new QLabel(title.toUpper());
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setStyleSheet(QStringLiteral("color: #6B7280; font-weight: bold;"));
        // One line, cut with an ellipsis (a long translation in the wide layout's 96-px column).
        elideLabel(titleLabel);
        QWidget* grid = cardRows(cells, columns);
        if (isNarrow) {
            auto* groupColumn = new QVBoxLayout(group);
            groupColumn->setContentsMargins(0, 0, 0, 0);
            auto* line = new QHBoxLayout;
            line->addWidget(titleLabel, 1);
            if (groupToggle) {
                line->addWidget(groupToggle);
            }
            groupColumn->addLayout(line);
            groupColumn->addWidget(grid);
        } else {
            auto* groupRow = new QHBoxLayout(group);
            groupRow->setContentsMargins(0, 0, 0, 0);
            titleLabel->setFixedWidth(96);
            groupRow->addWidget(titleLabel);
            groupRow->addWidget(grid, 1);
            // Kept even without a button, so that the tiles of both groups are equally wide and
            // stand exactly above one another.
            auto* slot = new QWidget;
            slot->setFixedWidth(32);
            if (groupToggle) {
                auto* slotRow = new QHBoxLayout(slot);
                slotRow->setContentsMargins(0, 0, 0, 0);
                slotRow->addWidget(groupToggle);
            }
            groupRow->addWidget(slot);
        }
        column->addWidget(group);
    };
    // The button sits on the topmost group. Folded, the upper group has no figures and is left
    // out, so the button moves to the lower one, where it can open the summary again.
    if (!rightNow.isEmpty()) {
        addGroup(QStringLiteral("summary_right_now"), l10n.folioPanelRightNow(), rightNow, toggle);
        toggle = nullptr;
    }
    addGroup(QStringLiteral("summary_tonight"), l10n.folioPanelTonight(), tonight, toggle);
    summaryHolder_->layout()->addWidget(card);
}

// The numbers are those of the whole day, so they do not shrink while the user types a search.
void RoomReservationsBoxView::updateFilterCounts() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    filterAll_->setText(l10n.folioListFilterAll(allCount_));
    filterToDo_->setText(l10n.folioListFilterToDo(toDoCount_));
}

// Puts the sections together from the day's lists, the search and the to-do filter. The lists
// themselves are left alone, so this can run on each keystroke without sorting the bookings again.
void RoomReservationsBoxView::rebuildSections() {
    if (!day_) {
        return;
    }
    updateFilterCounts();
    // The cards that are taken back enter their buttons again as the grids ask for them.
    buttons_.clear();
    auto* column = static_cast<QVBoxLayout*>(sectionsHolder_->layout());
    // The painted blocks and the card grids stay with their cards; only what else the sections hold is built
    // anew.
    for (BookingListRows* rows : std::as_const(rows_)) {
        column->removeWidget(rows);
        rows->hide();
    }
    for (BookingCardGrid* grid : std::as_const(cardGrids_)) {
        column->removeWidget(grid);
        grid->hide();
    }
    // Holds the blocks in the order they are shown, which is the order in which the arrow keys
    // walk through them.
    shownRows_.clear();
    clearLayout(column);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool isNarrow = narrow();
    // Gives the bookings of a list that pass both filters, in the same order.
    const auto shown = [this](const QList<RoomReservationRead>& list) {
        if (query_.isEmpty() && !toDoOnly_) {
            return list;  // shared, not copied booking by booking
        }
        QList<RoomReservationRead> kept;
        kept.reserve(list.size());
        for (const RoomReservationRead& booking : list) {
            const bool todo = actions_.value(booking.id).action != ListAction::none;
            if (matches(booking) && (!toDoOnly_ || todo)) {
                kept.append(booking);
            }
        }
        return kept;
    };
    const auto roomNames = [this](const QList<RoomReservationRead>& list) {
        QStringList names;
        for (const RoomReservationRead& booking : list) {
            names.append(roomOf(booking).name);
        }
        return names;
    };
    bool anything = false;
    // A folded section passes no body and shows its header alone. The body is shown explicitly
    // because the kept blocks and grids were hidden above.
    const auto addSection = [&](const QString& key, BookingListSectionHeader* header, QWidget* body) {
        header->setObjectName(key);
        column->addWidget(header);
        if (body) {
            column->addWidget(body);
            body->show();
        }
        anything = true;
    };

    const QList<RoomReservationRead> hourly = shown(hourly_);
    if (!hourly.isEmpty()) {
        addSection(QStringLiteral("section_hourly"),
                   new BookingListSectionHeader(l10n.folioHourlyBookings(static_cast<int>(hourly_.size())),
                                                roomNames(hourly), std::nullopt, std::nullopt, false,
                                                std::nullopt, {}),
                   bookingsContent(QStringLiteral("section_hourly"), hourly));
    }
    const QList<RoomReservationRead> checkIns = shown(checkIns_);
    if (!checkIns.isEmpty()) {
        // Three arrived out of four give 0.75; with no arrivals the fraction is 0 and not a
        // division by zero. The numbers are the day's and ignore the search.
        const double fraction = day_->arrivals > 0 ? static_cast<double>(day_->arrived) / day_->arrivals : 0;
        addSection(QStringLiteral("section_check_ins"),
                   new BookingListSectionHeader(l10n.folioCheckInsHeader(), roomNames(checkIns),
                                                l10n.folioArrivedProgress(day_->arrived, day_->arrivals),
                                                fraction, !isNarrow, std::nullopt, {}),
                   bookingsContent(QStringLiteral("section_check_ins"), checkIns));
    }
    const QList<RoomReservationRead> checkOuts = shown(checkOuts_);
    if (!checkOuts.isEmpty()) {
        const double fraction =
            day_->departures > 0 ? static_cast<double>(day_->departed) / day_->departures : 0;
        addSection(QStringLiteral("section_check_outs"),
                   new BookingListSectionHeader(l10n.folioCheckOutsHeader(), roomNames(checkOuts),
                                                l10n.folioDepartedProgress(day_->departed, day_->departures),
                                                fraction, !isNarrow, std::nullopt, {}),
                   bookingsContent(QStringLiteral("section_check_outs"), checkOuts));
    }
    const QList<RoomReservationRead> continuing = shown(continuing_);
    if (!continuing.isEmpty()) {
        addSection(QStringLiteral("section_continuing"),
                   new BookingListSectionHeader(
                       l10n.folioContinuing() + QStringLiteral(" · ") + QString::number(continuing.size()),
                       roomNames(continuing), std::nullopt, std::nullopt, false, continuingExpanded_,
                       [this] {
                           continuingExpanded_ = !continuingExpanded_;
                           // Left to the event loop, because the rebuild removes the very header
                           // whose click is being handled.
                           QTimer::singleShot(0, this, &RoomReservationsBoxView::rebuildSections);
                           storeToggle(continuingKey, continuingExpanded_);
                       }),
                   continuingExpanded_ ? bookingsContent(QStringLiteral("section_continuing"), continuing)
                                       : nullptr);
    }
    QList<OTABlock> holds;
    // A hold has no next step, so the to-do filter leaves them all out.
    if (!toDoOnly_) {
        for (const OTABlock& hold : dayHolds_) {
            if (holdMatches(hold)) {
                holds.append(hold);
            }
        }
    }
    if (!holds.isEmpty()) {
        QList<QWidget*> cards;
        for (const OTABlock& hold : holds) {
            cards.append(holdCard(hold));
        }
        addSection(QStringLiteral("section_holds"),
                   new BookingListSectionHeader(l10n.folioOtaBookings(static_cast<int>(holds.size())), {},
                                                std::nullopt, std::nullopt, false, std::nullopt, {}),
                   cardRows(cards, cardColumns()));
    }
    const QList<RoomReservationRead> cancelled = shown(cancelled_);
    if (!cancelled.isEmpty()) {
        addSection(
            QStringLiteral("section_cancelled"),
            new BookingListSectionHeader(l10n.folioCancelledCount(static_cast<int>(cancelled.size())), {},
                                         std::nullopt, std::nullopt, false, cancelledExpanded_,
                                         [this] {
                                             cancelledExpanded_ = !cancelledExpanded_;
                                             QTimer::singleShot(0, this,
                                                                &RoomReservationsBoxView::rebuildSections);
                                             storeToggle(cancelledKey, cancelledExpanded_);
                                         }),
            cancelledExpanded_ ? bookingsContent(QStringLiteral("section_cancelled"), cancelled) : nullptr);
    }
    // Reached if the filters leave nothing over, since a day without bookings and holds shows the
    // notice page instead.
    if (!anything) {
        auto* none = new QLabel(l10n.folioListNoMatches());
        none->setObjectName(QStringLiteral("day_list_no_matches"));
        none->setTextFormat(Qt::PlainText);
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(80);
        column->addWidget(none);
    }
}

// Fills the section's lasting widget with the given bookings, as painted rows or as a grid of
// cards. Both forms are looked up by the section's name, so a rebuild uses the same widget again.
QWidget* RoomReservationsBoxView::bookingsContent(const QString& section,
                                                  const QList<RoomReservationRead>& bookings) {
    if (input_.rowsMode) {
        QList<BookingListRow> rows;
        rows.reserve(bookings.size());
        for (const RoomReservationRead& booking : bookings) {
            rows.append(BookingListRow::of(booking, roomOf(booking), actions_.value(booking.id)));
        }
        BookingListRows* view = rowsOf(section);
        view->setRows(std::move(rows));
        // A rebuild may come in the middle of an action, so the block is told which bookings are
        // still waiting.
        view->setBusy(busy_);
        shownRows_.append(view);
        return view;
    }
    // Remembered so that resizeEvent can tell whether another number of cards fits by now.
    shownCardColumns_ = cardColumns();
    // Keeps its own copy of the list, which shares its memory, because the grid may ask for keys
    // after this method has returned. Booking 42 with step number 3, not locked, gives "42/3/0";
    // another step gives another key and so a new card, as the button on the old one would run the
    // wrong step.
    const BookingCardGrid::KeyOf keyOf = [this, bookings](int index) -> QString {
        const RoomReservationRead& booking = bookings[index];
        const BookingListAction action = actions_.value(booking.id);
        // A card shown before with the same step (the same data, after a keystroke or on another day) is
        // taken back.
        return QStringLiteral("%1/%2/%3")
            .arg(booking.id)
            .arg(static_cast<int>(action.action))
            .arg(action.locked() ? 1 : 0);
    };
    const BookingCardGrid::Factory card = [this, bookings](int index, QWidget* kept) -> QWidget* {
        const RoomReservationRead& booking = bookings[index];
        if (kept) {
            if (auto* button = kept->findChild<BookingListActionButton*>()) {
                // The sections' rebuild emptied the table of buttons, so a card taken back has to
                // enter its button again, or setBusy would pass it by. Its state is refreshed too,
                // as it may have changed while the card was out of sight.
                buttons_.insert(booking.id, button);
                button->setBusy(busy_.contains(booking.id));
            }
            return kept;
        }
        auto* built = new ReservationMiniView(DisplaySize::medium, booking, actionFor(booking));
        built->setCursor(Qt::PointingHandCursor);
        connect(built, &ReservationMiniView::tapped, this, [this, booking] { openBooking(booking); });
        return built;
    };
    BookingCardGrid* grid = cardGridOf(section);
    QPointer<RoomReservationsBoxView> self(this);
    grid->setCards(
        static_cast<int>(bookings.size()), shownCardColumns_,
        [self](int cellWidth) { return self ? self->cardHeightAt(cellWidth) : 60; }, keyOf, card);
    return grid;
}

// Measures one sample card per width and remembers the result, so that resizing back to an earlier
// width costs just a lookup. Widths under 200 are measured as 200.
int RoomReservationsBoxView::cardHeightAt(int cellWidth) {
    if (!day_ || day_->bookings.isEmpty()) {
        return 60;
    }
    const int width = std::max(cellWidth, 200);
    if (const auto known = cardHeights_.constFind(width); known != cardHeights_.constEnd()) {
        return *known;
    }
    if (!cardSample_) {
        // Every card as tall as the one whose dates line needs the most room, carrying a button and a child,
        // so that a grid of hundreds needs none built to be laid out and no card's wrapped dates are cut.
        const QFontMetrics metrics(themeFont(TextRole::bodySmall));
        const AppLocalizations& l10n = AppLocalizations::of(this);
        // Starts below zero, so that the first booking is taken as the sample even if its text has
        // no width.
        int widest = -1;
        for (const RoomReservationRead& booking : std::as_const(day_->bookings)) {
            const auto [start, end] = bookedDates(booking);
            const int needed = metrics.horizontalAdvance(start + end + stayDuration(booking, &l10n));
            if (needed > widest) {
                widest = needed;
                cardSample_ = booking;
            }
        }
        cardSample_->children = std::max(cardSample_->children, 1);
    }
    // Stands in for a real action button of that size, so the sample has a button's room without
    // an action behind it.
    auto* button = new QWidget;
    button->setFixedSize(120, 30);
    ReservationMiniView probe(DisplaySize::medium, *cardSample_, button);
    // Applies style and fonts first; measured before that, the text could have another height than
    // on the card shown.
    probe.ensurePolished();
    const int height = std::max(probe.heightForWidth(width), probe.minimumSizeHint().height());
    cardHeights_.insert(width, std::max(height, 60));
    return cardHeights_.value(width);
}

void RoomReservationsBoxView::dropBuiltCards() {
    cardSample_.reset();
    cardHeights_.clear();
    // New data: no card built from the old one may be shown again.
    for (BookingCardGrid* grid : std::as_const(cardGrids_)) {
        grid->dropCards();
    }
}

// One grid per section, owned by the holder and created hidden. It outlives the rebuilds, and with
// it the cards already built.
BookingCardGrid* RoomReservationsBoxView::cardGridOf(const QString& section) {
    if (BookingCardGrid* existing = cardGrids_.value(section)) {
        return existing;
    }
    auto* grid = new BookingCardGrid(sectionsHolder_);
    grid->setObjectName(section + QStringLiteral("_cards"));
    grid->hide();
    cardGrids_.insert(section, grid);
    return grid;
}

// One painted block per section, connected once when it is created. Later rebuilds only give it
// new rows, so the signals are not connected twice.
BookingListRows* RoomReservationsBoxView::rowsOf(const QString& section) {
    if (BookingListRows* existing = rows_.value(section)) {
        return existing;
    }
    auto* view = new BookingListRows(sectionsHolder_);
    view->setObjectName(section + QStringLiteral("_rows"));
    view->hide();
    connect(view, &BookingListRows::tapped, this, [this](qint64 id) {
        // The block knows ids only. Looking the booking up at the moment of the press gives the
        // data of the current day, and an id that is no longer there does nothing.
        const auto found = dayBookings_.constFind(id);
        if (found != dayBookings_.constEnd()) {
            openBooking(*found);
        }
    });
    connect(view, &BookingListRows::actionPressed, this, &RoomReservationsBoxView::runActionOf);
    // Up and Down carry the focus on across the sections' blocks.
    connect(view, &BookingListRows::leftAtEdge, this, [this, view](bool down) {
        // Going down enters the next block at its first row, going up enters the previous one at
        // its last. At either end of the list, or if this block is not on show, the focus stays.
        const qsizetype at = shownRows_.indexOf(view);
        const qsizetype next = at + (down ? 1 : -1);
        if (at >= 0 && next >= 0 && next < shownRows_.size()) {
            shownRows_[next]->focusEdge(down);
        }
    });
    rows_.insert(section, view);
    return view;
}

// The way from a painted row to runAction; cards come there through the button made in actionFor.
// The step is read at the moment of the press.
void RoomReservationsBoxView::runActionOf(qint64 id) {
    const auto found = dayBookings_.constFind(id);
    const BookingListAction action = actions_.value(id);
    if (found != dayBookings_.constEnd() && action.action != ListAction::none) {
        runAction(*found, action);
    }
}

// Gives a booking's card its button, or null if there is no next step.
QWidget* RoomReservationsBoxView::actionFor(const RoomReservationRead& booking) {
    const BookingListAction action = actions_.value(booking.id);
    if (action.action == ListAction::none) {
        return nullptr;
    }
    auto* button =
        new BookingListActionButton(action, booking, roomOf(booking).name, busy_.contains(booking.id));
    // Adds to what is there: a booking that arrives and leaves on one day has two cards, and so
    // two buttons under one id.
    buttons_.insert(booking.id, button);
    connect(button, &BookingListActionButton::pressed, this,
            [this, booking, action] { runAction(booking, action); });
    return button;
}

QWidget* RoomReservationsBoxView::holdCard(const OTABlock& hold) {
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    QString roomName;
    for (const Room& room : session.rooms()) {
        if (room.id == hold.source.room) {
            roomName = room.name;
            break;
        }
    }
    std::optional<OtaBrand> brand =
        session.userConfig() ? otaBrand(*session.userConfig(), hold.source.ota) : std::nullopt;
    // The board opens the hold's dialog, and the new-booking form from it, as for the grid's hold box.
    auto* card =
        new OtaHoldCard(getOtaColor(hold.source.ota, 1.0), [this, hold] { Q_EMIT holdTapped(hold); });
    card->setObjectName(QStringLiteral("ota_hold_%1").arg(hold.id));
    auto* column = new QVBoxLayout(card);
    // The stripe takes the first 4 pixels of the left margin.
    column->setContentsMargins(16, 10, 12, 10);
    column->setSpacing(4);
    auto* room = new ElidedLine(roomName);
    room->setObjectName(QStringLiteral("ota_hold_room"));
    QFont bold = room->font();
    bold.setBold(true);
    room->setFont(bold);
    room->setStyleSheet(QStringLiteral("color: #22304A; background: transparent;"));
    auto* agency = new ElidedLine(brand ? brand->label : hold.source.ota);
    agency->setObjectName(QStringLiteral("ota_hold_agency"));
    agency->setStyleSheet(QStringLiteral("color: #5B6679; background: transparent;"));
    // Holds are shown on the dates as stored, which the front desk reads as local dates.
    auto* dates = new ArrowedText(shortDateFmtWithDay.format(hold.start.toLocalTime().date()),
                                  shortDateFmtWithDay.format(hold.end.toLocalTime().date()), std::nullopt,
                                  QColor(0x22, 0x30, 0x4A));
    dates->setObjectName(QStringLiteral("ota_hold_dates"));
    for (QWidget* part :
         {static_cast<QWidget*>(room), static_cast<QWidget*>(agency), static_cast<QWidget*>(dates)}) {
        // Lets clicks on the text through to the card beneath; otherwise the lines would take them
        // and the card would react at its edges only.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(part);
    }
    return card;
}

// The set is what counts: cards and rows built later read their state from it. The loops below
// only bring what is on screen up to date, skipping buttons that have been deleted.
void RoomReservationsBoxView::setBusy(qint64 id, bool busy) {
    if (busy) {
        busy_.insert(id);
    } else {
        busy_.remove(id);
    }
    for (const QPointer<BookingListActionButton>& button : buttons_.values(id)) {
        if (button) {
            button->setBusy(busy);
        }
    }
    for (BookingListRows* rows : std::as_const(shownRows_)) {
        rows->setBusy(busy_);
    }
}

// Takes the booking and the step by value, because it goes on running long after the caller's
// references may have ended. From the first wait on, the view may be gone, so it is checked before
// it is used again.
QCoro::Task<> RoomReservationsBoxView::runAction(RoomReservationRead booking, BookingListAction action) {
    const qint64 id = booking.id;
    // A second press while the first is under way is ignored.
    if (busy_.contains(id)) {
        co_return;
    }
    // Handed on before the booking is marked busy: openFolioBilling refuses a busy booking and
    // does the marking itself.
    if (action.action == ListAction::openFolio) {
        co_await openFolioBilling(std::move(booking));
        co_return;
    }
    QPointer<RoomReservationsBoxView> self(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    if (action.action == ListAction::confirmPayment) {
        if (!booking.bookingSession) {
            co_return;
        }
        auto* dialog = new BookingEnginePaymentDialog(
            [](QDialog* shown, qint64) { shown->done(QDialog::Accepted); }, *booking.bookingSession, this);
        auto answer = DialogProvider::instance().run(dialog);
        const int result = co_await answer;
        // Asked again after the dialog: it may have been cancelled, the view may have been closed,
        // or another action on the same booking may have begun meanwhile.
        if (!self || result != QDialog::Accepted || busy_.contains(id)) {
            co_return;
        }
    }
    // Every way out from here to the end that leaves the mark standing is one where the view no
    // longer exists.
    setBusy(id, true);
    const qint64 folioId = booking.folio.id;
    std::exception_ptr failure;
    try {
        switch (action.action) {
            case ListAction::confirmPayment: {
                auto task = FolioService::confirmBookingEnginePayment(folioId, id);
                try {
                    co_await task;
                } catch (const JsonReadError& error) {
                    // The backend accepted it; only its answer was unreadable.
                    qCWarning(lcDayList) << "Unreadable folio after confirming booking" << id << error.what();
                }
                if (self) {
                    showSnack(self, l10n.folioBookingConfirmed(), MessageType::success);
                }
                break;
            }
            case ListAction::assignRoom: {
                auto task = FolioService::autoAssignRooms(folioId, {id});
                try {
                    co_await task;
                } catch (const JsonReadError& error) {
                    qCWarning(lcDayList) << "Unreadable folio after assigning booking" << id << error.what();
                }
                if (self) {
                    showSnack(self, l10n.folioRoomAssigned(), MessageType::success);
                }
                break;
            }
            case ListAction::checkIn: {
                auto task = FolioService::checkInOutRoomReservation(folioId, id, CheckInOutKind::in, false);
                try {
                    co_await task;
                } catch (const JsonReadError& error) {
                    qCWarning(lcDayList)
                        << "Unreadable folio after checking in booking" << id << error.what();
                }
                if (self) {
                    showSnack(self, l10n.folioCheckedInSuccess(), MessageType::success);
                }
                break;
            }
            case ListAction::checkOut: {
                // Stays empty if the answer could not be read; the check for held deposits is then
                // skipped, while the check-out still counts as done.
                std::optional<FolioDetailRead> folio;
                auto task = FolioService::checkInOutRoomReservation(folioId, id, CheckInOutKind::out, false);
                try {
                    folio = co_await task;
                } catch (const JsonReadError& error) {
                    qCWarning(lcDayList)
                        << "Unreadable folio after checking out booking" << id << error.what();
                }
                if (!self) {
                    co_return;
                }
                // The rooms' states changed with the check-out; a failed refetch is no failed check-out.
                try {
                    auto rooms = UserConfigInheritedWidget::of(this).fetchRooms();
                    co_await rooms;
                } catch (const std::exception& error) {
                    qCWarning(lcDayList) << "Refetching the rooms after a check-out failed:" << error.what();
                }
                if (!self) {
                    co_return;
                }
                if (folio) {
                    // Deposits still held after the guest has left bring a warning with their
                    // number and sum: two of 50 and 30 are reported as 2 and 80.
                    const QList<SecurityDeposit> held = folio->heldSecurityDeposits();
                    if (!held.isEmpty()) {
                        Money sum;
                        for (const SecurityDeposit& deposit : held) {
                            sum += deposit.amount;
                        }
                        showSnack(this,
                                  l10n.folioSecurityDepositStillHeld(static_cast<int>(held.size()),
                                                                     propertyAmountText(sum)),
                                  MessageType::warning);
                    }
                }
                showSnack(this, l10n.folioCheckedOutSuccess(), MessageType::success);
                break;
            }
            case ListAction::none:
            case ListAction::openFolio:
                break;
        }
        if (self) {
            auto reload = refresh();
            co_await reload;
        }
    } catch (...) {
        // Kept for after the block, because C++ does not allow waiting for a coroutine inside a
        // catch handler and an unclear outcome needs another reload.
        failure = std::current_exception();
        const QString text = backendWriteError(failure);
        if (self) {
            showSnack(self,
                      action.action == ListAction::confirmPayment ? l10n.folioPaymentConfirmError(text)
                                                                  : l10n.folioGenericError(text),
                      MessageType::error);
        }
    }
    // The action may have been done although its answer was lost: the card stays busy until the list shows
    // which.
    if (self && isUnknownWriteOutcome(failure)) {
        auto reload = refresh();
        co_await reload;
    }
    if (self) {
        setBusy(id, false);
    }
}

// Fetches the folio and then its balance, which is asked for with the loaded folio, and opens the
// folio screen on tab 3. On return it may go on to a booking and then reloads the list, since the
// folio may have changed.
QCoro::Task<> RoomReservationsBoxView::openFolioBilling(RoomReservationRead booking) {
    const qint64 id = booking.id;
    if (busy_.contains(id)) {
        co_return;
    }
    QPointer<RoomReservationsBoxView> self(this);
    setBusy(id, true);
    try {
        auto detail = FolioService::fetchFolioDetail(booking.folio.id);
        FolioDetailRead folio = co_await detail;
        auto balanceTask = FolioService::fetchFolioBalance(folio);
        FolioBalance balance = co_await balanceTask;
        if (!self) {
            co_return;
        }
        // Ended before the screen opens: busy covers the loading alone, not the time the user
        // spends in the folio.
        setBusy(id, false);
        auto opened = folioOpener()(this, folio, balance, 3);
        const QVariant result = co_await opened;
        if (!self) {
            co_return;
        }
        bool isId = false;
        const qint64 reservationId = result.toLongLong(&isId);
        // The screen may hand back the id of a booking to show next. An invalid result, such as
        // the placeholder's, or one that is not a number goes straight to the reload.
        if (result.isValid() && isId && AppRouter::instance()) {
            auto pushed = AppRouter::instance()->push(
                QStringLiteral("/room/bookings/%1/%2").arg(folio.id).arg(reservationId));
            co_await pushed;
            if (!self) {
                co_return;
            }
        }
        auto reload = refresh();
        co_await reload;
    } catch (...) {
        if (self) {
            showSnack(self, backendFormError(std::current_exception()), MessageType::error);
        }
    }
    if (self) {
        // Needed after a failure, when the line above the opening was not reached. After a success
        // the id has already been taken out.
        setBusy(id, false);
    }
}

// Without a router there is nowhere to go, so the press does nothing. Otherwise it waits until the
// booking's page is left and then reloads, as the booking may have been changed there.
QCoro::Task<> RoomReservationsBoxView::openBooking(RoomReservationRead booking) {
    AppRouter* router = AppRouter::instance();
    if (!router) {
        co_return;
    }
    QPointer<RoomReservationsBoxView> self(this);
    VersionCheck::newerSoftVersionCheck(this);
    auto pushed = router->push(QStringLiteral("/room/bookings/%1/%2").arg(booking.folio.id).arg(booking.id));
    co_await pushed;
    if (self) {
        refresh();
    }
}
