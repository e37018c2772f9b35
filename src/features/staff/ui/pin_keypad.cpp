/*
 * Collects a six-digit PIN from on-screen keys or the keyboard and hands it over through
 * completed(). Both inputs end in enterDigit() and removeDigit(), which change digits_ and call
 * refresh() to bring the dots, the status area and the keys into line. The sixth digit empties the
 * pad and emits the signal. The pad does not judge the PIN: the owner does, and reports back
 * through setBusy() and setErrorText().
 */
#include "features/staff/ui/pin_keypad.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Agrees with the six digits pinIsWrongShape() demands; another length here would yield PINs that
// test refuses.
constexpr int pinLength = 6;
// Three keys of 72 and two gaps of 18: 216 + 36 = 252. A change to keySize or to the grid's
// spacing must be carried over here.
constexpr int gridWidth = 252;
constexpr int keySize = 72;

}  // namespace

// Six dots: filled up to the number of digits held, the next one to fill outlined in the primary colour.
class PinDots : public QWidget {
public:
    explicit PinDots(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("staff_pin_dots"));
    }
    void setCount(int count) {
        count_ = count;
        update();
    }
    // Six cells of 16 and five gaps of 14 make 96 + 70 = 166. paintEvent() centres the row by this
    // width, so both must use the same numbers.
    QSize sizeHint() const override { return {pinLength * 16 + (pinLength - 1) * 14, 20}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int step = 16 + 14;
        int x = (width() - sizeHint().width()) / 2;
        for (int i = 0; i < pinLength; ++i, x += step) {
            const bool filled = i < count_;
            // An empty dot is 14 wide in a cell of 16, so it is drawn (16 - 14) / 2 = 1 further in
            // and keeps its centre when it fills.
            const int size = filled ? 16 : 14;
            const QRectF dot(x + (16 - size) / 2.0, (height() - size) / 2.0, size, size);
            painter.setBrush(filled ? themeColor(ColorRole::primary)
                                    : themeColor(ColorRole::surfaceContainerHighest));
            // With 3 digits held, dots 0 to 2 are filled and dot 3, where i equals count_, gets
            // the thicker outline.
            painter.setPen(i == count_ ? QPen(themeColor(ColorRole::primary), 2)
                                       : QPen(themeColor(ColorRole::outline), 1));
            // A pen is centred on the shape's edge, so half a pixel inwards keeps the one-pixel
            // outline inside the dot's square.
            painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    int count_ = 0;
};

PinKeypad::PinKeypad(QWidget* parent)
    : QWidget(parent),
      title_(plainLabel({}, this)),
      subtitle_(plainLabel({}, this)),
      dots_(new PinDots(this)),
      error_(plainLabel({}, this)),
      progress_(new BaseProgressIndicator(20, std::nullopt, this)) {
    setFocusPolicy(Qt::StrongFocus);
    const auto& texts = AppLocalizations::current();

    title_->setFont(themeFont(TextRole::titleMedium));
    title_->setAlignment(Qt::AlignCenter);
    subtitle_->setFont(themeFont(TextRole::bodySmall));
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));

    error_->setObjectName(QStringLiteral("staff_pin_error"));
    error_->setFont(themeFont(TextRole::bodySmall));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));

    auto* status = new QWidget(this);
    // The fixed height keeps the keys in place when an error appears or the progress indicator
    // takes its turn.
    status->setFixedHeight(40);
    auto* statusLayout = new QStackedLayout(status);
    // refresh() selects the pages by index, so the error must be added first (0) and the progress
    // holder second (1).
    statusLayout->addWidget(error_);
    auto* progressHolder = new QWidget(status);
    auto* progressLayout = new QHBoxLayout(progressHolder);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(progress_, 0, Qt::AlignCenter);
    statusLayout->addWidget(progressHolder);

    auto* grid = new QWidget(this);
    grid->setFixedWidth(gridWidth);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(18);
    for (int digit = 1; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        // Digit 6 gives 5 / 3 = 1 and 5 % 3 = 2: second row, last column.
        gridLayout->addWidget(makeKey(text, QStringLiteral("staff_pin_") + text), (digit - 1) / 3,
                              (digit - 1) % 3);
    }
    gridLayout->addWidget(makeKey(QStringLiteral("0"), QStringLiteral("staff_pin_0")), 3, 1);
    gridLayout->addWidget(makeKey(QStringLiteral("⌫"), QStringLiteral("staff_pin_backspace")), 3, 2);

    auto* hint = plainLabel(texts.staffPinKeyboardHint(), this);
    hint->setFont(themeFont(TextRole::bodySmall));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(subtitle_->styleSheet());

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addWidget(title_);
    layout->addWidget(subtitle_);
    layout->addWidget(dots_);
    layout->addWidget(status);
    layout->addWidget(grid, 0, Qt::AlignHCenter);
    layout->addWidget(hint);
    refresh();
}

QPushButton* PinKeypad::makeKey(const QString& text, const QString& objectName) {
    auto* key = new QPushButton(text, this);
    key->setObjectName(objectName);
    key->setFixedSize(keySize, keySize);
    // A click must not take the focus from the pad, or digits typed afterwards would no longer
    // reach keyPressEvent().
    key->setFocusPolicy(Qt::NoFocus);
    QFont font = themeFont(TextRole::headlineSmall);
    key->setFont(font);
    // The ending of the object name decides what the key does. If it were renamed, a click would
    // pass the symbol to enterDigit(), which does not check that it gets a digit.
    const bool backspace = objectName.endsWith(QLatin1String("backspace"));
    // A radius of half the key size, 36 of 72, makes the key a circle.
    key->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: %2px; background: %3; color: %4; }"
                       "QPushButton:pressed { background: %5; }"
                       "QPushButton:disabled { color: %6; }")
            .arg(themeColorName(ColorRole::outlineVariant))
            .arg(keySize / 2)
            .arg(backspace ? QStringLiteral("transparent") : themeColorName(ColorRole::surfaceContainerHigh))
            .arg(themeColorName(ColorRole::onSurface), themeColorName(ColorRole::primaryContainer),
                 themeColorName(ColorRole::outline)));
    connect(key, &QPushButton::clicked, this, [this, text, backspace] {
        if (backspace) {
            removeDigit();
        } else {
            enterDigit(text.front());
        }
    });
    keys_.append(key);
    return key;
}

void PinKeypad::setTitle(const QString& title) {
    title_->setText(title);
}

void PinKeypad::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}

// The text stays until the owner replaces it, as typing does not clear it. Set while busy, it
// shows only after setBusy(false).
void PinKeypad::setErrorText(const QString& error) {
    error_->setText(error);
    refresh();
}

void PinKeypad::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

QSize PinKeypad::sizeHint() const {
    return {gridWidth + 120, QWidget::sizeHint().height()};
}

void PinKeypad::refresh() {
    dots_->setCount(digitCount());
    // Adding error_ to the stacked layout made the status widget its parent, so the layout is
    // found from there; moving the label elsewhere would break this lookup.
    auto* status = qobject_cast<QStackedLayout*>(error_->parentWidget()->layout());
    status->setCurrentIndex(busy_ ? 1 : 0);
    for (QPushButton* key : keys_) {
        key->setEnabled(!busy_);
    }
}

void PinKeypad::enterDigit(QChar digit) {
    // Disabled keys stop only clicks; typed digits arrive here directly, so the busy state is
    // tested again.
    if (busy_ || digits_.size() >= pinLength) {
        return;
    }
    digits_.append(digit);
    if (digits_.size() == pinLength) {
        // The dots show empty again before the owner gets the PIN; the digits are not kept.
        const QString pin = digits_;
        digits_.clear();
        refresh();
        Q_EMIT completed(pin);
        return;
    }
    refresh();
}

void PinKeypad::removeDigit() {
    if (busy_ || digits_.isEmpty()) {
        return;
    }
    digits_.chop(1);
    refresh();
}

void PinKeypad::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys without text, such as Shift, fail the size test before front() is called. The range
    // leaves out digits of other scripts.
    const bool isDigit = text.size() == 1 && text.front() >= u'0' && text.front() <= u'9';
    if (isDigit) {
        // A held key counts once: its repeats are accepted but enter nothing, and they do not
        // travel on to the parent widget.
        if (!event->isAutoRepeat()) {
            enterDigit(text.front());
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (!event->isAutoRepeat()) {
            removeDigit();
        }
        event->accept();
        return;
    }
    // Other keys, such as Escape, go to the base class, which ignores them so that the surrounding
    // dialog can react.
    QWidget::keyPressEvent(event);
}

// The pad needs the focus for typed digits to reach keyPressEvent(). The delayed second request
// has the pad as its context, so it is dropped if the pad is destroyed first.
void PinKeypad::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    // Asked again after the first frame, when the dialog around it has settled its own focus.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}
