/*
 * Lays a title, a close button and a body in a scroll area, and sizes the dialog to its parent's
 * window, or to the screen without one. fitToWindow does all the sizing: it fills a narrow area
 * without a frame, and otherwise centres a window of fixed width that is as tall as its content
 * allows. It runs before each showing, when the host window moves or resizes, and, for the centred
 * form, after the content's layout changes.
 */
#include "shared/ui/responsive_dialog.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ResponsiveDialog::ResponsiveDialog(const QString& title, QWidget* body, QWidget* parent)
    : QDialog(parent), body_(body), scroll_(new QScrollArea) {
    setObjectName(QStringLiteral("responsive_dialog"));
    setWindowTitle(title);
    useDialogSurface(this);

    auto* column = new QWidget;
    auto* layout = new QGridLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(16);
    auto* titleLabel = plainLabel(title);
    titleLabel->setObjectName(QStringLiteral("responsive_dialog_title"));
    titleLabel->setFont(themeFont(TextRole::titleMedium));
    titleLabel->setWordWrap(true);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("responsive_dialog_close"));
    close->setIcon(appIcon(AppIcon::close, themeColor(ColorRole::onSurfaceVariant), 32));
    close->setIconSize(QSize(32, 32));
    close->setToolTip(AppLocalizations::current().commonClose());
    styleIconButton(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    layout->addWidget(titleLabel, 0, 0, Qt::AlignVCenter);
    layout->addWidget(close, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    layout->setColumnStretch(0, 10);
    layout->setColumnStretch(1, 2);
    layout->addWidget(body_, 1, 0, 1, 2);
    // The empty third row takes the spare height, so a short body stays right under the title.
    layout->setRowStretch(2, 1);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(column);
    // Content that arrives after the dialog opened (a list loaded, a step shown) resizes the dialog to it.
    column->installEventFilter(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll_);
}

void ResponsiveDialog::setActions(QLayout* row) {
    // A second call replaces the first bar, and the widgets in its row are deleted with it, so a
    // new row has to bring its own.
    delete actions_;
    actions_ = new QWidget;
    actions_->setObjectName(QStringLiteral("responsive_dialog_actions"));
    // On the content's own background, as one surface with it.
    actions_->setPalette(scroll_->palette());
    actions_->setAutoFillBackground(true);
    auto* holder = new QVBoxLayout(actions_);
    holder->setContentsMargins(16, 0, 16, 16);
    holder->addLayout(row);
    layout()->addWidget(actions_);
}

QWidget* ResponsiveDialog::hostWindow() const {
    return parentWidget() ? parentWidget()->window() : nullptr;
}

// Fitting first lets the dialog appear at its final size and place. Installing the same filter at
// every showing is harmless, since Qt keeps one entry for each filter object.
void ResponsiveDialog::setVisible(bool visible) {
    if (visible) {
        if (QWidget* host = hostWindow()) {
            host->installEventFilter(this);
        }
        fitToWindow();
    }
    QDialog::setVisible(visible);
}

bool ResponsiveDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hostWindow() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        fitToWindow();
    }
    // Waits for the next turn of the event loop, and the flag merges a burst of layout requests
    // into one refit. The state is tested again there because the dialog may have been hidden or
    // become a full page by then. With the dialog as its context, the timer is dropped if the
    // dialog is destroyed first.
    if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest && isVisible() && !fullPage_ &&
        !refitQueued_) {
        refitQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refitQueued_ = false;
            if (isVisible() && !fullPage_) {
                fitToWindow();
            }
        });
    }
    return QDialog::eventFilter(watched, event);
}

void ResponsiveDialog::fitToWindow() {
    QWidget* host = hostWindow();
    const QRect area = host ? QRect(host->mapToGlobal(QPoint(0, 0)), host->size())
                            : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800));
    fullPage_ = area.width() < kWideWindowWidth;
    // The frameless flag itself records the current form, so the window is rebuilt only when the
    // form changes and not on every resize.
    if (windowFlags().testFlag(Qt::FramelessWindowHint) != fullPage_) {
        // Changing the flags hides a shown window; show it again in its new form.
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::FramelessWindowHint, fullPage_);
        if (wasVisible) {
            // Goes through setVisible and so runs this method again; the flag now matches, and
            // that inner pass does the sizing, which is why this one stops here.
            show();
            return;
        }
    }
    if (fullPage_) {
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Lifts the fixed width left by the centred form, which would otherwise hold the page at
        // 700.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(area);
        return;
    }
    // As tall as the content at the dialog's width: wrapped texts take more lines than their size hint says.
    QWidget* content = scroll_->widget();
    // Measured in the fonts its style sheets give it.
    content->ensurePolished();
    // The actions sit outside the scroll area, so the content's height does not include them.
    const int actions = actions_ ? actions_->sizeHint().height() : 0;
    const int wanted =
        (content->hasHeightForWidth() ? content->heightForWidth(kWideWidth) : content->sizeHint().height()) +
        2 + actions;
    // In an area 800 high the limit is 752: content wanting 400 gets 400, content wanting 900 gets
    // 752 and scrolls. The limit never falls below 200, even in a very low window.
    const int height = std::min(wanted, std::max(200, area.height() - 48));
    // Content that fits whole shows no scroll bar, not even for a moment while it settles: a bar would take
    // its width from the content.
    scroll_->setVerticalScrollBarPolicy(height >= wanted ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setFixedWidth(kWideWidth);
    setMinimumHeight(0);
    resize(kWideWidth, height);
    // For an area of 1000 by 800 at the origin and a height of 400, the centre (499, 399) less
    // (350, 200) puts the corner at (149, 199).
    move(area.center() - QPoint(kWideWidth / 2, height / 2));
}
