#include "shared/ui/write_reload.h"

#include "core/http_client.h"
#include "router/ui/navigator.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

#include <tuple>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcWriteReload, "dovrel.writereload")

const QString kHolderName = QStringLiteral("dovrel_write_reload");

// Kept as a child of the view it reloads, so that it goes with it. Found by its name and type (it has no
// meta-object of its own, so qobject_cast would take any object for it).
class WriteReloadHolder : public QObject {
public:
    WriteReloadHolder(QWidget* view, std::function<QCoro::Task<>()> reload)
        : QObject(view), reload(std::move(reload)) {
        setObjectName(kHolderName);
    }

    std::function<QCoro::Task<>()> reload;
};

QList<WriteReloadHolder*> holdersIn(QObject* root, Qt::FindChildOptions options) {
    QList<WriteReloadHolder*> holders;
    for (QObject* child : root->findChildren<QObject*>(kHolderName, options)) {
        if (auto* holder = dynamic_cast<WriteReloadHolder*>(child)) {
            holders.append(holder);
        }
    }
    return holders;
}

WriteReloadHolder* holderOf(QWidget* view) {
    const QList<WriteReloadHolder*> holders = holdersIn(view, Qt::FindDirectChildrenOnly);
    return holders.isEmpty() ? nullptr : holders.first();
}

// The page of a navigation stack that holds the widget (a window, such as a dialog, through the widget it was
// opened from), with its stack; none outside every stack.
std::pair<QWidget*, Navigator*> stackPageOf(QWidget* widget) {
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(at->parentWidget())) {
            return {at, navigator};
        }
    }
    return {nullptr, nullptr};
}

// Whether the view shows when its page does: nothing between them was hidden on purpose (a tab not chosen, a
// closed dialog). A page covered by another or not yet shown leaves its views shown in this sense.
bool shownWithin(const QWidget* view, const QWidget* page) {
    for (const QWidget* at = view; at && at != page; at = at->parentWidget()) {
        if (at->isHidden() && at->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return false;
        }
    }
    return true;
}

// The reloads declared on the page whose views show there.
std::vector<std::function<QCoro::Task<>()>> shownReloads(QWidget* page) {
    std::vector<std::function<QCoro::Task<>()>> reloads;
    for (WriteReloadHolder* holder : holdersIn(page, Qt::FindChildrenRecursively)) {
        auto* view = qobject_cast<QWidget*>(holder->parent());
        if (view && holder->reload && shownWithin(view, page)) {
            reloads.push_back(holder->reload);
        }
    }
    return reloads;
}

// The stack's pages from the top down.
QList<QWidget*> pagesTopDown(const Navigator* navigator) {
    QList<QWidget*> pages;
    const QList<Navigator::Pushed>& pushed = navigator->pushedPages();
    for (auto it = pushed.rbegin(); it != pushed.rend(); ++it) {
        if (it->page) {
            pages.append(it->page);
        }
    }
    if (navigator->basePage()) {
        pages.append(navigator->basePage());
    }
    return pages;
}

std::vector<std::function<QCoro::Task<>()>> reloadsAround(QWidget* origin) {
    auto [page, navigator] = stackPageOf(origin);
    while (page && navigator) {
        const QList<QWidget*> pages = pagesTopDown(navigator);
        for (qsizetype i = std::max<qsizetype>(0, pages.indexOf(page)); i < pages.size(); ++i) {
            auto reloads = shownReloads(pages.at(i));
            if (!reloads.empty()) {
                return reloads;
            }
        }
        std::tie(page, navigator) = stackPageOf(navigator);
    }
    // Outside every stack (a dialog opened from the window itself): what the main window shows.
    QWidget* window = origin ? origin->window() : nullptr;
    while (window && window->parentWidget()) {
        window = window->parentWidget()->window();
    }
    return window ? shownReloads(window) : std::vector<std::function<QCoro::Task<>()>>{};
}

}  // namespace

void setWriteReload(QWidget* view, std::function<QCoro::Task<>()> reload) {
    if (!view) {
        return;
    }
    if (WriteReloadHolder* holder = holderOf(view)) {
        holder->reload = std::move(reload);
    } else {
        new WriteReloadHolder(view, std::move(reload));
    }
}

QCoro::Task<> reloadAfterUnknownWrite(QWidget* origin) {
    // The functions are copied here: the views (and their holders) may go while their loads run.
    const std::vector<std::function<QCoro::Task<>()>> reloads = reloadsAround(origin);
    qCDebug(lcWriteReload) << "a write of unknown outcome reloads" << reloads.size() << "views";
    // Every load starts at once and runs side by side; each one reports its own failure on its view.
    std::vector<QCoro::Task<>> loads;
    loads.reserve(reloads.size());
    for (const auto& reload : reloads) {
        loads.push_back(reload());
    }
    for (QCoro::Task<>& load : loads) {
        try {
            co_await std::move(load);
        } catch (const std::exception& error) {
            qCWarning(lcWriteReload) << "a reload after a write of unknown outcome failed:" << error.what();
        } catch (...) {
            qCWarning(lcWriteReload) << "a reload after a write of unknown outcome failed";
        }
    }
}

QCoro::Task<bool> reloadIfUnknownWrite(QWidget* origin, std::exception_ptr failure) {
    if (!isUnknownWriteOutcome(failure)) {
        co_return false;
    }
    co_await reloadAfterUnknownWrite(origin);
    co_return true;
}

QCoro::Task<> reportFailedWrite(QWidget* origin, std::exception_ptr failure) {
    if (origin) {
        showSnackBar(origin, backendWriteError(failure), MessageType::error);
    }
    co_await reloadIfUnknownWrite(origin, std::move(failure));
}
