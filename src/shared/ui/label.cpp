#include "shared/ui/label.h"
#include "shared/ui/line_limited_label.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {
int pillCounter = 0;

// Keeps a pill's corners round at any height: a style sheet radius above half the pill's height is not drawn
// at all, which would leave a short pill square.
class PillCorners : public QObject {
public:
    PillCorners(QWidget* pill, QString sheet, int radius)
        : QObject(pill), sheet_(std::move(sheet)), radius_(radius) {
        pill->installEventFilter(this);
        apply(pill);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            apply(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void apply(QWidget* pill) {
        const int shortSide = std::min(pill->width(), pill->height());
        const int radius = shortSide > 0 ? std::min(radius_, shortSide / 2) : radius_;
        if (radius != applied_) {
            applied_ = radius;
            pill->setStyleSheet(sheet_.arg(radius));
        }
    }

    QString sheet_;
    int radius_;
    int applied_ = -1;
};

}  // namespace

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
    new PillCorners(this,
                    QStringLiteral("[dovrelPill=\"%1\"] { background: %2; border: %3; border-radius: %4px; }")
                        .arg(name, options.outlined ? QStringLiteral("transparent") : cssColor(options.color),
                             border, QStringLiteral("%1")),
                    options.radius);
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
    // Wraps between words in a narrow pill; a word too long for it ends in an ellipsis, whole in the tooltip.
    auto* textLabel = new LineLimitedLabel(text, 0);
    textLabel->setObjectName(QStringLiteral("icon_text_badge_text"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), font.family()});
    font.setPixelSize(10);
    textLabel->setFont(font);
    // Transparent: a page's own background rule would otherwise paint over the pill's colour.
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    textLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    layout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(textLabel, 0, Qt::AlignVCenter);
    return content;
}

}  // namespace

IconTextBadge::IconTextBadge(const QIcon& icon, const QString& text, const QColor& color, int radius,
                             QWidget* parent)
    : Label({.color = color, .child = badgeContent(icon, text), .radius = radius, .padding = {8, 2, 8, 2}},
            parent) {}
