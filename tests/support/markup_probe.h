#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Markup a hostile backend puts into names, notes and settings: a bold tag and a picture read from this
// computer's disk. Shown as plain text it reads as typed; rendered, the tag disappears and the file is read.
namespace markup_probe {

// The tag searched for in what widgets hold.
inline const QString tag = QStringLiteral("<b>x</b>");
// The address of the picture, distinctive enough to be found in a rendered document.
inline const QString imageAddress = QStringLiteral("file:///tmp/dovrel-markup-probe.png");
// Both, as data carries them.
inline const QString text = tag + QStringLiteral("<img src=\"") + imageAddress + QStringLiteral("\">");

// Every place under the roots (the widgets, their children, their actions and the rows of their item views)
// that would render the probe as rich text instead of showing it as typed: a label whose format is rich, or
// automatic with text Qt takes for markup; a tooltip or "what's this" text Qt takes for markup; a text
// document (a text edit, a chart's or scene's text item) holding the picture as a picture. Each entry names
// the widget by its class and object names up to the window, and the text.
QStringList renderedMarkup(const QList<QWidget*>& roots);

// The same over every top-level window of the application.
QStringList renderedMarkupInAllWindows();

}  // namespace markup_probe
