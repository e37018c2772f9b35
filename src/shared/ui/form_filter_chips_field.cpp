/*
 * Draws a choice as a row of checkable tool buttons and reads the value back from their checked
 * states, so no separate selection is stored. chips_ and choices_ run in parallel: the chip at an
 * index stands for the choice at that index. A user's click arrives through the toggled handler,
 * which clears the other chips in single-choice mode, restyles and reports one edit. setRawValue
 * blocks that handler and does the restyling itself.
 */
#include "shared/ui/form_filter_chips_field.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/theme_roles.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

FormFilterChipsField::FormFilterChipsField(FormState* form, const QString& name, Options options,
                                           QWidget* parent)
    : FormField(form, name, parent),
      choices_(std::move(options.choices)),
      singleChoice_(options.singleChoice),
      showCheckmark_(options.showCheckmark),
      group_(new QWidget) {
    group_->setObjectName(name + QStringLiteral("_chips"));
    auto* flow = new FlowLayout(group_, 8, 8);
    for (qsizetype i = 0; i < choices_.size(); ++i) {
        auto* chip = new QToolButton;
        chip->setObjectName(QStringLiteral("%1_chip_%2").arg(name, choices_[i].value.toString()));
        chip->setText(escapeMnemonic(choices_[i].label));
        chip->setCheckable(true);
        // Set before toggled is connected, so the initial choice does not count as an edit.
        chip->setChecked(options.initial.contains(choices_[i].value));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setFont(themeFont(TextRole::labelLarge));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setMinimumHeight(32);
        if (!choices_[i].icon.isNull()) {
            chip->setIconSize(QSize(18, 18));
        }
        // The chip must be in the list before restyle(), which finds the chip's choice by its
        // index there.
        chips_.append(chip);
        restyle(chip);
        connect(chip, &QToolButton::toggled, this, [this, chip](bool checked) {
            if (singleChoice_ && checked) {
                for (QToolButton* other : chips_) {
                    if (other != chip && other->isChecked()) {
                        // Blocking the signal keeps one click to one onEdited(); the other chip's
                        // handler then does not run, so it is restyled here. Clicking the checked
                        // chip itself unchecks it and leaves nothing chosen.
                        const QSignalBlocker quiet(other);
                        other->setChecked(false);
                        restyle(other);
                    }
                }
            }
            restyle(chip);
            onEdited();
        });
        flow->addWidget(chip);
    }
    setValidator(std::move(options.validator));
    setInput(group_, options.title);
    if (!chips_.isEmpty()) {
        // Focus given to the field as a whole goes to its first chip.
        setFocusProxy(chips_.first());
    }
}

QVariant FormFilterChipsField::rawValue() const {
    if (singleChoice_) {
        for (qsizetype i = 0; i < chips_.size(); ++i) {
            if (chips_[i]->isChecked()) {
                return choices_[i].value;
            }
        }
        return {};
    }
    QVariantList chosen;
    for (qsizetype i = 0; i < chips_.size(); ++i) {
        if (chips_[i]->isChecked()) {
            chosen.append(choices_[i].value);
        }
    }
    return chosen;
}

void FormFilterChipsField::setRawValue(const QVariant& value) {
    // Both modes become a list, so one loop serves them. With choices a, b and c, the single value
    // b becomes the list (b) and sets the chips to off, on, off; an invalid value gives an empty
    // list and clears them all. Values that match no choice are ignored.
    const QVariantList chosen =
        singleChoice_ ? (value.isValid() ? QVariantList{value} : QVariantList()) : value.toList();
    for (qsizetype i = 0; i < chips_.size(); ++i) {
        const QSignalBlocker quiet(chips_[i]);
        chips_[i]->setChecked(chosen.contains(choices_[i].value));
        restyle(chips_[i]);
    }
    // Sent once for the whole change, as the chips' own signals are blocked.
    Q_EMIT valueChanged();
}

void FormFilterChipsField::focusInput() {
    if (!chips_.isEmpty()) {
        chips_.first()->setFocus(Qt::OtherFocusReason);
    }
}

void FormFilterChipsField::showErrorState(bool hasError) {
    // Kept as a property so that a later restyle() from a click still knows the state; while unset
    // it reads as false.
    group_->setProperty("hasError", hasError);
    for (QToolButton* chip : chips_) {
        restyle(chip);
    }
}

void FormFilterChipsField::restyle(QToolButton* chip) {
    const bool checked = chip->isChecked();
    const bool error = group_->property("hasError").toBool();
    const QIcon& own = choices_[chips_.indexOf(chip)].icon;
    if (!own.isNull()) {
        chip->setIcon(own);
    } else {
        chip->setIcon(checked && showCheckmark_
                          ? appIcon(AppIcon::check, themeColor(ColorRole::onSecondaryContainer), 18)
                          : QIcon());
    }
    // The error colour goes on unchecked chips only; a checked chip takes its border from its fill
    // colour.
    const QString border =
        error && !checked ? themeColorName(ColorRole::error) : themeColorName(ColorRole::outline);
    // The thicker focus border is paid for with padding, so the chip keeps its size: 1 + 12 and 2
    // + 11 both give 13 across, 1 + 4 and 2 + 3 both give 5 down.
    chip->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; padding: 4px 12px;"
                       " background: %2; color: %3; }"
                       "QToolButton:focus { border: 2px solid %4; padding: 3px 11px; }")
            .arg(checked ? themeColorName(ColorRole::secondaryContainer) : border,
                 checked ? themeColorName(ColorRole::secondaryContainer)
                         : themeColorName(ColorRole::surfaceContainerLowest),
                 checked ? themeColorName(ColorRole::onSecondaryContainer)
                         : themeColorName(ColorRole::onSurfaceVariant),
                 themeColorName(ColorRole::primary)));
}
