#pragma once

#include "core/clock.h"
#include "core/completer.h"
#include "shared/backend_error.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One page of records as a paged endpoint answers it: the records and, when the endpoint counts, the total.
template <typename T>
struct CrudPage {
    QList<T> items;
    std::optional<qint64> total;
};

// The fetch arguments as query parameters, in key order; values are written as text.
QList<QPair<QString, QString>> crudFetchQuery(const QVariantMap& args);

// The loading rules of the paginated card grid, without widgets: pages by "limit" and "offset", reloads that
// never overlap (requests made meanwhile collapse into one follow-up), the refresh cool-down, and the
// optimistic delete. The grid widget draws from its state and is told of every change.
template <typename T>
class CrudGridPaging {
public:
    using Fetch = std::function<QCoro::Task<CrudPage<T>>(QVariantMap args)>;
    using Delete = std::function<QCoro::Task<>(T item)>;

    static constexpr int defaultPageSize = 1000;
    static constexpr std::chrono::seconds refreshCoolDown{4};

    struct Options {
        Fetch fetch;
        std::optional<QList<T>> items;  // static mode: the screen holds the records, fetch is a refresh hook
        QVariantMap fetchArgs;
        std::optional<int> limit;
    };

    struct DeleteOutcome {
        bool deleted = false;
        QString errorText;
    };

    explicit CrudGridPaging(Options options)
        : options_(std::move(options)), alive_(std::make_shared<bool>(true)) {
        if (options_.items) {
            records = *options_.items;
            loading = false;
        }
    }
    ~CrudGridPaging() {
        *alive_ = false;
        if (coolDownTimer_) {
            coolDownTimer_->cancel();
        }
        // Whoever waits for the list to settle goes on once the grid is gone, never from inside its teardown.
        if (!settled_.empty()) {
            QTimer::singleShot(0, [waiting = std::move(settled_)]() mutable {
                for (Completer<bool>& settled : waiting) {
                    settled.complete(false);
                }
            });
        }
    }
    CrudGridPaging(const CrudGridPaging&) = delete;
    CrudGridPaging& operator=(const CrudGridPaging&) = delete;

    std::function<void()> onChanged;

    QList<T> records;
    bool loading = true;
    bool pulling = false;
    bool loadingMore = false;
    int pagesLoaded = 0;
    std::optional<qint64> total;
    QString errorText;
    bool inFlight = false;
    bool reloadQueued = false;
    bool queuedShowLoading = false;
    std::optional<QDateTime> lastLoaded;
    bool coolingDown = false;

    bool isStatic() const { return options_.items.has_value(); }
    std::optional<int> limit() const { return options_.limit; }
    bool canRefresh() const { return !loading && !coolingDown; }

    // "limit" (the page size, else 1000) and "offset" (pages loaded times that size), then the filters over
    // them.
    QVariantMap fetchArguments() const {
        const int size = options_.limit.value_or(defaultPageSize);
        QVariantMap args{{QStringLiteral("limit"), size}, {QStringLiteral("offset"), pagesLoaded * size}};
        for (auto it = options_.fetchArgs.cbegin(); it != options_.fetchArgs.cend(); ++it) {
            args.insert(it.key(), it.value());
        }
        return args;
    }

    // Paging by scrolling is on with a page size, once the first answer carried a total; a further page is
    // due while total / limit is at least the pages loaded. None while a reload runs: its offset would count
    // the pages of the list being replaced, and its records would be appended to the new one.
    bool wantsNextPage() const {
        if (isStatic() || !options_.limit || !total || loadingMore || inFlight || *options_.limit <= 0) {
            return false;
        }
        return *total / *options_.limit >= pagesLoaded;
    }

    QCoro::Task<> reload(bool showLoading) {
        if (inFlight) {
            queuedShowLoading = showLoading;
            reloadQueued = true;
            co_return;
        }
        const std::shared_ptr<bool> alive = alive_;
        inFlight = true;
        bool nextShowLoading = showLoading;
        for (;;) {
            co_await load(nextShowLoading);
            if (!*alive) {
                co_return;
            }
            if (!reloadQueued) {
                break;
            }
            reloadQueued = false;
            nextShowLoading = queuedShowLoading;
        }
        inFlight = false;
        reloadQueued = false;
        changed();
        for (Completer<bool>& settled : std::exchange(settled_, {})) {
            settled.complete(true);
        }
    }

    // A reload that ends only once the list stands loaded anew, answered or not: while one already runs, the
    // follow-up it queues is waited for as well.
    QCoro::Task<> reloadToEnd(bool showLoading) {
        if (!inFlight) {
            co_await reload(showLoading);
            co_return;
        }
        Completer<bool> settled;
        settled_.push_back(settled);
        co_await reload(showLoading);
        co_await settled;
    }

    QCoro::Task<> loadNextPage() {
        if (!wantsNextPage()) {
            co_return;
        }
        const std::shared_ptr<bool> alive = alive_;
        const quint64 generation = generation_;
        loadingMore = true;
        changed();
        std::optional<CrudPage<T>> page;
        try {
            QCoro::Task<CrudPage<T>> fetching = options_.fetch(fetchArguments());
            page = co_await fetching;
        } catch (...) {
            // A failed further page only stops its progress bar; scrolling to the end again retries it.
        }
        if (!*alive) {
            co_return;
        }
        // A page that arrives after a reload started belongs to the old list: it is dropped.
        if (page && generation == generation_) {
            ++pagesLoaded;
            records.append(page->items);
        }
        loadingMore = false;
        changed();
    }

    QCoro::Task<> pullDownRefresh() {
        if (inFlight) {
            co_return;
        }
        pulling = true;
        pagesLoaded = 0;
        co_await reload(true);
    }

    // The refresh button: reloads showing progress, then rests for 4 seconds. Ignored while disabled.
    QCoro::Task<> manualRefresh() {
        if (!canRefresh()) {
            co_return;
        }
        if (coolDownTimer_) {
            coolDownTimer_->cancel();
        }
        const std::shared_ptr<bool> alive = alive_;
        co_await reload(true);
        if (!*alive) {
            co_return;
        }
        coolingDown = true;
        changed();
        std::weak_ptr<bool> watch = alive_;
        coolDownTimer_ = Clock::instance().startTimer(refreshCoolDown, [this, watch] {
            if (const auto alive = watch.lock(); alive && *alive) {
                coolingDown = false;
                changed();
            }
        });
    }

    // Takes the record at the index off the list at once and sends the delete. On success a quiet reload runs
    // and is waited for; on failure the error text comes back and a quiet reload puts the record back.
    QCoro::Task<DeleteOutcome> deleteAt(qsizetype index, Delete remove) {
        if (index < 0 || index >= records.size()) {
            co_return DeleteOutcome{};
        }
        const std::shared_ptr<bool> alive = alive_;
        const T item = records.takeAt(index);
        changed();
        std::exception_ptr failure;
        try {
            QCoro::Task<> deleting = remove(item);
            co_await deleting;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive) {
            co_return DeleteOutcome{};
        }
        co_await reloadToEnd(false);
        if (failure) {
            // A delete whose answer was lost may have been done: the reload above shows which.
            co_return DeleteOutcome{false, backendWriteError(failure)};
        }
        co_return DeleteOutcome{true, {}};
    }

    // New filters from the screen reload with progress when they differ entry by entry.
    bool setFetchArgs(const QVariantMap& args) {
        if (args == options_.fetchArgs) {
            return false;
        }
        options_.fetchArgs = args;
        return true;
    }

    // Static mode: new records from the screen show at once.
    void setItems(const QList<T>& items) {
        options_.items = items;
        records = items;
        changed();
    }

private:
    void changed() {
        if (onChanged) {
            onChanged();
        }
    }

    QCoro::Task<> load(bool showLoading) {
        const std::shared_ptr<bool> alive = alive_;
        ++generation_;
        if (showLoading) {
            loading = true;
        }
        pagesLoaded = 0;
        changed();
        if (isStatic()) {
            co_await loadStatic();
            co_return;
        }
        std::optional<CrudPage<T>> page;
        std::exception_ptr failure;
        try {
            QCoro::Task<CrudPage<T>> fetching = options_.fetch(fetchArguments());
            page = co_await fetching;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive) {
            co_return;
        }
        if (page) {
            records = std::move(page->items);
            total = page->total;
            pagesLoaded = 1;
            lastLoaded = Clock::instance().now();
            errorText.clear();
        } else {
            errorText = backendFormError(failure);
        }
        loading = false;
        pulling = false;
        changed();
    }

    QCoro::Task<> loadStatic() {
        const std::shared_ptr<bool> alive = alive_;
        try {
            QCoro::Task<CrudPage<T>> hook = options_.fetch({});
            co_await hook;
        } catch (...) {
            // The hook refreshes the records elsewhere; its failure must not leave the progress on.
        }
        if (!*alive) {
            co_return;
        }
        records = options_.items.value_or(QList<T>());
        lastLoaded = Clock::instance().now();
        loading = false;
        pulling = false;
        loadingMore = false;
        changed();
    }

    Options options_;
    std::shared_ptr<bool> alive_;
    std::vector<Completer<bool>> settled_;
    quint64 generation_ = 0;
    std::shared_ptr<ClockTimer> coolDownTimer_;
};
