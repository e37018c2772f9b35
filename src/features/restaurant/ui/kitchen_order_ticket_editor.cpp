/*
 * Edits one kitchen ticket in memory and sends it whole on save. ticket_ is the working copy: line
 * clicks and dish buttons change it through the kot_editing helpers, after which rebuildLines
 * redraws the table from it. The lower panel is drawn from categoryView_ and dishButtons_, so code
 * that changes them must call rebuildPanel afterwards. given_ keeps the ticket as it was passed
 * in, and its presence decides between update and create.
 */
#include "features/restaurant/ui/kitchen_order_ticket_editor.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "features/restaurant/kot_editing.h"
#include "features/restaurant/restaurant_service.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are the column indexes 0 to 5 from left to right. The constructor's six columns,
// rebuildLines and onLineClicked all depend on this order, so a new column has to be added in each
// of them.
enum Column { binColumn, heartColumn, nameColumn, minusColumn, quantityColumn, plusColumn };

// Without a session the list is empty, so choosing or searching finds no dishes instead of
// failing.
QList<MenuItem> ticketEditorDishes(const QObject* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session ? session->menuItems() : QList<MenuItem>();
}

// Deleted categories are left out. If none remain, or there is no session, rebuildPanel shows its
// hint about the settings.
QList<MenuCategory> liveCategories(const QObject* context) {
    QList<MenuCategory> live;
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context)) {
        for (const MenuCategory& category : session->menuCategories()) {
            if (!category.deleted) {
                live.append(category);
            }
        }
    }
    return live;
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    // Enabled but neither editable nor selectable: the cells act as buttons through cellClicked.
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

}  // namespace

// ticket_ and enlarged_ are worked out from given_, so given_ must be declared before them in the
// class: members are initialised in declaration order, not in the order of this list. A given
// ticket starts with the larger share for its lines, a new one with the larger share for the menu.
KitchenOrderTicketEditor::KitchenOrderTicketEditor(QString reservationType, qint64 reservationId,
                                                   std::optional<KitchenOrderTicket> kitchenOrderTicket,
                                                   QWidget* parent)
    : QWidget(parent),
      reservationType_(std::move(reservationType)),
      reservationId_(reservationId),
      given_(std::move(kitchenOrderTicket)),
      ticket_(given_ ? *given_ : KitchenOrderTicket::newTicket()),
      enlarged_(given_.has_value()),
      lines_(new QTableWidget(0, 6)),
      categories_(new QToolButton),
      search_(new QLineEdit),
      enlarge_(new QToolButton),
      panelScroll_(new QScrollArea),
      save_(new QPushButton) {
    setObjectName(QStringLiteral("kot_editor"));
    if (!given_) {
        // The backend numbers the ticket; the moment is the local time without a zone.
        ticket_.created = ticket_.created.toLocalTime();
    }

    lines_->setObjectName(QStringLiteral("kot_editor_lines"));
    lines_->horizontalHeader()->hide();
    lines_->verticalHeader()->hide();
    lines_->setShowGrid(false);
    lines_->setSelectionMode(QAbstractItemView::NoSelection);
    lines_->setFocusPolicy(Qt::NoFocus);
    lines_->setStyleSheet(QStringLiteral("QTableWidget::item{border-bottom:1px solid #E0E0E0;}"));
    const int shares[6] = {1, 1, 4, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        lines_->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
        Q_UNUSED(shares[i]);
    }
    lines_->horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    // These five columns keep 56 pixels each and the name takes the rest: in a view 600 pixels
    // wide that is 600 - 280 = 320.
    for (int i : {binColumn, heartColumn, minusColumn, quantityColumn, plusColumn}) {
        lines_->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Fixed);
        lines_->setColumnWidth(i, 56);
    }
    connect(lines_, &QTableWidget::cellClicked, this, &KitchenOrderTicketEditor::onLineClicked);

    categories_->setObjectName(QStringLiteral("kot_editor_categories"));
    categories_->setText(QStringLiteral("Categories"));
    categories_->setIcon(appIcon(AppIcon::doubleArrowLeft, themeColor(ColorRole::primary), 18));
    categories_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    categories_->setAutoRaise(true);
    connect(categories_, &QToolButton::clicked, this, &KitchenOrderTicketEditor::showCategories);

    search_->setObjectName(QStringLiteral("query"));
    search_->setPlaceholderText(QStringLiteral("Search ..."));
    search_->setFixedWidth(140);
    // textEdited reports only the user's typing, so the clear() in showCategories does not start a
    // search. Each edit cancels the waiting timer, so quick typing leads to one search, with the
    // last text.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (pendingSearch_) {
            pendingSearch_->cancel();
        }
        // The timer belongs to the clock, not to this widget, so the callback checks that the
        // editor still exists.
        QPointer<KitchenOrderTicketEditor> self(this);
        pendingSearch_ = Clock::instance().startTimer(searchDelay, [self, text] {
            if (self) {
                self->searchMenuItem(text);
            }
        });
    });
    // Enter searches at once. The waiting timer is cancelled first, or the same search would run
    // again a moment later.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (pendingSearch_) {
            pendingSearch_->cancel();
        }
        searchMenuItem(search_->text());
    });

    enlarge_->setObjectName(QStringLiteral("kot_editor_enlarge"));
    enlarge_->setAutoRaise(true);
    connect(enlarge_, &QToolButton::clicked, this, [this] {
        enlarged_ = !enlarged_;
        applySizes();
    });

    auto* tools = new QWidget;
    tools->setObjectName(QStringLiteral("kot_editor_tools"));
    tools->setStyleSheet(QStringLiteral("#kot_editor_tools{background:%1;border-top-left-radius:12px;"
                                        "border-top-right-radius:12px;}")
                             .arg(themeColor(ColorRole::surfaceContainerHigh).name()));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(8, 4, 8, 4);
    toolRow->addWidget(categories_);
    toolRow->addStretch(1);
    toolRow->addWidget(search_);
    toolRow->addWidget(enlarge_);

    panelScroll_->setObjectName(QStringLiteral("kot_editor_panel"));
    panelScroll_->setWidgetResizable(true);
    panelScroll_->setFrameShape(QFrame::NoFrame);

    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The stretch factors given here are only starting values; applySizes replaces them at the end
    // of the constructor and on each toggle.
    column_->addWidget(lines_, 1);
    column_->addWidget(tools);
    column_->addWidget(panelScroll_, 1);

    save_->setObjectName(QStringLiteral("kot_editor_save"));
    save_->setText(given_ ? QStringLiteral("Update") : QStringLiteral("Save"));
    styleFilledButton(save_);
    // The task is not kept: saveOrUpdate runs on by itself and reports its own failure.
    connect(save_, &QPushButton::clicked, this, [this] { auto saving = saveOrUpdate(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(
        {.title = given_ ? QStringLiteral("KOT #%1").arg(ticket_.displayId) : QStringLiteral("Add KOT"),
         .hideDrawer = true,
         .body = body,
         .floating = save_}));
    // The first drawing comes last because these three methods use the widgets and the column_
    // layout built above.
    rebuildLines();
    rebuildPanel();
    applySizes();
}

KitchenOrderTicketEditor::~KitchenOrderTicketEditor() {
    if (pendingSearch_) {
        pendingSearch_->cancel();
    }
}

// Gives the ids of the dishes on offer in the panel, in button order, and an empty list while the
// categories are shown.
QList<qint64> KitchenOrderTicketEditor::dishButtonIds() const {
    QList<qint64> ids;
    if (!categoryView_) {
        for (const MenuItem& dish : dishButtons_) {
            ids.append(dish.id);
        }
    }
    return ids;
}

// Null when there is no session or no dish has the id. A dish marked deleted is still found if the
// session lists it, which is why dishName looks at the flag itself.
const MenuItem* KitchenOrderTicketEditor::dish(qint64 dishId) const {
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        for (const MenuItem& item : session->menuItems()) {
            if (item.id == dishId) {
                return &item;
            }
        }
    }
    return nullptr;
}

// A deleted dish "Soup" that the session still lists reads "Soup (disabled)"; an id it does not
// list reads "- deleted -". Old tickets therefore stay readable after the menu changes.
QString KitchenOrderTicketEditor::dishName(qint64 dishId) const {
    const MenuItem* found = dish(dishId);
    if (!found) {
        return QStringLiteral("- deleted -");
    }
    return found->deleted ? found->name + QStringLiteral(" (disabled)") : found->name;
}

// The helper gets a dish id, not a row, so it decides which line grows or whether a new one is
// added. The same holds for decrementing below. Removing and marking as complimentary work on a
// row index instead.
void KitchenOrderTicketEditor::addOrIncrementMenuItem(qint64 dishId) {
    kot_editing::addOrIncrement(ticket_.items, dishId);
    rebuildLines();
}

void KitchenOrderTicketEditor::removeOrDecrementMenuItemQuantity(qint64 dishId) {
    kot_editing::removeOrDecrement(ticket_.items, dishId);
    rebuildLines();
}

void KitchenOrderTicketEditor::removeMenuItem(qsizetype index) {
    // isNew() is passed along so that the helper can treat a line of a stored ticket differently
    // from one on a ticket not yet sent.
    kot_editing::removeAt(ticket_.items, index, isNew());
    rebuildLines();
}

void KitchenOrderTicketEditor::toggleComplimentaryAtIndex(qsizetype index) {
    kot_editing::toggleComplimentaryAt(ticket_.items, index);
    rebuildLines();
}

void KitchenOrderTicketEditor::onLineClicked(int row, int column) {
    if (row < 0 || row >= ticket_.items.size()) {
        return;
    }
    // A copy, so it stays valid while the calls below change ticket_.items and redraw the rows.
    const KotItem line = ticket_.items[row];
    const bool known = dish(line.menuItem) != nullptr;
    switch (column) {
        case binColumn:
            removeMenuItem(row);
            break;
        case heartColumn:
            toggleComplimentaryAtIndex(row);
            break;
        case minusColumn:
            // Minus and plus do nothing on a cancelled line or on a dish the session does not
            // list. Bin and heart have no such check here and pass the row straight on.
            if (!line.cancelled && known) {
                removeOrDecrementMenuItemQuantity(line.menuItem);
            }
            break;
        case plusColumn:
            if (!line.cancelled && known) {
                addOrIncrementMenuItem(line.menuItem);
            }
            break;
        default:
            break;
    }
}

void KitchenOrderTicketEditor::rebuildLines() {
    // Surplus rows and their cells are dropped here. In the rows that stay, setItem deletes the
    // old cell when it puts in the new one, so redrawing does not pile up items.
    lines_->setRowCount(int(ticket_.items.size()));
    const QColor heart = QColor::fromRgba(0xFF4CAF50);
    for (int row = 0; row < ticket_.items.size(); ++row) {
        const KotItem& line = ticket_.items[row];
        QTableWidgetItem* bin = cell(QStringLiteral("\U0001F5D1"));
        bin->setToolTip(AppLocalizations::of(this).commonDelete());
        lines_->setItem(row, binColumn, bin);
        QTableWidgetItem* gift =
            cell(line.complimentary ? QStringLiteral("\u2665") : QStringLiteral("\u2661"));
        gift->setForeground(heart);
        lines_->setItem(row, heartColumn, gift);
        QTableWidgetItem* name = cell(dishName(line.menuItem), Qt::AlignLeft);
        // font() returns a copy, so the strike-out takes effect only once it is set back on the
        // item.
        QFont font = name->font();
        font.setStrikeOut(line.cancelled);
        name->setFont(font);
        lines_->setItem(row, nameColumn, name);
        QTableWidgetItem* minus = cell(QStringLiteral("\u2212"));
        QTableWidgetItem* plus = cell(QStringLiteral("+"));
        QTableWidgetItem* quantity = cell(QString::number(line.quantity));
        // A cancelled line stays visible, struck out and with grey quantity, and its minus and
        // plus are shown disabled to match the check in onLineClicked.
        if (line.cancelled) {
            minus->setFlags(Qt::NoItemFlags);
            plus->setFlags(Qt::NoItemFlags);
            quantity->setForeground(Qt::gray);
        }
        lines_->setItem(row, minusColumn, minus);
        lines_->setItem(row, quantityColumn, quantity);
        lines_->setItem(row, plusColumn, plus);
        lines_->setRowHeight(row, 40);
    }
}

void KitchenOrderTicketEditor::chooseCategory(qint64 categoryId) {
    dishButtons_ = kot_editing::categoryDishes(ticketEditorDishes(this), categoryId);
    // Remembered beyond this view: later searches pass it to searchDishes along with the text.
    selectedCategory_ = categoryId;
    categoryView_ = false;
    rebuildPanel();
}

void KitchenOrderTicketEditor::showCategories() {
    search_->clear();
    // Going back to the categories also forgets the chosen one, so the next search passes 0.
    selectedCategory_ = 0;
    categoryView_ = true;
    dishButtons_.clear();
    rebuildPanel();
}

void KitchenOrderTicketEditor::searchMenuItem(const QString& text) {
    // Blank text, spaces included, brings the categories back. selectedCategory_ is kept here,
    // unlike in showCategories, so the next search still passes it.
    if (text.trimmed().isEmpty()) {
        categoryView_ = true;
        dishButtons_.clear();
        rebuildPanel();
        return;
    }
    categoryView_ = false;
    // Gives the menu the larger share so that the results have room; applySizes below puts it into
    // effect.
    enlarged_ = false;
    dishButtons_ = kot_editing::searchDishes(ticketEditorDishes(this), text, selectedCategory_);
    rebuildPanel();
    applySizes();
}

void KitchenOrderTicketEditor::rebuildPanel() {
    if (panel_) {
        panel_->deleteLater();
    }
    panel_ = new QWidget;
    auto* outer = new QVBoxLayout(panel_);
    outer->setContentsMargins(16, 16, 16, 16);
    // The button leads to the category view, so it is disabled while that view is already showing.
    categories_->setEnabled(!categoryView_);
    const QList<MenuCategory> categories = liveCategories(this);
    // Shows a single centred text in place of the buttons; the stretch below keeps it at the top.
    const auto notice = [outer](const QString& text) {
        QLabel* label = plainLabel(text);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        outer->addWidget(label);
        outer->addStretch(1);
    };
    // The order of the cases matters: without live categories this hint wins, even over dishes
    // already found by a search. Next comes the category view, and only then is an empty dish list
    // looked at.
    if (categories.isEmpty()) {
        notice(
            QStringLiteral("Please add dishes from Settings -> Restaurant before you can use this section"));
    } else if (categoryView_) {
        auto* area = new QWidget;
        auto* flow = new FlowLayout(area, 16, 16);
        for (const MenuCategory& category : categories) {
            auto* button = new QPushButton(category.name);
            button->setObjectName(QStringLiteral("kot_category_%1").arg(category.id));
            styleFilledButton(button);
            button->setMinimumHeight(64);
            // The id is copied for the click handler, because the category reference is gone once
            // the loop ends.
            const qint64 id = category.id;
            connect(button, &QPushButton::clicked, this, [this, id] { chooseCategory(id); });
            flow->addWidget(button);
        }
        outer->addWidget(area);
        outer->addSpacing(48);
        outer->addStretch(1);
    } else if (dishButtons_.isEmpty()) {
        // Reached by a category without dishes and also by a search that matches nothing.
        notice(QStringLiteral(
            "You haven't added any dish this category. Add dishes from Settings -> Restaurant -> Dishes"));
    } else {
        auto* area = new QWidget;
        auto* flow = new FlowLayout(area, 16, 16);
        for (const MenuItem& dish : dishButtons_) {
            auto* button = new QPushButton(dish.name);
            button->setObjectName(QStringLiteral("kot_dish_%1").arg(dish.id));
            styleTonalButton(button);
            button->setMinimumHeight(44);
            const qint64 id = dish.id;
            // A press changes only the ticket's lines; the panel stays as it is, so the same dish
            // can be pressed repeatedly.
            connect(button, &QPushButton::clicked, this, [this, id] { addOrIncrementMenuItem(id); });
            flow->addWidget(button);
        }
        outer->addWidget(area);
        outer->addSpacing(48);
        outer->addStretch(1);
    }
    // Comes last because QScrollArea expects the widget to have its layout already. The scroll
    // area becomes the panel's owner.
    panelScroll_->setWidget(panel_);
}

void KitchenOrderTicketEditor::applySizes() {
    // The space is shared 2 to 1: of 600 pixels the lines get about 400 and the panel 200 when
    // enlarged, and the reverse otherwise. The tooltip set below names what the next press does,
    // not the present state.
    column_->setStretchFactor(lines_, enlarged_ ? 2 : 1);
    column_->setStretchFactor(panelScroll_, enlarged_ ? 1 : 2);
    enlarge_->setText(enlarged_ ? QStringLiteral("\u2195") : QStringLiteral("\u2194"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    enlarge_->setToolTip(enlarged_ ? l10n.restaurantKotEnlargeMenu() : l10n.restaurantKotEnlargeTicket());
}

QCoro::Task<> KitchenOrderTicketEditor::saveOrUpdate() {
    // Turns away a second call while a request is running, also one that does not come through the
    // disabled button. The flag is set before the first wait, so no other call can slip in
    // between.
    if (saving_) {
        co_return;
    }
    qDebug().noquote() << QJsonDocument(ticket_.toJson()).toJson(QJsonDocument::Compact);
    QPointer<KitchenOrderTicketEditor> self(this);
    saving_ = true;
    save_->setEnabled(false);
    // Kept for after the handler, since co_await may not be used inside a catch block.
    std::exception_ptr failure;
    try {
        if (given_) {
            // The ticket is passed by value, so the request works on a copy and edits made while
            // it runs are not part of it. The path uses the id of the ticket as it was given.
            QCoro::Task<KitchenOrderTicket> saving = RestaurantService::updateKitchenOrderTicket(
                ticket_, given_->id, reservationType_, reservationId_);
            co_await saving;
        } else {
            QCoro::Task<KitchenOrderTicket> saving =
                RestaurantService::createKitchenOrderTicket(ticket_, reservationType_, reservationId_);
            co_await saving;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The page may have been closed during the request; then neither success nor failure is
    // reported from here.
    if (!self) {
        co_return;
    }
    if (failure) {
        // The ticket stays as typed; one whose answer was lost may have been saved, which the tickets
        // beneath, loaded anew, show before Save works again.
        co_await reportFailedWrite(this, failure);
        // reportFailedWrite is a wait of its own, so the page has to be checked again before its
        // members are used.
        if (self) {
            saving_ = false;
            save_->setEnabled(true);
        }
        co_return;
    }
    // After a success saving_ stays set and the button stays disabled, so the same ticket cannot
    // be sent again while the page closes.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(true);
    }
}
