#pragma once

#include "core/detached_task.h"
#include "core/utilities.h"
#include "shared/crud_grid_paging.h"
#include "shared/docs_page.h"
#include "shared/ui/write_reload.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <concepts>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The page frame of the card grid, independent of the record type: app bar with "Updated" and "Refresh",
// progress, error and empty notices, the scrolling card area and the floating add button.
class CrudGridView : public QWidget {
    Q_OBJECT
public:
    struct Chrome {
        QString title;  // empty (and no title widget): no app bar
        // Shown in the app bar in place of the title text (a screen's own title lines).
        QWidget* titleWidget = nullptr;
        QList<QWidget*> appBarActions;
        QWidget* header = nullptr;
        QString emptyText;
        QString emptyTitle;
        QString emptySubtitle;
        DocsPage docsPage = DocsPage::home;
        QString addLabel;  // "New" when empty
        QString addKey;
        QList<QWidget*> extraFabs;
        GridConfiguration grid;
        int itemPadding = 16;
        int itemRadius = 8;
        bool showDivider = true;
    };

    explicit CrudGridView(Chrome chrome, QWidget* parent = nullptr);
    ~CrudGridView() override;

    // Widths above this show the last-load time and the Refresh button.
    static constexpr int refreshBreakpoint = 700;

    // The app bar (null without one). A screen may place it elsewhere, above a panel of its own between it
    // and the cards; it keeps working there for as long as the grid lives.
    QWidget* appBar() const { return appBar_; }

protected:
    struct ViewState {
        bool loading = false;
        bool pulling = false;
        bool loadingMore = false;
        bool hasRecords = false;
        QString errorText;
        std::optional<QDateTime> lastLoaded;
        bool canRefresh = true;
        bool canAdd = false;
    };

    void showState(const ViewState& state);
    // Replaces the cards; the grid owns them from now on.
    void setCards(const QList<QWidget*>& cards);
    // A card: the title line with an optional delete button, then the divider and the body.
    QWidget* buildCard(QWidget* title, QWidget* body, std::optional<QColor> color, bool withDelete,
                       std::function<void()> onDelete, std::function<void()> onTap);
    void setTotalKnown(bool known) { totalKnown_ = known; }

    virtual void refreshRequested() = 0;
    virtual void quietReloadRequested() = 0;
    virtual void addRequested() = 0;
    virtual void scrolledToEnd() = 0;
    // The pull-down reload, offered as a menu entry and the Refresh key where no app bar shows.
    virtual void pullRefreshRequested() {}

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const Chrome& chrome() const { return chrome_; }

private:
    QWidget* buildAppBar();
    // Shows the back button while the list is a pushed page that no page frame's bar leads.
    void placeCards();
    int columnsToPlace() const;
    void placeFloatingButtons();
    void updateWidthDependent();
    void offerPullRefresh(bool offered);
    QWidget* errorNotice(const QString& text);
    QWidget* emptyNotice(bool withRefresh);

    Chrome chrome_;
    ViewState state_;
    bool totalKnown_ = false;
    QWidget* appBar_ = nullptr;
    QLabel* updated_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QToolButton* back_ = nullptr;
    QAction* pullRefresh_ = nullptr;
    QStackedWidget* body_;
    QWidget* progressPage_;
    QWidget* errorPage_;
    QWidget* emptyPage_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
    QGridLayout* cardGrid_;
    QProgressBar* moreProgress_;
    QWidget* overlay_;
    QWidget* fabColumn_;
    QPushButton* addButton_ = nullptr;
    QList<QPointer<QWidget>> cards_;
    int placedColumns_ = 0;
    QString shownError_;
    bool emptyWithRefresh_ = false;
};

// Tells the card grids that a list has changed: every grid showing that list loads it again. A form saved
// from one grid reaches in this way the grid now on screen, also when the one that opened the form is gone.
class CrudListChanges : public QObject {
    Q_OBJECT
public:
    static CrudListChanges& instance();
    void notify(const QString& list) { Q_EMIT changed(list); }

Q_SIGNALS:
    void changed(const QString& list);
};

// A whole page for keeping one kind of record as cards, a page at a time. The screen supplies the fetch, the
// card content, the forms and the delete; forms are awaited and their result decides the reload.
template <typename T>
class GenericCrudGridPagination : public CrudGridView {
public:
    struct Inputs {
        typename CrudGridPaging<T>::Fetch fetch;
        std::function<std::pair<QWidget*, QWidget*>(const T&)> titleAndBody;  // body may be null
        std::function<QString(const T&)> itemText;  // the record's text form in the delete confirmation
        std::optional<QList<T>> items;
        QVariantMap fetchArgs;
        std::optional<int> limit;
        std::function<QCoro::Task<QVariant>(std::optional<T>)> itemForm;  // a null result is "none"
        std::function<QCoro::Task<QVariant>(QList<T>)> addForm;
        bool reloadAfterForm = false;
        // Names the list the grid shows; a form saved from it reloads every grid of this name.
        QString listKey;
        std::function<QCoro::Task<>(T)> remove;  // the delete request
        QString deleteNotice;
        std::function<std::optional<QColor>(const T&)> itemColor;
    };

    GenericCrudGridPagination(Inputs inputs, Chrome chrome, QWidget* parent = nullptr)
        : CrudGridView(std::move(chrome), parent),
          inputs_(std::move(inputs)),
          paging_(std::make_unique<CrudGridPaging<T>>(typename CrudGridPaging<T>::Options{
              inputs_.fetch, inputs_.items, inputs_.fetchArgs, inputs_.limit})) {
        paging_->onChanged = [this] { refreshView(); };
        if (!inputs_.listKey.isEmpty()) {
            connect(&CrudListChanges::instance(), &CrudListChanges::changed, this,
                    [this](const QString& list) {
                        if (list == inputs_.listKey) {
                            startTask(paging_->reload(true));
                        }
                    });
        }
        // A write of unknown outcome made from this grid or a form over it shows its result here.
        setWriteReload(this, [this] { return paging_->reloadToEnd(true); });
        refreshView();
        if (!paging_->isStatic()) {
            startTask(paging_->reload(true));
        }
    }

    CrudGridPaging<T>& paging() { return *paging_; }

    // New filters: a reload with progress when they differ.
    void setFetchArgs(const QVariantMap& args) {
        if (paging_->setFetchArgs(args)) {
            startTask(paging_->reload(true));
        }
    }
    void setItems(const QList<T>& items) { paging_->setItems(items); }
    // Connect the screen's change notifier here: every change asks for a quiet reload.
    void onRefreshSignal() { startTask(paging_->reload(false)); }
    QCoro::Task<> pullDownRefresh() { return paging_->pullDownRefresh(); }

protected:
    void refreshRequested() override { startTask(paging_->manualRefresh()); }
    void quietReloadRequested() override { startTask(paging_->reload(false)); }
    void scrolledToEnd() override { startTask(paging_->loadNextPage()); }
    void pullRefreshRequested() override { startTask(paging_->pullDownRefresh()); }
    void addRequested() override {
        if (inputs_.addForm) {
            startTask(openAddForm());
        } else if (inputs_.itemForm) {
            startTask(openItemForm(std::nullopt));
        }
    }

private:
    // Tasks start at once and finish on their own; the grid guards itself after every wait.
    static void startTask(QCoro::Task<>&& task) { detach(std::move(task), "A card grid task"); }

    void refreshView() {
        const CrudGridPaging<T>& p = *paging_;
        setTotalKnown(!p.isStatic() && p.total.has_value());
        if (!cardsBuilt_ || !sameRecords(p.records, shownRecords_)) {
            shownRecords_ = p.records;
            cardsBuilt_ = true;
            rebuildCards();
        }
        showState(ViewState{p.loading, p.pulling, p.loadingMore, !p.records.isEmpty(), p.errorText,
                            p.lastLoaded, p.canRefresh(), bool(inputs_.addForm || inputs_.itemForm)});
    }

    void rebuildCards() {
        QList<QWidget*> cards;
        for (qsizetype i = 0; i < shownRecords_.size(); ++i) {
            const T& item = shownRecords_.at(i);
            auto [title, body] = inputs_.titleAndBody(item);
            std::optional<QColor> color = inputs_.itemColor ? inputs_.itemColor(item) : std::nullopt;
            std::function<void()> onDelete;
            if (inputs_.remove) {
                onDelete = [this, item, i] { startTask(confirmAndDelete(item, i)); };
            }
            std::function<void()> onTap;
            if (inputs_.itemForm) {
                onTap = [this, item] { startTask(openItemForm(item)); };
            }
            cards.append(buildCard(title, body, color, bool(inputs_.remove), onDelete, onTap));
        }
        setCards(cards);
    }

    // The grid may be gone by the time the form closes (its screen built it again): what the reload needs is
    // read before.
    QCoro::Task<> openItemForm(std::optional<T> item) {
        QPointer<CrudGridView> self(this);
        const QString listKey = inputs_.listKey;
        const bool reloadAfterForm = inputs_.reloadAfterForm;
        QCoro::Task<QVariant> form = inputs_.itemForm(std::move(item));
        const QVariant result = co_await form;
        // A named list reloads in every grid that shows it; an unnamed one in this grid, while it lives.
        if (!listKey.isEmpty() && (!result.isNull() || reloadAfterForm)) {
            CrudListChanges::instance().notify(listKey);
        } else if (self && (!result.isNull() || reloadAfterForm)) {
            co_await paging_->reload(true);
        }
    }

    QCoro::Task<> openAddForm() {
        QPointer<CrudGridView> self(this);
        const QString listKey = inputs_.listKey;
        const bool reloadAfterForm = inputs_.reloadAfterForm;
        QCoro::Task<QVariant> form = inputs_.addForm(paging_->records);
        const QVariant result = co_await form;
        const bool accepted = result.typeId() == QMetaType::Bool && result.toBool();
        if (!listKey.isEmpty() && (accepted || reloadAfterForm)) {
            CrudListChanges::instance().notify(listKey);
        } else if (self && (accepted || reloadAfterForm)) {
            co_await paging_->reload(true);
        }
    }

    QCoro::Task<> confirmAndDelete(T item, qsizetype shownIndex);

    // Records without equality are rebuilt on every change.
    static bool sameRecords(const QList<T>& a, const QList<T>& b) {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return false;
        }
    }

    // The record's place in the list now: the first equal one, else the card's place while it still fits.
    qsizetype indexNow(const T& item, qsizetype shownIndex) const {
        if constexpr (std::equality_comparable<T>) {
            return paging_->records.indexOf(item);
        } else {
            return shownIndex < paging_->records.size() ? shownIndex : -1;
        }
    }

    Inputs inputs_;
    std::unique_ptr<CrudGridPaging<T>> paging_;
    QList<T> shownRecords_;
    bool cardsBuilt_ = false;
};

// The confirmation of a delete ("Delete "<text>"?", the notice, "Cancel" and "Disable"); true when confirmed.
QCoro::Task<bool> confirmCrudDelete(QWidget* parent, QString itemText, QString deleteNotice);
// The snack bars of the grid's delete: "Deletion successful", or the error text.
void showCrudDeleteResult(QWidget* anchor, bool deleted, const QString& errorText);

template <typename T>
QCoro::Task<> GenericCrudGridPagination<T>::confirmAndDelete(T item, qsizetype shownIndex) {
    QPointer<CrudGridView> self(this);
    const QString text = inputs_.itemText ? inputs_.itemText(item) : QString();
    QCoro::Task<bool> asking = confirmCrudDelete(this, text, inputs_.deleteNotice);
    const bool confirmed = co_await asking;
    if (!confirmed || !self) {
        co_return;
    }
    const qsizetype index = indexNow(item, shownIndex);
    QCoro::Task<typename CrudGridPaging<T>::DeleteOutcome> deleting =
        paging_->deleteAt(index, inputs_.remove);
    const auto outcome = co_await deleting;
    if (!self || index < 0) {
        co_return;
    }
    showCrudDeleteResult(this, outcome.deleted, outcome.errorText);
}
