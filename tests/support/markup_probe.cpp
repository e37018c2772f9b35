/*
 * Searches live widgets for texts that Qt would draw as markup instead of as typed. The entry
 * points visit each root and its descendants; one pass per widget tries the label, tooltip,
 * action, document, scene and item view checks, and each hit becomes one line in a list shared by
 * the whole search. Short texts are judged by the tag together with their format or Qt's own
 * guess, documents by whether the picture became a real image.
 */
#include "markup_probe.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

namespace {

// Names are prepended on the way up, so the outermost comes first: a label "total" in a window
// "bill" gives "QLabel [bill/total]". The window's own name is taken before the loop stops.
QString probeWidgetPath(const QWidget* widget) {
    QStringList names;
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
            names.prepend(up->objectName());
        }
        if (up->isWindow()) {
            break;
        }
    }
    return QStringLiteral("%1 [%2]").arg(QString::fromLatin1(widget->metaObject()->className()),
                                         names.join(QLatin1Char('/')));
}

QString probeFinding(const QWidget* widget, const QString& where, const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Exactly 120 characters stay whole; 121 become 117 plus three dots, 120 again.
    if (shown.size() > 120) {
        shown = shown.left(117) + QStringLiteral("...");
    }
    return QStringLiteral("%1 %2: \"%3\"").arg(probeWidgetPath(widget), where, shown);
}

// Texts may be shown upper-cased: the tag is looked for in any case. Qt renders a tooltip or "what's this"
// text as rich text when it looks like markup.
bool rendersAsMarkup(const QString& text) {
    return text.contains(markup_probe::tag, Qt::CaseInsensitive) && Qt::mightBeRichText(text);
}

bool labelRendersMarkup(const QLabel* label) {
    const QString text = label->text();
    if (!text.contains(markup_probe::tag, Qt::CaseInsensitive)) {
        return false;
    }
    switch (label->textFormat()) {
        case Qt::PlainText:
            return false;
        case Qt::RichText:
        case Qt::MarkdownText:
            return true;
        // A label with automatic format decides by Qt's own guess, so the same guess is asked
        // below.
        case Qt::AutoText:
            break;
    }
    return Qt::mightBeRichText(text);
}

// A document that took the probe as markup holds its picture as a picture; shown as text, the quotes of the
// address are escaped.
bool documentRendersMarkup(const QTextDocument* document) {
    // Only the picture counts: a document that rendered just the bold tag is not reported, and a
    // null document gives false.
    return document && document->toHtml().contains(QStringLiteral("src=\"") + markup_probe::imageAddress);
}

void lookAtItemView(const QAbstractItemView* view, QStringList& found) {
    const QAbstractItemModel* model = view->model();
    if (!model) {
        return;
    }
    // The caps bound the work on large models. Counts are taken at the root, so the child rows of
    // a tree are not visited.
    const int rows = qMin(model->rowCount(), 200);
    const int columns = qMin(model->columnCount(), 40);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString tip = model->data(model->index(row, column), Qt::ToolTipRole).toString();
            if (rendersAsMarkup(tip)) {
                found.append(
                    probeFinding(view, QStringLiteral("row %1 column %2 tooltip").arg(row).arg(column), tip));
            }
        }
    }
    for (int column = 0; column < columns; ++column) {
        const QString tip = model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (rendersAsMarkup(tip)) {
            found.append(probeFinding(view, QStringLiteral("header %1 tooltip").arg(column), tip));
        }
    }
}

void lookAt(const QWidget* widget, QStringList& found) {
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && labelRendersMarkup(label)) {
        found.append(probeFinding(widget, QStringLiteral("label"), label->text()));
    }
    if (rendersAsMarkup(widget->toolTip())) {
        found.append(probeFinding(widget, QStringLiteral("tooltip"), widget->toolTip()));
    }
    if (rendersAsMarkup(widget->whatsThis())) {
        found.append(probeFinding(widget, QStringLiteral("what's this"), widget->whatsThis()));
    }
    for (const QAction* action : widget->actions()) {
        // An action with no tooltip of its own returns one made from its text; when the two are
        // equal, it is no separate finding.
        if (rendersAsMarkup(action->toolTip()) && action->toolTip() != action->text()) {
            found.append(probeFinding(widget, QStringLiteral("action tooltip"), action->toolTip()));
        }
    }
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget);
        edit && documentRendersMarkup(edit->document())) {
        found.append(probeFinding(widget, QStringLiteral("text"), edit->toPlainText()));
    }
    if (const auto* view = qobject_cast<const QGraphicsView*>(widget); view && view->scene()) {
        // Scene items are not widgets, so the walk over child widgets never reaches them.
        for (const QGraphicsItem* item : view->scene()->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (text && documentRendersMarkup(text->document())) {
                found.append(probeFinding(widget, QStringLiteral("scene text"), text->toPlainText()));
            }
        }
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        lookAtItemView(view, found);
    }
}

}  // namespace

namespace markup_probe {

QStringList renderedMarkup(const QList<QWidget*>& roots) {
    QStringList found;
    for (const QWidget* root : roots) {
        if (!root) {
            continue;
        }
        lookAt(root, found);
        for (const QWidget* child : root->findChildren<QWidget*>()) {
            lookAt(child, found);
        }
    }
    // A dialog with a parent is met both as a top-level window and under that parent, giving the
    // same entry twice. Different widgets with equal class, path and text merge as well.
    found.removeDuplicates();
    return found;
}

QStringList renderedMarkupInAllWindows() {
    return renderedMarkup(QApplication::topLevelWidgets());
}

}  // namespace markup_probe
