/*
 * Switches a credit page between a progress view, a failure notice and its content, with a thin
 * bar on top for quiet reloads. startLoad() opens a load, and showContent() or showFailed() ends
 * it. The refresh button, F5 and the retry all call the page's own reload callback, so the body
 * never decides what is fetched.
 */
#include "features/credit/ui/credit_page_body.h"

#include "app_localizations.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

QString creditMoneyCountry(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    if (session && session->userConfig()) {
        return session->userConfig()->orgCountry;
    }
    // Amounts are formatted for the US as long as no user configuration is available.
    return QStringLiteral("US");
}

QWidget* creditEmptyNotice(MessageType type, const QString& title, const QString& body, const QString& name) {
    FullPageNotice::Options options;
    options.type = type;
    options.message = new TitleSubtitleMessage(title, body);
    options.docsPage = DocsPage::creditAccounts;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(name);
    return notice;
}

CreditPageBody::CreditPageBody(QWidget* content, DocsPage docsPage, Reload reload, QWidget* parent)
    : QWidget(parent),
      stack_(new QStackedWidget),
      progress_(new FullScreenProgress),
      failedHolder_(new QWidget),
      content_(content),
      reloading_(new QProgressBar),
      docsPage_(docsPage),
      reload_(std::move(reload)) {
    setObjectName(QStringLiteral("credit_page_body"));
    reloading_->setObjectName(QStringLiteral("credit_page_reloading"));
    // An empty range makes the bar run without a percentage, as the progress of a request is not
    // known.
    reloading_->setRange(0, 0);
    reloading_->setTextVisible(false);
    reloading_->setFixedHeight(3);
    reloading_->hide();
    new QVBoxLayout(failedHolder_);
    failedHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(progress_);
    stack_->addWidget(failedHolder_);
    stack_->addWidget(content_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(reloading_);
    column->addWidget(stack_, 1);

    // Created here but not placed in this layout: the page puts it among the actions of its title
    // bar.
    refreshButton_ = new QPushButton(appIcon(AppIcon::refresh, themeColor(ColorRole::primary), 18),
                                     AppLocalizations::of(this).commonRefresh());
    refreshButton_->setObjectName(QStringLiteral("credit_refresh"));
    refreshButton_->setToolTip(QStringLiteral("F5"));
    styleTextButton(refreshButton_);
    connect(refreshButton_, &QPushButton::clicked, this, [this] { reload_(false); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works wherever the focus is in the window, even outside this body.
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] { reload_(false); });
}

int CreditPageBody::startLoad(bool showLoading) {
    // Each load gets its own number, so an older one can be told from the latest: if a load with
    // number 4 is still running when 5 starts, 4 no longer matches.
    ++latestLoad_;
    if (showLoading || failed_) {
        // A quiet reload after a failure still shows progress in place of the stale notice.
        loading_ = true;
        stack_->setCurrentWidget(progress_);
    }
    // The bar is only for quiet reloads. One started during a full load finds loading_ still set,
    // so the progress view stays and no bar is added.
    reloading_->setVisible(!loading_);
    return latestLoad_;
}

void CreditPageBody::showContent() {
    loading_ = false;
    failed_ = false;
    reloading_->hide();
    stack_->setCurrentWidget(content_);
}

void CreditPageBody::showFailed() {
    loading_ = false;
    failed_ = true;
    reloading_->hide();
    QLayout* holder = failedHolder_->layout();
    // Taking an item out of a layout does not delete its widget, so the previous notice and its
    // item are both deleted; otherwise notices would pile up with each failure.
    while (QLayoutItem* item = holder->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The retry asks for the progress view, since there is no content on show to keep.
    holder->addWidget(loadFailedNotice([this](bool) { reload_(true); }, docsPage_));
    stack_->setCurrentWidget(failedHolder_);
}
