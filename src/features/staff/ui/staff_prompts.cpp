/*
 * Asks staff for a sign-in, a PIN check or a new PIN in dialogs and returns the outcome as an
 * awaitable bool. Each dialog takes its digits from a keypad whose completed() signal leads to a
 * coroutine or a step that calls the staff service. During a request the keypad is busy; success
 * accepts the dialog, and failure shows an error and lets the user type again. Since a dialog can
 * be closed or destroyed while a request runs, the coroutines check for both before they go on.
 * DialogStaffPromptProvider opens the same prompts over a window it picks itself.
 */
#include "features/staff/ui/staff_prompts.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "features/staff/pin_rules.h"
#include "features/staff/staff_services.h"
#include "features/staff/ui/pin_keypad.h"
#include "shared/backend_error.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_dialog.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTextLayout>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shared by the wrap, which computes columns from it, and the tile, which fixes its own width to
// it. The two must agree or tiles would overlap or leave uneven gaps.
constexpr int tileWidth = 148;
constexpr int tileGap = 12;

const AppLocalizations& texts() {
    return AppLocalizations::current();
}

// The title is kept in two places, the window's own title and a label inside the dialog, and both
// must change together.
void setDialogTitle(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("responsive_dialog_title"))) {
        label->setText(title);
    }
}

// Only an accepted dialog counts as true; closing or cancelling it gives false, so callers need no
// third case.
QCoro::Task<bool> runDialog(QDialog* dialog) {
    const int result = co_await DialogProvider::instance().run(dialog);
    co_return result == QDialog::Accepted;
}

// The text cut to at most the given number of lines of the width, the last one ending in an ellipsis.
QString elideToLines(const QString& text, const QFont& font, int width, int maxLines) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before textLength() is read, because it decides where the line
        // breaks.
        line.setLineWidth(width);
        // The last permitted line takes all the remaining text and is elided as a whole. With
        // maxLines 2, the first line is kept as broken, and the second runs from its start to the
        // end of the text, with an ellipsis only if that is too wide.
        if (lines.size() == maxLines - 1) {
            const QFontMetrics metrics(font);
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // The line includes the space at which it was broken, which would push centred text off
        // the middle.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

QLabel* centredPromptLabel(const QString& text, QWidget* parent) {
    auto* label = plainLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A wrapping row of equal tiles, centred row by row, tileGap apart in both directions.
class TileWrap : public QWidget {
public:
    explicit TileWrap(QWidget* parent = nullptr) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Tells layouts to ask heightForWidth(), since a narrower wrap needs more rows and so more
        // height.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Takes the tile over as a child and only reports a new size. The position is set in
    // resizeEvent().
    void addTile(QWidget* tile) {
        tile->setParent(this);
        tiles_ << tile;
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        if (tiles_.isEmpty()) {
            return 0;
        }
        // Rounds up to whole rows. Five tiles at width 628 fit four to a row, so (5 + 4 - 1) / 4 =
        // 2 rows, with one gap between them.
        const int rows = (static_cast<int>(tiles_.size()) + perRow(width) - 1) / perRow(width);
        return rows * tileHeight() + (rows - 1) * tileGap;
    }
    QSize sizeHint() const override {
        // Asks for one row of up to four tiles. Three tiles want 3 * 148 + 2 * 12 = 468, and four
        // or more want 628.
        const int columns = std::min<int>(4, std::max<int>(1, static_cast<int>(tiles_.size())));
        const int width = columns * tileWidth + (columns - 1) * tileGap;
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {tileWidth, heightForWidth(tileWidth)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int columns = perRow(width());
        const int height = tileHeight();
        for (int start = 0; start < tiles_.size(); start += columns) {
            // The last row may be shorter and is centred by its own count: a single tile left over
            // at width 628 starts at x = (628 - 148) / 2 = 240.
            const int count = std::min<int>(columns, static_cast<int>(tiles_.size()) - start);
            int x = (width() - (count * tileWidth + (count - 1) * tileGap)) / 2;
            const int y = (start / columns) * (height + tileGap);
            for (int i = 0; i < count; ++i, x += tileWidth + tileGap) {
                tiles_[start + i]->setGeometry(x, y, tileWidth, height);
            }
        }
    }

private:
    // A row of n tiles has only n - 1 gaps, so one gap is added to the width before dividing: (468
    // + 12) / 160 = 3. The minimum of 1 keeps the callers from dividing by zero or stepping by
    // zero in a very narrow widget.
    static int perRow(int width) { return std::max(1, (width + tileGap) / (tileWidth + tileGap)); }
    // The tallest tile sets the height for all, so that rows line up although some names take two
    // lines.
    int tileHeight() const {
        int height = 0;
        for (QWidget* tile : tiles_) {
            height = std::max(height, tile->sizeHint().height());
        }
        return height;
    }

    QList<QWidget*> tiles_;
};

// Leads through three pages: a progress indicator while the roster loads, the picker, and the
// keypad for the chosen member. A roster of one skips the picker.
class StaffSignInDialog : public ResponsiveDialog {
public:
    StaffSignInDialog(StaffRoleLabel roleLabel, QWidget* parent)
        : ResponsiveDialog(texts().staffSignInTitle(), new QStackedWidget, parent),
          roleLabel_(std::move(roleLabel)),
          pages_(static_cast<QStackedWidget*>(body())),
          picker_(new QWidget),
          keypad_(new PinKeypad) {
        auto* loading = new QWidget;
        auto* loadingLayout = new QVBoxLayout(loading);
        loadingLayout->addWidget(new BaseProgressIndicator(36), 0, Qt::AlignCenter);
        // A stacked widget shows the first page added to it, so the progress indicator must come
        // first.
        pages_->addWidget(loading);
        pages_->addWidget(picker_);
        pages_->addWidget(keypad_);
        keypad_->setSubtitle(texts().staffEnterYourPin());
        connect(keypad_, &PinKeypad::completed, this,
                [this](const QString& pin) { detach(signIn(pin), "signIn"); });
        // Started last, when the pages and the keypad that it switches between are in place.
        detach(loadRoster(), "loadRoster");
    }

private:
    // Loads the roster once, then moves on to the picker or the keypad. The exception is stored
    // and handled only after the check that the dialog still exists.
    QCoro::Task<> loadRoster() {
        QPointer<StaffSignInDialog> self(this);
        std::exception_ptr failure;
        QList<StaffMember> roster;
        try {
            roster = co_await StaffService::roster(StaffRequestOrigin::staffPrompt);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (failure) {
            showPicker({}, backendFormError(failure));
        } else if (roster.size() == 1) {
            choose(roster.front());
        } else {
            showPicker(roster, {});
        }
    }

    // Must run at most once per dialog, because it gives picker_ its layout and a widget can hold
    // only one. loadRoster() keeps to this.
    void showPicker(const QList<StaffMember>& roster, const QString& error) {
        setDialogTitle(this, texts().staffWhoIsOnShift());
        auto* column = new QVBoxLayout(picker_);
        column->setSpacing(12);
        if (!error.isEmpty()) {
            QLabel* errorLabel = centredPromptLabel(error, picker_);
            errorLabel->setObjectName(QStringLiteral("staff_sign_in_error"));
            errorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
            column->addWidget(errorLabel);
        }
        if (roster.isEmpty()) {
            QLabel* nobody = centredPromptLabel(texts().staffNobodyOnRoster(), picker_);
            nobody->setObjectName(QStringLiteral("staff_nobody_on_roster"));
            column->addWidget(nobody);
        }
        auto* wrap = new TileWrap(picker_);
        wrap->setObjectName(QStringLiteral("staff_picker"));
        for (const StaffMember& member : roster) {
            auto* tile = new StaffChoiceTile(member, roleLabel_ ? roleLabel_(member.role) : QString());
            // The member is captured by value, as the roster it comes from is gone by the time a
            // tile is clicked.
            connect(tile, &StaffChoiceTile::chosen, this, [this, member] { choose(member); });
            wrap->addTile(tile);
        }
        column->addWidget(wrap);
        column->addStretch();
        pages_->setCurrentWidget(picker_);
    }

    // Sets chosen_ before the keypad page appears; signIn() relies on that when it reads the id.
    // The focus is moved so that the PIN can be typed on the keyboard at once.
    void choose(const StaffMember& member) {
        chosen_ = member;
        setDialogTitle(this, texts().staffSignInTitle());
        keypad_->setTitle(member.name);
        pages_->setCurrentWidget(keypad_);
        keypad_->setFocus();
    }

    // The PIN is taken by value because the coroutine goes on after the signal that delivered it
    // has returned.
    QCoro::Task<> signIn(QString pin) {
        QPointer<StaffSignInDialog> self(this);
        setBusy(true, {});
        std::exception_ptr failure;
        SignInResult result;
        try {
            result = co_await StaffService::signIn(chosen_->id, pin, StaffRequestOrigin::staffPrompt);
        } catch (...) {
            failure = std::current_exception();
        }
        // A dialog that was closed during the request may still exist but is no longer visible; it
        // must not be accepted or open another dialog.
        if (!self || !isVisible()) {
            co_return;
        }
        if (failure) {
            // A sign-in whose answer was lost may have been made: signing in again replaces it.
            setBusy(false, backendWriteError(failure));
            co_return;
        }
        if (result.pinMustChange) {
            // The sign-in has already succeeded here. The PIN just typed is passed on so that the
            // user need not enter it again, and the keypad stays busy beneath the second dialog.
            const bool changed = co_await promptChangePinWithCurrent(this, pin);
            if (!self || !isVisible()) {
                co_return;
            }
            // A cancelled change leaves this dialog open with a message. The caller gets true only
            // once the PIN has been changed.
            if (!changed) {
                setBusy(false, texts().staffPinMustBeChanged());
                co_return;
            }
        }
        accept();
    }

    void setBusy(bool busy, const QString& error) {
        keypad_->setBusy(busy);
        keypad_->setErrorText(error);
    }

    StaffRoleLabel roleLabel_;
    QStackedWidget* pages_;
    QWidget* picker_;
    PinKeypad* keypad_;
    std::optional<StaffMember> chosen_;
};

// Confirms a PIN in a single step: the dialog closes on success and stays open with the error on
// failure, so the user can try again until it is cancelled.
class StepUpDialog : public ResponsiveDialog {
public:
    explicit StepUpDialog(QWidget* parent)
        : ResponsiveDialog(texts().staffConfirmPinTitle(), new PinKeypad, parent),
          keypad_(static_cast<PinKeypad*>(body())) {
        keypad_->setTitle(texts().staffConfirmPinTitle());
        keypad_->setSubtitle(texts().staffConfirmPinSubtitle());
        connect(keypad_, &PinKeypad::completed, this,
                [this](const QString& pin) { detach(verify(pin), "verify"); });
    }

private:
    QCoro::Task<> verify(QString pin) {
        QPointer<StepUpDialog> self(this);
        keypad_->setBusy(true);
        keypad_->setErrorText({});
        std::exception_ptr failure;
        try {
            co_await StaffService::verifyPin(pin, StaffRequestOrigin::staffPrompt);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || !isVisible()) {
            co_return;
        }
        if (!failure) {
            accept();
            co_return;
        }
        keypad_->setBusy(false);
        keypad_->setErrorText(backendFormError(failure));
    }

    PinKeypad* keypad_;
};

// Runs up to three steps on one keypad, and which step is current follows from two values alone.
// Without currentPin_ it asks for the current PIN, without firstEntry_ for a new one, and with
// both for the repetition. Setting or resetting these values is how the dialog moves forward or
// back.
class ChangePinDialog : public ResponsiveDialog {
public:
    ChangePinDialog(std::optional<QString> currentPin, QWidget* parent)
        : ResponsiveDialog(texts().staffChoosePinTitle(), new PinKeypad, parent),
          keypad_(static_cast<PinKeypad*>(body())),
          currentPin_(std::move(currentPin)) {
        connect(keypad_, &PinKeypad::completed, this, [this](const QString& pin) { onPin(pin); });
        // Runs once currentPin_ has been set, so a dialog given the current PIN opens directly at
        // the choice of a new one.
        refresh();
    }

private:
    void refresh() {
        if (!currentPin_) {
            keypad_->setTitle(texts().staffCurrentPin());
            keypad_->setSubtitle(texts().staffCurrentPinSubtitle());
        } else {
            keypad_->setTitle(firstEntry_ ? texts().staffRepeatPin() : texts().staffChoosePin());
            keypad_->setSubtitle(texts().staffChoosePinSubtitle());
        }
        keypad_->setBusy(busy_);
        keypad_->setErrorText(error_);
    }

    // Tests the two values in the same order as refresh(), so the digits go to the step whose
    // title is on screen.
    void onPin(const QString& pin) {
        if (!currentPin_) {
            detach(verifyCurrent(pin), "verifyCurrent");
        } else if (!firstEntry_) {
            takeNewPin(pin);
        } else {
            takeRepeat(pin);
        }
    }

    // A refused PIN leaves firstEntry_ empty, so the same step is shown again with the reason.
    void takeNewPin(const QString& pin) {
        if (pinIsWrongShape(pin)) {
            error_ = texts().staffPinMustBeSixDigits();
        } else if (pinIsGuessable(pin)) {
            error_ = texts().staffPinTooGuessable();
        } else {
            firstEntry_ = pin;
            error_.clear();
        }
        refresh();
    }

    // Called only with firstEntry_ set. On a mismatch the first entry is dropped as well, since it
    // is unknown which of the two was mistyped, and the user chooses anew.
    void takeRepeat(const QString& pin) {
        if (pin != *firstEntry_) {
            firstEntry_.reset();
            error_ = texts().staffPinsDoNotMatch();
            refresh();
            return;
        }
        save(pin);
    }

    QCoro::Task<> verifyCurrent(QString pin) {
        QPointer<ChangePinDialog> self(this);
        startRequest();
        std::exception_ptr failure;
        try {
            co_await StaffService::verifyPin(pin, StaffRequestOrigin::staffPrompt);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || !isVisible()) {
            co_return;
        }
        busy_ = false;
        if (failure) {
            error_ = backendFormError(failure);
        } else {
            // Stored only after the backend has accepted it. This moves the dialog to the next
            // step, and save() sends the value along with the new PIN.
            currentPin_ = pin;
        }
        refresh();
    }

    QCoro::Task<> save(QString newPin) {
        QPointer<ChangePinDialog> self(this);
        startRequest();
        std::exception_ptr failure;
        try {
            co_await StaffService::changePin(newPin, currentPin_, StaffRequestOrigin::staffPrompt);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || !isVisible()) {
            co_return;
        }
        if (!failure) {
            accept();
            co_return;
        }
        busy_ = false;
        // Returns to the choice of a new PIN after a failure. currentPin_ is kept, so the first
        // step is not repeated.
        firstEntry_.reset();
        error_ = backendWriteError(failure);
        refresh();
    }

    // Clears the previous error too, so that an old message does not stand beside a running
    // request.
    void startRequest() {
        busy_ = true;
        error_.clear();
        refresh();
    }

    PinKeypad* keypad_;
    std::optional<QString> currentPin_;
    std::optional<QString> firstEntry_;
    bool busy_ = false;
    QString error_;
};

}  // namespace

QCoro::Task<bool> promptStaffSignIn(QWidget* parent, StaffRoleLabel roleLabel) {
    return runDialog(new StaffSignInDialog(std::move(roleLabel), parent));
}

QCoro::Task<bool> promptStaffPin(QWidget* parent) {
    return runDialog(new StepUpDialog(parent));
}

QCoro::Task<bool> promptChangePin(QWidget* parent) {
    // Without a current PIN the dialog begins by asking for it and having it verified.
    return runDialog(new ChangePinDialog(std::nullopt, parent));
}

QCoro::Task<bool> promptChangePinWithCurrent(QWidget* parent, QString currentPin) {
    return runDialog(new ChangePinDialog(std::move(currentPin), parent));
}

StaffChoiceTile::StaffChoiceTile(const StaffMember& member, const QString& roleLabel, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("staff_choice_%1").arg(member.id));
    setFixedWidth(tileWidth);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(member.name);
    // The rules name the tile's class, so its child labels do not get the border and background as
    // well.
    setStyleSheet(
        QStringLiteral("StaffChoiceTile { background: %1; border: 1px solid %2; border-radius: 12px; }"
                       "StaffChoiceTile:hover, StaffChoiceTile:focus { background: %3; }")
            .arg(themeColorName(ColorRole::surfaceContainerLow), themeColorName(ColorRole::outlineVariant),
                 themeColorName(ColorRole::surfaceContainerHighest)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(4);
    // Leaves room for the side margins of 8 each: 148 - 16 = 132. The texts are cut to this width
    // with the same fonts they are drawn in; another font would make the cut wrong.
    const int textWidth = tileWidth - 16;
    auto* name = plainLabel(elideToLines(member.name, themeFont(TextRole::titleSmall), textWidth, 2), this);
    name->setFont(themeFont(TextRole::titleSmall));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    if (!roleLabel.isEmpty()) {
        const QFont small = themeFont(TextRole::bodySmall);
        auto* role = plainLabel(QFontMetrics(small).elidedText(roleLabel, Qt::ElideRight, textWidth), this);
        role->setFont(small);
        role->setAlignment(Qt::AlignCenter);
        role->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        column->addWidget(role);
    }
}

void StaffChoiceTile::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the tile chooses nothing, so a press can still be called off by dragging
    // away.
    if (rect().contains(event->position().toPoint())) {
        Q_EMIT chosen();
    }
}

// Makes a focused tile work like a button. These keys are not passed on, so the dialog does not
// react to them too; other keys go to the base class, which keeps Escape working.
void StaffChoiceTile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT chosen();
        return;
    }
    QFrame::keyPressEvent(event);
}

DialogStaffPromptProvider::DialogStaffPromptProvider(StaffRoleLabel roleLabel)
    : roleLabel_(std::move(roleLabel)) {}

// Prefers the active window, then takes the first visible top-level window. Popups and tooltips
// are passed over there because they vanish by themselves and would make poor parents for a
// dialog. Null means that there is no window to ask in.
QWidget* DialogStaffPromptProvider::hostWindow() {
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) {
        return active;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() &&
            !(window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)) {
            return window;
        }
    }
    return nullptr;
}

bool DialogStaffPromptProvider::canPrompt() const {
    return hostWindow() != nullptr;
}

QCoro::Task<bool> DialogStaffPromptProvider::promptStaffSignIn() {
    // The leading :: is needed: inside the class the plain name finds the method itself, which
    // takes no arguments. The host window is looked up anew for each prompt.
    return ::promptStaffSignIn(hostWindow(), roleLabel_);
}

QCoro::Task<bool> DialogStaffPromptProvider::promptStaffPin() {
    return ::promptStaffPin(hostWindow());
}

QCoro::Task<bool> DialogStaffPromptProvider::promptOpenShift() {
    // With no function set for opening a shift, the answer is the same as a refusal.
    if (!openShiftPrompt_) {
        co_return false;
    }
    co_return co_await openShiftPrompt_(hostWindow());
}
