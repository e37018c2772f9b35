/*
 * Builds a bordered box with a clickable header above a body widget, and folds the body by showing
 * or hiding it. The header is a plain QWidget with no click signal, so the tile installs itself as
 * its event filter and turns mouse releases and a few keys there into calls of setExpanded. The
 * constructor and FormState use the same method, which keeps the flag, the body's visibility and
 * the arrow in step.
 */
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/line_limited_label.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

FormExpansionTile::FormExpansionTile(const QString& title, const QString& subtitle, bool initiallyExpanded,
                                     const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), header_(new QWidget), arrow_(plainLabel()), body_(new QWidget) {
    setObjectName(QStringLiteral("form_expansion_tile"));
    // A QWidget subclass that does not paint itself draws no style sheet background or border
    // without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#form_expansion_tile { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(themeColorName(ColorRole::surfaceContainerLow), themeColorName(ColorRole::outlineVariant)));

    header_->setObjectName(QStringLiteral("form_expansion_tile_header"));
    header_->setCursor(Qt::PointingHandCursor);
    header_->setFocusPolicy(Qt::StrongFocus);
    // The header opens and closes by keyboard too: it shows when it has the keyboard.
    header_->setAttribute(Qt::WA_StyledBackground);
    // The transparent border has the same 2px as the focused one, so the header's contents do not
    // shift when it gains or loses the focus.
    header_->setStyleSheet(QStringLiteral("#form_expansion_tile_header { border: 2px solid transparent; "
                                          "border-radius: 7px; } #form_expansion_tile_header:focus { "
                                          "border-color: %1; }")
                               .arg(themeColorName(ColorRole::primary)));
    header_->installEventFilter(this);
    auto* headerLayout = new QHBoxLayout(header_);
    headerLayout->setContentsMargins(16, 8, 16, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Title and subtitle wrap between words in a narrow form.
    auto* titleLabel = new LineLimitedLabel(title, 0);
    titleLabel->setFont(themeFont(TextRole::titleSmall));
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new LineLimitedLabel(subtitle, 0);
        subtitleLabel->setFont(themeFont(TextRole::bodySmall));
        subtitleLabel->setStyleSheet(
            QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        texts->addWidget(subtitleLabel);
    }
    headerLayout->addLayout(texts, 1);
    headerLayout->addWidget(arrow_);

    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(16, 8, 16, 16);
    bodyLayout_->setSpacing(16);
    for (QWidget* child : children) {
        addChild(child);
    }

    auto* layout = new QVBoxLayout(this);
    // One pixel on each side keeps the header and body off the tile's own 1px border, which they
    // would otherwise cover.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(body_);
    // Needed for a closed start too: the body would show by default, and the arrow has no picture
    // until this call.
    setExpanded(initiallyExpanded);
}

// The layout makes the child a child of body_, so it is hidden along with the body and deleted
// with the tile.
void FormExpansionTile::addChild(QWidget* child) {
    bodyLayout_->addWidget(child);
}

void FormExpansionTile::setExpanded(bool expanded) {
    expanded_ = expanded;
    body_->setVisible(expanded);
    arrow_->setPixmap(appIconPixmap(expanded ? AppIcon::expandLess : AppIcon::expandMore,
                                    themeColor(ColorRole::onSurfaceVariant), 24));
}

bool FormExpansionTile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_) {
        if (event->type() == QEvent::MouseButtonRelease) {
            setExpanded(!expanded_);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Other keys fall through to the base class, so Tab still moves the focus on from the
            // header.
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                setExpanded(!expanded_);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
