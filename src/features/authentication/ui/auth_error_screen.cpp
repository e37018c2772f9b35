#include "features/authentication/ui/auth_error_screen.h"
#include "core/detached_task.h"

#include "app_localizations.h"
#include "router/ui/app_router.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/max_width_layout.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

AuthErrorScreen::AuthErrorScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("auth_error_screen"));
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addStretch(1);
    // At most 480 wide but as tall as the wrapped text needs in any language: a fixed width with a centring
    // alignment would give the text the height of its unwrapped size hint and cut it.
    auto* message = new TitleSubtitleMessage(l10n.authErrorTitle(), l10n.authErrorBody());
    column->addWidget(withMaxWidth(message, 480));
    auto* button = new QPushButton(l10n.authErrorDeleteCache(), this);
    button->setObjectName(QStringLiteral("auth_error_delete_cache"));
    styleFilledButton(button);
    connect(button, &QPushButton::clicked, this, [this] { detach(deleteCache(), "deleteCache"); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QCoro::Task<> AuthErrorScreen::deleteCache() {
    QPointer<AuthErrorScreen> self(this);
    UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    co_await SessionTokenStore::instance().remove();
    if (!self) {
        co_return;
    }
    co_await session.getUserInfo();
    if (self) {
        if (AppRouter* router = AppRouter::instance()) {
            router->go(QStringLiteral("/"));
        }
    }
}
