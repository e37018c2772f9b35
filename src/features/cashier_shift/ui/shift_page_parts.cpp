/*
 * Supplies the building blocks shared by the cash-drawer pages and dialogs: money text and input
 * rules, icons, labels, chips, busy buttons and the page frame. The money helpers find the user
 * config through the widget they are given and derive the country from it, so display and typed
 * input follow the same property. The frame holds a title bar above one replaceable body; a page
 * builds a progress, error, notice or content widget and hands it to setBody(), which disposes of
 * the one before. Widgets built here without a parent belong to the caller until a layout or the
 * frame takes them.
 */
#include "features/cashier_shift/ui/shift_page_parts.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "l10n/language_choice.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_bar_layout.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/line_limited_label.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The coordinates fit the 24 by 24 viewBox that shiftIconPixmap() writes. The text goes into a
// single-quoted attribute, so a new path must not contain an apostrophe. A value without a case
// gives an empty path and thus a blank icon.
const char* pathOf(ShiftIcon icon) {
    switch (icon) {
        case ShiftIcon::trendingUp:
            return "M16 6l2.29 2.29-4.88 4.88-4-4L2 16.59 3.41 18l6-6 4 4 6.3-6.29L22 12V6z";
        case ShiftIcon::trendingDown:
            return "M16 18l2.29-2.29-4.88-4.88-4 4L2 7.41 3.41 6l6 6 4-4 6.3 6.29L22 12v6z";
        case ShiftIcon::lockOpen:
            return "M12 17c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2zm6-9h-1V6c0-2.76-2.24-5-5-5S7 3.24 7 "
                   "6h1.9c0-1.71 1.39-3.1 3.1-3.1 1.71 0 3.1 1.39 3.1 3.1v2H6c-1.1 0-2 .9-2 2v10c0 1.1.9 2 2 "
                   "2h12c1.1 0 2-.9 2-2V10c0-1.1-.9-2-2-2zm0 12H6V10h12v10z";
        case ShiftIcon::download:
            return "M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z";
        case ShiftIcon::hourglass:
            return "M6 2v6h.01L6 8.01 10 12l-4 4 .01.01H6V22h12v-5.99h-.01L18 16l-4-4 "
                   "4-3.99-.01-.01H18V2H6zm10 "
                   "14.5V20H8v-3.5l4-4 4 4zm-4-5l-4-4V4h8v3.5l-4 4z";
        case ShiftIcon::visibilityOff:
            return "M12 7c2.76 0 5 2.24 5 5 0 .65-.13 1.26-.36 1.83l2.92 2.92c1.51-1.26 2.7-2.89 "
                   "3.43-4.75-1.73-4.39-6"
                   "-7.5-11-7.5-1.4 0-2.74.25-3.98.7l2.16 2.16C10.74 7.13 11.35 7 12 7zM2 4.27l2.28 "
                   "2.28.46.46C3.08 "
                   "8.3 1.78 10.02 1 12c1.73 4.39 6 7.5 11 7.5 1.55 0 3.03-.3 4.38-.84l.42.42L19.73 22 21 "
                   "20.73 3.27 "
                   "3 2 4.27zM7.53 9.8l1.55 1.55c-.05.21-.08.43-.08.65 0 1.66 1.34 3 3 3 .22 0 "
                   ".44-.03.65-.08l1.55 "
                   "1.55c-.67.33-1.41.53-2.2.53-2.76 0-5-2.24-5-5 0-.79.2-1.53.53-2.2zm4.31-.78l3.15 "
                   "3.15.02-.16c0-1.66"
                   "-1.34-3-3-3l-.17.01z";
    }
    return "";
}

}  // namespace

// Gives null both when no session widget is found above the context and when the session has no
// config yet, so callers must test the result. The pointer is borrowed; use it at once and do not
// keep it across a wait.
const UserConfig* shiftConfigOf(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session && session->userConfig() ? &*session->userConfig() : nullptr;
}

// True only when a config is present and its requireStaffSignin is off. A missing config gives
// false, so a page is not told that the setting is off before it is known.
bool shiftPagesNeedStaffSignin(const QWidget* context) {
    const UserConfig* config = shiftConfigOf(context);
    return config && !config->requireStaffSignin;
}

namespace {

// The fallback keeps formatting and parsing usable without a config. Display, field text and the
// input rule all go through here, so they cannot disagree about the country.
QString shiftCountry(const QWidget* context) {
    const UserConfig* config = shiftConfigOf(context);
    return config ? config->orgCountry : QStringLiteral("US");
}

}  // namespace

QString shiftMoneyText(const QWidget* context, Money amount) {
    return formatCurrency(shiftCountry(context), true, 2, amount);
}

// The minus is text put in front of the formatted amount; it does not depend on the sign of the
// amount itself.
QString shiftPaidOutText(const QWidget* context, Money amount) {
    return QStringLiteral("- ") + shiftMoneyText(context, amount);
}

// The result has twice the requested size in pixels but no device pixel ratio: a size of 18 gives
// 36 by 36 pixels. A caller using the pixmap directly has to set the ratio, as shiftIcon() does.
QPixmap shiftIconPixmap(ShiftIcon icon, const QColor& color, int size) {
    const QByteArray svg =
        QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path fill='") +
        color.name(QColor::HexRgb).toLatin1() + QByteArrayLiteral("' d='") + pathOf(icon) +
        QByteArrayLiteral("'/></svg>");
    QPixmap pixmap;
    // Decoding needs Qt's SVG image plugin. If it is not there the pixmap stays null, and so does
    // the scaled copy.
    pixmap.loadFromData(svg, "SVG");
    return pixmap.scaled(size * 2, size * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon shiftIcon(ShiftIcon icon, const QColor& color, int size) {
    QPixmap pixmap = shiftIconPixmap(icon, color, size);
    // With a ratio of 2 the 36 pixels from the example above cover 18 logical ones, which keeps
    // the icon at its requested size and sharp on dense screens.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

QLabel* shiftText(const QString& text, TextRole role, bool muted) {
    // Wrapped between words only: a katakana run or a number and its unit stays on one line.
    QLabel* label = new LineLimitedLabel(text, 0);
    label->setFont(themeFont(role));
    // Unmuted text gets no style sheet, which leaves callers free to set their own; the open
    // dialog colours its error line that way. Setting one on a muted label would replace the muted
    // colour.
    if (muted) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    }
    return label;
}

QWidget* shiftLine(const QString& label, const QString& value, bool emphasised, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    QFont font = themeFont(emphasised ? TextRole::titleSmall : TextRole::bodyMedium);
    if (emphasised) {
        font.setWeight(QFont::Bold);
    }
    QLabel* left = plainLabel(label);
    left->setFont(font);
    left->setWordWrap(true);
    QLabel* right = plainLabel(value);
    right->setFont(font);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->setObjectName(QStringLiteral("shift_line_value"));
    // Only the label stretches and wraps, so a long label grows downwards while the value keeps
    // its width at the right edge.
    layout->addWidget(left, 1);
    layout->addWidget(right, 0);
    return row;
}

// The hint only affects on-screen keyboards and rejects nothing typed on a real one, so the text
// must still go through readTypedAmount().
void makeAmountField(QLineEdit* field) {
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

// The separator follows the app language and the number of decimals follows the property's
// country. The two can differ: an app in a language that writes a decimal comma keeps the comma
// even when the country is US.
TypedAmountRule shiftAmountRule(const QWidget* context) {
    return TypedAmountRule{.decimalComma = l10n::writesDecimalComma(AppLocalizations::current().localeName()),
                           .decimals = amountDecimals(shiftCountry(context))};
}

// Uses the same number of decimals as shiftAmountRule(), so a prefilled amount has no more places
// than that rule names.
QString shiftFieldText(const QWidget* context, Money amount) {
    return amount.toDecimalText(amountDecimals(shiftCountry(context)));
}

// The chip can be checked but knows nothing of its neighbours; choosing just one needs an
// exclusive QButtonGroup, as in the open dialog.
QToolButton* shiftChip(const QString& text, const QString& objectName) {
    auto* chip = new QToolButton;
    chip->setObjectName(objectName);
    chip->setText(text);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(32);
    chip->setFont(themeFont(TextRole::labelLarge));
    // The order of the rules counts. A chip that is both checked and disabled matches both later
    // rules, so it keeps the checked background and takes the disabled text colour from the last
    // one.
    chip->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; padding: 4px 12px; "
                       "background: transparent; color: %2; }"
                       "QToolButton:checked { background: %3; color: %4; border-color: %3; }"
                       "QToolButton:disabled { color: %5; }")
            .arg(themeColorName(ColorRole::outline), themeColorName(ColorRole::onSurface),
                 themeColorName(ColorRole::secondaryContainer),
                 themeColorName(ColorRole::onSecondaryContainer), themeColorName(ColorRole::outline)));
    return chip;
}

void setButtonBusy(QAbstractButton* button, bool busy, const QString& label) {
    button->setEnabled(!busy);
    // The spinner is found again by its object name, so the button itself carries the state and
    // repeated calls add no second spinner or layout. The first busy call installs a layout, so
    // the button must not have one already.
    auto* spinner = button->findChild<BaseProgressIndicator*>(QStringLiteral("button_busy"));
    if (busy && !spinner) {
        spinner = new BaseProgressIndicator(18, themeColor(ColorRole::primary), button);
        spinner->setObjectName(QStringLiteral("button_busy"));
        auto* layout = new QHBoxLayout(button);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(spinner, 0, Qt::AlignCenter);
    }
    if (spinner) {
        spinner->setVisible(busy);
    }
    // The label is cleared so that it does not show behind the spinner. The button does not
    // remember it, which is why callers pass it each time.
    button->setText(busy ? QString() : label);
}

void showShiftSnack(QWidget* where, const QString& text, MessageType type) {
    // Without a messenger for this widget the message is dropped silently, so nothing may depend
    // on it being seen.
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(where)) {
        messenger->showSnackBar(text, type);
    }
}

ShiftPageFrame::ShiftPageFrame(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("shift_app_bar"));
    // On a narrow page the actions wrap below the title instead of widening the page.
    bar_ = new AppBarLayout(bar, 0, 8);
    bar_->setContentsMargins(8, 8, 12, 8);
    titleRow_ = new QHBoxLayout;
    titleRow_->setContentsMargins(0, 0, 0, 0);
    titleRow_->setSpacing(8);
    bar_->setLead(titleRow_);
    // Shown while the page lies pushed on a navigation stack, from the moment it is built.
    back_ = ownTitleBarBackButton(this, QStringLiteral("shift_back"));
    titleRow_->addWidget(back_);
    title_ = new QLabel(title, bar);
    title_->setObjectName(QStringLiteral("shift_page_title"));
    QFont titleFont = themeFont(TextRole::titleLarge);
    title_->setFont(titleFont);
    titleRow_->addWidget(title_, 1);
    column->addWidget(bar);
    // An empty placeholder, so that setBody() has a widget to replace from its first call on.
    body_ = new QWidget(this);
    column->addWidget(body_, 1);

    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works only while the focus is in this frame or one of its children, so a page elsewhere
    // in the window does not reload too. Nothing happens until a refresh callback is set.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, [this] {
        if (refresh_) {
            refresh_();
        }
    });
}

// Works once per frame: the built-in title leaves the layout here, so a second call would find
// nothing to replace and would not place its widget.
void ShiftPageFrame::setTitleWidget(QWidget* title) {
    titleRow_->replaceWidget(title_, title);
    title_->hide();
}

void ShiftPageFrame::addAction(QWidget* action) {
    bar_->addAction(action);
}

void ShiftPageFrame::setBody(QWidget* body) {
    // Passing the present body again must change nothing; going on would schedule the visible
    // widget for deletion.
    if (body == body_) {
        return;
    }
    // The cast holds because the constructor installs a QVBoxLayout on the frame; changing that
    // layout type means changing this line.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->replaceWidget(body_, body);
    body_->hide();
    // Deletion waits for the event loop, because the call may come from a button inside the old
    // body whose signal is still being handled. Hiding it first keeps it from showing beside the
    // new one. Pointers into the old body must not be used afterwards.
    body_->deleteLater();
    body_ = body;
    body_->show();
}

QWidget* ShiftPageFrame::loadingBody() {
    return new FullScreenProgress;
}

QWidget* ShiftPageFrame::errorBody(const QString& text, std::function<void()> onRefresh) {
    FullPageNotice::Options options;
    options.type = MessageType::error;
    options.text = text;
    options.docsPage = DocsPage::cashDrawer;
    // The notice passes a bool that the pages do not need, so it is dropped here. The callback
    // must not be empty, since calling an empty std::function throws.
    options.onRefresh = [onRefresh = std::move(onRefresh)](bool) { onRefresh(); };
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(QStringLiteral("shift_error_notice"));
    return notice;
}

// Unlike errorBody() it sets no refresh callback, so it suits states that a reload from the notice
// is not meant to resolve.
QWidget* ShiftPageFrame::noticeBody(MessageType type, const QString& text) {
    FullPageNotice::Options options;
    options.type = type;
    options.text = text;
    options.docsPage = DocsPage::cashDrawer;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(QStringLiteral("shift_notice"));
    return notice;
}
