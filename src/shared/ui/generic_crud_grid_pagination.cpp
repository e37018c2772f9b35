/*
 * Draws the page around a grid of record cards and turns user input into virtual calls such as
 * refreshRequested and scrolledToEnd, which a subclass answers. In return the subclass passes
 * finished cards to setCards and the load state to showState, which picks the progress, error,
 * empty or card page of one stack. Column count depends on the window's width and the cards'
 * minimum widths, so placement runs again on resizes, shows and layout requests. The floating
 * buttons are positioned by hand, and the list's viewport is shortened to clear them. Two free
 * functions confirm a delete and report its result.
 */
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/app_bar_layout.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include "app_localizations.h"
#include "router/ui/navigator.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCrudGrid, "dovrel.crudgrid")

namespace {

// The delete icon: a bin, drawn in the strong red.
QIcon deleteIcon() {
    // The canvas is 40 pixels square while buildCard shows the icon at 20, so a length here is
    // halved in the card's logical pixels.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(redColor);
    painter.drawRoundedRect(QRectF(8, 9, 24, 3.5), 1, 1);
    painter.drawRect(QRectF(16, 6, 8, 4));
    QPainterPath bin;
    bin.moveTo(11, 14);
    bin.lineTo(29, 14);
    bin.lineTo(27.5, 34);
    bin.lineTo(12.5, 34);
    bin.closeSubpath();
    painter.drawPath(bin);
    painter.setBrush(Qt::white);
    // The slots are 1.5 wide and 3.25 apart, so the middle one spans 19.25 to 20.75 and the group
    // is centred on x = 20, the middle of the bin (11 to 29).
    for (double x : {16.0, 19.25, 22.5}) {
        painter.drawRect(QRectF(x, 17, 1.5, 14));
    }
    return QIcon(pixmap);
}

// The card list's scroll area, whose viewport can end above the floating buttons.
class CardScrollArea : public QScrollArea {
public:
    using QScrollArea::setViewportMargins;
};

// A card that opens its record when clicked or when Enter or Space is pressed on it.
class TappableCard : public QWidget {
public:
    // The layout makes the card the parent of inner, so both are destroyed together. Without a tap
    // action the card keeps the plain cursor and stays out of the Tab order.
    TappableCard(QWidget* inner, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(inner);
        if (onTap_) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
        }
    }

protected:
    // Acts on release and checks the position, so a press that is dragged off the card before
    // letting go does not open the record.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            onTap_();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (onTap_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space)) {
            onTap_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> onTap_;
};

}  // namespace

// Built on the first call and kept until the program ends, so a form that outlives the grid that
// opened it still has something to notify.
CrudListChanges& CrudListChanges::instance() {
    static CrudListChanges changes;
    return changes;
}

CrudGridView::CrudGridView(Chrome chrome, QWidget* parent) : QWidget(parent), chrome_(std::move(chrome)) {
    setObjectName(QStringLiteral("crud_grid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without a title or title widget no bar is built, and updated_, refresh_ and back_ stay null.
    // Later code tests these pointers before using them.
    if (!chrome_.title.isEmpty() || chrome_.titleWidget) {
        appBar_ = buildAppBar();
        layout->addWidget(appBar_);
    }

    body_ = new QStackedWidget(this);
    progressPage_ = new FullScreenProgress(body_);
    // The error and empty pages start as bare containers. showState fills them when they are first
    // needed.
    errorPage_ = new QWidget(body_);
    errorPage_->setLayout(new QVBoxLayout);
    errorPage_->layout()->setContentsMargins(0, 0, 0, 0);
    emptyPage_ = new QWidget(body_);
    emptyPage_->setLayout(new QVBoxLayout);
    emptyPage_->layout()->setContentsMargins(0, 0, 0, 0);

    // This must remain a CardScrollArea although the member is typed QScrollArea:
    // placeFloatingButtons casts it back to reach setViewportMargins.
    scroll_ = new CardScrollArea;
    scroll_->setParent(body_);
    scroll_->setObjectName(QStringLiteral("crud_grid_scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    content_->installEventFilter(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(16, 16, 16, 16);
    contentLayout_->setSpacing(16);
    cardGrid_ = new QGridLayout;
    cardGrid_->setSpacing(16);
    // No alignment on the grid itself: an aligned layout is given its size hint's height, so cards would not
    // grow with texts that wrap to more lines in a narrow column. The stretch below keeps the cards at the
    // top.
    contentLayout_->addLayout(cardGrid_);
    moreProgress_ = new QProgressBar(content_);
    moreProgress_->setObjectName(QStringLiteral("crud_grid_loading_more"));
    // An equal minimum and maximum of 0 makes the bar a busy indicator without a percentage.
    moreProgress_->setRange(0, 0);
    moreProgress_->setTextVisible(false);
    moreProgress_->setFixedHeight(3);
    moreProgress_->hide();
    contentLayout_->addWidget(moreProgress_);
    contentLayout_->addSpacing(48);
    contentLayout_->addStretch(1);
    scroll_->setWidget(content_);
    // The viewport is watched as well as the content, because a scroll bar that appears or goes
    // changes the width left for cards without resizing the grid.
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // A list that fits its viewport has a maximum of 0, so value > 0 keeps a reset to the top
        // from counting as the end. Paging also waits for setTotalKnown(true), which
        // GenericCrudGridPagination gives once a non-static list has its total.
        if (totalKnown_ && value == scroll_->verticalScrollBar()->maximum() && value > 0) {
            qCDebug(lcCrudGrid) << "scrollHandler called - bottom";
            scrolledToEnd();
        }
    });

    body_->addWidget(progressPage_);
    body_->addWidget(errorPage_);
    body_->addWidget(emptyPage_);
    body_->addWidget(scroll_);
    layout->addWidget(body_, 1);

    // Without an app bar, or where the window is too narrow for its Refresh button, a mouse cannot pull the
    // list down: the list offers the pull's reload in its context menu and on the Refresh key.
    pullRefresh_ = new QAction(AppLocalizations::current().commonRefresh(), this);
    pullRefresh_->setObjectName(QStringLiteral("crud_grid_refresh_action"));
    pullRefresh_->setShortcut(QKeySequence::Refresh);
    pullRefresh_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(pullRefresh_, &QAction::triggered, this, [this] { pullRefreshRequested(); });
    // The action is added twice for two purposes: on the grid it makes the key work while focus is
    // on the grid or a child of it, and on the scroll area it becomes the context menu's entry.
    addAction(pullRefresh_);
    scroll_->addAction(pullRefresh_);
    // With an app bar the offer starts switched off, and updateWidthDependent then decides by
    // width. Without one it stays on, as nothing else switches it.
    offerPullRefresh(!appBar_);

    // The overlay is a child of the stack but not one of its pages, so it can cover the current
    // page instead of replacing it.
    overlay_ = new FullScreenTransparentProgress(body_);
    overlay_->hide();

    // This column belongs to no layout. placeFloatingButtons must run whenever the grid's size or
    // the buttons shown in the column change.
    fabColumn_ = new QWidget(this);
    auto* fabs = new QVBoxLayout(fabColumn_);
    fabs->setContentsMargins(0, 0, 0, 0);
    fabs->setSpacing(8);
    for (QWidget* fab : chrome_.extraFabs) {
        fabs->addWidget(fab, 0, Qt::AlignRight);
    }
    addButton_ =
        new QPushButton(chrome_.addLabel.isEmpty() ? QStringLiteral("New") : chrome_.addLabel, fabColumn_);
    addButton_->setObjectName(chrome_.addKey.isEmpty() ? QStringLiteral("crud_grid_add") : chrome_.addKey);
    addButton_->setIcon(appIcon(AppIcon::add, themeColor(ColorRole::surface), 20));
    addButton_->setMinimumHeight(48);
    styleFloatingButton(addButton_);
    fabs->addWidget(addButton_, 0, Qt::AlignRight);
    // Hidden until showState reports canAdd, which the record grid derives from having an add form
    // or an item form.
    addButton_->hide();
    connect(addButton_, &QPushButton::clicked, this, [this] { addRequested(); });
}

CrudGridView::~CrudGridView() = default;

QWidget* CrudGridView::buildAppBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("crud_grid_app_bar"));
    // The title keeps its line; where the page is too narrow for it beside the actions, they go below it.
    auto* row = new AppBarLayout(bar, 0, 8, 4);
    row->setContentsMargins(16, 8, 16, 8);
    auto* lead = new QHBoxLayout;
    lead->setContentsMargins(0, 0, 0, 0);
    lead->setSpacing(8);
    // A list pushed as a page of its own goes back from its bar, as every pushed page does.
    back_ = ownTitleBarBackButton(this, QStringLiteral("crud_grid_back"));
    lead->addWidget(back_, 0, Qt::AlignVCenter);
    if (chrome_.titleWidget) {
        lead->addWidget(chrome_.titleWidget, 1);
    } else {
        auto* title = plainLabel(chrome_.title, bar);
        title->setObjectName(QStringLiteral("crud_grid_title"));
        QFont titleFont = title->font();
        titleFont.setPixelSize(22);
        title->setFont(titleFont);
        elideLabel(title);
        lead->addWidget(title, 1);
    }
    row->setLead(lead);
    updated_ = plainLabel({}, bar);
    updated_->setObjectName(QStringLiteral("crud_grid_updated"));
    updated_->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(themeColor(ColorRole::secondary))));
    row->addAction(updated_);
    refresh_ = new QPushButton(appIcon(AppIcon::refresh, QColor(0x37, 0x47, 0x4F), 18),
                               QStringLiteral("Refresh"), bar);
    refresh_->setObjectName(QStringLiteral("crud_grid_refresh"));
    refresh_->setFlat(true);
    refresh_->setShortcut(QKeySequence::Refresh);
    // The bar's button and the notices' button take different routes: this one calls
    // refreshRequested, a notice calls quietReloadRequested.
    connect(refresh_, &QPushButton::clicked, this, [this] { refreshRequested(); });
    row->addAction(refresh_);
    for (QWidget* action : chrome_.appBarActions) {
        row->addAction(action);
    }
    return bar;
}

// Builds a fresh notice and leaves it to the caller to put it in a layout, which then gives it a
// parent. The button's showLoading argument is ignored, since the reload asked for is the quiet
// one.
QWidget* CrudGridView::errorNotice(const QString& text) {
    FullPageNotice::Options options;
    options.type = MessageType::error;
    options.message = new TitleSubtitleMessage(QStringLiteral("Error"), text);
    options.onRefresh = [this](bool) { quietReloadRequested(); };
    options.docsPage = chrome_.docsPage;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(QStringLiteral("crud_grid_error"));
    return notice;
}

QWidget* CrudGridView::emptyNotice(bool withRefresh) {
    FullPageNotice::Options options;
    options.type = MessageType::info;
    options.text = chrome_.emptyText;
    // Either a title or a subtitle is enough to build the two-line message, which then replaces
    // emptyText.
    if (!chrome_.emptyTitle.isEmpty() || !chrome_.emptySubtitle.isEmpty()) {
        options.message = new TitleSubtitleMessage(chrome_.emptyTitle, chrome_.emptySubtitle);
    }
    if (withRefresh) {
        options.onRefresh = [this](bool) { quietReloadRequested(); };
    }
    options.docsPage = chrome_.docsPage;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(QStringLiteral("crud_grid_empty"));
    return notice;
}

// The order of the tests decides the page: a first load beats an error, an error beats missing
// records, and the cards come last. With 20 records on screen a reload keeps the cards and lays
// the overlay on them, while the same reload with none shows the progress page. A pull shows
// neither.
void CrudGridView::showState(const ViewState& state) {
    state_ = state;
    QWidget* page = scroll_;
    if (state.loading && !state.pulling && !state.hasRecords) {
        page = progressPage_;
    } else if (!state.errorText.isEmpty()) {
        // The state is shown again on each paging change, so the notice is rebuilt only for a new
        // text. Otherwise its Refresh button would be replaced while the user is on it.
        if (shownError_ != state.errorText || errorPage_->layout()->count() == 0) {
            shownError_ = state.errorText;
            while (QLayoutItem* item = errorPage_->layout()->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            errorPage_->layout()->addWidget(errorNotice(state.errorText));
        }
        page = errorPage_;
    } else if (!state.hasRecords) {
        const bool withRefresh = chrome_.header == nullptr;
        if (emptyPage_->layout()->count() == 0 || emptyWithRefresh_ != withRefresh) {
            emptyWithRefresh_ = withRefresh;
            while (QLayoutItem* item = emptyPage_->layout()->takeAt(0)) {
                // The header is the screen's own widget and is used again on the card page, so
                // clearing this page drops its layout item but must not delete it.
                if (item->widget() != chrome_.header) {
                    delete item->widget();
                }
                delete item;
            }
            emptyPage_->layout()->addWidget(emptyNotice(withRefresh));
        }
        if (chrome_.header) {
            // The header stays above the empty notice.
            static_cast<QVBoxLayout*>(emptyPage_->layout())->insertWidget(0, chrome_.header);
            // Taking a widget to a new parent hides it in Qt, so it is shown explicitly after the
            // move.
            chrome_.header->show();
            static_cast<QVBoxLayout*>(emptyPage_->layout())->setContentsMargins(0, 16, 0, 0);
        }
        page = emptyPage_;
    } else if (chrome_.header && contentLayout_->indexOf(chrome_.header) < 0) {
        // The one header moves between the empty page and the top of the cards. An index below 0
        // means it is not in the card layout yet, so repeated calls leave it where it is.
        contentLayout_->insertWidget(0, chrome_.header);
        chrome_.header->show();
    }
    body_->setCurrentWidget(page);
    overlay_->setVisible(state.loading && !state.pulling && state.hasRecords);
    if (overlay_->isVisible()) {
        overlay_->raise();
    }
    moreProgress_->setVisible(state.loadingMore);
    addButton_->setVisible(state.canAdd);
    if (refresh_) {
        refresh_->setEnabled(state.canRefresh);
    }
    updateWidthDependent();
    // Comes after the add button's visibility is set, because the column's size and the list's
    // lower margin both depend on it.
    placeFloatingButtons();
}

QWidget* CrudGridView::buildCard(QWidget* title, QWidget* body, std::optional<QColor> color, bool withDelete,
                                 std::function<void()> onDelete, std::function<void()> onTap) {
    // Builds from the inside out: title line and body go into inner, which is wrapped in the
    // coloured container and then in the tappable card. Either widget may be null; without a title
    // a stretch keeps the delete button at the right edge.
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(8);
    if (title) {
        firstLine->addWidget(title, 1);
    } else {
        firstLine->addStretch(1);
    }
    if (withDelete) {
        auto* remove = new QToolButton(inner);
        remove->setObjectName(QStringLiteral("crud_grid_delete"));
        remove->setIcon(deleteIcon());
        remove->setIconSize(QSize(20, 20));
        remove->setAutoRaise(true);
        remove->setToolTip(AppLocalizations::current().commonDelete());
        remove->setFixedSize(smallIconButtonConstraints);
        // onDelete is called without a test, and calling an empty std::function throws, so
        // withDelete may be true only together with a real handler. rebuildCards derives both from
        // inputs_.remove.
        QObject::connect(remove, &QToolButton::clicked, remove, [onDelete] { onDelete(); });
        firstLine->addWidget(remove, 0, Qt::AlignTop);
    }
    column->addLayout(firstLine);
    if (body) {
        if (chrome_.showDivider) {
            auto* divider = new QFrame(inner);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: #CFD8DC;"));
            column->addSpacing(11);
            column->addWidget(divider);
            column->addSpacing(11);
        } else {
            column->addSpacing(8);
        }
        column->addWidget(body);
    }
    // Cards show names as their screens build them: any one-line text in a card is cut to the card's column
    // with its whole text as tooltip, so a long name can never push the grid off screen.
    elideLabelsIn(inner);
    auto* container = new BasicContainer(inner, color, chrome_.itemPadding, chrome_.itemRadius);
    auto* card = new TappableCard(container, std::move(onTap));
    card->setObjectName(QStringLiteral("crud_grid_card"));
    return card;
}

// The old cards are deleted through the event loop, so one whose own click handler led here is not
// destroyed while that handler runs. The QPointer test skips cards that something else has already
// deleted.
void CrudGridView::setCards(const QList<QWidget*>& cards) {
    for (const QPointer<QWidget>& card : cards_) {
        if (card) {
            cardGrid_->removeWidget(card);
            card->deleteLater();
        }
    }
    cards_.clear();
    for (QWidget* card : cards) {
        card->setParent(content_);
        cards_.append(card);
    }
    // Forgets the former column count, so that placeCards does not take the old arrangement for
    // the current one.
    placedColumns_ = 0;
    placeCards();
}

// The grid's count of cards a row by the window's width, or fewer where a card would get less than it needs
// to read: its least width with its names and figures readable.
int CrudGridView::columnsToPlace() const {
    // The columns share the width equally, so the most demanding card sets the least width for the
    // whole grid.
    int cardMinimum = 0;
    for (const QPointer<QWidget>& card : cards_) {
        if (card) {
            cardMinimum = std::max(cardMinimum, card->minimumSizeHint().width());
        }
    }
    const QMargins margins = contentLayout_->contentsMargins();
    // The wish for columns comes from the window's width, but the room is measured in the
    // viewport: 800 pixels less the two margins of 16 leave 768 for cards and gaps.
    const int available = scroll_->viewport()->width() - margins.left() - margins.right();
    return columnsThatFit(chrome_.grid.columnsFor(window()->width()), available,
                          cardGrid_->horizontalSpacing(), cardMinimum);
}

void CrudGridView::placeCards() {
    const int columns = columnsToPlace();
    // Besides saving work, this stops a loop: placing cards makes the content post a layout
    // request, which eventFilter answers by calling placeCards again. The count check makes sure
    // that every card is really in the grid before the call is skipped.
    if (columns == placedColumns_ && cardGrid_->count() == cards_.size()) {
        return;
    }
    placedColumns_ = columns;
    for (const QPointer<QWidget>& card : cards_) {
        cardGrid_->removeWidget(card);
    }
    // QGridLayout keeps columns it once had. Going from 4 columns to 2 without this reset would
    // leave the stretch of 1 on the two empty ones, and the cards would get only about half the
    // width.
    for (int c = 0; c < cardGrid_->columnCount(); ++c) {
        cardGrid_->setColumnStretch(c, 0);
    }
    const QList<QList<int>> rows = rowSlots(int(cards_.size()), columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const int index = rows.at(r).at(c);
            // A negative index marks a slot without a card, which is left empty.
            if (index >= 0) {
                // Top alignment lets a short card keep its own height beside a taller one in the
                // same row.
                cardGrid_->addWidget(cards_.at(index), r, c, Qt::AlignTop);
                cards_.at(index)->show();
            }
        }
    }
    for (int c = 0; c < columns; ++c) {
        cardGrid_->setColumnStretch(c, 1);
    }
}

// The action and the menu policy change together. Disabling the action also frees the Refresh key
// for the app bar's button, which uses the same shortcut, so the two do not compete for it.
void CrudGridView::offerPullRefresh(bool offered) {
    pullRefresh_->setEnabled(offered);
    scroll_->setContextMenuPolicy(offered ? Qt::ActionsContextMenu : Qt::DefaultContextMenu);
}

void CrudGridView::updateWidthDependent() {
    // The limit itself counts as narrow: at 700 the button and the time are hidden and the pull's
    // reload is offered, at 701 it is the other way round.
    const bool roomy = window()->width() > refreshBreakpoint;
    if (refresh_) {
        refresh_->setVisible(roomy);
        offerPullRefresh(!roomy);
    }
    if (updated_) {
        updated_->setVisible(roomy && state_.lastLoaded.has_value());
        if (state_.lastLoaded) {
            updated_->setText(QStringLiteral("Updated ") + timeWithSecondsFmt.format(*state_.lastLoaded));
            // The minimum follows the new text's width, so the text must be set first. It keeps
            // the bar's layout from squeezing the time.
            updated_->setMinimumWidth(updated_->sizeHint().width());
        }
    }
}

void CrudGridView::placeFloatingButtons() {
    fabColumn_->adjustSize();
    const QSize size = fabColumn_->sizeHint();
    // In a grid of 800 by 600 a column of 100 by 48 goes to x = 684, y = 536. The lower margin
    // below is then 48 + 16 + 16 = 80, so a list reaching the grid's bottom edge ends at 520, 16
    // above the buttons.
    fabColumn_->setGeometry(width() - size.width() - 16, height() - size.height() - 16, size.width(),
                            size.height());
    fabColumn_->raise();
    // The card list ends above the floating buttons with a gap, so that they never lie over a card, whether
    // the list is at its start or scrolled anywhere.
    const QList<QWidget*> fabs = fabColumn_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // isHidden asks whether a button itself was hidden. isVisible would be false for all of them
    // while the grid is not on screen, and the margin would be lost.
    const bool anyShown =
        std::any_of(fabs.cbegin(), fabs.cend(), [](const QWidget* fab) { return !fab->isHidden(); });
    static_cast<CardScrollArea*>(scroll_)->setViewportMargins(0, 0, 0,
                                                              anyShown ? size.height() + 16 + 16 : 0);
}

void CrudGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
    updateWidthDependent();
    placeFloatingButtons();
}

void CrudGridView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The column count and the breakpoint use the window's width, which can change while the
    // grid's own size does not, so the window is watched too. It is looked up here because the
    // grid may have been put into another window since it was built. Installing the same filter
    // again does not make it run twice.
    if (window() != this) {
        window()->installEventFilter(this);
    }
    placeCards();
    updateWidthDependent();
    placeFloatingButtons();
}

bool CrudGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Resize) {
        placeCards();
        updateWidthDependent();
    }
    // A card that asks for more room than before (its texts came in) may leave fewer cards a row, and the
    // list's own width may change with its scroll bar.
    if ((watched == content_ && event->type() == QEvent::LayoutRequest) ||
        (watched == scroll_->viewport() && event->type() == QEvent::Resize)) {
        placeCards();
    }
    // The filter merely observes: the events go on to the widgets they were meant for.
    return QWidget::eventFilter(watched, event);
}

namespace {

QString deleteTitle(const QString& itemText) {
    return QStringLiteral("Delete \"%1\"?").arg(itemText);
}
QString defaultDeleteNotice() {
    return QStringLiteral("This will be disabled or deleted.");
}
QString disableLabel() {
    return QStringLiteral("Disable");
}
QString cancelLabel() {
    return QStringLiteral("Cancel");
}

}  // namespace

// Passes on the dialog's own task, so the caller must await it and go on with the delete only when
// it yields true. An empty notice is replaced by the default sentence.
QCoro::Task<bool> confirmCrudDelete(QWidget* parent, QString itemText, QString deleteNotice) {
    ConfirmDialog::Options options;
    options.title = deleteTitle(itemText);
    options.message = deleteNotice.isEmpty() ? defaultDeleteNotice() : deleteNotice;
    options.confirmLabel = disableLabel();
    options.cancelLabel = cancelLabel();
    // A filled "Disable", yet a stray Enter keeps the record.
    options.destructive = false;
    options.cancelByDefault = true;
    return ConfirmDialog::ask(parent, std::move(options));
}

void showCrudDeleteResult(QWidget* anchor, bool deleted, const QString& errorText) {
    // A null anchor means there is nowhere to show the message, so the result is dropped quietly.
    // errorText is read only when deleted is false.
    if (!anchor) {
        return;
    }
    SnackBarMessenger::of(anchor)->showSnackBar(deleted ? QStringLiteral("Deletion successful") : errorText,
                                                deleted ? MessageType::info : MessageType::error);
}
