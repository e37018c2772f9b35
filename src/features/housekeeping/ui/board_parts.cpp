/*
 * Draws and lays out the shared pieces of the housekeeping boards: the count pills and their card,
 * the floating button, tappable frames, and the body that switches between progress, notice and
 * content. summaryCard() hands each pill the labels of the whole card, and the pill's minimum
 * width is worked out from them, while its painting follows the same measures as its size hints.
 * In BoardBody each way of showing something goes through setNotice() first, which drops the old
 * notice and hides the overlay. The overlay therefore has to be switched on after that call, as
 * showContent() does.
 */
#include "features/housekeeping/ui/board_parts.h"

#include "app_localizations.h"
#include "shared/backend_error.h"
#include "shared/ui/card_rows.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/readable_text.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Starts from the application font and lists its family last, so text falls back to the usual face
// where neither condensed name is installed.
QFont condensedFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), QApplication::font().family()});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The label is kept as the button's own text, which label(), the size hints and the painting all
// read. The tooltip carries it whole for when the painted label is shortened. The Ignored policy
// lets a layout set the width without regard to the size hint.
SummaryPill::SummaryPill(const QString& value, const QString& label, const QColor& color, bool chosen,
                         bool dot, QWidget* parent)
    : QAbstractButton(parent), value_(value), color_(color), chosen_(chosen), dot_(dot) {
    setText(label);
    setToolTip(plainToolTip(label));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void SummaryPill::setNeighbours(const QStringList& labels) {
    // The minimum width depends on these labels, so the layout has to be told to ask for it again.
    neighbours_ = labels;
    updateGeometry();
}

// The dot, the count and the gap before the label.
int SummaryPill::leadWidth() const {
    const QFontMetricsF metrics(condensedFont(15, QFont::Bold));
    // Has to add up as paintEvent() advances x, or the hints would promise the wrong room. With a
    // dot and a count 20.3 pixels wide: 8 + 14 + 21 + 6 = 49.
    return 8 + (dot_ ? 14 : 0) + int(std::ceil(metrics.horizontalAdvance(value_))) + 6;
}

QSize SummaryPill::sizeHint() const {
    return {leadWidth() + int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 6, 36};
}

QSize SummaryPill::minimumSizeHint() const {
    return {leadWidth() + readableWidth(text(), font(), neighbours_) + 6, 36};
}

void SummaryPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels instead of smearing it over
    // two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (chosen_) {
        QColor fill = color_;
        fill.setAlphaF(0.12);
        QColor border = color_;
        border.setAlphaF(0.45);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 6, 6);
    } else if (underMouse() || hasFocus()) {
        // Reached only by a pill that is not chosen, so hover and focus leave the look of a chosen
        // pill as it is.
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColor(ColorRole::surfaceContainerHigh));
        painter.drawRoundedRect(box, 6, 6);
    }
    int x = 8;
    if (dot_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(x, height() / 2.0 - 4, 8, 8));
        // The dot takes 8 pixels and the gap after it 6, so the count starts at 22 with a dot and
        // at 8 without one.
        x += 14;
    }
    const QFont countFont = condensedFont(15, QFont::Bold);
    painter.setFont(countFont);
    painter.setPen(themeColor(ColorRole::onSurface));
    const int countWidth = int(std::ceil(QFontMetricsF(countFont).horizontalAdvance(value_)));
    painter.drawText(QRect(x, 0, countWidth, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip,
                     value_);
    x += countWidth + 6;
    painter.setFont(font());
    painter.setPen(themeColor(ColorRole::onSurfaceVariant));
    // The label gets what is left after the count and a right margin of 6: a pill 100 wide whose
    // label starts at 49 leaves it 45. A pill too narrow for that would give a negative width,
    // hence the floor of 0.
    const QString elided = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - x - 6));
    painter.drawText(QRect(x, 0, width() - x - 6, height()), Qt::AlignVCenter | Qt::AlignLeft, elided);
}

QWidget* equalCellRows(const QList<QWidget*>& items, int columns, int columnSpacing, int rowSpacing) {
    return new CardRows(items, columns, columnSpacing, rowSpacing);
}

QWidget* summaryCard(const QList<QWidget*>& pills, int columns) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("housekeeping_summary"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and border on the card itself; a bare rule would pass
    // to the pills as well.
    card->setStyleSheet(
        QStringLiteral("#housekeeping_summary { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; }")
            .arg(themeColorName(ColorRole::surface), themeColorName(ColorRole::outlineVariant)));
    // Two passes, because the list must be complete before the first pill gets it. Each pill's own
    // label is in the list too. Widgets that are not pills are skipped here but still get their
    // cell below.
    QStringList labels;
    for (QWidget* pill : pills) {
        if (auto* summary = qobject_cast<SummaryPill*>(pill)) {
            labels.append(summary->label());
        }
    }
    for (QWidget* pill : pills) {
        if (auto* summary = qobject_cast<SummaryPill*>(pill)) {
            summary->setNeighbours(labels);
        }
    }
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(equalCellRows(pills, columns, 4, 8));
    return card;
}

void placeFloatingButton(QWidget* button) {
    QWidget* parent = button->parentWidget();
    if (!parent) {
        return;
    }
    button->adjustSize();
    const QSize hint = button->sizeHint().expandedTo(button->minimumSize());
    // The button is in no layout, so its place is computed: a 120 by 48 button in a 400 by 600
    // parent goes to (264, 536), 16 pixels from both edges.
    button->setGeometry(parent->width() - hint.width() - 16, parent->height() - hint.height() - 16,
                        hint.width(), hint.height());
    button->raise();
}

void setBoardButtonActive(QWidget* button, bool active) {
    button->setProperty("boardActive", active);
    // The app-bar button's own look, with the active colour in place of its transparent background.
    QColor hover = themeColor(ColorRole::onSurface);
    hover.setAlphaF(0.08);
    const QColor activeColor = QColor::fromRgba(boardActiveColor);
    // Replaces the whole style sheet, so switching off needs no separate reset. Hovering an active
    // button darkens the active colour slightly, while an inactive one gets a faint tint of the
    // text colour.
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: %2; border: none; border-radius: 20px;"
                       " padding: 8px 12px; min-height: 24px; }"
                       "QToolButton:hover { background: %3; }")
            .arg(active ? cssColor(activeColor) : QStringLiteral("transparent"),
                 themeColorName(ColorRole::onSurface),
                 active ? cssColor(activeColor.darker(108)) : cssColor(hover)));
}

// The callback is called without a check, so it must not be empty.
TapFrame::TapFrame(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TapFrame::mousePressEvent(QMouseEvent* event) {
    // An accepted press makes Qt send the matching release here too. Left to QFrame, the press
    // would be ignored and passed on to the parent.
    event->accept();
}

void TapFrame::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the frame cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        // The callback may rebuild the board and schedule this frame for deletion, so nothing
        // after it touches a member.
        onTap_();
    }
}

void TapFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onTap_();
        return;
    }
    QFrame::keyPressEvent(event);
}

BoardBody::BoardBody(const QString& scrollName, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget;
    layout->addWidget(pages_);
    // Must be added first: showProgress() picks this page by index 0.
    pages_->addWidget(new FullScreenProgress);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(scrollName);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pages_->addWidget(scroll_);
    // A child of the body rather than a page of the stack, so it can lie over the content. No
    // layout sizes it; showContent() does.
    overlay_ = new FullScreenTransparentProgress(this);
    overlay_->hide();
}

// Takes over the notice. With null it only removes the old one, and the caller must then choose
// the page to show.
void BoardBody::setNotice(QWidget* notice) {
    overlay_->hide();
    if (notice_) {
        pages_->removeWidget(notice_);
        notice_->deleteLater();
        notice_ = nullptr;
    }
    if (notice) {
        notice_ = notice;
        pages_->addWidget(notice_);
        pages_->setCurrentWidget(notice_);
    }
}

void BoardBody::showProgress() {
    setNotice(nullptr);
    pages_->setCurrentIndex(0);
}

void BoardBody::showErrorNotice(const QString& name) {
    auto* notice =
        new FullPageNotice({.type = MessageType::error,
                            .message = new TitleSubtitleMessage(
                                AppLocalizations::of(this).commonErrorOccurred(), reloadAppErrorText()),
                            .docsPage = DocsPage::housekeeping});
    notice->setObjectName(name);
    setNotice(notice);
}

void BoardBody::showInfoNotice(const QString& name, const QString& title, const QString& body) {
    auto* notice = new FullPageNotice({.type = MessageType::info,
                                       .message = new TitleSubtitleMessage(title, body),
                                       .docsPage = DocsPage::housekeeping});
    notice->setObjectName(name);
    setNotice(notice);
}

void BoardBody::showContent(QWidget* content, bool reloading) {
    setNotice(nullptr);
    // Read before the content is swapped, since the scroll bar's range changes with the widget.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // Later: the pill or tile that asked for this rebuild is still running its click.
    if (QWidget* previous = scroll_->takeWidget()) {
        // takeWidget() hands the old content over to this code. Left in place, it would be deleted
        // at once by setWidget().
        previous->hide();
        previous->deleteLater();
    }
    scroll_->setWidget(content);
    // The scroll bar clamps the value, so content that became shorter ends up at its new bottom.
    scroll_->verticalScrollBar()->setValue(scrolled);
    pages_->setCurrentWidget(scroll_);
    if (reloading) {
        // Sized anew each time, as the body may have been resized since. Without reloading the
        // overlay stays hidden by setNotice().
        overlay_->setGeometry(rect());
        overlay_->show();
        overlay_->raise();
    }
}

void styleFloatingButton(QPushButton* button, const QColor& color) {
    // The padding counts towards the size hint that placeFloatingButton() reads, so the style
    // belongs before the placing.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 16px; "
                                         "padding: 12px 20px; font-weight: 600; }")
                              .arg(cssColor(color)));
}
