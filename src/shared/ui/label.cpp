#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace {
int pillCounter = 0;
}

Label::Label(Options options, QWidget* parent) : QFrame(parent) {
    // A mark of its own keeps the sheet from reaching pills nested in the child. It is a property rather than
    // the object name, which callers give the pill to find it by.
    const QString name = QStringLiteral("pill_%1").arg(++pillCounter);
    setObjectName(name);
    setProperty("dovrelPill", name);
    setAttribute(Qt::WA_StyledBackground);
    const QString border =
        options.border.value_or(options.outlined ? QStringLiteral("1px solid %1").arg(cssColor(options.color))
                                                 : QStringLiteral("none"));
    setStyleSheet(
        QStringLiteral("[dovrelPill=\"%1\"] { background: %2; border: %3; border-radius: %4px; }")
            .arg(name, options.outlined ? QStringLiteral("transparent") : cssColor(options.color), border)
            .arg(options.radius));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(options.padding);
    if (options.child) {
        layout->addWidget(options.child);
    }
}

namespace {

QWidget* badgeContent(const QIcon& icon, const QString& text) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* iconLabel = plainLabel();
    iconLabel->setPixmap(icon.pixmap(12, 12));
    auto* textLabel = plainLabel(text);
    textLabel->setObjectName(QStringLiteral("icon_text_badge_text"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), font.family()});
    font.setPixelSize(10);
    textLabel->setFont(font);
    // Transparent: a page's own background rule would otherwise paint over the pill's colour.
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    textLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    textLabel->setWordWrap(true);
    layout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(textLabel, 0, Qt::AlignVCenter);
    return content;
}

}  // namespace

IconTextBadge::IconTextBadge(const QIcon& icon, const QString& text, const QColor& color, int radius,
                             QWidget* parent)
    : Label({.color = color, .child = badgeContent(icon, text), .radius = radius, .padding = {8, 2, 8, 2}},
            parent) {}
