/*
 * Looks up the tier's label and, unless it is empty, builds a pill around it in the constructor,
 * with all its parts tinted from one tier colour.
 */
#include "shared/ui/loyalty_tier_badge.h"

#include "shared/loyalty_tier.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>

LoyaltyTierBadge::LoyaltyTierBadge(qint64 tier, const QList<PyTupleIntStr>& tiers, QWidget* parent)
    : QWidget(parent), label_(loyaltyTierLabel(tier, tiers)) {
    setObjectName(QStringLiteral("loyalty_tier_badge"));
    // An empty label leaves the badge without children or a layout; the fixed zero size keeps it
    // from claiming room in its parent's layout.
    if (label_.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    // Maximum holds the badge to the width of its hint, so a wide row does not stretch the pill.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const QColor color = loyaltyTierColor(tier);
    // Fill and border are copies of the tier colour with an alpha of their own, 12% and 55%; the
    // icon and the text take the colour as it comes.
    QColor fill = color;
    fill.setAlphaF(0.12);
    QColor border = color;
    border.setAlphaF(0.55);
    auto* pill = new QFrame;
    pill->setObjectName(QStringLiteral("loyalty_tier_pill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background off the icon and text inside, which
    // inherited declarations without a selector would reach too.
    pill->setStyleSheet(QStringLiteral("#loyalty_tier_pill { background: %1; border: 1px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(cssColor(fill), cssColor(border)));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(AppIcon::premiumBadge, color, 13));
    row->addWidget(icon);
    QLabel* text = plainLabel(label_);
    text->setObjectName(QStringLiteral("loyalty_tier_label"));
    QFont font = themeFont(TextRole::bodySmall);
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    row->addWidget(text);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pill);
}
