/*
 * Builds the title and body widgets of an order card and opens the page of an order. The title is
 * either the bare table name or a widget that places the name and the status badge by hand. That
 * widget measures with one set of helpers both when a layout asks for its size and when it places
 * its children, so the two must keep to the same rule. The age is worked out from the clock once,
 * while the card is built, so a later age needs a new card.
 */
#include "features/restaurant/ui/restaurant_reservation_title_body.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/restaurant/restaurant_rules.h"
#include "router/ui/app_router.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The box has no parent yet; it and its labels belong to whoever adds the box to a layout.
QWidget* iconCount(AppIcon icon, qint64 count, const QFont& font) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* picture = new QLabel;
    picture->setPixmap(appIconPixmap(icon, QColor(0x44, 0x44, 0x44), 14));
    row->addWidget(picture);
    QLabel* number = plainLabel(QString::number(count));
    number->setFont(font);
    row->addWidget(number);
    return box;
}

// The table name with the status badge after it, 8 apart, when the whole name fits beside the badge; in a
// narrower card the badge goes under the name, and a badge wider than the card wraps its word inside its
// pill. A table's name is never cut: two tables named alike would read as one. The card grows with the lines.
class OrderCardTitle : public QWidget {
public:
    // There is no layout here: the name and badge become plain children and resizeEvent() places
    // them. The size policy and hasHeightForWidth() both announce that the height depends on the
    // width, so a parent layout asks again when the card narrows.
    OrderCardTitle(QLabel* name, QWidget* badge) : name_(name), badge_(badge) {
        name_->setParent(this);
        badge_->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // With a name 100 wide and a badge 60 wide, one line needs 100 + 8 + 60 = 168. At 200 they
    // share a line, the name gets 200 - 8 - 60 = 132 and the taller of the two sets the height. At
    // 150 they stack, with 4 between them. resizeEvent() makes the same choice, otherwise the
    // children would not fit the height asked for.
    int heightForWidth(int width) const override {
        if (oneLine(width)) {
            return std::max(nameHeight(width - kSpacing - badgeWidth(width)), badgeHeight(badgeWidth(width)));
        }
        return nameHeight(width) + kLineGap + badgeHeight(badgeWidth(width));
    }
    QSize sizeHint() const override {
        const int width = nameWidth() + kSpacing + badge_->sizeHint().width();
        return {width, heightForWidth(width)};
    }
    // Room for the badge's status to read; a name wider than that wraps under it.
    QSize minimumSizeHint() const override {
        const int least = badge_->minimumSizeHint().width();
        // The height is the one needed at that least width, so it covers the name at its most
        // wrapped.
        return {least, heightForWidth(least)};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int width = this->width();
        const int badgeW = badgeWidth(width);
        const int badgeH = badgeHeight(badgeW);
        if (oneLine(width)) {
            const int nameH = nameHeight(width - kSpacing - badgeW);
            // The smaller one is centred against the taller: a name 20 high beside a badge 24 high
            // starts at y 2, the badge at 0.
            const int lineHeight = std::max(nameH, badgeH);
            name_->setGeometry(0, (lineHeight - nameH) / 2, width - kSpacing - badgeW, nameH);
            badge_->setGeometry(width - badgeW, (lineHeight - badgeH) / 2, badgeW, badgeH);
        } else {
            const int nameH = nameHeight(width);
            name_->setGeometry(0, 0, width, nameH);
            badge_->setGeometry(0, nameH + kLineGap, badgeW, badgeH);
        }
    }

private:
    static constexpr int kSpacing = 8;
    static constexpr int kLineGap = 4;

    // The extra pixel gives the measured text some slack, so that a name that just fits is not
    // wrapped by rounding.
    int nameWidth() const { return name_->fontMetrics().horizontalAdvance(name_->text()) + 1; }
    // The name on a line of its own: as many lines as its words need at that width.
    int nameHeight(int width) const {
        return name_->wordWrap() ? name_->heightForWidth(width) : name_->sizeHint().height();
    }
    bool oneLine(int width) const { return nameWidth() + kSpacing + badge_->sizeHint().width() <= width; }
    // A badge that wants 90 gets 60 in a card 60 wide, and a card of width 0 still gives 1, so the
    // badge is never measured at zero or less.
    int badgeWidth(int width) const { return std::max(1, std::min(badge_->sizeHint().width(), width)); }
    int badgeHeight(int width) const {
        // A widget without height for width can answer -1 to heightForWidth(), so its size hint is
        // used instead.
        return badge_->hasHeightForWidth() ? badge_->heightForWidth(width) : badge_->sizeHint().height();
    }

    QLabel* name_;
    QWidget* badge_;
};

}  // namespace

// Both widgets come back without a parent, and the caller has to place or delete them.
std::pair<QWidget*, QWidget*> titleAndBody(const RestaurantReservation& order,
                                           const QList<RestaurantTable>& tables, bool hideStatus) {
    const AppLocalizations& l10n = AppLocalizations::current();
    const std::optional<RestaurantTable> table = tableById(tables, order.table);

    QLabel* name = plainLabel(table ? table->name : QStringLiteral("\u2014"));
    name->setObjectName(QStringLiteral("order_card_table"));
    QFont nameFont = name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.25);
    nameFont.setBold(true);
    nameFont.setStrikeOut(table && table->deleted);
    name->setFont(nameFont);
    QWidget* title = nullptr;
    if (hideStatus) {
        title = new QWidget;
        auto* titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->addWidget(name);
    } else {
        // Cancelled is the fallback: an order that is neither open nor invoiced keeps these three
        // values.
        QString label = l10n.restaurantStatusCancelled();
        QColor colour = QColor::fromRgba(0xFFDD0303);
        AppIcon icon = AppIcon::noFood;
        if (order.isOpen()) {
            label = l10n.restaurantStatusOpen();
            colour = QColor::fromRgba(0xFF4CAF50);
            icon = AppIcon::restaurant;
        } else if (order.isInvoiced()) {
            label = l10n.restaurantStatusInvoiced();
            // The top byte is the alpha, so this is black at 0x8A of 0xFF, about 54 percent.
            colour = QColor::fromRgba(0x8A000000);
            icon = AppIcon::receiptLong;
        }
        auto* badge = new IconTextBadge(appIcon(icon, Qt::white, 14), label.toUpper(), colour);
        badge->setObjectName(QStringLiteral("order_card_status"));
        // A name longer than the card is wide breaks between its words rather than being cut.
        name->setWordWrap(true);
        title = new OrderCardTitle(name, badge);
    }
    title->setObjectName(QStringLiteral("order_card_%1").arg(order.id));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!order.customerName.isEmpty()) {
        QLabel* customer = plainLabel(order.customerName);
        customer->setObjectName(QStringLiteral("order_card_customer"));
        column->addWidget(customer);
    }
    QFont condensed = body->font();
    // The family in use so far stays second in the list, as the fallback when the condensed one is
    // not available.
    condensed.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"), condensed.family()});
    condensed.setPointSizeF(condensed.pointSizeF() * 0.9);
    const qint64 dishes = orderDishCount(order);
    // Without dishes the prompt takes the place of both counts, so the ticket count is not shown
    // either.
    if (dishes == 0) {
        QLabel* prompt = plainLabel(l10n.restaurantAddKotsPrompt());
        prompt->setObjectName(QStringLiteral("order_card_add_kots"));
        QFont italic = prompt->font();
        italic.setItalic(true);
        italic.setPointSize(12);
        prompt->setFont(italic);
        column->addWidget(prompt);
    } else {
        auto* counts = new QWidget;
        counts->setObjectName(QStringLiteral("order_card_counts"));
        auto* row = new QHBoxLayout(counts);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(iconCount(AppIcon::menuBook, dishes, condensed));
        row->addWidget(iconCount(AppIcon::receiptLong, orderTicketCount(order), condensed));
        row->addStretch(1);
        column->addWidget(counts);
    }
    const QDateTime now = Clock::instance().now();
    // One reading of the clock gives both the colour and the text, so they agree. An order created
    // 45 minutes ago has an age of 2,700,000 ms.
    const auto age = std::chrono::milliseconds(order.created.msecsTo(now));
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(4);
    timeRow->addStretch(1);
    timeRow->addWidget(plainLabel(timeFmt.format(order.created.toLocalTime())));
    // Only an open order is coloured by its age; the others keep the normal text colour.
    const QColor ageColour =
        order.isOpen() ? openDurationColor(age) : body->palette().color(QPalette::WindowText);
    auto* timer = new QLabel;
    timer->setPixmap(appIconPixmap(AppIcon::schedule, ageColour, 12));
    timeRow->addWidget(timer);
    QLabel* ageLabel = plainLabel(elapsedShort(age));
    ageLabel->setObjectName(QStringLiteral("order_card_age"));
    QFont boldCondensed = condensed;
    boldCondensed.setBold(true);
    ageLabel->setFont(boldCondensed);
    QPalette agePalette = ageLabel->palette();
    agePalette.setColor(QPalette::WindowText, ageColour);
    ageLabel->setPalette(agePalette);
    timeRow->addWidget(ageLabel);
    column->addLayout(timeRow);
    return {title, body};
}

// Order 42 with the tab "kot" goes to /restaurant/reservation/42?tab=kot. Without a router the
// call does nothing.
void openRestaurantOrder(const RestaurantReservation& order, const QString& tab) {
    AppRouter* router = AppRouter::instance();
    if (!router) {
        return;
    }
    // The result of the push is not awaited, so the caller carries on while the order page is
    // open.
    auto pushing = router->push(QStringLiteral("/restaurant/reservation/%1?tab=%2").arg(order.id).arg(tab),
                                QVariant::fromValue(order));
}
