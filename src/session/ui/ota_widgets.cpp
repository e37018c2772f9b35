/*
 * Draws a booking's agency as a tinted, bordered chip holding a dot and a label. The code is
 * turned into a colour and label first, from the configuration or from the code alone, and the
 * tint, border, dot and tooltip all derive from that one result. The label is shortened beforehand
 * to fit the chip's fixed maximum width.
 */
#include "session/ui/ota_widgets.h"

#include "core/utilities.h"
#include "session/ota_brand.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int otaChipMaxWidth = 120;
constexpr int otaChipPadX = 6;
constexpr int otaChipPadY = 2;
constexpr int otaChipDot = 6;
constexpr int otaChipGap = 4;

}  // namespace

OtaChip::OtaChip(const QString& code, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ota_chip"));
    // The chip stays without layout or children here, so code that looks for its label must expect
    // none.
    if (code.isEmpty()) {
        setFixedSize(0, 0);
        hide();
        return;
    }
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(parent);
    std::optional<OtaBrand> brand =
        session && session->userConfig() ? otaBrand(*session->userConfig(), code) : std::nullopt;
    if (!brand) {
        // No configuration yet: the agency is still told apart by its code and that code's colour.
        brand = OtaBrand{getOtaColor(code, 1.0), code};
    }
    QColor background = brand->color;
    // The fill is the brand colour at 14 % opacity, while the border and the dot use it as it is.
    background.setAlphaF(0.14f);
    setAttribute(Qt::WA_StyledBackground);
    // Bound to the object name so that the rule does not reach the child widgets. Renaming the
    // chip from outside loses its look.
    setStyleSheet(QStringLiteral("#ota_chip { background: %1; border: 1px solid %2; border-radius: 4px; }")
                      .arg(cssColor(background), cssColor(brand->color)));
    setToolTip(plainToolTip(brand->label));
    setMaximumWidth(otaChipMaxWidth);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // The style sheet's border sits inside the frame: the padding is counted from it.
    row->setContentsMargins(otaChipPadX + 1, otaChipPadY + 1, otaChipPadX + 1, otaChipPadY + 1);
    row->setSpacing(otaChipGap);
    auto* dot = new QFrame;
    dot->setObjectName(QStringLiteral("ota_chip_dot"));
    dot->setFixedSize(otaChipDot, otaChipDot);
    dot->setStyleSheet(QStringLiteral("#ota_chip_dot { background: %1; border: none; border-radius: %2px; }")
                           .arg(cssColor(brand->color))
                           .arg(otaChipDot / 2));
    row->addWidget(dot, 0, Qt::AlignVCenter);

    QFont font = themeFont(TextRole::bodySmall);
    font.setWeight(QFont::DemiBold);
    // What the label may take: 120 - 2 * 7 - 6 - 4 = 96. A change to the margins, the dot or the
    // gap has to be reflected here.
    const int textRoom = otaChipMaxWidth - 2 * (otaChipPadX + 1) - otaChipDot - otaChipGap;
    QLabel* label = plainLabel(QFontMetrics(font).elidedText(brand->label, Qt::ElideRight, textRoom));
    label->setObjectName(QStringLiteral("ota_chip_label"));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                             .arg(cssColor(QColor(0, 0, 0, 222))));
    row->addWidget(label, 0, Qt::AlignVCenter);
}
