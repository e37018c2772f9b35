/*
 * Loads the hall add-on products and keeps them where the screens below can find them through
 * their parent chain. One stacked layout shows the progress page, the child screen or the failure
 * notice. fetchHalls() switches between them, and the notice built by showFailure() runs
 * fetchHalls() again. The child exists from the start, so until the first load succeeds a lookup
 * from it reaches the shell but gets null.
 */
#include "features/hall_reservations/ui/hall_inherited_widget.h"

#include "core/detached_task.h"
#include "features/hall_reservations/hall_service.h"
#include "shared/docs_page.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/progress_indicators.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStackedLayout>

namespace {
Q_LOGGING_CATEGORY(lcHallShell, "dovrel.hall")
}

const HallInheritedWidget* HallInheritedWidget::maybeOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* shell = qobject_cast<const HallInheritedWidgetStateful*>(w)) {
            // The search ends at the nearest shell even when that one has no value yet. The
            // pointer leads into the shell's own value_, so it must not outlive the shell.
            return shell->value() ? &*shell->value() : nullptr;
        }
    }
    return nullptr;
}

HallInheritedWidgetStateful::HallInheritedWidgetStateful(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), progress_(new ScaffoldProgress) {
    setObjectName(QStringLiteral("hall_shell"));
    stack_ = new QStackedLayout(this);
    stack_->addWidget(progress_);
    stack_->addWidget(child_);
    stack_->setCurrentWidget(progress_);
    detach(fetchHalls(), "Loading the hall add-ons");
}

QCoro::Task<> HallInheritedWidgetStateful::fetchHalls() {
    qCDebug(lcHallShell) << "Fetch halls master data & hall product addons";
    QPointer<HallInheritedWidgetStateful> self(this);
    stack_->setCurrentWidget(progress_);
    try {
        QList<Product> addons = co_await HallService::fetchAddons();
        // The shell may have been destroyed during the wait, so no member is touched before this
        // check.
        if (!self) {
            co_return;
        }
        value_ = HallInheritedWidget{std::move(addons)};
        stack_->setCurrentWidget(child_);
    } catch (...) {
        if (self) {
            showFailure();
        }
    }
}

void HallInheritedWidgetStateful::showFailure() {
    if (!failure_) {
        failure_ = loadFailedNotice([this](bool) { detach(fetchHalls(), "Loading the hall add-ons"); },
                                    DocsPage::eventSpaces);
        failure_->setObjectName(QStringLiteral("hall_shell_failed"));
        stack_->addWidget(failure_);
    }
    stack_->setCurrentWidget(failure_);
}
