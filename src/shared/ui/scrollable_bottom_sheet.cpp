/*
 * Wraps content in a scroll area and puts that into a frameless popup dialog at the bottom of the
 * parent's window. Whenever the dialog is made visible it asks the body for its height at the
 * sheet's width, limits the result and sets its geometry; the resize that follows cuts the rounded
 * corners. Content beyond the limit scrolls inside the body.
 */
#include "shared/ui/scrollable_bottom_sheet.h"

#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kCornerRadius = 28;

// Sits on the bottom edge of its parent's window, as tall as its content allows.
class BottomSheetDialog : public QDialog {
public:
    BottomSheetDialog(QWidget* parent, ScrollableBottomSheet* body) : QDialog(parent), body_(body) {
        setObjectName(QStringLiteral("bottom_sheet"));
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        auto* surface = new QWidget;
        surface->setObjectName(QStringLiteral("bottom_sheet_surface"));
        surface->setAttribute(Qt::WA_StyledBackground);
        surface->setStyleSheet(
            QStringLiteral("#bottom_sheet_surface { background: %1; border-top-left-radius: %2px;"
                           " border-top-right-radius: %2px; }")
                .arg(themeColorName(ColorRole::surfaceContainerLow))
                .arg(kCornerRadius));
        auto* inner = new QVBoxLayout(surface);
        // The 12 pixels above the body are added again in place(); change both together.
        inner->setContentsMargins(0, 12, 0, 0);
        inner->addWidget(body_);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(surface);
    }

    // Placing comes before the base call so that the sheet appears at its final position and is
    // measured afresh each time it is shown.
    void setVisible(bool visible) override {
        if (visible) {
            place();
        }
        QDialog::setVisible(visible);
    }

protected:
    // Without a compositor a translucent window shows black where nothing is painted: the rounded top corners
    // are cut out of the window itself.
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        QPainterPath shape;
        // The shape reaches 28 pixels past the lower edge, so its bottom curves fall outside the
        // widget: for a sheet 400 high it is 428 high and curves only from 400 on, leaving square
        // bottom corners.
        shape.addRoundedRect(QRectF(rect().adjusted(0, 0, 0, kCornerRadius)), kCornerRadius, kCornerRadius);
        setMask(QRegion(shape.toFillPolygon().toPolygon()) & QRegion(rect()));
    }

private:
    void place() {
        QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
        if (!host) {
            return;
        }
        const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
        // The height below is capped last, at nine tenths of the window: in a window 800 high,
        // content wanting 300 gets 312 and content wanting 900 gets 720.
        const int width = std::min(area.width(), kMaxContentWidth);
        // Never below the sheet's own minimum, which would push its lower edge past the window's.
        const int height = std::min(std::max(body_->preferredHeight(width) + 12, minimumSizeHint().height()),
                                    area.height() * 9 / 10);
        // QRect::bottom() is the last row inside, hence the 1: a window at y 100 and 800 high has
        // bottom 899, so a sheet of 312 starts at 588 and ends on row 899.
        setGeometry(area.center().x() - width / 2, area.bottom() + 1 - height, width, height);
    }

    ScrollableBottomSheet* body_;
};

}  // namespace

ScrollableBottomSheet::ScrollableBottomSheet(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), scroll_(new QScrollArea) {
    setObjectName(QStringLiteral("scrollable_bottom_sheet"));
    auto* padded = new QWidget;
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(24, 16, 24, 16);
    paddedLayout->addWidget(child_);
    // Takes up spare height, so short content stays at the top.
    paddedLayout->addStretch();
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(padded);
    scroll_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
}

QSize ScrollableBottomSheet::sizeHint() const {
    return scroll_->widget()->sizeHint() + QSize(0, 2);
}

int ScrollableBottomSheet::preferredHeight(int width) const {
    const QWidget* padded = scroll_->widget();
    // The width includes the side padding, which the padded layout subtracts itself. Content
    // without a height for width falls back to its size hint.
    const int wanted = padded->hasHeightForWidth() ? padded->heightForWidth(width) : -1;
    return (wanted > 0 ? wanted : padded->sizeHint().height()) + 2;
}

QDialog* ScrollableBottomSheet::sheet(QWidget* parent, QWidget* child) {
    // Nothing here deletes the dialog on close; it lives until its parent or the caller deletes
    // it.
    return new BottomSheetDialog(parent, new ScrollableBottomSheet(child));
}
