/*
 * Builds the checklist tile from the session's steps: a header with the progress and, when open, a
 * tappable row for each step that has a presentation. A change of the session discards the whole
 * content and builds it again. A tap on a row runs as a detached coroutine that may first show an
 * explainer dialog and then either performs the step's action or hands its route to the navigation
 * callback. That coroutine holds copies of what it needs, because the tile can be rebuilt or
 * replaced while the dialog is open.
 */
#include "features/getting_started/ui/getting_started_tile.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "core/http_client.h"
#include "features/getting_started/ui/quick_start_room_setup.h"
#include "features/getting_started/ui/step_explainer_dialog.h"
#include "session/user_config_inherited_widget.h"
#include "shared/customer_support_ticket.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/tap_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <QVBoxLayout>

namespace {

const QColor kDoneGreen(0x4C, 0xAF, 0x50);

// Scales the alpha the colour already has instead of replacing it: 0.5 applied to a colour with
// alpha 0.8 gives 0.4.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// How one step is shown and what a tap on it does. An action wins over a route.
struct StepPresentation {
    QString title;
    AppIcon icon = AppIcon::circleOutline;
    QString route;
    // Called with the window of the tile, not with the tile or the row, so it can outlast both.
    std::function<void(QWidget* context)> action;
    // When empty, a tap carries out the step at once.
    std::optional<StepExplainer> explainer;
};

// Empty while there is no session or its configuration has not arrived; callers must cope with an
// empty name.
QString propertyName(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session && session->userConfig() ? session->userConfig()->orgNameHotel : QString();
}

// Asks support by e-mail to switch on the free booking links; whether the mail application opened is not
// reported.
void requestGoogleLinks(QWidget* context) {
    const QString name = propertyName(context);
    const CustomerSupportTicket ticket{
        QStringLiteral("google-links"), AppLocalizations::current().getStartedContactEmail(),
        QStringLiteral("Switch on Google free booking links for ") + name,
        QStringLiteral("Dear Dovrel support,\n\nPlease switch on Google free booking links for ") + name +
            QStringLiteral(".\n")};
    ticket.clicked();
}

// Joins base and file name with exactly one slash where the base ends in one or none: "images" and
// "images/" both lead to "images/photos.png".
QUrl checklistIllustrationUrl(const QString& fileName) {
    QString base = QString::fromUtf8(dovrel::build::checklistImageBaseUrl);
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    return QUrl(base + fileName);
}

// Maps a step's key to its title, icon and tap behaviour. The key is compared literally, and an
// unknown one yields nothing, which makes buildRow leave the step out. A new kind of step
// therefore needs a branch here before it gets a row.
std::optional<StepPresentation> presentationFor(const QString& key, const AppLocalizations& l10n) {
    if (key == QLatin1String("rooms")) {
        // No route is set, because this step opens the room setup over the current window; it is
        // detached since an action returns nothing to wait for.
        return StepPresentation{
            l10n.getStartedStepRooms(),
            AppIcon::meetingRoom,
            {},
            [](QWidget* context) { detach(showQuickStartRoomSetup(context), "showQuickStartRoomSetup"); },
            std::nullopt};
    }
    if (key == QLatin1String("bookings")) {
        return StepPresentation{
            l10n.getStartedStepBookings(),
            AppIcon::eventAvailable,
            QStringLiteral("/room/bookings"),
            {},
            StepExplainer{l10n.getStartedWhyBookingsTitle(), l10n.getStartedWhyBookingsBody(),
                          l10n.getStartedWhyBookingsAction(), std::nullopt, false, false}};
    }
    if (key == QLatin1String("checkin")) {
        return StepPresentation{
            l10n.getStartedStepCheckin(), AppIcon::login, QStringLiteral("/room/bookings"), {}, std::nullopt};
    }
    if (key == QLatin1String("checkout")) {
        return StepPresentation{l10n.getStartedStepCheckout(),
                                AppIcon::logout,
                                QStringLiteral("/room/bookings"),
                                {},
                                std::nullopt};
    }
    if (key == QLatin1String("invoice")) {
        return StepPresentation{l10n.getStartedStepInvoice(),
                                AppIcon::receiptLong,
                                QStringLiteral("/invoices"),
                                {},
                                std::nullopt};
    }
    if (key == QLatin1String("housekeeping")) {
        return StepPresentation{l10n.getStartedStepHousekeeping(),
                                AppIcon::cleaningServices,
                                QStringLiteral("/housekeeping"),
                                {},
                                std::nullopt};
    }
    if (key == QLatin1String("expense")) {
        return StepPresentation{l10n.getStartedStepExpense(),
                                AppIcon::payments,
                                QStringLiteral("/expenses/home"),
                                {},
                                std::nullopt};
    }
    if (key == QLatin1String("photos")) {
        // The one step whose explainer carries an illustration.
        return StepPresentation{
            l10n.getStartedStepPhotos(),
            AppIcon::photoLibrary,
            QStringLiteral("/settings/organization"),
            {},
            StepExplainer{l10n.getStartedWhyPhotosTitle(), l10n.getStartedWhyPhotosBody(),
                          l10n.getStartedWhyPhotosAction(),
                          checklistIllustrationUrl(QStringLiteral("photos.png")), true, false}};
    }
    if (key == QLatin1String("google_links")) {
        // Has both an explainer and an action, so the mail is prepared only after the user has
        // accepted the dialog.
        return StepPresentation{
            l10n.settingsGoogleLinksTitle(),
            AppIcon::travelExplore,
            {},
            requestGoogleLinks,
            StepExplainer{l10n.settingsGoogleLinksTitle(), l10n.getStartedGoogleLinksBody(),
                          l10n.getStartedContactEmail(), std::nullopt, false, true}};
    }
    return std::nullopt;
}

// The property's booking page on the service's origin, or nothing while the property has none.
QString bookingPageUrl(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    const QString path =
        session && session->userConfig() ? session->userConfig()->orgBookingEngineUrl : QString();
    return path.isEmpty() ? QString() : HttpClient::instance().publicAddress(path);
}

// Carries out the step. An action needs a living window and is dropped without one, while a route
// needs only the callback. A step with neither, or a route without a callback, does nothing.
void proceed(QPointer<QWidget> context, const StepPresentation& presentation,
             const std::function<void(const QString&)>& onNavigate) {
    if (presentation.action) {
        if (context) {
            presentation.action(context);
        }
    } else if (!presentation.route.isEmpty() && onNavigate) {
        onNavigate(presentation.route);
    }
}

// Explains the step first where it has an explainer; the step starts only after the dialog has closed.
QCoro::Task<> handleTap(QPointer<QWidget> context, StepPresentation presentation,
                        std::function<void(const QString&)> onNavigate) {
    // The parameters are taken by value because the coroutine can outlive the click, the row and
    // the tile: a session change during the dialog rebuilds the rows.
    if (!presentation.explainer) {
        proceed(context, presentation, onNavigate);
        co_return;
    }
    if (!context) {
        co_return;
    }
    // The window becomes the dialog's parent, so it has to be checked just before; the explainer
    // is copied out of the presentation, which is needed again below.
    auto* dialog =
        new StepExplainerDialog(*presentation.explainer, presentation.icon, bookingPageUrl(context), context);
    auto showing = DialogProvider::instance().run(dialog);
    const int result = co_await std::move(showing);
    // Closing the dialog any other way leaves the step untouched. The window may also have been
    // destroyed while the dialog was open, which the QPointer shows as null.
    if (result == QDialog::Accepted && context) {
        proceed(context, presentation, onNavigate);
    }
}

// A thin rounded bar filled to the share of steps done.
class ChecklistProgressBar : public QWidget {
public:
    ChecklistProgressBar(double fraction, QColor track) : fraction_(fraction), track_(std::move(track)) {
        setObjectName(QStringLiteral("getting_started_progress_bar"));
        setFixedHeight(5);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Screen readers get the share as a rounded percentage: 3 of 8 steps is 0.375 and reads
        // "38%".
        setAccessibleName(QString::number(qRound(fraction * 100)) + QLatin1Char('%'));
    }
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Half the height, 2.5 for the fixed height of 5, turns both ends into half circles.
        const qreal radius = height() / 2.0;
        painter.setBrush(track_);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // Limits the bar to its track: at width 200 a fraction of 0.25 fills 50 pixels, and
        // anything above 1 fills 200.
        const qreal filled = width() * std::clamp(fraction_, 0.0, 1.0);
        if (filled > 0) {
            painter.setBrush(kDoneGreen);
            painter.drawRoundedRect(QRectF(0, 0, filled, height()), radius, radius);
        }
    }

private:
    double fraction_;
    QColor track_;
};

// A one-line text that ends with an ellipsis when it does not fit.
class ElidedLabel : public QLabel {
public:
    // The complete text is kept apart because the label's own text gets replaced by the shortened
    // one. The Ignored policy lets a layout make the label narrower than its text, and the tooltip
    // still shows everything.
    explicit ElidedLabel(QString text) : full_(std::move(text)) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(plainToolTip(full_));
        setText(full_);
    }
    // Measured on the complete text, so that a shortened label does not ask for less room than the
    // text needs.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(full_), QLabel::sizeHint().height()};
    }
    QString fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Shortens from the complete text each time, so a label that grows again gets its lost
        // letters back.
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

private:
    QString full_;
};

QLabel* iconLabel(const QPixmap& pixmap) {
    auto* label = plainLabel();
    label->setPixmap(pixmap);
    // Uses the logical size: a pixmap of 36 pixels with ratio 2 gives a label of 18 by 18.
    label->setFixedSize(pixmap.deviceIndependentSize().toSize());
    return label;
}

}  // namespace

GettingStartedTile::GettingStartedTile(QColor onPrimary, bool collapsed, std::function<void()> onToggle,
                                       std::function<void(const QString& path)> onNavigate, QWidget* parent)
    : QWidget(parent),
      onPrimary_(onPrimary),
      collapsed_(collapsed),
      onToggle_(std::move(onToggle)),
      onNavigate_(std::move(onNavigate)),
      column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("getting_started_tile"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(2);
    // Without a session there is nothing to follow, and the tile is built from an empty list. With
    // one, the tile is the receiver, so the connection ends when the tile is destroyed.
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, &GettingStartedTile::rebuild);
    }
    rebuild();
}

bool GettingStartedTile::collapsedByDefault(const QList<ChecklistStep>& steps, bool wide) {
    // A wide layout starts collapsed whatever the progress. Otherwise three finished steps are
    // needed: with two the tile starts open, with three collapsed. Steps that are not renderable
    // do not count.
    return wide || ChecklistProgress(ChecklistProgress(steps).renderable()).doneCount() >= 3;
}

void GettingStartedTile::rebuild() {
    // A row may be the sender of the click that led here: its deletion waits for the event loop.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A widget taken out of the layout stays visible at its old place until it is deleted,
            // so it is hidden at once.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which is separate from the widget it held.
        delete item;
    }
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const QList<ChecklistStep> steps =
        session ? ChecklistProgress(session->checklist()).renderable() : QList<ChecklistStep>();
    const ChecklistProgress progress(steps);
    if (progress.isComplete()) {
        // Remembers that the tile hid itself. Only then does a later rebuild call show(), so a
        // tile hidden by its owner stays hidden, and the first build does not show a tile that is
        // not yet placed in a parent, which would open it as a window.
        hiddenWhileComplete_ = true;
        hide();
        return;
    }
    if (hiddenWhileComplete_) {
        hiddenWhileComplete_ = false;
        show();
    }
    // The header counts the same renderable steps that the rows below are made from.
    column_->addWidget(buildHeader(progress, static_cast<int>(steps.size())));
    if (collapsed_) {
        return;
    }
    for (const ChecklistStep& step : steps) {
        if (QWidget* row = buildRow(step)) {
            column_->addWidget(row);
        }
    }
}

// Leaves collapsed_ as it is: the flag is set by the constructor alone, and the new state is up to
// the owner behind the callback.
void GettingStartedTile::toggle() {
    // Opening the list is the moment its content matters, so a refresh is requested then and not
    // on closing.
    if (collapsed_) {
        if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
            detach(session->maybeRefreshChecklist(), "maybeRefreshChecklist");
        }
    }
    if (onToggle_) {
        // Comes last because the owner may replace the tile in response; nothing of the tile is
        // used afterwards.
        onToggle_();
    }
}

QWidget* GettingStartedTile::buildHeader(const ChecklistProgress& progress, int stepCount) {
    const AppLocalizations& l10n = AppLocalizations::current();
    const QColor muted = withOpacity(onPrimary_, 0.55);
    auto* header = new TapArea(withOpacity(onPrimary_, 0.08));
    header->setObjectName(QStringLiteral("getting_started_header"));
    // Keeps the normal spelling for screen readers, while the visible title is in capitals.
    header->setAccessibleName(l10n.getStartedChecklistTitle());
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);

    QFont titleFont = font();
    titleFont.setPixelSize(11);
    titleFont.setBold(true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    auto* title = new ElidedLabel(l10n.getStartedChecklistTitle().toUpper());
    title->setObjectName(QStringLiteral("getting_started_title"));
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(muted.name(QColor::HexArgb)));
    // The stretch gives the title all the spare width, and as it can shrink below its text, it is
    // the title that is shortened in a narrow menu, not the count or the chevron.
    row->addWidget(title, 1);

    QFont progressFont = font();
    progressFont.setPixelSize(11);
    auto* count = plainLabel(l10n.getStartedChecklistProgress(progress.doneCount(), stepCount));
    count->setObjectName(QStringLiteral("getting_started_progress"));
    count->setFont(progressFont);
    count->setStyleSheet(QStringLiteral("color: %1;").arg(muted.name(QColor::HexArgb)));
    row->addWidget(count);

    // The chevron points down while open and sideways while collapsed.
    QPixmap chevron = appIconPixmap(AppIcon::expandMore, muted, 18);
    if (collapsed_) {
        // The ratio is read before the rotation and set again after it, so the turned chevron
        // keeps its logical size of 18. Turning by -90 degrees makes the downward tip point right.
        const qreal ratio = chevron.devicePixelRatio();
        chevron = chevron.transformed(QTransform().rotate(-90), Qt::SmoothTransformation);
        chevron.setDevicePixelRatio(ratio);
    }
    QLabel* chevronLabel = iconLabel(chevron);
    chevronLabel->setObjectName(collapsed_ ? QStringLiteral("getting_started_chevron_collapsed")
                                           : QStringLiteral("getting_started_chevron_open"));
    row->addWidget(chevronLabel);
    column->addLayout(row);
    column->addWidget(new ChecklistProgressBar(progress.fraction(), withOpacity(onPrimary_, 0.15)));
    connect(header, &QAbstractButton::clicked, this, &GettingStartedTile::toggle);
    return header;
}

// Returns null for a step without a presentation; rebuild skips it. The row has no parent until
// rebuild adds it to the column.
QWidget* GettingStartedTile::buildRow(const ChecklistStep& step) {
    std::optional<StepPresentation> presentation = presentationFor(step.key, AppLocalizations::current());
    if (!presentation) {
        return nullptr;
    }
    // The parts of the row derive their object names from this one: key "rooms" gives
    // "getting_started_step_rooms", followed by "_done" or "_open", "_title" and "_counter".
    const QString name = QStringLiteral("getting_started_step_") + step.key;
    auto* row = new TapArea(withOpacity(onPrimary_, 0.08));
    row->setObjectName(name);
    row->setAccessibleName(presentation->title);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(10);

    QLabel* status =
        iconLabel(step.done ? appIconPixmap(AppIcon::checkCircle, kDoneGreen, 18)
                            : appIconPixmap(AppIcon::circleOutline, withOpacity(onPrimary_, 0.5), 18));
    status->setObjectName(name + (step.done ? QStringLiteral("_done") : QStringLiteral("_open")));
    layout->addWidget(status);

    auto* title = new ElidedLabel(presentation->title);
    title->setObjectName(name + QStringLiteral("_title"));
    QFont titleFont = font();
    titleFont.setStrikeOut(step.done);
    title->setFont(titleFont);
    title->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg((step.done ? withOpacity(onPrimary_, 0.45) : onPrimary_).name(QColor::HexArgb)));
    layout->addWidget(title, 1);

    // A counter appears only while the step is open and has a positive target: current 2 of target
    // 5 shows "2/5", and a target of 0 shows none.
    if (!step.done && step.target > 0) {
        auto* counter = plainLabel(QStringLiteral("%1/%2").arg(step.current).arg(step.target));
        counter->setObjectName(name + QStringLiteral("_counter"));
        QFont counterFont = font();
        counterFont.setPixelSize(11);
        counterFont.setBold(true);
        counter->setFont(counterFont);
        counter->setStyleSheet(
            QStringLiteral("color: %1;").arg(withOpacity(onPrimary_, 0.7).name(QColor::HexArgb)));
        layout->addWidget(counter);
    }

    // The presentation is copied into the handler because the local one ends with this method. The
    // window is passed on instead of the tile, so a dialog in progress survives a replaced tile,
    // and onNavigate_ is copied into the coroutine for the same reason.
    connect(row, &QAbstractButton::clicked, this, [this, presentation = *presentation] {
        detach(handleTap(QPointer<QWidget>(window()), presentation, onNavigate_), "handleTap");
    });
    return row;
}
