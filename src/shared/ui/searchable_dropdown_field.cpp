/*
 * Implements a form field as a button that opens a popup with a search box and a list, built on
 * the first opening. Fixed entries are filled in once and then hidden or shown by filter, and the
 * choice is kept as a key. With an asynchronous source, scheduleSearch starts a timer, runSearch
 * awaits the answer and replaces the offered entries, and the chosen entry is stored apart so that
 * it survives their replacement. A generation number marks the search that counts, and a shared
 * flag tells late callbacks whether the field still exists. Choices made by mouse or Enter pass
 * through choose to setCurrentKey, which updates the button and reports the edit.
 */
#include "shared/ui/searchable_dropdown_field.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Each list row carries its entry's key under this role, so entries with equal labels stay
// distinct.
constexpr int kKeyRole = Qt::UserRole;

// The field's face: the chosen entry at the left, the drop-down arrow at the right edge.
class DropdownButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        const QColor color =
            themeColor(isEnabled() ? ColorRole::onSurfaceVariant : ColorRole::outlineVariant);
        // The arrow is 24 wide and starts 32 from the right edge, leaving 8 free: on a button 200
        // by 40 it is drawn at 168, 8. The 36 pixels of right padding in buttonSheet keep the
        // label clear of it.
        painter.drawPixmap(width() - 32, (height() - 24) / 2,
                           appIconPixmap(AppIcon::arrowDropDown, color, 24, devicePixelRatioF()));
    }
};

QString buttonSheet(ColorRole textColor) {
    return FormTextField::inputStyleSheet(QStringLiteral("QPushButton")) +
           QStringLiteral(
               "QPushButton { text-align: left; color: %1; padding-right: 36px; outline: none; }"
               "QPushButton:focus { padding-right: 35px; }")
               .arg(themeColorName(textColor));
}
}  // namespace

SearchableDropdownField::SearchableDropdownField(FormState* form, const QString& name, Options options,
                                                 QWidget* parent)
    : FormField(form, name, parent),
      items_(std::move(options.items)),
      hint_(options.hint),
      button_(new DropdownButton),
      asyncItems_(std::move(options.asyncItems)),
      asyncDelay_(options.asyncDelay),
      describe_(std::move(options.describe)) {
    button_->setObjectName(name + QStringLiteral("_input"));
    button_->setFont(themeFont(TextRole::bodyLarge));
    button_->setMinimumHeight(40);
    button_->setStyleSheet(buttonSheet(ColorRole::onSurfaceVariant));
    // Lets eventFilter open the menu from keys pressed on the closed field.
    button_->installEventFilter(this);
    setValidator(std::move(options.validator));
    setInput(button_, options.label);
    setFocusProxy(button_);
    connect(button_, &QPushButton::clicked, this, [this] { openMenu(); });
    // With a source the initial key is ignored and the initial item counts; with fixed entries it
    // is the reverse, and an unknown key leaves the field empty. The members are set directly
    // rather than through the setters, so the starting value does not call onEdited.
    if (asyncItems_) {
        chosen_ = options.initialItem;
        currentKey_ = chosen_ ? chosen_->key : QString();
    } else if (itemOf(options.initialKey)) {
        currentKey_ = options.initialKey;
    }
    updateButton();
}

// The flag is cleared first. A search still waiting holds its own reference to it and can read it
// after the field is gone.
SearchableDropdownField::~SearchableDropdownField() {
    *alive_ = false;
    if (searchTimer_) {
        searchTimer_->cancel();
    }
}

std::optional<DropdownItem> SearchableDropdownField::currentItem() const {
    if (asyncItems_) {
        return chosen_;
    }
    const DropdownItem* item = itemOf(currentKey_);
    return item ? std::optional<DropdownItem>(*item) : std::nullopt;
}

// With fixed entries only the item's key is used, so an item that is not among them clears the
// field. This setter and setCurrentKey each forward to the other in opposite modes, so the calls
// cannot loop.
void SearchableDropdownField::setCurrentItem(const std::optional<DropdownItem>& item) {
    if (!asyncItems_) {
        setCurrentKey(item ? item->key : QString());
        return;
    }
    chosen_ = item;
    // Kept in step with the chosen entry because filter finds the row to highlight by this key.
    currentKey_ = item ? item->key : QString();
    updateButton();
    onEdited();
}

QString SearchableDropdownField::searchError() const {
    // Tests the label's own hidden flag, so the text of a failed search is still reported after
    // the menu has closed.
    return error_ && !error_->isHidden() ? error_->text() : QString();
}

// Returns a pointer into items_, valid until that list is replaced or cleared. An empty key stands
// for no choice and matches nothing; among duplicate keys the first entry wins.
const DropdownItem* SearchableDropdownField::itemOf(const QString& key) const {
    if (key.isEmpty()) {
        return nullptr;
    }
    for (const DropdownItem& item : items_) {
        if (item.key == key) {
            return &item;
        }
    }
    return nullptr;
}

void SearchableDropdownField::updateButton() {
    const std::optional<DropdownItem> current = currentItem();
    const DropdownItem* item = current ? &*current : nullptr;
    button_->setText(item ? item->label : hint_);
    button_->setStyleSheet(buttonSheet(item ? ColorRole::onSurface : ColorRole::onSurfaceVariant));
}

void SearchableDropdownField::setCurrentKey(const QString& key) {
    if (asyncItems_) {
        // With a source a bare key can be resolved only among the entries last offered; another
        // key clears the field.
        const DropdownItem* offered = itemOf(key);
        setCurrentItem(offered ? std::optional<DropdownItem>(*offered) : std::nullopt);
        return;
    }
    currentKey_ = itemOf(key) ? key : QString();
    updateButton();
    onEdited();
}

QVariant SearchableDropdownField::rawValue() const {
    const std::optional<DropdownItem> item = currentItem();
    return item ? item->data : QVariant();
}

// Counterpart of carryValue: a carried key returns through the text branch, carried data through
// describe_. With a source but no describe_, the field is cleared.
void SearchableDropdownField::setRawValue(const QVariant& value) {
    if (asyncItems_) {
        setCurrentItem(value.isValid() && describe_ ? describe_(value) : std::nullopt);
        return;
    }
    // Text is taken as a key without comparing it to the entries' data.
    if (value.typeId() == QMetaType::QString) {
        setCurrentKey(value.toString());
        return;
    }
    // Other values choose the first entry with equal data, and clear the field when there is none.
    for (const DropdownItem& item : items_) {
        if (item.data == value) {
            setCurrentKey(item.key);
            return;
        }
    }
    setCurrentKey(QString());
}

QVariant SearchableDropdownField::carryValue() const {
    return asyncItems_ ? rawValue() : QVariant(currentKey_);
}

void SearchableDropdownField::focusInput() {
    button_->setFocus(Qt::OtherFocusReason);
}

void SearchableDropdownField::showErrorState(bool hasError) {
    button_->setProperty("hasError", hasError);
    // A style sheet does not notice a changed dynamic property by itself; polishing again makes it
    // match its rules against the new value.
    button_->style()->unpolish(button_);
    button_->style()->polish(button_);
}

void SearchableDropdownField::buildMenu() {
    menu_ = new QFrame(this, Qt::Popup);
    menu_->setObjectName(name() + QStringLiteral("_menu"));
    menu_->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 4px; }")
                             .arg(menu_->objectName(), themeColorName(ColorRole::surfaceContainerLowest),
                                  themeColorName(ColorRole::outlineVariant)));
    auto* layout = new QVBoxLayout(menu_);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    search_ = new QLineEdit;
    search_->setObjectName(name() + QStringLiteral("_search"));
    search_->setPlaceholderText(AppLocalizations::current().commonSearch());
    search_->addAction(appIcon(AppIcon::search, themeColor(ColorRole::onSurfaceVariant)),
                       QLineEdit::LeadingPosition);
    search_->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid black; border-radius: 4px; padding: 6px 8px; background: white; }"));
    search_->installEventFilter(this);
    list_ = new QListWidget;
    list_->setObjectName(name() + QStringLiteral("_list"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFont(themeFont(TextRole::bodyLarge));
    list_->setStyleSheet(QStringLiteral("QListWidget::item { padding: 6px 8px; border-radius: 4px; }"
                                        "QListWidget::item:selected { background: %1; color: %2; }")
                             .arg(themeColorName(ColorRole::secondaryContainer),
                                  themeColorName(ColorRole::onSecondaryContainer)));
    fillList(items_);
    layout->addWidget(search_);
    // These two widgets exist only with a source, so code shared by both modes has to check them
    // for null.
    if (asyncItems_) {
        progress_ = new BaseProgressIndicator(24);
        progress_->setObjectName(name() + QStringLiteral("_progress"));
        progress_->hide();
        layout->addWidget(progress_, 0, Qt::AlignHCenter);
        error_ = new QLabel;
        error_->setObjectName(name() + QStringLiteral("_error"));
        error_->setTextFormat(Qt::PlainText);
        error_->setWordWrap(true);
        error_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
        error_->hide();
        layout->addWidget(error_);
    }
    layout->addWidget(list_);
    if (asyncItems_) {
        // textEdited reports typing but not setText, so the text set by openMenu does not start a
        // second, delayed search beside the immediate one. Fixed entries use textChanged, which
        // reports both.
        connect(search_, &QLineEdit::textEdited, this,
                [this](const QString& text) { scheduleSearch(text, asyncDelay_); });
    } else {
        connect(search_, &QLineEdit::textChanged, this, &SearchableDropdownField::filter);
    }
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* entry) { choose(entry->data(kKeyRole).toString()); });
}

void SearchableDropdownField::fillList(const QList<DropdownItem>& items) {
    list_->clear();
    for (const DropdownItem& item : items) {
        // Passing the list as parent also appends the row and gives the list ownership; clear()
        // above deletes the former rows.
        auto* entry = new QListWidgetItem(item.label, list_);
        entry->setData(kKeyRole, item.key);
        entry->setToolTip(plainToolTip(item.label));
    }
}

// Each call restarts the wait: with a delay of 550 ms, keystrokes at 0, 300 and 600 ms lead to one
// search, at 1150 ms.
void SearchableDropdownField::scheduleSearch(const QString& text, std::chrono::milliseconds delay) {
    if (searchTimer_) {
        searchTimer_->cancel();
    }
    // Superseded from now on: an answer still on its way for an older text is dropped.
    ++searchGeneration_;
    // The timer callback holds the flag weakly and checks it before it touches the field, which
    // may have been destroyed meanwhile.
    const std::weak_ptr<bool> watch = alive_;
    searchTimer_ = Clock::instance().startTimer(delay, [this, watch, text] {
        if (const auto alive = watch.lock(); alive && *alive) {
            // The returned task is not kept; a QCoro task starts at once and runs on without its
            // handle.
            runSearch(text);
        }
    });
}

void SearchableDropdownField::setSearching(bool searching) {
    searching_ = searching;
    if (progress_) {
        progress_->setVisible(searching);
    }
}

// The text is taken by value because the coroutine outlives the caller's string while it waits.
QCoro::Task<> SearchableDropdownField::runSearch(QString text) {
    // Takes a number of its own: opening the menu raises the count to 1 and its search to 2; a key
    // typed before the answer makes it 3, so the answer to 2 is dropped.
    const quint64 generation = ++searchGeneration_;
    const std::shared_ptr<bool> alive = alive_;
    setSearching(true);
    error_->hide();
    std::optional<QList<DropdownItem>> answer;
    QString failure;
    try {
        answer = co_await asyncItems_(text);
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    // The flag must be tested before the generation, which is a member and unreadable once the
    // field is destroyed. A superseded search leaves the progress indicator to the newer one.
    if (!*alive || generation != searchGeneration_) {
        co_return;
    }
    setSearching(false);
    if (!answer) {
        error_->setText(failure);
        error_->show();
        // A failure empties the offered entries, but the chosen entry stays, being stored
        // separately.
        items_.clear();
        fillList(items_);
        co_return;
    }
    items_ = *answer;
    fillList(items_);
    // Hides nothing here; it highlights the chosen entry's row, or else the first one.
    filter(QString());
}

void SearchableDropdownField::openMenu(const QString& search) {
    if (!menu_) {
        buildMenu();
    }
    search_->setText(search);
    if (asyncItems_) {
        scheduleSearch(search, std::chrono::milliseconds(0));
    }
    // Needed even after setText, which emits no textChanged when the text stays the same, while
    // the chosen key may have changed since the last opening.
    filter(search);
    int shownRows = 0;
    for (int row = 0; row < list_->count(); ++row) {
        shownRows += list_->item(row)->isHidden() ? 0 : 1;
    }
    // An empty list still gets the height of one row, and beyond eight rows the list scrolls.
    const int rows = std::clamp(shownRows, 1, 8);
    const int listHeight = rows * std::max(list_->sizeHintForRow(0), 28) + 4;
    // The 24 covers the layout's top and bottom margins and one gap of 8 each. With three rows of
    // 30 and a search box of 32 the menu is 94 + 32 + 24 = 150 high.
    const int height = std::min(kMenuMaxHeight, search_->sizeHint().height() + listHeight + 24);
    menu_->resize(std::max(button_->width(), 240), height);
    QPoint position = button_->mapToGlobal(QPoint(0, button_->height() + 2));
    if (QScreen* screen = button_->screen()) {
        const QRect available = screen->availableGeometry();
        // A menu that would run past the screen's usable area opens above the button instead: with
        // the button's top at 900, a height of 40 and a menu of 150, it would start at 942 and end
        // at 1092; past a bottom of 1079 it moves to 748.
        if (position.y() + height > available.bottom()) {
            position.setY(button_->mapToGlobal(QPoint(0, 0)).y() - height - 2);
        }
    }
    menu_->move(position);
    menu_->show();
    search_->setFocus(Qt::PopupFocusReason);
}

bool SearchableDropdownField::isMenuOpen() const {
    return menu_ && menu_->isVisible();
}

// Hides rows rather than removing them, so a shorter text brings them back. Outer spaces and case
// are ignored: " AN " keeps Banana and Mango, and highlights Mango if it is the chosen entry,
// otherwise Banana as the first shown.
void SearchableDropdownField::filter(const QString& text) {
    QListWidgetItem* firstShown = nullptr;
    QListWidgetItem* currentShown = nullptr;
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* entry = list_->item(row);
        // The asynchronous source has chosen its entries itself.
        const bool shown = asyncItems_ || entry->text().contains(text.trimmed(), Qt::CaseInsensitive);
        entry->setHidden(!shown);
        if (shown && !firstShown) {
            firstShown = entry;
        }
        if (shown && entry->data(kKeyRole).toString() == currentKey_) {
            currentShown = entry;
        }
    }
    // With no row shown this clears the current row, so Enter finds nothing to choose.
    list_->setCurrentItem(currentShown ? currentShown : firstShown);
    if (list_->currentItem()) {
        list_->scrollToItem(list_->currentItem());
    }
}

void SearchableDropdownField::choose(const QString& key) {
    if (menu_) {
        menu_->hide();
    }
    setCurrentKey(key);
    button_->setFocus(Qt::PopupFocusReason);
}

bool SearchableDropdownField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return FormField::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == search_) {
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || key->key() == Qt::Key_PageDown ||
            key->key() == Qt::Key_PageUp) {
            // The list moves its current row while the keyboard focus stays in the search box, so
            // typing can go on.
            QApplication::sendEvent(list_, event);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && list_->currentItem() &&
            !list_->currentItem()->isHidden()) {
            choose(list_->currentItem()->data(kKeyRole).toString());
            return true;
        }
    } else if (watched == button_) {
        // Typing on the closed field opens the menu with the typed text as the search.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Space) {
            openMenu();
            return true;
        }
        // Only a plain letter or digit starts a search this way; combinations with modifiers go to
        // the base class. The typed character becomes the search text, so it is not lost.
        if (!key->text().isEmpty() && key->text().at(0).isLetterOrNumber() &&
            key->modifiers() == Qt::NoModifier) {
            openMenu(key->text());
            return true;
        }
    }
    return FormField::eventFilter(watched, event);
}
