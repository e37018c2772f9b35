/*
 * Shows a title above a date range that acts as a button. The range sits in tapArea_, a plain
 * widget without a click signal, so this class installs itself as its event filter and turns mouse
 * releases and keys into calls of onTap_. The constructor and setRange() both take their texts
 * from startText() and endText(), so a changed range reads like the first one.
 */
#include "shared/ui/date_range_title.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/plain_label.h"

#include "core/clock.h"
#include "core/utilities.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

QString DateRangeTitle::startText(const QDateTime& start) {
    // The conversion comes before the date is taken: 23:30 UTC on the 4th is already the 5th at
    // UTC+2.
    return shortDateFmt.format(start.toLocalTime().date());
}

QString DateRangeTitle::endText(const QDateTime& end) {
    // The year is compared when the text is made; a text already shown changes only through
    // setRange().
    const bool thisYear = end.toLocalTime().date().year() == Clock::instance().now().date().year();
    return (thisYear ? shortDateFmt : shortDateFmtWithYear).format(end.toLocalTime().date());
}

DateRangeTitle::DateRangeTitle(const QString& title, const QDateTime& start, const QDateTime& end,
                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), tapArea_(new QWidget), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("date_range_title_column"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* titleLabel = plainLabel(title);
    titleLabel->setObjectName(QStringLiteral("date_range_title_text"));
    elideLabel(titleLabel);
    layout->addWidget(titleLabel);

    const QColor primary = themeColor(ColorRole::primary);
    QFont small = QApplication::font();
    // Takes only the size from the theme's small text; the family and weight stay the
    // application's.
    small.setPixelSize(themeFont(TextRole::bodySmall).pixelSize());
    range_ = new ArrowedText(startText(start), endText(end), small, primary, primary);
    tapArea_->setObjectName(QStringLiteral("date_range_title"));
    tapArea_->setCursor(Qt::PointingHandCursor);
    // A plain widget takes no keyboard focus by default, and without it the key presses handled in
    // eventFilter() would not arrive.
    tapArea_->setFocusPolicy(Qt::StrongFocus);
    tapArea_->setAttribute(Qt::WA_StyledBackground);
    QColor hover = primary;
    hover.setAlphaF(0.08);
    tapArea_->setStyleSheet(
        QStringLiteral("#date_range_title { border-radius: 4px; }"
                       "#date_range_title:hover, #date_range_title:focus { background: %1; }")
            .arg(cssColor(hover)));
    tapArea_->installEventFilter(this);
    auto* row = new QHBoxLayout(tapArea_);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    row->addWidget(range_);
    auto* icon = plainLabel();
    icon->setPixmap(appIconPixmap(AppIcon::editCalendar, primary, 14));
    row->addWidget(icon);
    // The alignment keeps the area at its own width; stretched across the column, the blank space
    // beside the range would react to clicks too.
    layout->addWidget(tapArea_, 0, Qt::AlignLeft);
}

void DateRangeTitle::setRange(const QDateTime& start, const QDateTime& end) {
    range_->setTexts(startText(start), endText(end));
}

bool DateRangeTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tapArea_ && onTap_) {
        if (event->type() == QEvent::MouseButtonRelease) {
            onTap_();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The application-wide Return handling presses only QAbstractButton widgets, so this
            // area has to answer the keys itself.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                onTap_();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
