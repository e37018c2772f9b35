/*
 * Shows the stay rules as a grid of cards and opens RestrictionForm to add or change one. The
 * constructor wires the grid's callbacks: loading and deleting go to RestrictionService, drawing
 * goes to card(), and editing goes to openForm(), which waits for the form's result. card() takes
 * room type and plan names from the session and builds its texts with scopeLine() and
 * ruleChipTexts(). Chip colours are chosen from those texts, so wording and colour must be changed
 * together.
 */
#include "features/rooms_setup/ui/restrictions_list.h"

#include "features/rooms_setup/restriction_service.h"
#include "features/rooms_setup/ui/restriction_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/label.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

const QColor kLengthChip(0xBB, 0xDE, 0xFB);
const QColor kClosedChip(0xFF, 0xE0, 0xB2);
const QColor kStopSellChip(0xFF, 0xCD, 0xD2);

// The fixed US English locale keeps month names and order the same whatever the system locale is,
// as in "Mar 5, 2025".
QString restrictionShortDate(QDate date) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMM d, yyyy"));
}

// Recognises a rule by its chip text: the prefix "Closed" covers arrival and departure, "Stop
// sell" must match exactly, and other texts count as length rules. A reworded or translated chip
// would silently take the length colour.
QColor ruleChipColor(const QString& text) {
    if (text.startsWith(QStringLiteral("Closed"))) {
        return kClosedChip;
    }
    return text == QStringLiteral("Stop sell") ? kStopSellChip : kLengthChip;
}

}  // namespace

RestrictionsList::RestrictionsList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("restrictions_list"));
    QLabel* headerText =
        plainLabel(QStringLiteral("These restrictions apply to both your Channel Manager (connected OTAs) "
                                  "and the Dovrel booking engine."));
    headerText->setWordWrap(true);
    CrudGridView::Chrome chrome;
    chrome.header = new MessageBubble({.type = MessageType::info, .child = headerText});
    chrome.emptyTitle = QStringLiteral("No Restrictions Yet");
    chrome.emptySubtitle = QStringLiteral(
        "Add stay rules and restrictions (min/max stay, closed to arrival/departure, stop-sell) for a date "
        "range. "
        "These are pushed to your connected OTAs through the channel manager.");
    chrome.docsPage = DocsPage::channelManager;
    chrome.addLabel = QStringLiteral("New Restriction");
    chrome.addKey = QStringLiteral("fab_new_restriction");
    chrome.showDivider = true;

    GenericCrudGridPagination<RoomTypeRestriction>::Inputs inputs;
    // The map argument is unused: the rules come from one request without parameters, and the page
    // is built with an empty second member.
    inputs.fetch = [](QVariantMap) -> QCoro::Task<CrudPage<RoomTypeRestriction>> {
        auto task = RestrictionService::fetchRestrictions();
        QList<RoomTypeRestriction> loaded = co_await task;
        co_return CrudPage<RoomTypeRestriction>{loaded, std::nullopt};
    };
    inputs.titleAndBody = [this](const RoomTypeRestriction& rule) { return card(rule); };
    inputs.itemText = [](const RoomTypeRestriction& rule) { return rule.toString(); };
    inputs.itemForm = [this](std::optional<RoomTypeRestriction> rule) { return openForm(std::move(rule)); };
    // A coroutine lambda without captures: its parameter is kept in the coroutine itself, so
    // nothing depends on the lambda object once the call is suspended.
    inputs.remove = [](RoomTypeRestriction rule) -> QCoro::Task<> {
        co_await RestrictionService::deleteRestriction(std::move(rule));
    };
    grid_ = new GenericCrudGridPagination<RoomTypeRestriction>(std::move(inputs), std::move(chrome));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

// Names are looked up by id without regard to deleted or inactive state, so an old rule still
// shows its names. An id that is not found keeps the numbered text. A plan takes precedence over
// baseRateOnly, and a rule with neither has no rate part. With type 5 not in the list and the base
// rate, the line starts "Room type #5 · Base rate only".
QString RestrictionsList::scopeLine(const RoomTypeRestriction& rule, const QList<RoomType>& roomTypes,
                                    const QList<RatePlan>& ratePlans) {
    QString scope = QStringLiteral("All room types");
    if (rule.roomType) {
        scope = QStringLiteral("Room type #") + QString::number(*rule.roomType);
        for (const RoomType& type : roomTypes) {
            if (type.id == *rule.roomType) {
                scope = type.name;
                break;
            }
        }
    }
    QString rate;
    if (rule.ratePlan) {
        rate = QStringLiteral("Rate #") + QString::number(*rule.ratePlan);
        for (const RatePlan& plan : ratePlans) {
            if (plan.id == *rule.ratePlan) {
                rate = plan.name;
                break;
            }
        }
    } else if (rule.baseRateOnly) {
        rate = QStringLiteral("Base rate only");
    }
    const QString separator = QStringLiteral(" · ");
    return scope + (rate.isEmpty() ? QString() : separator + rate) + separator +
           restrictionNightsText(rule.nights());
}

// A count of 0 means no rule and gives no chip. A minimum of 2 on arrival, no maximum and closed
// to arrival give "Min stay 2" and "Closed to arrival". An empty list makes card() show "No active
// rules".
QStringList RestrictionsList::ruleChipTexts(const RoomTypeRestriction& rule) {
    QStringList chips;
    if (rule.minStayArrival > 0) {
        chips.append(QStringLiteral("Min stay ") + QString::number(rule.minStayArrival));
    }
    if (rule.minStayThrough > 0) {
        chips.append(QStringLiteral("Min through ") + QString::number(rule.minStayThrough));
    }
    if (rule.maxStay > 0) {
        chips.append(QStringLiteral("Max stay ") + QString::number(rule.maxStay));
    }
    if (rule.closedToArrival) {
        chips.append(QStringLiteral("Closed to arrival"));
    }
    if (rule.closedToDeparture) {
        chips.append(QStringLiteral("Closed to departure"));
    }
    if (rule.stopSell) {
        chips.append(QStringLiteral("Stop sell"));
    }
    return chips;
}

// Returns two widgets without a parent, so the caller has to place both. The session is looked up
// on each call, and without one the scope line falls back to numbers.
std::pair<QWidget*, QWidget*> RestrictionsList::card(const RoomTypeRestriction& rule) const {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    auto* title = new QWidget;
    auto* lines = new QVBoxLayout(title);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(new ArrowedText(restrictionShortDate(rule.dateFrom), restrictionShortDate(rule.dateTo),
                                     themeFont(TextRole::titleSmall)));
    QLabel* scope = plainLabel(scopeLine(rule, session ? session->roomTypes() : QList<RoomType>(),
                                         session ? session->ratePlans() : QList<RatePlan>()));
    scope->setObjectName(QStringLiteral("restriction_card_scope"));
    scope->setFont(themeFont(TextRole::bodySmall));
    scope->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::secondary)));
    lines->addWidget(scope);

    auto* body = new QWidget;
    const QStringList chips = ruleChipTexts(rule);
    if (chips.isEmpty()) {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        QLabel* none = plainLabel(QStringLiteral("No active rules"));
        none->setFont(themeFont(TextRole::bodySmall));
        none->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outline)));
        column->addWidget(none);
        return {title, body};
    }
    auto* flow = new FlowLayout(body, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& text : chips) {
        QLabel* label = plainLabel(text);
        label->setFont(themeFont(TextRole::bodySmall));
        auto* chip =
            new Label({.color = ruleChipColor(text), .child = label, .radius = 10, .padding = {8, 2, 8, 2}});
        chip->setObjectName(QStringLiteral("restriction_rule_chip"));
        flow->addWidget(chip);
    }
    return {title, body};
}

// Pushes the form and suspends until the completer delivers; after a save that value is the true
// popped by RestrictionForm. Without a navigator the answer is an empty variant at once. The
// builder lambda holds its own copy of the rule.
QCoro::Task<QVariant> RestrictionsList::openForm(std::optional<RoomTypeRestriction> rule) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([rule] { return new RestrictionForm(rule); });
    co_return co_await closed;
}
