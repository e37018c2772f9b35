/*
 * Asks the backend what is free for a stay and a rate plan and shows the answer as tiles that can
 * be ticked. A change of stay or plan goes through fetch(), which numbers its requests in
 * requestSeq_ so that an outdated answer is dropped. State lives in stay_, ratePlan_, quote_,
 * ticked_, loading_ and error_, and redraw() rebuilds the view from it after a change. Booking
 * stores the result, emits booked, which ask() listens to, and then accepts the dialog.
 */
#include "features/board/ui/quick_availability_dialog.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "features/bookings/room_selection.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/services/room_services.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Takes the first two parts of a text such as "14:30" or "14:30:00" as hour and minute. Text
// without a colon, the empty text included, gives midnight, and a part that is no number counts as
// 0.
QTime quoteTimeOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    return parts.size() < 2 ? QTime(0, 0) : QTime(parts[0].toInt(), parts[1].toInt());
}

// A quote tile: a click anywhere toggles it.
class QuoteTile : public QFrame {
public:
    // An empty function is allowed and makes the tile ignore clicks; sold-out room types use that.
    explicit QuoteTile(std::function<void()> onTap) : onTap_(std::move(onTap)) {}

protected:
    // Acts on release, and only while the pointer is still inside the tile, so a press can be
    // cancelled by dragging away.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
};

// The content widget is an argument of the base class constructor, so it has to be made before the
// dialog itself exists. The dialog's constructor fills it later through body().
QWidget* quoteDialogBody() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("quick_availability_body"));
    return body;
}

}  // namespace

// The title is looked up through parent because this object is not yet built while its base class
// is being initialised. The constructor sends no request; that waits for the first showEvent().
QuickAvailabilityDialog::QuickAvailabilityDialog(QWidget* parent)
    : ResponsiveDialog(AppLocalizations::of(parent).folioAvailabilityTitle(), quoteDialogBody(), parent),
      ratePlan_(defaultRatePlan()) {
    setObjectName(QStringLiteral("quick_availability_dialog"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QDate today = Clock::instance().now().toLocalTime().date();
    // Starts with a stay of one night, from today to tomorrow in local time.
    stay_ = DateRange{today, today.addDays(1)};

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    header_ = new QPushButton;
    header_->setObjectName(QStringLiteral("quote_stay_header"));
    header_->setIcon(appIcon(AppIcon::dateRange, themeColor(ColorRole::primary), 24));
    header_->setIconSize(QSize(24, 24));
    header_->setMinimumHeight(56);
    header_->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border-radius: 8px;"
                       " border: 1px solid %1; background: %2; }"
                       "QPushButton:focus { border: 2px solid %3; }")
            .arg(themeColorName(ColorRole::outlineVariant), themeColorName(ColorRole::surfaceContainerLow),
                 themeColorName(ColorRole::primary)));
    // A QCoro task starts at once and runs on after its Task object is gone, so dropping the local
    // variable does not cancel the picker. The fetch() calls below rely on the same behaviour.
    connect(header_, &QPushButton::clicked, this, [this] { auto picking = pickRange(); });
    column->addWidget(header_);

    const QList<RatePlan>& sessionPlans = UserConfigInheritedWidget::of(this).ratePlans();
    if (!sessionPlans.isEmpty()) {
        plansRow_ = new QWidget;
        auto* plansColumn = new QVBoxLayout(plansRow_);
        plansColumn->setContentsMargins(0, 0, 0, 0);
        plansColumn->addWidget(plainLabel(l10n.folioRatePlan()));
        auto* chips = new QHBoxLayout;
        chips->setSpacing(8);
        // The default plan comes first, then the session's plans. redraw() builds its list in the
        // same order and matches chips to plans by index, so both places have to change together.
        QList<RatePlan> plans{defaultRatePlan()};
        plans += sessionPlans;
        for (const RatePlan& plan : plans) {
            auto* chip = new QToolButton;
            chip->setObjectName(QStringLiteral("quote_plan_%1").arg(plan.id));
            chip->setText(escapeMnemonic(plan.name));
            chip->setCheckable(true);
            chip->setMinimumHeight(32);
            chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #BDBDBD; border-radius: 8px;"
                                               " padding: 4px 12px; }"
                                               "QToolButton:checked { background: %1; }")
                                    .arg(themeColorName(ColorRole::secondaryContainer)));
            // The plan is captured by value because the loop variable refers to a local list that
            // is gone when the click comes.
            connect(chip, &QToolButton::clicked, this, [this, plan] { setRatePlan(plan); });
            chips->addWidget(chip);
            planChips_.append(chip);
        }
        chips->addStretch(1);
        plansColumn->addLayout(chips);
        column->addWidget(plansRow_);
    }

    // Holds the part that redraw() empties and fills again; the header, plan chips, hint and
    // buttons around it are kept and merely updated.
    bodyHost_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(bodyHost_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(8);
    column->addWidget(bodyHost_);

    hint_ = plainLabel();
    hint_->setObjectName(QStringLiteral("quote_hint"));
    hint_->setWordWrap(true);
    column->addWidget(hint_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(l10n.commonClose());
    close->setObjectName(QStringLiteral("quote_close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    book_ = new QPushButton(l10n.folioAvailabilityBook());
    book_->setObjectName(QStringLiteral("quote_book"));
    styleFilledButton(book_);
    book_->setDefault(true);
    // The order matters: result_ is set first so that a slot of booked can already read result(),
    // and booked goes out before accept() so that ask() has its answer when the dialog finishes.
    connect(book_, &QPushButton::clicked, this, [this] {
        result_ = QuickAvailabilityResult{stay_, ticked_, ratePlan_};
        Q_EMIT booked(*result_);
        accept();
    });
    buttons->addWidget(close);
    buttons->addWidget(book_);
    column->addLayout(buttons);
    // loading_ starts as true, so this first drawing shows the spinner even before a request is
    // sent.
    redraw();
}

QCoro::Task<std::optional<QuickAvailabilityResult>> QuickAvailabilityDialog::ask(QWidget* parent) {
    auto* dialog = new QuickAvailabilityDialog(parent);
    // Shared between the lambda and this coroutine, so the answer can be read after the wait
    // without touching the dialog. It stays empty when booked was never emitted.
    auto answer = std::make_shared<std::optional<QuickAvailabilityResult>>();
    connect(dialog, &QuickAvailabilityDialog::booked, dialog,
            [answer](const QuickAvailabilityResult& result) { *answer = result; });
    auto running = DialogProvider::instance().run(dialog);
    co_await running;
    co_return *answer;
}

void QuickAvailabilityDialog::showEvent(QShowEvent* event) {
    ResponsiveDialog::showEvent(event);
    // A widget can be shown more than once; the flag keeps the initial request to the first time.
    if (!started_) {
        started_ = true;
        auto first = fetch();
    }
}

// Keeps the ticks for now. fetch() removes those that no longer fit once the new quote is there.
void QuickAvailabilityDialog::setStay(const DateRange& stay) {
    stay_ = stay;
    redraw();
    auto request = fetch();
}

void QuickAvailabilityDialog::setRatePlan(const RatePlan& plan) {
    // A click on the chip of the current plan has just unchecked it, as chips are checkable.
    // redraw() checks it again, and no request is needed.
    if (plan.id == ratePlan_.id) {
        redraw();
        return;
    }
    ratePlan_ = plan;
    redraw();
    auto request = fetch();
}

void QuickAvailabilityDialog::toggle(qint64 roomTypeId) {
    // removeOne() returns false when the id was not ticked, and then it is appended. So ticked_
    // keeps the ticking order and holds no id twice.
    if (!ticked_.removeOne(roomTypeId)) {
        ticked_.append(roomTypeId);
    }
    redraw();
}

QCoro::Task<> QuickAvailabilityDialog::pickRange() {
    if (loading_) {
        co_return;
    }
    const QDate today = Clock::instance().now().toLocalTime().date();
    // The dialog can be destroyed while the picker is open. After the wait the guarded pointer is
    // tested before any member is used.
    QPointer<QuickAvailabilityDialog> self(this);
    DateRangePickerDialog::Options options;
    options.helpText = AppLocalizations::of(this).folioSelectBookingDates();
    options.initial = stay_;
    // Stays can be picked from 365 days before today to 730 days after it.
    options.firstDate = today.addDays(-365);
    options.lastDate = today.addDays(730);
    auto picking = pickDateRange(this, options);
    const std::optional<DateRange> picked = co_await picking;
    if (self && picked) {
        setStay(*picked);
    }
}

QCoro::Task<> QuickAvailabilityDialog::fetch() {
    // Each request gets its own number. If request 1 is still running when setStay() starts
    // request 2, requestSeq_ is 2 and the answer to request 1 is dropped below.
    const int seq = ++requestSeq_;
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // Without a session config a default one is used, so its check-in and check-out times apply.
    const UserConfig config = session.userConfig().value_or(UserConfig());
    const QDateTime start(stay_.start, quoteTimeOf(config.roomCheckinTime));
    const QDateTime end(stay_.end, quoteTimeOf(config.roomCheckoutTime));
    loading_ = true;
    error_.reset();
    redraw();
    QPointer<QuickAvailabilityDialog> self(this);
    QList<AvailabilityDataPerRoomType> answer;
    std::exception_ptr failure;
    try {
        auto request =
            RoomService::fetchAvailability(booking_form::availabilityQuery(start, end, ratePlan_.id, false));
        answer = co_await request;
    } catch (const std::exception&) {
        // The failure is kept for later instead of being shown here, so that an outdated request
        // can't replace a newer state with its error.
        failure = std::current_exception();
    }
    // self is tested first because the other two conditions read the dialog. An answer is dropped
    // when the dialog is gone, hidden or has asked again since.
    if (!self || !self->isVisible() || seq != requestSeq_) {
        co_return;
    }
    loading_ = false;
    if (failure) {
        error_ = backendFormError(failure);
    } else {
        quote_ = booking_form::sortForQuote(answer);
        // Ticks survive a new quote only for types that are still in it with rooms free. With 3
        // and 7 ticked and type 7 now at 0 available, only 3 remains.
        ticked_.removeIf([this](qint64 id) {
            const AvailabilityDataPerRoomType* entry = booking_form::entryOf(quote_, id);
            return !entry || entry->available <= 0;
        });
    }
    redraw();
}

void QuickAvailabilityDialog::redraw() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const int nights = calculateNumberOfNights(stay_.start, stay_.end);
    header_->setText(shortDateFmtWithDay.format(stay_.start) + QStringLiteral("  →  ") +
                     shortDateFmtWithDay.format(stay_.end) + QStringLiteral("\n") +
                     l10n.folioNightsCount(nights));
    header_->setEnabled(!loading_);
    QList<RatePlan> plans{defaultRatePlan()};
    plans += UserConfigInheritedWidget::of(this).ratePlans();
    // Bounded by both lists, because the session's plans are read anew here while the chips date
    // from the constructor.
    for (int i = 0; i < planChips_.size() && i < plans.size(); ++i) {
        planChips_[i]->setChecked(plans[i].id == ratePlan_.id);
        planChips_[i]->setEnabled(!loading_);
    }

    // A layout item does not own its widget, so both are deleted. takeAt(0) returns null once the
    // layout is empty, which ends the loop.
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const qint64 total = booking_form::totalAvailable(quote_);
    if (loading_) {
        auto* spinner = new BaseProgressIndicator;
        spinner->setObjectName(QStringLiteral("quote_loading"));
        bodyLayout_->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (error_) {
        auto* notice = new FullPageNotice({MessageType::error, *error_, nullptr, {}, DocsPage::frontDesk});
        notice->setObjectName(QStringLiteral("quote_error"));
        bodyLayout_->addWidget(notice);
    } else if (total != 0) {
        const QString country =
            UserConfigInheritedWidget::of(this).userConfig().value_or(UserConfig()).orgCountry;
        for (const AvailabilityDataPerRoomType& entry : quote_) {
            bodyLayout_->addWidget(roomTypeTile(entry, nights, country));
        }
    } else {
        auto* notice = new FullPageNotice(
            {MessageType::info, l10n.folioAllFullyBooked(), nullptr, {}, DocsPage::frontDesk});
        notice->setObjectName(QStringLiteral("quote_fully_booked"));
        bodyLayout_->addWidget(notice);
    }

    // The hint needs a current quote with rooms free. Its text then explains ticking while nothing
    // is ticked and gives the total of free rooms afterwards.
    const bool showHint = !loading_ && !error_ && total > 0;
    hint_->setVisible(showHint);
    hint_->setText(ticked_.isEmpty() ? l10n.folioAvailabilityTickHint()
                                     : l10n.folioAvailabilityTotalRooms(int(total)));
    book_->setEnabled(total != 0);
}

QWidget* QuickAvailabilityDialog::roomTypeTile(const AvailabilityDataPerRoomType& entry, int nights,
                                               const QString& country) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool soldOut = entry.available < 1;
    const bool isTicked = ticked_.contains(entry.roomTypeId);
    const qint64 id = entry.roomTypeId;
    // A type without a colour of its own falls back to the primary colour.
    const QColor typeColor =
        UserConfigInheritedWidget::of(this).roomTypeColors().value(id, themeColor(ColorRole::primary));
    const QColor barColor = soldOut ? themeColor(ColorRole::outlineVariant) : typeColor;

    auto* tile = new QuoteTile(soldOut ? std::function<void()>() : [this, id] { toggle(id); });
    tile->setObjectName(QStringLiteral("quote_room_type_%1").arg(id));
    tile->setStyleSheet(
        QStringLiteral("QuoteTile { border-radius: 8px; background: %1; }")
            .arg(isTicked ? themeColorName(ColorRole::secondaryContainer) : QStringLiteral("transparent")));
    if (!soldOut) {
        tile->setCursor(Qt::PointingHandCursor);
    }
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 6, 12, 6);
    row->setSpacing(12);
    auto* check = new QCheckBox;
    check->setObjectName(QStringLiteral("quote_check_%1").arg(id));
    check->setChecked(isTicked);
    check->setEnabled(!soldOut);
    // The check box takes its own mouse events, so the tile does not see this click and toggle()
    // must be connected here too. clicked comes from the user and not from setChecked().
    connect(check, &QCheckBox::clicked, this, [this, id] { toggle(id); });
    row->addWidget(check);
    auto* bar = new QWidget;
    bar->setFixedSize(4, 36);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(barColor.name()));
    row->addWidget(bar);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    QLabel* name = plainLabel(entry.roomTypeName);
    // The Ignored policy lets the name shrink below its text width, so a long name does not widen
    // the dialog; the tooltip carries it in full.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(plainToolTip(entry.roomTypeName));
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    names->addWidget(name);
    QLabel* pill = plainLabel(soldOut ? l10n.folioAvailabilitySoldOut()
                                      : l10n.folioCountAvailable(int(entry.available)));
    pill->setObjectName(QStringLiteral("quote_pill_%1").arg(id));
    pill->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 8px; padding: 1px 8px;")
                            .arg(soldOut ? themeColorName(ColorRole::error) : typeColor.name()));
    names->addWidget(pill, 0, Qt::AlignLeft);
    row->addLayout(names, 1);

    auto* amounts = new QVBoxLayout;
    amounts->setSpacing(2);
    QLabel* total = plainLabel(formatCurrency(country, true, 2, entry.pricing.total));
    total->setObjectName(QStringLiteral("quote_total_%1").arg(id));
    total->setAlignment(Qt::AlignRight);
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The test avoids a division by zero. A total of 300 over 3 nights shows 100 per night; with 0
    // nights the line is labelled as the total of the stay instead.
    QLabel* perNight = plainLabel(nights != 0 ? l10n.folioAvailabilityPerNight(formatCurrency(
                                                    country, true, 2, entry.pricing.total.dividedBy(nights)))
                                              : l10n.folioAvailabilityStayTotal());
    perNight->setObjectName(QStringLiteral("quote_per_night_%1").arg(id));
    perNight->setAlignment(Qt::AlignRight);
    amounts->addWidget(total);
    amounts->addWidget(perNight);
    row->addLayout(amounts);

    if (soldOut) {
        auto* faded = new QGraphicsOpacityEffect(tile);
        faded->setOpacity(0.5);
        tile->setGraphicsEffect(faded);
    }
    return tile;
}
