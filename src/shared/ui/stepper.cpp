/*
 * Shows a row or column of step headers with the content of one step. Adding a step, or changing
 * the index, orientation or controls, ends in relayout(), which drops the layouts and connector
 * lines and builds them again around the same headers, contents and controls. headers_ and
 * contents_ run in parallel, one entry per step, and current_ decides the state of each header and
 * which content is visible. A StepHeader paints its own marker and title.
 */
#include "shared/ui/stepper.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>

namespace {

constexpr int kMarkerSize = 24;
constexpr int kMarkerGap = 8;
// Vertical steps indent their content past the marker, as the marker's centre line runs beside it.
constexpr int kVerticalIndent = 12 + kMarkerSize + 8;

// The line has no parent until a layout takes it in. The caller must add it to connectors_, or
// clearLayout() would leave it behind as a stray child.
QFrame* connectorLine(Qt::Orientation orientation) {
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("stepper_connector"));
    line->setStyleSheet(QStringLiteral("background: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(1);
        line->setMinimumWidth(16);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        line->setFixedWidth(1);
        line->setMinimumHeight(16);
    }
    return line;
}

}  // namespace

StepHeader::StepHeader(int number, const QString& title, QWidget* parent)
    : QWidget(parent), number_(number), title_(title) {
    setFont(themeFont(TextRole::bodyLarge));
    // With a fixed policy the size hint is the exact size, so every change to the title or font
    // must call updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StepHeader::setState(State state) {
    state_ = state;
    QFont font = themeFont(TextRole::bodyLarge);
    // The heavier weight of the current step makes its title wider, which is why the geometry is
    // updated below.
    font.setWeight(state == State::current ? QFont::DemiBold : QFont::Normal);
    setFont(font);
    updateGeometry();
    update();
}

void StepHeader::setTitle(const QString& title) {
    title_ = title;
    updateGeometry();
    update();
}

QSize StepHeader::sizeHint() const {
    const QFontMetrics metrics(font());
    // A title 100 wide in a font 20 high gives 24 + 8 + 100 + 2 = 134 by max(24, 20) + 16 = 40.
    return {kMarkerSize + kMarkerGap + metrics.horizontalAdvance(title_) + 2,
            std::max(kMarkerSize, metrics.height()) + 16};
}

void StepHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = (height() - kMarkerSize) / 2;
    // The half pixel offset keeps the antialiased circle inside its 24 pixel square.
    const QRectF marker(0.5, top + 0.5, kMarkerSize - 1, kMarkerSize - 1);
    const bool active = state_ != State::upcoming;
    painter.setPen(Qt::NoPen);
    painter.setBrush(active ? themeColor(ColorRole::primary) : themeColor(ColorRole::onSurfaceVariant));
    painter.drawEllipse(marker);
    if (state_ == State::complete) {
        // The check is 16 pixels wide, inset by 4 on each side of the marker; the device pixel
        // ratio keeps it sharp on dense screens.
        painter.drawPixmap(QRect(4, top + 4, kMarkerSize - 8, kMarkerSize - 8),
                           appIconPixmap(AppIcon::check, themeColor(ColorRole::onPrimary), kMarkerSize - 8,
                                         devicePixelRatioF()));
    } else {
        QFont small = themeFont(TextRole::bodySmall);
        painter.setFont(small);
        painter.setPen(themeColor(ColorRole::onPrimary));
        painter.drawText(marker, Qt::AlignCenter, QString::number(number_));
    }
    painter.setFont(font());
    painter.setPen(
        themeColor(state_ == State::upcoming ? ColorRole::onSurfaceVariant : ColorRole::onSurface));
    painter.drawText(QRect(kMarkerSize + kMarkerGap, 0, width() - kMarkerSize - kMarkerGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, title_);
}

Stepper::Stepper(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("stepper"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void Stepper::addStep(const QString& title, QWidget* content) {
    // The number is taken before the content is appended: the first step shows 1, while its object
    // name ends in 0.
    auto* header = new StepHeader(static_cast<int>(contents_.size()) + 1, title, this);
    header->setObjectName(QStringLiteral("stepper_header_%1").arg(contents_.size()));
    headers_.append(header);
    content->setParent(this);
    contents_.append(content);
    relayout();
}

// Deletes the former controls first, so the new ones must be a different widget and not null.
void Stepper::setControls(QWidget* controls) {
    delete controls_;
    controls_ = controls;
    controls_->setParent(this);
    relayout();
}

void Stepper::setCurrentIndex(int index) {
    // An index outside the steps is ignored, so current_ stays 0 until steps exist and the first
    // one added becomes current.
    if (index < 0 || index >= contents_.size()) {
        return;
    }
    current_ = index;
    relayout();
}

void Stepper::setOrientation(Orientation orientation) {
    if (orientation_ == orientation) {
        return;
    }
    orientation_ = orientation;
    relayout();
}

void Stepper::setTitle(int index, const QString& title) {
    // value() gives null for an index out of range, which makes the call do nothing.
    if (StepHeader* header = headers_.value(index)) {
        header->setTitle(title);
    }
}

// Deleting a layout item does not delete the widget it holds, so headers, contents and controls
// survive. Layouts are nested one level deep at most, which the inner loop relies on. The
// connectors belong to a single build and are deleted here as widgets.
void Stepper::clearLayout() {
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                delete child;
            }
        }
        delete item;
    }
    for (const QPointer<QWidget>& connector : connectors_) {
        delete connector;
    }
    connectors_.clear();
}

void Stepper::relayout() {
    // Widgets keep their parent (this stepper) while the layouts around them are built anew; the focus stays
    // where it was.
    setUpdatesEnabled(false);
    clearLayout();
    for (qsizetype i = 0; i < headers_.size(); ++i) {
        // With current_ at 1 of three steps, the states are complete, current and upcoming.
        headers_[i]->setState(i < current_    ? StepHeader::State::complete
                              : i == current_ ? StepHeader::State::current
                                              : StepHeader::State::upcoming);
        contents_[i]->setVisible(i == current_);
    }
    QWidget* content = contents_.value(current_);
    // Both orientations fill their content column through this, so the controls follow the content
    // in the same way.
    auto body = [&](QBoxLayout* column) {
        if (content) {
            column->addWidget(content);
        }
        if (controls_) {
            column->addSpacing(16);
            column->addWidget(controls_);
            // Setting a new parent in setControls() leaves the row hidden, so it has to be shown
            // here.
            controls_->show();
        }
    };
    if (orientation_ == Orientation::horizontal) {
        auto* titles = new QHBoxLayout;
        titles->setContentsMargins(24, 0, 24, 0);
        titles->setSpacing(8);
        for (qsizetype i = 0; i < headers_.size(); ++i) {
            // A line goes before each header but the first, and the equal stretch shares the spare
            // width among the lines.
            if (i > 0) {
                QFrame* line = connectorLine(Qt::Horizontal);
                connectors_.append(line);
                titles->addWidget(line, 1, Qt::AlignVCenter);
            }
            titles->addWidget(headers_[i]);
        }
        layout_->addLayout(titles);
        auto* separator = connectorLine(Qt::Horizontal);
        // The separator is also tracked as a connector; three steps therefore give two lines plus
        // this one.
        connectors_.append(separator);
        layout_->addWidget(separator);
        auto* column = new QVBoxLayout;
        column->setContentsMargins(24, 16, 24, 24);
        column->setSpacing(0);
        body(column);
        layout_->addLayout(column);
    } else {
        for (qsizetype i = 0; i < headers_.size(); ++i) {
            auto* titleRow = new QHBoxLayout;
            titleRow->setContentsMargins(12, 0, 12, 0);
            titleRow->addWidget(headers_[i]);
            titleRow->addStretch(1);
            layout_->addLayout(titleRow);
            // The current step has its content where the others have a connector, and the last
            // step has no line after it.
            if (i == current_) {
                auto* column = new QVBoxLayout;
                // The indent of 12 + 24 + 8 = 44 matches the left edge of the title text: the
                // row's margin, the marker and its gap.
                column->setContentsMargins(kVerticalIndent, 0, 16, 16);
                column->setSpacing(0);
                body(column);
                layout_->addLayout(column);
            } else if (i + 1 < headers_.size()) {
                auto* lineRow = new QHBoxLayout;
                // 12 + 24 / 2 = 24 puts the line under the centre of the marker.
                lineRow->setContentsMargins(12 + kMarkerSize / 2, 0, 0, 0);
                QFrame* line = connectorLine(Qt::Vertical);
                connectors_.append(line);
                lineRow->addWidget(line, 0, Qt::AlignLeft);
                layout_->addLayout(lineRow);
            }
        }
    }
    // Takes up the height left over, so the steps stay together at the top.
    layout_->addStretch(1);
    setUpdatesEnabled(true);
}
