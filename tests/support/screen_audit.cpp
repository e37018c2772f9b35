#include "screen_audit.h"

#include "app_localizations.h"
#include "drawn_texts.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/progress_indicators.h"
#include "text_rules.h"
#include "tool_tip_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Rounding of layouts and font metrics: a text this much wider than its room still reads whole.
constexpr int kSlack = 1;

QString checkName(ScreenAuditCheck check) {
    switch (check) {
        case ScreenAuditCheck::windowSize:
            return QStringLiteral("window size");
        case ScreenAuditCheck::textFit:
            return QStringLiteral("text fit");
        case ScreenAuditCheck::outside:
            return QStringLiteral("outside/covered");
        case ScreenAuditCheck::contrast:
            return QStringLiteral("contrast");
        case ScreenAuditCheck::mnemonic:
            return QStringLiteral("mnemonic");
        case ScreenAuditCheck::shortened:
            return QStringLiteral("shortened");
        case ScreenAuditCheck::overlap:
            return QStringLiteral("overlap");
        case ScreenAuditCheck::wordBreak:
            return QStringLiteral("word break");
        case ScreenAuditCheck::backButton:
            return QStringLiteral("back button");
        case ScreenAuditCheck::amountDecimals:
            return QStringLiteral("amount decimals");
    }
    return {};
}

QString shownText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    return {};
}

QString describeWidget(const QWidget* widget, const QString& text = {}) {
    QStringList names;
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
            names.prepend(up->objectName());
        }
        if (up->isWindow()) {
            break;
        }
    }
    QString shown = text.isNull() ? shownText(widget) : text;
    if (shown.size() > 60) {
        shown = shown.left(57) + QStringLiteral("...");
    }
    return QStringLiteral("%1 [%2] \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), names.join(QLatin1Char('/')), shown);
}

// Whether the widget is shown: visible, with some area, and not clipped away by its parents.
bool isShown(const QWidget* widget) {
    // A scroll area is wholly covered by its own viewport and bars: it shows when its viewport does.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
        area && area->viewport() && area->viewport()->isVisible()) {
        widget = area->viewport();
    }
    return widget->isVisible() && !widget->size().isEmpty() && !widget->visibleRegion().isEmpty();
}

// Qt's own parts of a compound widget: they are laid out by their owner, not by us.
bool isQtInternal(const QWidget* widget) {
    if (widget->objectName().startsWith(QLatin1String("qt_"))) {
        return true;
    }
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QTabBar*>(up) || qobject_cast<const QScrollBar*>(up) ||
            qobject_cast<const QAbstractItemView*>(up)) {
            return true;
        }
    }
    return qobject_cast<const QScrollBar*>(widget) != nullptr;
}

bool isLargeText(const QFont& font) {
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return points >= 18 || (points >= 14 && font.weight() >= QFont::Bold);
}

// The linear value of each 8-bit channel value, computed once: the audit weighs every pixel of every text.
const std::array<double, 256>& linearChannels() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double value = i / 255.0;
            values[std::size_t(i)] =
                value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

double relativeLuminance(QRgb rgb) {
    const std::array<double, 256>& linear = linearChannels();
    return 0.2126 * linear[std::size_t(qRed(rgb))] + 0.7152 * linear[std::size_t(qGreen(rgb))] +
           0.0722 * linear[std::size_t(qBlue(rgb))];
}

double ratioOfLuminances(double one, double two) {
    return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
}

int colourDistance(QRgb first, QRgb second) {
    return std::abs(qRed(first) - qRed(second)) + std::abs(qGreen(first) - qGreen(second)) +
           std::abs(qBlue(first) - qBlue(second));
}

// The colour most of the area is painted in: the surface a text is drawn on.
QRgb surfaceColour(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Four bits a channel are enough to find a fill among anti-aliased edges.
            ++counts[line[x] & 0xFFF0F0F0];
        }
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    // The fill itself: the first pixel of that bucket.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((line[x] & 0xFFF0F0F0) == best) {
                return line[x];
            }
        }
    }
    return best;
}

// The text's colour: the colour the widget paints text with when the area shows it, otherwise the pixel that
// stands out most from the surface (a text painted in its own colour).
QColor textColour(const QImage& image, const QRect& area, const QColor& painted, QRgb surface) {
    const QRgb wanted = painted.rgb();
    // A palette colour the same as the surface is not what the text was drawn in (a style sheet's own).
    const bool paintedShows = colourDistance(wanted, surface) > 24;
    int paintedPixels = 0;
    QRgb strongest = surface;
    double strongestRatio = 1;
    const double surfaceLuminance = relativeLuminance(surface);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (paintedShows && colourDistance(line[x], wanted) <= 24 && ++paintedPixels >= 3) {
                return painted;
            }
            const double ratio = ratioOfLuminances(relativeLuminance(line[x]), surfaceLuminance);
            if (ratio > strongestRatio) {
                strongestRatio = ratio;
                strongest = line[x];
            }
        }
    }
    return QColor(strongest);
}

class Auditor {
public:
    Auditor(QWidget* window, const ScreenAuditOptions& options)
        : window_(window),
          exemptions_(options.exemptions),
          screenArea_(options.screenArea),
          currencyDecimals_(options.currencyDecimals) {}

    QList<ScreenAuditFinding> run() {
        image_ = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        checkWindow(window_);
        const QList<QWidget*> widgets = window_->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (!widget->isWindow() && isShown(widget) && isFloating(widget)) {
                floating_.append(widget);
            }
        }
        for (QWidget* widget : widgets) {
            if (widget->isWindow() || !isShown(widget)) {
                continue;
            }
            checkText(widget);
            checkOutside(widget);
        }
        checkCovered(widgets);
        checkDrawn();
        checkBackButtons();
        checkDialogActions();
        return findings_;
    }

    // The window as it was looked at.
    const QImage& image() const { return image_; }

    // The texts of a scrolled list's whole content, those scrolled out of sight included.
    QList<ScreenAuditFinding> runDrawn() {
        checkDrawn();
        return findings_;
    }

    // Popups (menus, drop-down lists) are windows of their own; only their size and texts are looked at.
    QList<ScreenAuditFinding> runPopup() {
        image_ = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (auto* menu = qobject_cast<QMenu*>(window_)) {
            for (QAction* action : menu->actions()) {
                checkMnemonic(menu, action->text());
            }
        }
        return findings_;
    }

    void checkComboList(QComboBox* combo) {
        QAbstractItemView* view = combo->view();
        if (!view || !view->isVisible() || combo->count() == 0) {
            return;
        }
        const int rowHeight = std::max(1, view->sizeHintForRow(0));
        const int wanted = std::min({combo->count(), combo->maxVisibleItems(), 5});
        const int shown = view->viewport()->height() / rowHeight;
        if (shown < wanted) {
            add(ScreenAuditCheck::textFit, combo,
                QStringLiteral("drop-down list shows %1 whole rows of %2").arg(shown).arg(combo->count()));
        }
    }

private:
    bool exempt(ScreenAuditCheck check, const QWidget* widget) const {
        return std::any_of(exemptions_.cbegin(), exemptions_.cend(),
                           [&](const ScreenAuditExemption& exemption) {
                               return exemption.check == check && exemption.matches(widget);
                           });
    }

    void add(ScreenAuditCheck check, const QWidget* widget, const QString& detail, const QString& text = {}) {
        if (!exempt(check, widget)) {
            findings_.append({check, describeWidget(widget, text), detail});
        }
    }

    // A page pushed on a navigation stack (one that can go back) shows an enabled back button in its app bar,
    // at the page's top, whatever the width.
    void checkBackButtons() {
        QList<Navigator*> navigators = window_->findChildren<Navigator*>();
        if (auto* own = qobject_cast<Navigator*>(window_)) {
            navigators.prepend(own);
        }
        for (const Navigator* navigator : navigators) {
            QWidget* page = navigator->top();
            if (!navigator->canPop() || !page || page == navigator->basePage() || !isShown(page)) {
                continue;
            }
            const QString back = AppLocalizations::of(page).commonBack();
            const QList<QAbstractButton*> buttons = page->findChildren<QAbstractButton*>();
            const bool offered =
                std::any_of(buttons.cbegin(), buttons.cend(), [&](const QAbstractButton* button) {
                    const QRect onPage(button->mapTo(page, QPoint(0, 0)), button->size());
                    return isShown(button) && button->isEnabled() &&
                           (button->toolTip() == back || button->text() == back) && onPage.top() < 72 &&
                           navigator->rect().intersects(
                               QRect(button->mapTo(navigator, QPoint(0, 0)), button->size()));
                });
            if (!offered) {
                add(ScreenAuditCheck::backButton, page,
                    QStringLiteral("a pushed page offers no back button"));
            }
        }
    }

    // A dialog's actions (the row of buttons that ends it: "Cancel", "Close shift") stay in view: when its
    // content scrolls, a row at the content's end is cut by the dialog's edge or hidden until the user
    // scrolls to it.
    void checkDialogActions() {
        if (!qobject_cast<QDialog*>(window_)) {
            return;
        }
        for (QScrollArea* area : window_->findChildren<QScrollArea*>()) {
            if (!area->isVisible() || !area->widget() || area->window() != window_ ||
                area->verticalScrollBar()->maximum() == 0) {
                continue;
            }
            const QRect shown = area->viewport()->rect();
            for (const QPushButton* action : lastButtonRow(area->widget())) {
                const QRect onViewport(action->mapTo(area->viewport(), QPoint(0, 0)), action->size());
                if (!shown.contains(onViewport)) {
                    add(ScreenAuditCheck::outside, action,
                        QStringLiteral("a dialog's action scrolls with its content: %1 px of its %2 show")
                            .arg((shown & onViewport).height())
                            .arg(onViewport.height()));
                }
            }
        }
    }

    // The push buttons of a content's last row, when nothing but them lies below their tops.
    static QList<const QPushButton*> lastButtonRow(QWidget* content) {
        QList<const QPushButton*> row;
        int top = -1;
        for (const QPushButton* button : content->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(content)) {
                continue;
            }
            const int at = button->mapTo(content, QPoint(0, 0)).y();
            if (at > top + 2) {
                row = {button};
                top = at;
            } else if (at >= top - 2) {
                row.append(button);
            }
        }
        if (row.isEmpty()) {
            return row;
        }
        for (const QWidget* other : content->findChildren<QWidget*>()) {
            const bool belowRow =
                other->mapTo(content, QPoint(0, other->height())).y() > top + row.first()->height() + 2;
            if (other->isVisibleTo(content) && belowRow && !other->findChild<QPushButton*>() &&
                (qobject_cast<const QLabel*>(other) || isInput(other)) &&
                std::none_of(row.cbegin(), row.cend(),
                             [&](const QPushButton* button) { return button->isAncestorOf(other); })) {
                return {};
            }
        }
        return row;
    }

    QRect imageRect(const QWidget* widget, const QRect& local) const {
        const QRect visible = widget->visibleRegion().boundingRect() & local;
        return QRect(widget->mapTo(window_, visible.topLeft()), visible.size()) & image_.rect();
    }

    void checkWindow(QWidget* window) {
        if (QLayout* layout = window->layout()) {
            const QSize minimum = layout->totalMinimumSize();
            if (window->width() < minimum.width() || window->height() < minimum.height()) {
                add(ScreenAuditCheck::windowSize, window,
                    QStringLiteral("%1x%2 is smaller than its layout's minimum %3x%4")
                        .arg(window->width())
                        .arg(window->height())
                        .arg(minimum.width())
                        .arg(minimum.height()));
            }
        }
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QSize available = screenArea_.isEmpty() ? screen->availableGeometry().size() : screenArea_;
        // A dialog whose content scrolls, or is cut, while the screen has room for all of it opened too
        // small.
        if (qobject_cast<QDialog*>(window)) {
            for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
                if (!isShown(area) || !area->widget() || area->window() != window) {
                    continue;
                }
                QWidget* content = area->widget();
                const int width = area->viewport()->width();
                const int needed = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                                : content->sizeHint().height();
                const int missing = needed - area->viewport()->height();
                if (missing > 2 && window->height() + missing <= available.height() - 48) {
                    add(ScreenAuditCheck::windowSize, window,
                        QStringLiteral("%1x%2 scrolls its content (%3 px missing) though the screen has room")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(missing));
                    break;
                }
            }
        }
        // The window's own area: a test's window has no frame, a real one fits its frame into the rest.
        const QSize frame = window->size();
        if (frame.width() > available.width() || frame.height() > available.height()) {
            add(ScreenAuditCheck::windowSize, window,
                QStringLiteral("%1x%2 is larger than the screen's available %3x%4")
                    .arg(frame.width())
                    .arg(frame.height())
                    .arg(available.width())
                    .arg(available.height()));
        }
    }

    void checkText(QWidget* widget) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            checkLabel(label);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            checkButton(button);
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            checkTabs(tabs);
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            checkMnemonic(box, box->title());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            checkCells(view);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            checkComboList(combo);
        } else if (auto* scene = qobject_cast<QGraphicsView*>(widget)) {
            checkSceneTexts(scene);
        }
    }

    // The texts a chart or another scene draws: none cut to an ellipsis, none reaching outside the view.
    void checkSceneTexts(QGraphicsView* view) {
        if (!view->scene()) {
            return;
        }
        for (const QGraphicsItem* item : view->scene()->items()) {
            QString text;
            if (auto* simple = qgraphicsitem_cast<const QGraphicsSimpleTextItem*>(item)) {
                text = simple->text();
            } else if (auto* rich = qgraphicsitem_cast<const QGraphicsTextItem*>(item)) {
                text = rich->toPlainText();
            }
            if (!item->isVisible() || text.trimmed().isEmpty()) {
                continue;
            }
            const QRect onView = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
            if (text.contains(QChar(0x2026)) || text.endsWith(QLatin1String("..."))) {
                add(ScreenAuditCheck::textFit, view,
                    QStringLiteral("a drawn text is cut to \"%1\"").arg(text));
            } else if (onView.intersects(view->rect()) &&
                       !view->rect().adjusted(-1, -1, 1, 1).contains(onView)) {
                add(ScreenAuditCheck::textFit, view,
                    QStringLiteral("a drawn text \"%1\" reaches outside the view").arg(text));
            }
        }
    }

    bool elidedOnPurpose(const QWidget* widget, const QString& text) const {
        const QString tip = shownToolTip(widget->toolTip());
        if (tip.isEmpty()) {
            return false;
        }
        QString plain = text;
        plain.remove(QLatin1Char('&'));
        return tip == text || tip == plain || tip.contains(plain) || plain.endsWith(QChar(0x2026)) ||
               widget->findChild<QObject*>(QStringLiteral("label_elider"), Qt::FindDirectChildrenOnly);
    }

    void checkLabel(QLabel* label) {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || !label->pixmap().isNull()) {
            return;
        }
        if (label->buddy()) {
            checkMnemonic(label, text);
        }
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        bool cut = false;
        QString detail;
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height() + kSlack) {
                cut = true;
                detail = QStringLiteral("wrapped text needs %1 px height, has %2")
                             .arg(needed)
                             .arg(label->height());
            }
        } else if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            const QSizeF needed = document.size();
            if (document.idealWidth() > room.width() + 2 || needed.height() > room.height() + 4) {
                cut = true;
                detail = QStringLiteral("rich text needs %1x%2, has %3x%4")
                             .arg(int(document.idealWidth()))
                             .arg(int(needed.height()))
                             .arg(room.width())
                             .arg(room.height());
            }
        } else {
            QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, text);
            // One line is laid out by its advance; a glyph's overhang at the ends is no cut.
            if (!text.contains(QLatin1Char('\n'))) {
                needed.setWidth(label->fontMetrics().horizontalAdvance(text));
            }
            // The ink of the glyphs, not the line's leading, must fit the height.
            const int neededHeight = text.contains(QLatin1Char('\n'))
                                         ? needed.height() - 2
                                         : label->fontMetrics().tightBoundingRect(text).height();
            if (needed.width() > room.width() + kSlack || neededHeight > room.height()) {
                cut = true;
                detail = QStringLiteral("text needs %1x%2, has %3x%4")
                             .arg(needed.width())
                             .arg(neededHeight)
                             .arg(room.width())
                             .arg(room.height());
            }
        }
        if (cut && !elidedOnPurpose(label, text)) {
            add(ScreenAuditCheck::textFit, label, detail);
        }
        checkContrast(label, label->palette().color(label->foregroundRole()), label->font());
    }

    void checkButton(QAbstractButton* button) {
        const QString text = button->text();
        if (text.isEmpty()) {
            return;
        }
        checkMnemonic(button, text);
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
            return;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QRect room;
        if (qobject_cast<QCheckBox*>(button)) {
            room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        } else if (qobject_cast<QRadioButton*>(button)) {
            room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        } else if (tool) {
            room = button->rect().adjusted(3, 2, -3, -2);
        } else {
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        }
        const QRect textSize =
            button->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, text);
        int neededWidth = text.contains(QLatin1Char('\n'))
                              ? textSize.width()
                              : button->fontMetrics().horizontalAdvance(
                                    QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
        const bool iconBeside =
            !button->icon().isNull() && (!tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
        if (iconBeside && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) {
            neededWidth += button->iconSize().width() + 2;
        }
        int neededHeight = text.contains(QLatin1Char('\n'))
                               ? textSize.height() - 2
                               : button->fontMetrics().tightBoundingRect(text).height();
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !tool->icon().isNull()) {
            neededHeight += tool->iconSize().height();
        }
        if ((neededWidth > room.width() + kSlack || neededHeight > room.height() + 2) &&
            !elidedOnPurpose(button, text)) {
            add(ScreenAuditCheck::textFit, button,
                QStringLiteral("text needs %1x%2, has %3x%4")
                    .arg(neededWidth)
                    .arg(neededHeight)
                    .arg(room.width())
                    .arg(room.height()));
        }
        checkContrast(button, button->palette().color(button->foregroundRole()), button->font());
    }

    void checkTabs(QTabBar* tabs) {
        for (int index = 0; index < tabs->count(); ++index) {
            const QString text = tabs->tabText(index);
            checkMnemonic(tabs, text);
            const QRect rect = tabs->tabRect(index);
            if (!tabs->isTabVisible(index) || !tabs->rect().contains(rect)) {
                continue;
            }
            int needed = tabs->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) +
                         tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs) / 2;
            if (!tabs->tabIcon(index).isNull()) {
                needed += tabs->iconSize().width();
            }
            if (needed > rect.width() + kSlack && tabs->tabToolTip(index).isEmpty()) {
                add(ScreenAuditCheck::textFit, tabs,
                    QStringLiteral("tab needs %1 px, has %2").arg(needed).arg(rect.width()), text);
            }
        }
    }

    // A table or list that cuts a cell's text while its viewport has room to spare: to the right of its
    // columns, or in other columns wider than anything they show. A painted cell tells the width it needs as
    // its size hint; a plain one is measured by its text.
    void checkCells(QAbstractItemView* view) {
        auto* table = qobject_cast<QTableView*>(view);
        auto* tree = qobject_cast<QTreeView*>(view);
        QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
        if (!header || !view->model() || header->isHidden()) {
            return;
        }
        const QRect viewport = view->viewport()->rect();
        const int columns = view->model()->columnCount(view->rootIndex());
        struct Cut {
            int row = -1;
            int needed = 0;
            QString text;
        };
        QList<int> widest(columns, 0);
        QList<Cut> cuts(columns);
        for (int row = 0; row < std::min(view->model()->rowCount(view->rootIndex()), 60); ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = view->model()->index(row, column, view->rootIndex());
                const QRect cell = view->visualRect(index);
                if (!viewport.intersects(cell)) {
                    continue;
                }
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || text.contains(QLatin1Char('\n'))) {
                    continue;
                }
                int needed = 0;
                if (const QVariant hint = index.data(Qt::SizeHintRole);
                    hint.isValid() && hint.toSize().width() > 0) {
                    needed = hint.toSize().width();
                } else {
                    QFont font = view->font();
                    if (const QVariant cellFont = index.data(Qt::FontRole); cellFont.isValid()) {
                        font = cellFont.value<QFont>();
                    }
                    needed = QFontMetrics(font).horizontalAdvance(text) + 8;
                }
                widest[column] = std::max(widest[column], needed);
                if (needed > cell.width() + 2 && needed > cuts[column].needed) {
                    cuts[column] = {row, needed, text};
                }
            }
        }
        int spare = std::max(0, view->viewport()->width() - header->length());
        for (int column = 0; column < columns; ++column) {
            // A column needs room for its title too, when its title tells how much.
            if (const QVariant hint = view->model()->headerData(column, Qt::Horizontal, Qt::SizeHintRole);
                hint.isValid() && widest[column] > 0) {
                widest[column] = std::max(widest[column], hint.toSize().width());
            }
            if (!header->isSectionHidden(column) && widest[column] > 0) {
                spare += std::max(0, header->sectionSize(column) - widest[column]);
            }
        }
        for (int column = 0; column < columns; ++column) {
            const Cut& cut = cuts[column];
            const int width = header->sectionSize(column);
            if (cut.row >= 0 && spare >= cut.needed - width) {
                add(ScreenAuditCheck::textFit, view,
                    QStringLiteral("cell (%1,%2) needs %3 px, has %4 while %5 px are left over")
                        .arg(cut.row)
                        .arg(column)
                        .arg(cut.needed)
                        .arg(width)
                        .arg(spare),
                    cut.text);
                return;
            }
        }
    }

    void checkMnemonic(QWidget* widget, const QString& text) {
        for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0;
             at = text.indexOf(QLatin1Char('&'), at + 1)) {
            if (at + 1 < text.size() && text.at(at + 1) == QLatin1Char('&')) {
                ++at;
                continue;
            }
            add(ScreenAuditCheck::mnemonic, widget, QStringLiteral("a lone \"&\" is read as a mnemonic"),
                text);
            return;
        }
    }

    // Whether a floating widget (a button over a list) lies over the widget: its colours are no measure
    // there, and the list scrolls the widget out from under it.
    bool underFloating(const QWidget* widget) const {
        const QRect area(widget->mapTo(window_, QPoint(0, 0)), widget->size());
        return std::any_of(floating_.cbegin(), floating_.cend(), [&](const QWidget* other) {
            return other != widget && !other->isAncestorOf(widget) &&
                   QRect(other->mapTo(window_, QPoint(0, 0)), other->size()).intersects(area) &&
                   paintedOver(other, widget);
        });
    }

    void checkContrast(QWidget* widget, const QColor& painted, const QFont& font) {
        // Texts drawn in the theme's disabled colour say on purpose that they do not apply now.
        const QColor disabled = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
        if (!widget->isEnabled() ||
            (painted == disabled && disabled != QApplication::palette().color(QPalette::WindowText))) {
            return;
        }
        const QRect area = imageRect(widget, widget->rect());
        if (area.width() < 2 || area.height() < 2 || underFloating(widget)) {
            return;
        }
        // A text that a scroll area's edge cuts to a sliver is read once scrolled into view: the few rows of
        // it that show (the top of its glyphs, or none of them) are no measure of its colour.
        if (area.height() < widget->height() && area.height() < QFontMetrics(font).height()) {
            return;
        }
        // A text of a scrolled list under a floating button is read once the list scrolls it clear: the
        // button's colours are no measure of it.
        if (underFloatingButtonScrollingClear(widget)) {
            return;
        }
        const QRgb surface = surfaceColour(image_, area);
        const QColor text = textColour(image_, area, painted, surface);
        const double ratio = contrastRatio(text, QColor(surface));
        const double wanted = isLargeText(font) ? 3.0 : 4.5;
        if (ratio + 0.05 < wanted) {
            add(ScreenAuditCheck::contrast, widget,
                QStringLiteral("%1 on %2 is %3:1, needs %4:1")
                    .arg(text.name(), QColor(surface).name())
                    .arg(ratio, 0, 'f', 2)
                    .arg(wanted, 0, 'f', 1));
        }
    }

    // A child partly outside its parent is cut, in a scrolled list too; a scroll area's content may lie
    // beyond its viewport only where the area scrolls to it.
    void checkOutside(QWidget* widget) {
        QWidget* parent = widget->parentWidget();
        if (!parent || isQtInternal(widget)) {
            return;
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget())) {
            if (area->viewport() == parent) {
                checkScrollReach(area, widget);
                return;
            }
        }
        if (qobject_cast<QAbstractScrollArea*>(parent)) {
            return;
        }
        const QRect geometry = widget->geometry();
        if (!parent->rect().contains(geometry) && parent->rect().intersects(geometry)) {
            add(ScreenAuditCheck::outside, widget,
                QStringLiteral("%1,%2 %3x%4 lies partly outside its parent's %5x%6")
                    .arg(geometry.x())
                    .arg(geometry.y())
                    .arg(geometry.width())
                    .arg(geometry.height())
                    .arg(parent->width())
                    .arg(parent->height()));
        }
    }

    void checkScrollReach(QAbstractScrollArea* area, QWidget* content) {
        auto* scroll = qobject_cast<QScrollArea*>(area);
        if (!scroll || scroll->widget() != content) {
            return;
        }
        const QRect geometry = content->geometry();
        const QSize viewport = area->viewport()->size();
        const auto reach = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy, int beyondStart,
                              int beyondEnd) {
            if (policy == Qt::ScrollBarAlwaysOff) {
                return beyondStart <= 1 && beyondEnd <= 1;
            }
            return bar->value() >= beyondStart - 1 && bar->maximum() - bar->value() >= beyondEnd - 1;
        };
        const bool across = reach(area->horizontalScrollBar(), area->horizontalScrollBarPolicy(),
                                  -geometry.left(), geometry.right() + 1 - viewport.width());
        const bool down = reach(area->verticalScrollBar(), area->verticalScrollBarPolicy(), -geometry.top(),
                                geometry.bottom() + 1 - viewport.height());
        // A page (it scrolls down and takes its scroll area's width) is laid out for that width: scrolling it
        // sideways means something on it asks for more than the window gives, and what lies past the edge is
        // cut until the user finds the scroll bar. Only a table, or a strip made to scroll sideways (it does
        // not scroll down), may.
        if (scroll->widgetResizable() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
            area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
            geometry.width() > viewport.width() + 1) {
            add(ScreenAuditCheck::outside, content,
                QStringLiteral("the page scrolls sideways: %1 px wide in its scroll area's %2 px%3")
                    .arg(geometry.width())
                    .arg(viewport.width())
                    .arg(widestInside(content, viewport.width())));
        }
        if (!across || !down) {
            add(ScreenAuditCheck::outside, content,
                QStringLiteral("%1x%2 lies beyond its scroll area's %3x%4 where it does not scroll%5")
                    .arg(geometry.width())
                    .arg(geometry.height())
                    .arg(viewport.width())
                    .arg(viewport.height())
                    .arg(across ? QString() : widestInside(content, viewport.width())));
        }
    }

    // What makes a content wider than its room: from the content down, the widest child at each level, with
    // the least width it asks for.
    static QString widestInside(QWidget* content, int room) {
        QStringList path;
        const QWidget* level = content;
        for (int depth = 0; level && depth < 12; ++depth) {
            const QWidget* widest = nullptr;
            int widestLeast = 0;
            for (const QWidget* child : level->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isVisible() || child->isWindow()) {
                    continue;
                }
                const int least = std::max(child->minimumSizeHint().width(), child->minimumWidth());
                if (!widest || least > widestLeast) {
                    widest = child;
                    widestLeast = least;
                }
            }
            if (!widest) {
                break;
            }
            const QString name = widest->objectName().isEmpty()
                                     ? QString::fromLatin1(widest->metaObject()->className())
                                     : widest->objectName();
            path.append(QStringLiteral("%1 %2").arg(name).arg(widestLeast));
            level = widest;
        }
        return QStringLiteral(", room %1 px: %2").arg(room).arg(path.join(QStringLiteral(" > ")));
    }

    static bool isInput(const QWidget* widget) {
        return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
               qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
               qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
    }

    // A widget its parent's layout does not place: it floats over its siblings.
    static bool isFloating(const QWidget* widget) {
        const QWidget* parent = widget->parentWidget();
        if (!parent || !parent->layout() || widget->isWindow() || isQtInternal(widget)) {
            return false;
        }
        if (qobject_cast<const QAbstractScrollArea*>(parent)) {
            return false;
        }
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())) {
            if (area->viewport() == parent) {
                return false;
            }
        }
        return !inNestedLayout(parent->layout(), widget);
    }

    static bool inNestedLayout(const QLayout* layout, const QWidget* widget) {
        for (int index = 0; index < layout->count(); ++index) {
            QLayoutItem* item = layout->itemAt(index);
            if (item->widget() == widget) {
                return true;
            }
            if (item->layout() && inNestedLayout(item->layout(), widget)) {
                return true;
            }
        }
        return false;
    }

    // Whether `upper` is painted over `lower`: the later of the two branches under their common ancestor.
    static bool paintedOver(const QWidget* upper, const QWidget* lower) {
        QList<const QWidget*> lowerChain;
        for (const QWidget* up = lower; up; up = up->parentWidget()) {
            lowerChain.prepend(up);
        }
        const QWidget* upperBranch = upper;
        for (const QWidget* up = upper; up; up = up->parentWidget()) {
            const qsizetype at = lowerChain.indexOf(up->parentWidget());
            if (at >= 0) {
                upperBranch = up;
                if (at + 1 >= lowerChain.size()) {
                    return false;
                }
                const QWidget* lowerBranch = lowerChain.at(at + 1);
                const QObjectList& siblings = up->parentWidget()->children();
                return siblings.indexOf(const_cast<QWidget*>(upperBranch)) >
                       siblings.indexOf(const_cast<QWidget*>(lowerBranch));
            }
        }
        return false;
    }

    bool covers(const QWidget* top, const QWidget* input) const {
        const QRect topArea(top->mapTo(window_, QPoint(0, 0)), top->size());
        const QRect visible = input->visibleRegion().boundingRect();
        if (visible.isEmpty()) {
            return false;
        }
        const QRect inputArea(input->mapTo(window_, visible.topLeft()), visible.size());
        return topArea.intersects(inputArea) && paintedOver(top, input);
    }

    // An input in a list the user scrolls: covered only if it stays covered with the list at its end, where
    // the room under the last card lets it clear a floating button.
    bool scrollsClear(const QWidget* top, const QWidget* input) const {
        QAbstractScrollArea* area = nullptr;
        for (QWidget* up = input->parentWidget(); up && up != window_; up = up->parentWidget()) {
            if ((area = qobject_cast<QAbstractScrollArea*>(up))) {
                break;
            }
        }
        if (!area || area->isAncestorOf(top) || area->verticalScrollBar()->maximum() == 0) {
            return false;
        }
        QScrollBar* bar = area->verticalScrollBar();
        const int before = bar->value();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        // At the end an input is either clear of the button or scrolled past it, above. The rows of a view
        // scroll clear when its last row does.
        bool clear = false;
        auto* view = qobject_cast<QAbstractItemView*>(area);
        if (view && view->viewport() == input && view->model() &&
            view->model()->rowCount(view->rootIndex()) > 0) {
            const QRect last = view->visualRect(
                view->model()->index(view->model()->rowCount(view->rootIndex()) - 1, 0, view->rootIndex()));
            const QRect row(0, last.top(), input->width(), last.height());
            const QRect over(input->mapFrom(window_, top->mapTo(window_, QPoint(0, 0))), top->size());
            clear = !row.intersects(over);
        } else {
            clear = !covers(top, input);
        }
        bar->setValue(before);
        QApplication::processEvents();
        return clear;
    }

    // The texts as drawn: shortened, cut, drawn over each other or broken inside a word.
    void checkDrawn() {
        const DrawnContent drawn = recordDrawnContent(window_);
        const QList<DrawnText> joined = joinedRuns(drawn.texts);
        QList<const DrawnText*> texts;
        for (const DrawnText& text : joined) {
            if (text.widget && !text.visible.isEmpty() && !isEditedText(text.widget)) {
                texts.append(&text);
            }
        }
        // What each shortened text stands for, to find two values that read alike.
        QHash<QString, QStringList> wholesByShown;
        QHash<QString, const DrawnText*> firstShown;
        for (const DrawnText* text : texts) {
            checkShortened(*text, wholesByShown, firstShown);
            checkCutText(*text);
            checkFigureAtScrollEdge(*text);
        }
        // A field's text counts too: an amount a form starts with is written as the screens write it.
        for (const DrawnText& text : joined) {
            if (text.widget && !text.visible.isEmpty()) {
                checkAmountDecimals(text);
            }
        }
        for (auto it = wholesByShown.cbegin(); it != wholesByShown.cend(); ++it) {
            if (it.value().size() > 1) {
                const DrawnText* text = firstShown.value(it.key());
                add(ScreenAuditCheck::shortened, text->widget,
                    QStringLiteral("reads alike for \"%1\"").arg(it.value().join(QStringLiteral("\", \""))),
                    text->text);
            }
        }
        checkOverlaps(texts);
        checkTextsPaintedOver(texts, drawn.shapes);
        checkTextsUnderFloating(texts);
        checkWordBreaks(texts);
        for (const DrawnShape& shape : drawn.shapes) {
            checkShape(shape);
        }
    }

    void checkAmountDecimals(const DrawnText& text) {
        for (const QString& amount : amountsShortOfDecimals(text.text, currencyDecimals_)) {
            add(ScreenAuditCheck::amountDecimals, text.widget,
                QStringLiteral("\"%1\" has fewer than the currency's %2 decimals")
                    .arg(amount)
                    .arg(currencyDecimals_),
                text.text);
        }
    }

    // One text drawn in several runs (a Thai word and its ellipsis, Latin digits in Japanese) is one text:
    // runs of a widget that follow each other on one baseline are joined.
    static QList<DrawnText> joinedRuns(const QList<DrawnText>& runs) {
        QList<DrawnText> joined;
        for (const DrawnText& run : runs) {
            if (!joined.isEmpty()) {
                DrawnText& last = joined.last();
                if (last.widget == run.widget && std::abs(last.baseline - run.baseline) < 1 &&
                    std::abs(run.box.left() - last.box.right()) < 1.5) {
                    last.text += run.text;
                    last.box |= run.box;
                    last.ink |= run.ink;
                    last.allowed |= run.allowed;
                    last.visible = last.visible.isEmpty() ? run.visible : last.visible | run.visible;
                    continue;
                }
            }
            joined.append(run);
        }
        return joined;
    }

    // Text typed into a field scrolls inside it as the user moves through it.
    static bool isEditedText(const QWidget* widget) {
        for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget()) {
            if (qobject_cast<const QLineEdit*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
                qobject_cast<const QTextEdit*>(up) || qobject_cast<const QPlainTextEdit*>(up)) {
                return true;
            }
        }
        return false;
    }

    QPoint onWidget(const QWidget* widget, const QPointF& onWindow) const {
        return widget->mapFrom(window_, onWindow.toPoint());
    }

    // The texts the widget stands for at the place a text was drawn: its own text, the cell's, its tooltip.
    QStringList wholeCandidates(const DrawnText& text) const {
        QWidget* widget = text.widget;
        QStringList candidates;
        if (auto* label = qobject_cast<const QLabel*>(widget)) {
            candidates << label->text();
        } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            candidates << QString(button->text())
                              .replace(QStringLiteral("&&"), QStringLiteral("\1"))
                              .remove(QLatin1Char('&'))
                              .replace(QLatin1Char('\1'), QLatin1Char('&'));
        } else if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            const int index = tabs->tabAt(onWidget(widget, text.box.center()));
            if (index >= 0) {
                candidates << tabs->tabText(index).remove(QLatin1Char('&'))
                           << shownToolTip(tabs->tabToolTip(index));
            }
        } else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
            candidates << combo->currentText();
        } else if (auto* header = qobject_cast<const QHeaderView*>(widget->parentWidget());
                   header && header->viewport() == widget && header->model()) {
            const int section = header->logicalIndexAt(onWidget(widget, text.box.center()));
            if (section >= 0) {
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                    candidates
                        << header->model()->headerData(section, header->orientation(), role).toString();
                }
            }
        } else if (auto* view = qobject_cast<const QAbstractItemView*>(widget->parentWidget());
                   view && view->viewport() == widget && view->model()) {
            const QModelIndex index = view->indexAt(onWidget(widget, text.box.center()));
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                candidates << shownToolTip(index.data(role).toString());
            }
        }
        candidates << shownToolTip(widget->toolTip());
        candidates.removeAll(QString());
        return candidates;
    }

    // The tooltip a widget shows where the text was drawn, as a user hovering it sees it: for the texts a
    // widget paints itself (a diary's boxes, a chart).
    QString hoveredToolTip(const DrawnText& text) const {
        QWidget* widget = text.widget;
        const QPoint at = onWidget(widget, text.box.center());
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        const QString tip = QToolTip::isVisible() ? shownToolTip(QToolTip::text()) : QString();
        QToolTip::hideText();
        return tip;
    }

    // Whether hovering the text shows its whole in a tooltip: the widget's own, a tab's, a cell's, or what
    // the widget shows when asked at that point.
    bool showsAsToolTip(const DrawnText& text, const QString& whole) const {
        QWidget* widget = text.widget;
        QStringList tips{shownToolTip(widget->toolTip())};
        if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            tips << shownToolTip(tabs->tabToolTip(tabs->tabAt(onWidget(widget, text.box.center()))));
        } else if (auto* view = qobject_cast<const QAbstractItemView*>(widget->parentWidget());
                   view && view->viewport() == widget && view->model()) {
            tips << shownToolTip(
                view->indexAt(onWidget(widget, text.box.center())).data(Qt::ToolTipRole).toString());
        }
        const auto holds = [&](const QString& tip) { return tip.contains(whole); };
        return std::any_of(tips.cbegin(), tips.cend(), holds) || holds(hoveredToolTip(text));
    }

    void checkShortened(const DrawnText& text, QHash<QString, QStringList>& wholesByShown,
                        QHash<QString, const DrawnText*>& firstShown) {
        const std::optional<ShortenedText> shown = shortenedText(text.text);
        if (!shown) {
            return;
        }
        std::optional<QString> whole;
        QStringList candidates = wholeCandidates(text);
        if (std::none_of(candidates.cbegin(), candidates.cend(),
                         [&](const QString& candidate) { return shortens(*shown, candidate); })) {
            candidates << hoveredToolTip(text);
        }
        // A tooltip of several lines or parts ("a · b", "from → to") tells more than the text: each line or
        // part may be what was shortened.
        for (const QString& candidate : QStringList(candidates)) {
            for (const QString& line : candidate.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                candidates += line;
                candidates += line.split(QStringLiteral(" \u00B7 "), Qt::SkipEmptyParts);
                candidates += line.split(QStringLiteral(" \u2192 "), Qt::SkipEmptyParts);
            }
        }
        candidates.removeDuplicates();
        for (const QString& candidate : candidates) {
            // A text that ends in its own ellipsis ("Loading...") is whole.
            if (candidate == text.text) {
                return;
            }
            if (shortens(*shown, candidate) && (!whole || candidate.size() < whole->size())) {
                whole = candidate;
            }
        }
        const QString fault = shortenedFault(*shown, whole);
        if (!fault.isEmpty()) {
            add(ScreenAuditCheck::shortened, text.widget, fault, text.text);
        } else if (whole && !showsAsToolTip(text, *whole)) {
            add(ScreenAuditCheck::shortened, text.widget,
                QStringLiteral("is cut without its whole text \"%1\" as tooltip").arg(*whole), text.text);
        }
        if (whole) {
            QStringList& wholes = wholesByShown[text.text];
            if (!wholes.contains(*whole)) {
                wholes.append(*whole);
            }
            if (!firstShown.contains(text.text)) {
                firstShown.insert(text.text, &text);
            }
        }
    }

    // A text its own widget cuts without an ellipsis, or draws in less than one line of its font. Where the
    // widget is the viewport of a scroll area, its edges are no cut: the area scrolls to what lies beyond.
    void checkCutText(const DrawnText& text) {
        QWidget* widget = text.widget;
        const QFontMetricsF metrics(text.font);
        auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
        const bool viewport = area && area->viewport() == widget;
        // A header scrolls with its view.
        if (auto* header = qobject_cast<QHeaderView*>(area); header && viewport) {
            if (auto* view = qobject_cast<QAbstractScrollArea*>(header->parentWidget())) {
                area = view;
            }
        }
        if (!viewport && qobject_cast<const QTabBar*>(widget)) {
            // A tab bar scrolls its tabs with its own arrows.
            return;
        }
        if (!viewport && widget->height() + kSlack < metrics.height() && !qobject_cast<QTabBar*>(widget)) {
            add(ScreenAuditCheck::overlap, widget,
                QStringLiteral("drawn in %1 px, less than one line of its font (%2 px)")
                    .arg(widget->height())
                    .arg(metrics.height(), 0, 'f', 0),
                text.text);
            return;
        }
        QRectF allowed = text.allowed;
        if (viewport) {
            // Only the painter's own clip (a cell's) cuts; the viewport's edge scrolls.
            const QRectF own(widget->mapTo(window_, QPoint(0, 0)), widget->size());
            if (area->horizontalScrollBar()->maximum() > 0 && allowed.left() <= own.left() + 0.5) {
                allowed.setLeft(-1e6);
            }
            if (area->horizontalScrollBar()->maximum() > 0 && allowed.right() >= own.right() - 0.5) {
                allowed.setRight(1e6);
            }
            if (area->verticalScrollBar()->maximum() > 0 && allowed.top() <= own.top() + 0.5) {
                allowed.setTop(-1e6);
            }
            if (area->verticalScrollBar()->maximum() > 0 && allowed.bottom() >= own.bottom() - 0.5) {
                allowed.setBottom(1e6);
            }
        }
        // A glyph's overhang past its advance (the hook of a "J") is no cut of the text.
        const QRectF ink = text.ink.adjusted(2 * kSlack, kSlack, -2 * kSlack, -kSlack);
        if (ink.isEmpty() || allowed.contains(ink)) {
            return;
        }
        add(ScreenAuditCheck::textFit, widget,
            QStringLiteral("drawn %1x%2 at %3,%4, cut to %5x%6 at %7,%8 without an ellipsis")
                .arg(text.ink.width(), 0, 'f', 0)
                .arg(text.ink.height(), 0, 'f', 0)
                .arg(text.ink.x(), 0, 'f', 0)
                .arg(text.ink.y(), 0, 'f', 0)
                .arg((allowed & text.ink).width(), 0, 'f', 0)
                .arg((allowed & text.ink).height(), 0, 'f', 0)
                .arg((allowed & text.ink).x(), 0, 'f', 0)
                .arg((allowed & text.ink).y(), 0, 'f', 0),
            text.text);
    }

    // A figure that the view of a scroll area shows only in part at its left or right edge: "€20" of
    // "€400.00" reads as another number, whatever the area can scroll to.
    void checkFigureAtScrollEdge(const DrawnText& text) {
        if (std::none_of(text.text.cbegin(), text.text.cend(), [](QChar c) { return c.isDigit(); })) {
            return;
        }
        const QRectF ink = text.ink.adjusted(2 * kSlack, 0, -2 * kSlack, 0);
        for (const QWidget* up = text.widget; up && up != window_; up = up->parentWidget()) {
            const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            if (!area || area->viewport() != up) {
                continue;
            }
            const QRectF view(up->mapTo(window_, QPoint(0, 0)), up->size());
            const bool acrossLeft = ink.left() < view.left() && ink.right() > view.left();
            const bool acrossRight = ink.left() < view.right() && ink.right() > view.right();
            if (ink.isValid() && (acrossLeft || acrossRight)) {
                add(ScreenAuditCheck::shortened, text.widget,
                    QStringLiteral("a figure cut by the %1 edge of its scrolling view, %2 of %3 px shown")
                        .arg(acrossLeft ? QStringLiteral("left") : QStringLiteral("right"))
                        .arg((ink & view).width(), 0, 'f', 0)
                        .arg(ink.width(), 0, 'f', 0),
                    text.text);
                return;
            }
        }
    }

    static bool inSnackBar(const QWidget* widget) {
        for (const QWidget* up = widget; up; up = up->parentWidget()) {
            if (up->inherits("SnackBar")) {
                return true;
            }
        }
        return false;
    }

    // The floating widget (a button over a list) a text is drawn in, if any.
    static const QWidget* floatingAncestor(const QWidget* widget) {
        for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget()) {
            if (isFloating(up)) {
                return up;
            }
        }
        return nullptr;
    }

    // What of the floating widgets (buttons over a list or a strip) covers what lies under them: a holder
    // that paints nothing covers only with what it holds.
    QList<const QWidget*> floatingCovers() const {
        QList<const QWidget*> floating;
        for (const QWidget* widget : window_->findChildren<QWidget*>()) {
            if (!widget->isWindow() && isShown(widget) && isFloating(widget) && !inSnackBar(widget) &&
                !qobject_cast<const QAbstractScrollArea*>(widget) &&
                !qobject_cast<const BaseProgressIndicator*>(widget) &&
                !qobject_cast<const FullScreenTransparentProgress*>(widget)) {
                floating.append(widget);
            }
        }
        QList<const QWidget*> covering;
        const std::function<void(const QWidget*)> collect = [&](const QWidget* widget) {
            if (qobject_cast<const QAbstractButton*>(widget) || widget->autoFillBackground() ||
                widget->testAttribute(Qt::WA_StyledBackground) || widget->inherits("QFrame")) {
                covering.append(widget);
                return;
            }
            for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (isShown(child)) {
                    collect(child);
                }
            }
        };
        for (const QWidget* top : floating) {
            collect(top);
        }
        return covering;
    }

    // The lists a floating widget lies over, outermost first: each scrolls under it, so what it holds is
    // looked at with the list at its end.
    QList<QAbstractScrollArea*> listsUnder(const QList<const QWidget*>& covering) const {
        QList<QAbstractScrollArea*> lists;
        for (QAbstractScrollArea* area : window_->findChildren<QAbstractScrollArea*>()) {
            // A content that covers its viewport leaves the viewport no region of its own: what counts is
            // that the area is shown.
            if (!area->isVisible() || !area->viewport()->isVisible() || area->window() != window_) {
                continue;
            }
            const QRect shown(area->viewport()->mapTo(window_, QPoint(0, 0)), area->viewport()->size());
            const bool under = std::any_of(covering.cbegin(), covering.cend(), [&](const QWidget* top) {
                return !area->isAncestorOf(top) && !top->isAncestorOf(area) &&
                       QRect(top->mapTo(window_, QPoint(0, 0)), top->size()).intersects(shown) &&
                       paintedOver(top, area->viewport());
            });
            if (under) {
                lists.append(area);
            }
        }
        // A list inside another scrolls with it: the outer one is looked at, with both at their ends.
        QList<QAbstractScrollArea*> outermost;
        for (QAbstractScrollArea* area : lists) {
            if (std::none_of(lists.cbegin(), lists.cend(), [&](const QAbstractScrollArea* other) {
                    return other != area && other->isAncestorOf(area);
                })) {
                outermost.append(area);
            }
        }
        return outermost;
    }

    // A text a floating widget lies over at the place it is drawn.
    void reportIfUnderFloating(const QList<const QWidget*>& covering, const DrawnText& text,
                               const QString& where) {
        const QWidget* under = text.widget;
        for (const QWidget* top : covering) {
            const QRectF area(top->mapTo(window_, QPoint(0, 0)), top->size());
            if (under == top || top->isAncestorOf(under) || under->isAncestorOf(top) ||
                !area.intersects(text.visible.adjusted(kSlack, kSlack, -kSlack, -kSlack)) ||
                !paintedOver(top, under)) {
                continue;
            }
            add(ScreenAuditCheck::overlap, under,
                QStringLiteral("lies under the floating %1%2").arg(describeWidget(top), where), text.text);
        }
    }

    // Every text a floating widget lies over must be one the user can scroll out from under it: the list it
    // is in, painted cells included, is scrolled to its end (with the lists inside it), where the room below
    // its last line lets that line clear the widget; what is still under it there never clears.
    void checkTextsUnderFloating(const QList<const DrawnText*>& texts) {
        const QList<const QWidget*> covering = floatingCovers();
        if (covering.isEmpty()) {
            return;
        }
        const QList<QAbstractScrollArea*> lists = listsUnder(covering);
        for (const DrawnText* text : texts) {
            const bool inList = std::any_of(
                lists.cbegin(), lists.cend(),
                [&](const QAbstractScrollArea* list) { return list->isAncestorOf(text->widget); });
            if (!inList) {
                reportIfUnderFloating(covering, *text, QString());
            }
        }
        for (QAbstractScrollArea* list : lists) {
            checkListEndUnderFloating(list, covering);
        }
    }

    void checkListEndUnderFloating(QAbstractScrollArea* list, const QList<const QWidget*>& covering) {
        QList<QAbstractScrollArea*> areas = list->findChildren<QAbstractScrollArea*>();
        areas.prepend(list);
        QList<std::pair<QScrollBar*, int>> scrolled;
        for (QAbstractScrollArea* area : areas) {
            QScrollBar* bar = area->verticalScrollBar();
            scrolled.append({bar, bar->value()});
            bar->setValue(bar->maximum());
        }
        QApplication::processEvents();
        const DrawnContent drawn = recordDrawnContent(window_);
        for (const DrawnText& text : joinedRuns(drawn.texts)) {
            if (text.widget && !text.visible.isEmpty() && !isEditedText(text.widget) &&
                list->isAncestorOf(text.widget)) {
                reportIfUnderFloating(covering, text, QStringLiteral(", its list scrolled to its end"));
            }
        }
        checkPaintedCellsUnderFloating(list, covering, drawn.shapes);
        for (const auto& [bar, value] : scrolled) {
            bar->setValue(value);
        }
        QApplication::processEvents();
    }

    // A view that paints its cells itself (the board) shows them by marks, fills and boxes more than by
    // texts: with its list at its end, none of them may lie under a floating widget. Its background and whole
    // rows are no cells.
    void checkPaintedCellsUnderFloating(const QAbstractScrollArea* list,
                                        const QList<const QWidget*>& covering,
                                        const QList<DrawnShape>& shapes) {
        for (const DrawnShape& shape : shapes) {
            const auto* view = shape.widget
                                   ? qobject_cast<const QAbstractScrollArea*>(shape.widget->parentWidget())
                                   : nullptr;
            if (!view || view->viewport() != shape.widget || !list->isAncestorOf(view) || !shape.filled ||
                shape.box.width() * 2 > shape.widget->width() ||
                shape.box.height() * 2 > shape.widget->height()) {
                continue;
            }
            const QRectF shown = shape.box & shape.allowed;
            for (const QWidget* top : covering) {
                const QRectF area(top->mapTo(window_, QPoint(0, 0)), top->size());
                if (!view->isAncestorOf(top) && paintedOver(top, shape.widget) &&
                    area.intersects(shown.adjusted(kSlack, kSlack, -kSlack, -kSlack))) {
                    add(ScreenAuditCheck::overlap, shape.widget,
                        QStringLiteral(
                            "paints a cell at %1,%2 under the floating %3, its list scrolled to its end")
                            .arg(shown.x(), 0, 'f', 0)
                            .arg(shown.y(), 0, 'f', 0)
                            .arg(describeWidget(top)));
                    return;
                }
            }
        }
    }

    // A text another widget paints over where no text of its own lies (a badge laid over a name): the overlap
    // of two texts does not see it. Widgets paint after their parents and earlier siblings, so what is drawn
    // later over a text hides it; what floats over a list is judged by whether the list scrolls it clear.
    void checkTextsPaintedOver(const QList<const DrawnText*>& texts, const QList<DrawnShape>& shapes) {
        for (const DrawnText* text : texts) {
            const QWidget* under = text->widget;
            const QRectF ink = text->visible.adjusted(kSlack, kSlack, -kSlack, -kSlack);
            if (ink.isEmpty() || inSnackBar(under)) {
                continue;
            }
            for (const DrawnShape& shape : shapes) {
                const QWidget* over = shape.widget;
                if (!over || !shape.filled || shape.sequence < text->sequence || over == under ||
                    over->isAncestorOf(under) || inSnackBar(over) ||
                    floatingAncestor(over) != floatingAncestor(under)) {
                    continue;
                }
                const QRectF hidden = ink & shape.box & shape.allowed;
                if (hidden.width() > 1 && hidden.height() > 1) {
                    add(ScreenAuditCheck::overlap, under,
                        QStringLiteral("is painted over by %1 across %2 px of its %3")
                            .arg(describeWidget(over))
                            .arg(hidden.width(), 0, 'f', 0)
                            .arg(ink.width(), 0, 'f', 0),
                        text->text);
                    break;
                }
            }
        }
    }

    void checkOverlaps(QList<const DrawnText*> texts) {
        std::sort(texts.begin(), texts.end(), [](const DrawnText* one, const DrawnText* two) {
            return one->visible.top() < two->visible.top();
        });
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const DrawnText* one = texts.at(i);
            if (inSnackBar(one->widget)) {
                continue;
            }
            const QRectF oneArea = one->visible.adjusted(kSlack, kSlack, -kSlack, -kSlack);
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const DrawnText* two = texts.at(j);
                if (two->visible.top() + kSlack >= oneArea.bottom()) {
                    break;
                }
                // The runs of one line (another script, another font) follow each other.
                if (one->widget == two->widget && std::abs(one->baseline - two->baseline) < 1) {
                    continue;
                }
                const QRectF both = oneArea & two->visible.adjusted(kSlack, kSlack, -kSlack, -kSlack);
                if (both.isEmpty() || inSnackBar(two->widget)) {
                    continue;
                }
                // A text under a floating widget is judged by whether its list scrolls it clear.
                if (floatingAncestor(one->widget) != floatingAncestor(two->widget)) {
                    continue;
                }
                if (exempt(ScreenAuditCheck::overlap, one->widget)) {
                    continue;
                }
                add(ScreenAuditCheck::overlap, two->widget,
                    QStringLiteral("drawn over \"%1\" of %2")
                        .arg(one->text, describeWidget(one->widget, one->text)),
                    two->text);
            }
        }
    }

    // One drawn line: the runs of a widget on one baseline, left to right.
    struct DrawnLine {
        const DrawnText* first;
        QString text;
        QFont font;
        QRectF box;
        qreal baseline;
    };

    void checkWordBreaks(const QList<const DrawnText*>& texts) {
        QHash<const QWidget*, QList<const DrawnText*>> byWidget;
        for (const DrawnText* text : texts) {
            byWidget[text->widget].append(text);
        }
        for (auto it = byWidget.begin(); it != byWidget.end(); ++it) {
            QList<const DrawnText*> runs = it.value();
            if (runs.size() < 2) {
                continue;
            }
            std::sort(runs.begin(), runs.end(), [](const DrawnText* one, const DrawnText* two) {
                return std::abs(one->baseline - two->baseline) >= 1 ? one->baseline < two->baseline
                                                                    : one->box.left() < two->box.left();
            });
            QList<DrawnLine> lines;
            for (const DrawnText* run : runs) {
                if (!lines.isEmpty() && std::abs(lines.last().baseline - run->baseline) < 1) {
                    lines.last().text += run->text;
                    lines.last().box |= run->box;
                } else {
                    lines.append({run, run->text, run->font, run->box, run->baseline});
                }
            }
            for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
                checkLineBreak(lines.at(index), lines.at(index + 1));
            }
        }
    }

    // Two lines of one wrapped text follow each other a line apart, in one font, on one alignment.
    void checkLineBreak(const DrawnLine& line, const DrawnLine& next) {
        if (line.font != next.font) {
            return;
        }
        const qreal step = next.baseline - line.baseline;
        const qreal height = QFontMetricsF(line.font).height();
        if (step < height * 0.8 || step > height * 1.6) {
            return;
        }
        const bool aligned = std::abs(line.box.left() - next.box.left()) <= 2 ||
                             std::abs(line.box.center().x() - next.box.center().x()) <= 2 ||
                             std::abs(line.box.right() - next.box.right()) <= 2;
        if (!aligned) {
            return;
        }
        // The widget's own text says whether the two lines are one text and what lay between them: nothing,
        // or the blank the line was broken at (a number and its counter stay together across it).
        std::optional<QString> gap;
        for (const QString& whole : wholeCandidates(*line.first)) {
            gap = joinedAcross(whole, line.text, next.text);
            if (gap) {
                break;
            }
        }
        // A line the text itself ends is no break of the layout's.
        if (!gap || gap->contains(QLatin1Char('\n')) || gap->contains(QChar(0x2028))) {
            return;
        }
        const QString lineEnd = QString(line.text).remove(QRegularExpression(QStringLiteral("\\s+$")));
        const QString broken = brokenWord(lineEnd + *gap, next.text);
        if (!broken.isEmpty()) {
            add(ScreenAuditCheck::wordBreak, line.first->widget, broken,
                line.text + QLatin1Char('/') + next.text);
        }
    }

    // What lies between the two lines in the whole text when they follow each other there: nothing or blanks.
    static std::optional<QString> joinedAcross(const QString& whole, const QString& line,
                                               const QString& next) {
        const QString end = QString(line).remove(QRegularExpression(QStringLiteral("\\s+$")));
        const QString start = QString(next).remove(QRegularExpression(QStringLiteral("^\\s+")));
        if (end.isEmpty() || start.isEmpty()) {
            return std::nullopt;
        }
        for (qsizetype at = whole.indexOf(end); at >= 0; at = whole.indexOf(end, at + 1)) {
            qsizetype after = at + end.size();
            const qsizetype gapStart = after;
            while (after < whole.size() && whole.at(after).isSpace()) {
                ++after;
            }
            if (whole.mid(after).startsWith(start)) {
                return whole.mid(gapStart, after - gapStart);
            }
        }
        return std::nullopt;
    }

    // A button's frame drawn past the button: a frame taller (or wider) than its widget shows cut.
    void checkShape(const DrawnShape& shape) {
        if (!shape.widget || isQtInternal(shape.widget) ||
            !qobject_cast<const QAbstractButton*>(shape.widget)) {
            return;
        }
        const QSizeF own = shape.widget->size();
        if (shape.box.width() > own.width() + 2 || shape.box.height() > own.height() + 2) {
            add(ScreenAuditCheck::outside, shape.widget,
                QStringLiteral("draws a frame of %1x%2 in its %3x%4")
                    .arg(shape.box.width(), 0, 'f', 0)
                    .arg(shape.box.height(), 0, 'f', 0)
                    .arg(shape.widget->width())
                    .arg(shape.widget->height()));
        }
    }

    bool underFloatingButtonScrollingClear(const QWidget* text) const {
        for (const QWidget* top : window_->findChildren<QWidget*>()) {
            if (top != text && !top->isAncestorOf(text) && isShown(top) && isFloating(top) &&
                covers(top, text) && scrollsClear(top, text)) {
                return true;
            }
        }
        return false;
    }

    void checkCovered(const QList<QWidget*>& widgets) {
        QList<QWidget*> floating;
        QList<QWidget*> inputs;
        for (QWidget* widget : widgets) {
            if (widget->isWindow() || !isShown(widget)) {
                continue;
            }
            if (isFloating(widget)) {
                floating.append(widget);
            }
            if (isInput(widget) && widget->isEnabled() && !isQtInternal(widget)) {
                inputs.append(widget);
            }
        }
        for (QWidget* top : floating) {
            const QRect topArea(top->mapTo(window_, QPoint(0, 0)), top->size());
            for (QWidget* input : inputs) {
                if (input == top || top->isAncestorOf(input) || input->isAncestorOf(top)) {
                    continue;
                }
                if (covers(top, input) && !scrollsClear(top, input)) {
                    add(ScreenAuditCheck::outside, top,
                        QStringLiteral("lies over the input %1").arg(describeWidget(input)));
                }
            }
        }
    }

    QWidget* window_;
    const QList<ScreenAuditExemption>& exemptions_;
    QSize screenArea_;
    int currencyDecimals_;
    QImage image_;
    QList<ScreenAuditFinding> findings_;
    // The shown widgets that float over their siblings.
    QList<const QWidget*> floating_;
};

}  // namespace

std::function<bool(const QWidget*)> namedWidget(const QString& objectName, bool inside) {
    return [objectName, inside](const QWidget* widget) {
        for (const QWidget* up = widget; up; up = inside ? up->parentWidget() : nullptr) {
            if (up->objectName() == objectName) {
                return true;
            }
        }
        return false;
    };
}

namespace {

// Matches a widget inside (or being) one whose object name starts with the prefix and that also passes the
// test.
std::function<bool(const QWidget*)> insidePrefixed(const QString& prefix,
                                                   std::function<bool(const QWidget*)> also = {}) {
    return [prefix, also](const QWidget* widget) {
        for (const QWidget* up = widget; up; up = up->parentWidget()) {
            if (up->objectName().startsWith(prefix) && (!also || also(up))) {
                return true;
            }
        }
        return false;
    };
}

}  // namespace

QList<ScreenAuditExemption> screenAuditExemptions() {
    using C = ScreenAuditCheck;
    // Colours and sizes the design fixes for these elements: the audit keeps them as they are.
    return {
        {QStringLiteral("language dialog: its list is capped at a share of the window's height and scrolls"),
         C::windowSize, namedWidget(QStringLiteral("language_dialog"))},
        {QStringLiteral("staff shift banner: white content on the fixed olive of a signed-in staff member"),
         C::contrast, namedWidget(QStringLiteral("staff_shift_banner"), true)},
        {QStringLiteral("guest boxes: the loyalty tier badge in the tier's fixed colour"), C::contrast,
         namedWidget(QStringLiteral("loyalty_tier_badge"), true)},
        {QStringLiteral("folio screen: the status pill's white on its fixed green or purple"), C::contrast,
         namedWidget(QStringLiteral("folio_status_label"), true)},
        {QStringLiteral("kitchen tickets: the ticket number in its status's fixed colour"), C::contrast,
         insidePrefixed(QStringLiteral("kot_badge_"))},
        {QStringLiteral(
             "new-booking form: a room type none of which is chosen yet, in its fixed light green"),
         C::contrast,
         insidePrefixed(QStringLiteral("room_type_"),
                        [](const QWidget* area) { return area->objectName().mid(10).toLongLong() > 0; })},
        {QStringLiteral("quick availability: a sold-out room type's tile, faded to half"), C::contrast,
         insidePrefixed(QStringLiteral("quote_room_type_"),
                        [](const QWidget* tile) { return tile->graphicsEffect() != nullptr; })},
        {QStringLiteral("housekeeping task status chips: the fixed status colours"), C::contrast,
         namedWidget(QStringLiteral("housekeeping_tasks"), true)},
        {QStringLiteral("night audit check counts: white on the fixed pink"), C::contrast,
         namedWidget(QStringLiteral("night_audit_count"))},
        {QStringLiteral("bookings: the unassigned alert's badge on the fixed orange"), C::contrast,
         namedWidget(QStringLiteral("bookings_unassigned_badge"))},
        {QStringLiteral(
             "booking cards and day list: the booking status label in its status's fixed colours (an "
             "invoiced booking's grey on grey)"),
         C::contrast, namedWidget(QStringLiteral("booking_status_label"), true)},
        {QStringLiteral("booking cards: the invoiced badge's white on the fixed green"), C::contrast,
         namedWidget(QStringLiteral("reservation_icon_invoiced"), true)},
        {QStringLiteral("booking cards: a cancelled or no-show guest, struck through in the fixed grey"),
         C::contrast,
         [](const QWidget* widget) {
             return widget->objectName() == QLatin1String("mini_view_guest") && widget->font().strikeOut();
         }},
        {QStringLiteral("restaurant order cards: the status badge's fixed open green"), C::contrast,
         namedWidget(QStringLiteral("order_card_status"), true)},
        {QStringLiteral("restaurant order cards: the age in the fixed green, orange and red"), C::contrast,
         namedWidget(QStringLiteral("order_card_age"))},
        {QStringLiteral("channel manager: the status pills and tiles in their fixed colours"), C::contrast,
         namedWidget(QStringLiteral("channel_manager_home"), true)},
        {QStringLiteral("finance overview: the money pills and chart legend in the fixed chart colours"),
         C::contrast, namedWidget(QStringLiteral("finance_money_pill"), true)},
        {QStringLiteral("finance overview: the chart legend in the fixed chart colours"), C::contrast,
         namedWidget(QStringLiteral("finance_legend_row"), true)},
        {QStringLiteral(
             "reservation board: its painted boxes and room names end in the ellipsis their design "
             "gives them"),
         C::shortened, namedWidget(QStringLiteral("reservation_grid"), true)},
        {QStringLiteral(
             "hall diary: a booking's bar is as long as its days and cuts its guest's name with an "
             "ellipsis, whole in its hover text"),
         C::shortened, namedWidget(QStringLiteral("hall_diary_view"), true)},
        {QStringLiteral("stock: quantities, not money, written with two decimals whatever the currency"),
         C::amountDecimals, namedWidget(QStringLiteral("inventory_cards"), true)},
        {QStringLiteral("stock transactions: quantities, not money, written with two decimals"),
         C::amountDecimals, namedWidget(QStringLiteral("transaction_quantity"))},
        {QStringLiteral("price calendar: prices written without trailing zeros, every decimal kept"),
         C::amountDecimals, namedWidget(QStringLiteral("price_calendar_grid"), true)},
        {QStringLiteral("weekday price adjustments: multipliers, not money"), C::amountDecimals,
         namedWidget(QStringLiteral("weekday_price_modifier_form"), true)},
        {QStringLiteral("rate plan cards: a price multiplier, not money"), C::amountDecimals,
         [](const QWidget* widget) {
             const auto* label = qobject_cast<const QLabel*>(widget);
             return label && label->objectName() == QLatin1String("rate_plan_card_rule") &&
                    label->text().startsWith(
                        AppLocalizations::current().settingsPriceMultiplierValue(QString()));
         }},
    };
}

QStringList amountsShortOfDecimals(const QString& text, int currencyDecimals) {
    QStringList found;
    if (currencyDecimals <= 2) {
        return found;
    }
    // A number with a point and two or more digits after it, as money is written ("1,234.50", "KWD12.35"):
    // not one part of a longer dotted number (a date "12.05.2025", a version), not a percentage, a
    // multiplier ("x1.50") or a rate ("@7.00").
    static const QRegularExpression amount(
        QStringLiteral("(?<![\\d.,x\u00d7@])(\\d{1,3}(?:,\\d{3})+|\\d+)\\.(\\d{2,})(?![\\d]|\\.\\d|\\s?%)"));
    for (QRegularExpressionMatchIterator it = amount.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength(2) < currencyDecimals) {
            found.append(match.captured(0));
        }
    }
    return found;
}

QList<ScreenAuditFinding> auditScreen(QWidget* window, const ScreenAuditOptions& options) {
    QApplication::processEvents();
    Auditor auditor(window, options);
    QList<ScreenAuditFinding> findings = auditor.run();
    if (!options.shotName.isEmpty()) {
        saveShotImage(auditor.image(), options.shotName);
    }
    // What a scrolled list holds out of sight is drawn too, once the user scrolls to it; with
    // DOVREL_SCREENSHOTS_WHOLE set its whole content is saved beside the screen.
    int contents = 0;
    const bool wholeShots = qEnvironmentVariableIsSet("DOVREL_SCREENSHOTS_WHOLE");
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        QWidget* content = area->widget();
        // A content that covers its viewport leaves the viewport no region of its own: what counts is that
        // the area is shown.
        if (!content || !area->isVisible() || !area->viewport()->isVisible() || area->size().isEmpty() ||
            area->window() != window ||
            (content->height() <= area->viewport()->height() &&
             content->width() <= area->viewport()->width())) {
            continue;
        }
        if (wholeShots && !options.shotName.isEmpty()) {
            saveShot(*content, QStringLiteral("%1_whole%2").arg(options.shotName).arg(++contents));
        }
        Auditor contentAuditor(content, options);
        for (const ScreenAuditFinding& finding : contentAuditor.runDrawn()) {
            const bool seen =
                std::any_of(findings.cbegin(), findings.cend(), [&](const ScreenAuditFinding& known) {
                    return known.check == finding.check && known.widget == finding.widget;
                });
            if (!seen) {
                findings.append(finding);
            }
        }
    }
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (popup == window || !popup->isVisible() || !(popup->windowFlags() & Qt::Popup)) {
            continue;
        }
        Auditor popupAuditor(popup, options);
        findings += popupAuditor.runPopup();
    }
    return findings;
}

std::optional<ScreenAuditFinding> windowSizeChange(const QWidget* window, const QSize& given) {
    const QSize minimum = window->minimumSize();
    if (window->size() == given && minimum.width() <= given.width() && minimum.height() <= given.height()) {
        return std::nullopt;
    }
    return ScreenAuditFinding{ScreenAuditCheck::windowSize, describeWidget(window),
                              QStringLiteral("the window given %1x%2 became %3x%4 with a minimum of %5x%6")
                                  .arg(given.width())
                                  .arg(given.height())
                                  .arg(window->width())
                                  .arg(window->height())
                                  .arg(minimum.width())
                                  .arg(minimum.height())};
}

QList<ScreenAuditFinding> findingsOf(const QList<ScreenAuditFinding>& findings, ScreenAuditCheck check) {
    QList<ScreenAuditFinding> of;
    std::copy_if(findings.cbegin(), findings.cend(), std::back_inserter(of),
                 [check](const ScreenAuditFinding& finding) { return finding.check == check; });
    return of;
}

QString describeFindings(const QList<ScreenAuditFinding>& findings) {
    QStringList lines;
    for (const ScreenAuditFinding& finding : findings) {
        lines.append(
            QStringLiteral("%1: %2: %3").arg(checkName(finding.check), finding.widget, finding.detail));
    }
    return lines.join(QLatin1Char('\n'));
}

double contrastRatio(const QColor& first, const QColor& second) {
    return ratioOfLuminances(relativeLuminance(first.rgb()), relativeLuminance(second.rgb()));
}
