/*
 * Shows the screen audit small Qt windows whose faults are known and compares the kinds of finding
 * it returns with the kinds expected. The helpers at the top place widgets at fixed pixel
 * positions, and the large case table runs its entries through the same path: build, show, wait
 * until exposed, audit, reduce to kinds, compare. The wait matters because layouts, scroll ranges
 * and zero-delay timers take effect once events are processed. Later tests set up what that table
 * has no room for, such as an open popup, a dialog, a widened window or a navigation stack. The
 * last two call the text and colour rules directly, without a window.
 */
#include "router/ui/navigator.h"
#include "screen_audit.h"
#include "screen_rest.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/line_limited_label.h"
#include "shared/ui/page_frame.h"
#include "text_rules.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Each case builds one small window with one fault, or the same window without it.
struct AuditCase {
    const char* name;
    // Fills the window before it is shown. The widgets get the window, or something inside it, as
    // parent, so they are destroyed with it and the builder keeps no pointers.
    std::function<void(QWidget*)> build;
    // The kinds of finding in the order the audit first reports them, without repeats; an empty
    // list means the window must pass every check. The comparison is exact, so a case must be
    // sound in every respect but the fault it shows.
    QList<ScreenAuditCheck> expected;
};

// Keeps the first finding of each kind and drops the rest, so two cut labels count as one textFit.
// The order of first appearance is kept, and the callers' list comparison depends on it.
QList<ScreenAuditCheck> checksOf(const QList<ScreenAuditFinding>& findings) {
    QList<ScreenAuditCheck> checks;
    for (const ScreenAuditFinding& finding : findings) {
        if (!checks.contains(finding.check)) {
            checks.append(finding.check);
        }
    }
    return checks;
}

// The geometry is set by hand and the label joins no layout, so a text wider than `width` stays
// cut instead of pushing the label wider.
QLabel* labelIn(QWidget* window, const QString& text, int width) {
    auto* label = new QLabel(text, window);
    label->setGeometry(10, 10, width, 24);
    return label;
}

// A label in a scrolling list 100 px high, with the list scrolled so that its top is `hidden` px above the
// list's top edge.
QLabel* scrolledLabel(QWidget* window, int hidden) {
    auto* area = new QScrollArea(window);
    area->setGeometry(10, 10, 300, 100);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->resize(280, 400);
    auto* label = labelIn(content, QStringLiteral("Supplier 11"), 200);
    label->move(10, 100);
    area->setWidget(content);
    // The content has to be set before this line, because a scroll bar clamps its value to a range
    // that comes from the content's height. The label's top is at 100, so hidden = 0 puts it right
    // at the view's top edge, and hidden = 21 leaves 3 of its 24 px in view.
    area->verticalScrollBar()->setValue(100 + hidden);
    return label;
}

// A drawn scene, as a chart is, with one text in it.
void sceneWithText(QWidget* window, const QString& text) {
    auto* view = new QGraphicsView(window);
    view->setGeometry(10, 10, 300, 150);
    // setScene() does not take ownership, so the view is made the scene's parent to have it
    // deleted with the view. At 280 by 130 the scene is smaller than the 300 by 150 view, so the
    // text is cut by nothing but its own wording.
    auto* scene = new QGraphicsScene(0, 0, 280, 130, view);
    scene->addSimpleText(text)->setPos(20, 100);
    view->setScene(scene);
}

// A widget that paints its own texts and frames, as the boards, cards and charts do.
class PaintedTexts : public QWidget {
public:
    struct Text {
        QString text;
        QRect rect;
    };
    // Cases create this without keeping the pointer, as the parent owns it. Text rectangles are in
    // the widget's own coordinates, not the window's.
    PaintedTexts(QWidget* parent, const QRect& geometry, QList<Text> texts, QList<QRect> frames = {})
        : QWidget(parent), texts_(std::move(texts)), frames_(std::move(frames)) {
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const QRect& frame : frames_) {
            painter.drawRect(frame);
        }
        for (const Text& text : texts_) {
            // Without Qt::TextDontClip, drawText() clips to the rectangle it is given and adds no
            // ellipsis. A rectangle narrower than its text therefore gives a bare cut, and a
            // shortened text has to be passed in with its ellipsis already written.
            painter.drawText(text.rect, Qt::AlignLeft | Qt::AlignVCenter, text.text);
        }
    }

private:
    QList<Text> texts_;
    QList<QRect> frames_;
};

// A button that paints its frame taller than itself.
class TallFramedButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // For a button 30 px high the frame's lower edge is drawn at y = 38, outside the widget,
        // where painting is clipped. What shows is a frame without its bottom line.
        painter.drawRoundedRect(QRect(0, 0, width() - 1, height() + 8), 6, 6);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Eliding labels kept `width` px wide, one under the other.
void labelsOf(QWidget* window, const QStringList& texts, int width) {
    for (int index = 0; index < texts.size(); ++index) {
        QLabel* label = labelIn(window, texts.at(index), width);
        label->setMinimumWidth(1);
        elideLabel(label);
        // Rows are 30 px apart and labels 24 px high, so 6 px stay free between neighbours and the
        // labels do not overlap.
        label->move(10, 10 + 30 * int(index));
    }
}

// The width that shows a text's start and an ellipsis.
int widthShowing(const QString& start) {
    // Measured from the application's font instead of fixed in pixels, so the cut falls after the
    // same letters whatever font is in use. For "VAC" it is the width of those three letters and
    // the ellipsis, plus 2 px of slack.
    return QFontMetrics(QApplication::font()).horizontalAdvance(start + QChar(0x2026)) + 2;
}

// A list 100 px high in the window, its content 300 px wide; the content is `wide` px wide itself. A page
// scrolls down too; a strip made to scroll sideways, as high as its content, does not.
QScrollArea* listOfWidth(QWidget* window, int wide, Qt::ScrollBarPolicy sideways, bool page = true) {
    auto* area = new QScrollArea(window);
    area->setGeometry(10, 10, 300, 100);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(sideways);
    auto* content = new QWidget;
    // A resizable scroll area fits its content to the view but not below the content's minimum
    // size. The minimum is thus what makes the content 420 px wide in a 300 px view; a plain
    // resize() would be undone.
    content->setMinimumSize(wide, 200);
    new QLabel(QStringLiteral("Opening float"), content);
    area->setWidgetResizable(true);
    // The strip is 180 px high over content of 150 px, which leaves 30 px for a sideways scroll
    // bar without a need to scroll down. The page form keeps 200 px of content in a 100 px view,
    // so it has a downward range as well.
    if (!page) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->resize(300, 180);
        content->setMinimumSize(wide, 150);
    }
    area->setWidget(content);
    return area;
}

// A list whose last text a floating button lies over, with `room` px under the text to scroll it clear.
void floatingOverList(QWidget* window, int room) {
    auto* area = new QScrollArea(window);
    area->setGeometry(0, 0, 400, 200);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    // The text fills y = 376 to 400, so `room` is the empty space under it. With 64 the range ends
    // beyond the 236 set below, and the rest of it can lift the text above the button; with 0 the
    // text is the last thing in the content, and scrolling to the end leaves it behind the button.
    content->resize(380, 400 + room);
    labelIn(content, QStringLiteral("Leak under the sink"), 300)->move(10, 376);
    area->setWidget(content);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(area);
    // Created after the list and kept out of the layout, so it is stacked above the list and keeps
    // the place given here, y = 150 to 190.
    auto* floating = new QPushButton(QStringLiteral("Create Task"), window);
    floating->setGeometry(40, 150, 180, 40);
    // Scrolled once shown, when the list knows its range.
    QTimer::singleShot(0, area, [area] { area->verticalScrollBar()->setValue(236); });
}

// A view that paints its rows itself, as the board does, 30 px a row, with `endSpace` px of room under the
// last row: a room's name in each, or only the mark of an empty cell; a floating button lies over its bottom
// right corner, and the view starts scrolled to its end.
class PaintedRows : public QAbstractScrollArea {
public:
    PaintedRows(int rows, int endSpace, bool marksOnly)
        : rows_(rows), endSpace_(endSpace), marksOnly_(marksOnly) {
        setFrameShape(QFrame::NoFrame);
        // Hiding the bar does not disable it: its range and value still work and drive the
        // painting below.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        // With 10 rows in a view 200 px high the range ends at 100 without end space and at 164
        // with 64 px. The lower bound of 0 covers rows that fit the view. The range is set before
        // the value, which would otherwise be clamped to the old range.
        verticalScrollBar()->setRange(0, std::max(0, rows_ * 30 + endSpace_ - viewport()->height()));
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
    void paintEvent(QPaintEvent*) override {
        // A scroll area receives its viewport's paint events here, so the painter has to be opened
        // on the viewport and not on the scroll area itself.
        QPainter painter(viewport());
        for (int row = 0; row < rows_; ++row) {
            // Cells span x = 260 to 380, within the button's 240 to 380, so whether a row is
            // covered depends on its height in the view alone.
            const QRect cell(260, row * 30 - verticalScrollBar()->value(), 120, 30);
            if (marksOnly_) {
                painter.fillRect(QRect(cell.center().x() - 3, cell.center().y(), 7, 1), Qt::gray);
            } else {
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                                 QStringLiteral("Room %1").arg(101 + row));
            }
        }
    }

private:
    int rows_;
    int endSpace_;
    bool marksOnly_;
};

// Zero margins make the view exactly as high as the window, 200 px, and the arithmetic relies on
// that. Scrolled to its end, the last row lies at y = 270 - 164 = 106 to 136 with 64 px of end
// space, just above the button's top at 140. Without end space it lies at 170 to 200, behind the
// button, and no scrolling is left to free it.
void floatingOverPaintedRows(QWidget* window, int endSpace, bool marksOnly = false) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PaintedRows(10, endSpace, marksOnly));
    auto* floating = new QPushButton(QStringLiteral("Bookings"), window);
    floating->setGeometry(240, 140, 140, 48);
}

// A name with a badge laid `overlap` px over its end, as an order card puts its status beside the table.
void badgeOverName(QWidget* window, int overlap) {
    QLabel* name = labelIn(window, QStringLiteral("Terrace 1"), 0);
    // Replaces the width of 0 passed above with the width of the text, so that the label's right
    // edge is the end of the name and the overlap is measured from there.
    name->adjustSize();
    auto* badge = new QLabel(QStringLiteral("OPEN"), window);
    badge->setStyleSheet(
        QStringLiteral("background: #1B5E20; color: white; border-radius: 8px; padding: 0 16px;"));
    badge->adjustSize();
    // right() is the label's last pixel, so right() + 1 is the first one past it. An overlap of -8
    // leaves a gap of 8 px, while 12 covers the name's last 12 px. The badge's 16 px padding is
    // wider than that, so its fill covers the name and the two texts do not meet.
    badge->move(name->geometry().right() + 1 - overlap, 10);
}

// A table 300 px wide that scrolls sideways, at rest: its second column, holding `text`, starts `shown` px
// before the view's right edge.
void tableAcrossItsEdge(QWidget* window, const QString& text, int shown) {
    auto* table = new QTableWidget(1, 2, window);
    table->setGeometry(10, 10, 300, 120);
    table->setFrameShape(QFrame::NoFrame);
    // Both headers are hidden so that the first column starts at the table's left edge; a visible
    // row header would shift the second column by its own width.
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Acme Travel")));
    table->setItem(0, 1, new QTableWidgetItem(text));
    // With shown = 30 the second column starts at 270 and 30 px of it are in view; with 0 it
    // starts at 300, fully out of view. The columns add up to 420 - shown, more than the 300 px
    // view, so the table can scroll sideways.
    table->setColumnWidth(0, 300 - shown);
    table->setColumnWidth(1, 120);
}

// Cases are listed as a fault followed or preceded by a close variant that must pass, where there
// is one, so a check that reports too much fails as surely as one that reports too little. A new
// fault is best added with its sound twin.
TEST(ScreenAuditChecks, EachFaultIsFoundAndItsSoundFormPasses) {
    // Some builders capture this by reference, which holds because they are run before the test
    // returns.
    const QString longText = QStringLiteral("Auto Assign Room");
    const QList<AuditCase> cases{
        {"label cut", [&](QWidget* w) { labelIn(w, longText, 40); }, {ScreenAuditCheck::textFit}},
        {"label that fits", [&](QWidget* w) { labelIn(w, longText, 300); }, {}},
        {"label elided with its text as tooltip",
         [&](QWidget* w) { elideLabel(labelIn(w, longText, 40)); },
         {}},
        {"button cut at both ends",
         [&](QWidget* w) {
             auto* button = new QPushButton(longText, w);
             button->setGeometry(10, 10, 60, 30);
         },
         {ScreenAuditCheck::textFit}},
        {"button too low for its two lines",
         [](QWidget* w) {
             // The width of 260 px is ample for both lines, so the height of 30 px is the one
             // thing that cuts the text.
             auto* button = new QPushButton(QStringLiteral("Generate invoice\n€220.00 due"), w);
             button->setGeometry(10, 10, 260, 30);
         },
         {ScreenAuditCheck::textFit}},
        {"child partly outside its parent",
         [&](QWidget* w) {
             auto* box = new QWidget(w);
             box->setGeometry(0, 0, 100, 40);
             // The label runs from x = 10 to 210 in a box 100 px wide. Its short text still lies
             // in the visible part, so the text itself is not cut and `outside` is the single kind
             // expected.
             labelIn(box, QStringLiteral("Hi"), 200);
         },
         {ScreenAuditCheck::outside}},
        {"floating button over a field",
         [](QWidget* w) {
             auto* layout = new QVBoxLayout(w);
             auto* field = new QLineEdit;
             layout->addWidget(field);
             layout->addStretch();
             auto* floating = new QPushButton(QStringLiteral("New"), w);
             // Covers the start of the field. Nothing scrolls in this window, and the kind
             // expected is `outside`; the buttons laid over scrolling content further down are
             // expected as `overlap`.
             floating->setGeometry(0, 0, 120, 120);
         },
         {ScreenAuditCheck::outside}},
        {"pale text",
         [&](QWidget* w) { labelIn(w, QStringLiteral("Due"), 200)->setStyleSheet("color: #C8C8C8;"); },
         {ScreenAuditCheck::contrast}},
        {"text cut to a sliver by a scroll area's edge",
         [](QWidget* w) {
             auto* area = new QScrollArea(w);
             area->setGeometry(0, 0, 400, 100);
             area->setFrameShape(QFrame::NoFrame);
             auto* content = new QWidget;
             content->resize(380, 300);
             auto* label = new QLabel(QStringLiteral("Checked In"), content);
             // Starts 3 px above the view's lower edge at 100. Scrolling brings the rest into
             // view, so the sliver must not count as cut text.
             label->setGeometry(10, 97, 200, 24);
             area->setWidget(content);
         },
         {}},
        {"pale text half scrolled out of view",
         [](QWidget* w) {
             auto* area = new QScrollArea(w);
             area->setGeometry(0, 0, 400, 100);
             area->setFrameShape(QFrame::NoFrame);
             auto* content = new QWidget;
             content->resize(380, 300);
             auto* label = new QLabel(QStringLiteral("Checked In"), content);
             label->setStyleSheet("color: #C8C8C8; font-size: 20px;");
             // The label spans y = 60 to 120 and the view ends at 100, so enough of the pale text
             // is in view for its contrast to be judged, though its lower part is out of view.
             label->setGeometry(10, 60, 200, 60);
             area->setWidget(content);
         },
         {ScreenAuditCheck::contrast}},
        {"text on a dark fill in the same hue",
         [](QWidget* w) {
             auto* button = new QPushButton(QStringLiteral("Refresh"), w);
             // The same two colours are measured in the contrast test at the end, where they give
             // 2.23.
             button->setStyleSheet("QPushButton { background: #4A148C; color: #00796B; border: none; }");
             button->setGeometry(10, 10, 200, 36);
         },
         {ScreenAuditCheck::contrast}},
        {"pale text in a list",
         [](QWidget* w) { scrolledLabel(w, 0)->setStyleSheet("color: #C8C8C8;"); },
         {ScreenAuditCheck::contrast}},
        {"text scrolled nearly out of its list", [](QWidget* w) { scrolledLabel(w, 21); }, {}},
        {"chart label cut to an ellipsis",
         [](QWidget* w) { sceneWithText(w, QStringLiteral("1\u2026")); },
         {ScreenAuditCheck::textFit, ScreenAuditCheck::shortened}},
        {"chart label whole", [](QWidget* w) { sceneWithText(w, QStringLiteral("12/16")); }, {}},
        {"ampersand read as a mnemonic",
         [](QWidget* w) { new QPushButton(QStringLiteral("Bed & Breakfast"), w); },
         {ScreenAuditCheck::mnemonic}},
        {"ampersand escaped", [](QWidget* w) { new QPushButton(QStringLiteral("Bed && Breakfast"), w); }, {}},
        {"amount cut to an ellipsis",
         [](QWidget* w) {
             // The label reads as one euro and an ellipsis, which a reader can take for a
             // different amount.
             labelsOf(w, {QStringLiteral("\u20AC1,532.00")}, widthShowing(QStringLiteral("\u20AC1")));
         },
         {ScreenAuditCheck::shortened}},
        {"amount whole", [](QWidget* w) { labelsOf(w, {QStringLiteral("\u20AC1,532.00")}, 200); }, {}},
        {"status cut inside its first word",
         [](QWidget* w) {
             labelsOf(w, {QStringLiteral("VACANT CLEAN")}, widthShowing(QStringLiteral("VAC")));
         },
         {ScreenAuditCheck::shortened}},
        {"two statuses that read alike",
         [](QWidget* w) {
             // Both labels come out as "Occupied" and an ellipsis. One such label alone is
             // acceptable, as the table of shortened texts below shows; the fault is that two
             // different statuses look the same.
             labelsOf(w, {QStringLiteral("Occupied clean"), QStringLiteral("Occupied dirty")},
                      widthShowing(QStringLiteral("Occupied ")));
         },
         {ScreenAuditCheck::shortened}},
        {"two statuses told apart",
         [](QWidget* w) {
             labelsOf(w, {QStringLiteral("Occupied clean"), QStringLiteral("Occupied dirty")},
                      widthShowing(QStringLiteral("Occupied cl")));
         },
         {}},
        {"texts drawn over each other",
         [](QWidget* w) {
             // The rectangles cover y = 0 to 20 and 6 to 26, so the two lines share 14 px. In the
             // next case the second starts at 24, which leaves 4 px between them.
             new PaintedTexts(w, QRect(10, 10, 200, 60),
                              {{QStringLiteral("Booking.com"), QRect(0, 0, 200, 20)},
                               {QStringLiteral("Dec 17 \u2192 Dec 19"), QRect(0, 6, 200, 20)}});
         },
         {ScreenAuditCheck::overlap}},
        {"texts one under the other",
         [](QWidget* w) {
             new PaintedTexts(w, QRect(10, 10, 200, 60),
                              {{QStringLiteral("Booking.com"), QRect(0, 0, 200, 20)},
                               {QStringLiteral("Dec 17 \u2192 Dec 19"), QRect(0, 24, 200, 20)}});
         },
         {}},
        {"text in a widget lower than its line",
         [](QWidget* w) {
             new PaintedTexts(w, QRect(10, 10, 200, 7), {{QStringLiteral("Hold"), QRect(0, 0, 200, 7)}});
         },
         {ScreenAuditCheck::overlap}},
        {"painted text cut without an ellipsis",
         [](QWidget* w) {
             // The widget is 200 px wide but the text's own rectangle is 60, so the cut is made in
             // the painting and not by the widget's edge.
             new PaintedTexts(w, QRect(10, 10, 200, 30),
                              {{QStringLiteral("Kitchen / Restaurant supplies"), QRect(0, 0, 60, 30)}});
         },
         {ScreenAuditCheck::textFit}},
        {"painted text cut with an ellipsis after its first word, whole in its tooltip",
         [](QWidget* w) {
             auto* painted = new PaintedTexts(w, QRect(10, 10, 200, 30),
                                              {{QStringLiteral("Kitchen\u2026"), QRect(0, 0, 100, 30)}});
             painted->setToolTip(QStringLiteral("Kitchen / Restaurant supplies"));
         },
         {}},
        {"painted text cut with an ellipsis after its first word, with no tooltip",
         [](QWidget* w) {
             // The blank before the ellipsis shows that a word had ended there, so the cut passes
             // without a tooltip to compare with. The case above has no blank and relies on its
             // tooltip instead.
             new PaintedTexts(w, QRect(10, 10, 200, 30),
                              {{QStringLiteral("Kitchen \u2026"), QRect(0, 0, 100, 30)}});
         },
         {}},
        {"a cell cut with an ellipsis and no tooltip",
         [](QWidget* w) {
             auto* view = new QTableWidget(1, 1, w);
             view->setGeometry(10, 10, 160, 100);
             // Stretches the single column to the view's width, so that the table itself elides
             // the long text within the cell instead of letting it run past the view's edge.
             view->horizontalHeader()->setStretchLastSection(true);
             view->setItem(0, 0,
                           new QTableWidgetItem(QStringLiteral("Standard Double Room with Garden View")));
         },
         {ScreenAuditCheck::shortened}},
        {"wrapped text broken inside a katakana run",
         [](QWidget* w) {
             // The width holds the first four characters of a katakana run of six, so the plain
             // label has to wrap inside that run. The height of 120 px set below leaves room for
             // every line and keeps the wrap the only fault.
             QLabel* label =
                 labelIn(w, QStringLiteral("\u30C1\u30A7\u30C3\u30AF\u30A4\u30F3\u306E\u6642\u523B"),
                         QFontMetrics(QApplication::font())
                                 .horizontalAdvance(QStringLiteral("\u30C1\u30A7\u30C3\u30AF")) +
                             2);
             label->setWordWrap(true);
             label->resize(label->width(), 120);
         },
         {ScreenAuditCheck::wordBreak}},
        {"wrapped text breaking a number from its counter at the blank between them",
         [](QWidget* w) {
             QLabel* label = labelIn(w, QStringLiteral("\u5B50\u3069\u3082 1 \u540D"),
                                     QFontMetrics(QApplication::font())
                                             .horizontalAdvance(QStringLiteral("\u5B50\u3069\u3082 1")) +
                                         2);
             label->setWordWrap(true);
             label->resize(label->width(), 120);
         },
         {ScreenAuditCheck::wordBreak}},
        {"number kept with its counter across the blank",
         [](QWidget* w) {
             // The same text and width as in the case before, where a plain QLabel wraps at the
             // blank. The difference in outcome comes from the label class alone.
             auto* label = new LineLimitedLabel(QStringLiteral("\u5B50\u3069\u3082 1 \u540D"), 0, w);
             label->setGeometry(10, 10,
                                QFontMetrics(QApplication::font())
                                        .horizontalAdvance(QStringLiteral("\u5B50\u3069\u3082 1")) +
                                    2,
                                120);
         },
         {}},
        {"wrapped text broken between words only",
         [](QWidget* w) {
             auto* label = new LineLimitedLabel(
                 QStringLiteral("\u30C1\u30A7\u30C3\u30AF\u30A4\u30F3\u306E\u6642\u523B"), 0, w);
             label->setGeometry(
                 10, 10,
                 QFontMetrics(QApplication::font())
                         .horizontalAdvance(QStringLiteral("\u30C1\u30A7\u30C3\u30AF\u30A4\u30F3")) +
                     2,
                 120);
         },
         {}},
        {"a Latin word broken over two lines",
         [](QWidget* w) {
             // Painted as two separate lines, since drawText() without a wrap flag would not break
             // the word. The tooltip below carries the unbroken wording.
             auto* painted = new PaintedTexts(w, QRect(10, 10, 200, 60),
                                              {{QStringLiteral("Air condi"), QRect(0, 0, 200, 17)},
                                               {QStringLiteral("tioning noisy"), QRect(0, 17, 200, 17)}});
             painted->setToolTip(QStringLiteral("Air conditioning noisy"));
         },
         {ScreenAuditCheck::wordBreak}},
        {"content wider than a list that does not scroll sideways",
         [](QWidget* w) { listOfWidth(w, 420, Qt::ScrollBarAlwaysOff); },
         {ScreenAuditCheck::outside}},
        {"page wider than its window, scrolling sideways",
         [](QWidget* w) { listOfWidth(w, 420, Qt::ScrollBarAsNeeded); },
         {ScreenAuditCheck::outside}},
        {"strip made to scroll sideways",
         [](QWidget* w) { listOfWidth(w, 420, Qt::ScrollBarAsNeeded, false); },
         {}},
        {"child partly outside its parent in a scrolled list",
         [](QWidget* w) {
             QLabel* label = scrolledLabel(w, 0);
             auto* row = new QWidget(label->parentWidget());
             row->setGeometry(10, 130, 100, 30);
             // The label ends at x = 160 in a row 100 px wide. The row lies at y = 130 of content
             // scrolled by 100, so it is well in view and scrolling does not explain the part that
             // sticks out.
             labelIn(row, QStringLiteral("Still held"), 150);
         },
         {ScreenAuditCheck::outside}},
        {"button frame taller than the button",
         [](QWidget* w) {
             auto* button = new TallFramedButton(w);
             button->setText(QStringLiteral("Check in"));
             button->setGeometry(10, 10, 120, 30);
         },
         {ScreenAuditCheck::outside}},
        {"figure cut by a table's own sideways scroll",
         [](QWidget* w) { tableAcrossItsEdge(w, QStringLiteral("€400.00"), 30); },
         {ScreenAuditCheck::shortened}},
        {"words cut by a table's own sideways scroll",
         [](QWidget* w) { tableAcrossItsEdge(w, QStringLiteral("Travel agency"), 30); },
         {}},
        {"figure wholly beyond a table's edge",
         [](QWidget* w) { tableAcrossItsEdge(w, QStringLiteral("€400.00"), 0); },
         {}},
        {"floating button over a list's last text, with room to scroll it clear",
         [](QWidget* w) { floatingOverList(w, 64); },
         {}},
        {"floating button over a list's last text, with no room to scroll it clear",
         [](QWidget* w) { floatingOverList(w, 0); },
         {ScreenAuditCheck::overlap}},
        {"floating button over painted rows, with room under the last one to scroll it clear",
         [](QWidget* w) { floatingOverPaintedRows(w, 64); },
         {}},
        {"floating button over painted rows, with no room under the last one",
         [](QWidget* w) { floatingOverPaintedRows(w, 0); },
         {ScreenAuditCheck::overlap}},
        {"floating button over the marks of empty cells, with room under the last one",
         [](QWidget* w) { floatingOverPaintedRows(w, 64, true); },
         {}},
        {"floating button over the marks of empty cells, with no room under the last one",
         [](QWidget* w) { floatingOverPaintedRows(w, 0, true); },
         {ScreenAuditCheck::overlap}},
        {"badge beside a name", [](QWidget* w) { badgeOverName(w, -8); }, {}},
        {"badge laid over the end of a name",
         [](QWidget* w) { badgeOverName(w, 12); },
         {ScreenAuditCheck::overlap}},
    };
    for (const AuditCase& c : cases) {
        auto window = std::make_unique<QWidget>();
        // Black on white has the highest contrast there is, so a contrast finding can come only
        // from colours a case sets itself.
        window->setStyleSheet("QWidget { background: white; color: black; }");
        window->resize(400, 200);
        c.build(window.get());
        window->show();
        // Also runs the event loop, which lets builders' zero-delay timers fire before the audit.
        // A window that is not exposed ends the test here, whereas a wrong result below is
        // reported and the next case still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QList<ScreenAuditFinding> findings = auditScreen(window.get(), {.exemptions = {}});
        EXPECT_EQ(checksOf(findings), c.expected) << c.name << "\n"
                                                  << describeFindings(findings).toStdString();
    }
}

// Two faults are tried in turn on one window: first its height is forced below what the layout
// needs, then it is made large enough and the open list of the combo box is squeezed instead.
TEST(ScreenAuditChecks, AWindowBelowItsLayoutsMinimumAndAShortDropDownListAreFound) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tall = new QWidget;
    tall->setMinimumHeight(300);
    layout->addWidget(tall);
    auto* combo = new QComboBox;
    for (int i = 0; i < 12; ++i) {
        combo->addItem(QStringLiteral("Item %1").arg(i));
    }
    layout->addWidget(combo);
    window.show();
    window.setMinimumSize(0, 0);
    // Once shown, the layout has given the window its own minimum size. Clearing that is not
    // enough, as the layout would set it again; without a constraint the window can be resized to
    // 93 px although the page alone asks for 300.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.resize(300, 93);
    QApplication::processEvents();
    // Filtered to one kind, because squeezing the layout this far may cause other findings too.
    // The second half compares the full list.
    EXPECT_EQ(checksOf(findingsOf(auditScreen(&window, {.exemptions = {}}), ScreenAuditCheck::windowSize)),
              QList<ScreenAuditCheck>{ScreenAuditCheck::windowSize});

    window.resize(300, 400);
    combo->setStyleSheet("QComboBox QAbstractItemView { max-height: 50px; }");
    combo->showPopup();
    // Done after showPopup(), which sizes the popup itself. The view sits in a separate top-level
    // window, and fixing that at 50 px leaves too little height for the 12 items.
    combo->view()->window()->setFixedHeight(50);
    QApplication::processEvents();
    const QList<ScreenAuditFinding> findings = auditScreen(&window, {.exemptions = {}});
    EXPECT_EQ(checksOf(findings), QList<ScreenAuditCheck>{ScreenAuditCheck::textFit})
        << describeFindings(findings).toStdString();
    combo->hidePopup();
}

// A dialog 200 px high whose form scrolls: its row of actions at the form's end scrolls out of view with it,
// while a row kept under the scrolled form stays in view.
TEST(ScreenAuditChecks, ADialogsActionsThatScrollOutOfViewAreFound) {
    for (const bool actionsScroll : {true, false}) {
        QDialog dialog;
        auto* column = new QVBoxLayout(&dialog);
        auto* form = new QWidget;
        auto* fields = new QVBoxLayout(form);
        for (int i = 0; i < 8; ++i) {
            // Eight labels and eight fields are far taller than the 200 px dialog, so the form has
            // to scroll.
            fields->addWidget(new QLabel(QStringLiteral("Field %1").arg(i + 1)));
            fields->addWidget(new QLineEdit);
        }
        auto* actions = new QHBoxLayout;
        actions->addStretch();
        actions->addWidget(new QPushButton(QStringLiteral("Cancel")));
        actions->addWidget(new QPushButton(QStringLiteral("Close shift")));
        (actionsScroll ? fields : column)->addLayout(actions);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(form);
        // Inserted at index 0 because the actions may already be in the column, and the form
        // belongs above them. The stretch of 1 gives it the height that the actions leave.
        column->insertWidget(0, area, 1);
        dialog.resize(400, 200);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QList<ScreenAuditFinding> found =
            findingsOf(auditScreen(&dialog, {.screenArea = QSize(400, 200), .exemptions = {}}),
                       ScreenAuditCheck::outside);
        EXPECT_EQ(!found.isEmpty(), actionsScroll) << describeFindings(found).toStdString();
    }
}

// On a property whose currency has three decimals, an amount drawn with two is found wherever it is drawn (a
// label, a painted cell, a field's start text); whole and shortest figures, percentages, multipliers, dates
// and versions are no such amount, and a two-decimal currency is never judged.
TEST(ScreenAuditChecks, AnAmountDrawnWithFewerDecimalsThanItsCurrencysIsFound) {
    // Each text is paired with the amounts that fall short when the currency has three decimals,
    // in reading order. Exactly two decimals are reported: 12.35 is, while 50.0, 12.345 and 1.2345
    // are not. A percent sign, with or without a blank, a leading x or @, or a further dotted
    // group also rules a number out.
    const std::vector<std::pair<const char*, QStringList>> texts{
        {"Total paid 12.35", {"12.35"}},
        {"Balance due KWD1,234.50", {"1,234.50"}},
        {"Room 96.58  Tax 6.32", {"96.58", "6.32"}},
        {"Total paid 12.345", {}},
        {"Cash: 50.0; Card: 34.655", {}},
        {"KWD97", {}},
        {"Discount 10.00% 7.50 %", {}},
        {"x1.50 season", {}},
        {"VAT@7.00 on 90.260", {}},
        {"12.05.2025 version 2.10.0", {}},
        {"Price 1.2345", {}},
    };
    for (const auto& [text, expected] : texts) {
        EXPECT_EQ(amountsShortOfDecimals(QString::fromLatin1(text), 3), expected) << text;
        EXPECT_EQ(amountsShortOfDecimals(QString::fromLatin1(text), 2), QStringList()) << text;
    }

    QWidget window;
    window.setStyleSheet("QWidget { background: white; color: black; }");
    window.resize(400, 200);
    labelIn(&window, QStringLiteral("Total 97.00"), 200);
    auto* field = new QLineEdit(QStringLiteral("45.13"), &window);
    field->setGeometry(10, 50, 200, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Counts findings instead of kinds, since the label's 97.00 and the field's 45.13 belong to
    // the same check and each must be found.
    EXPECT_EQ(findingsOf(auditScreen(&window, {.exemptions = {}, .currencyDecimals = 3}),
                         ScreenAuditCheck::amountDecimals)
                  .size(),
              2);
    EXPECT_TRUE(
        findingsOf(auditScreen(&window, {.exemptions = {}}), ScreenAuditCheck::amountDecimals).isEmpty());
}

// A page that asks for more than the width the user gave the window widens it.
TEST(ScreenAuditChecks, APageThatWidensTheWindowIsFound) {
    // The window is given 700 px. A page with a minimum of 300 fits and the size must stay as it
    // was; one with a minimum of 800 makes the layout push the window past 700, and the change
    // must be reported.
    for (const int least : {300, 800}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* page = new QWidget;
        page->setMinimumWidth(least);
        layout->addWidget(page);
        window.resize(700, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(windowSizeChange(&window, QSize(700, 400)).has_value(), least > 700) << least;
    }
}

// A page pushed on a navigation stack without a visible, enabled back button at its top is found, at a narrow
// and a wide width; the page frame's own back button passes, and a base page needs none.
TEST(ScreenAuditChecks, APushedPageWithoutItsBackButtonIsFound) {
    struct PushedCase {
        const char* name;
        // Builds the page when it is pushed; a null function means that nothing is pushed and the
        // base page is audited alone.
        std::function<QWidget*()> page;
        bool found;
    };
    const auto framed = [] {
        return new AppScaffold(
            {.title = QStringLiteral("New task"), .body = new QLabel(QStringLiteral("Room"))});
    };
    const QList<PushedCase> cases{
        {"nothing pushed", nullptr, false},
        {"in the page frame", framed, false},
        {"a bare page", [] { return new QLabel(QStringLiteral("New task")); }, true},
        {"a back button that is disabled",
         [framed] {
             QWidget* page = framed();
             // Laid out after being shown, the frame shows its back button: disabled, it cannot be used.
             QTimer::singleShot(0, page, [page] {
                 // Runs while the test waits for the window, before the audit. If the button were
                 // not found by this name it would stay enabled, and the case would fail for want
                 // of a finding.
                 if (auto* back = page->findChild<QWidget*>(QStringLiteral("app_bar_leading"))) {
                     back->setEnabled(false);
                 }
             });
             return page;
         },
         true},
        {"a back button below the app bar",
         [] {
             auto* page = new QWidget;
             auto* layout = new QVBoxLayout(page);
             // Pushes the button 200 px down. It is visible, enabled and labelled, so its position
             // is the one thing that disqualifies it.
             layout->addSpacing(200);
             auto* back = new QPushButton(QStringLiteral("Back"));
             back->setToolTip(QStringLiteral("Back"));
             layout->addWidget(back);
             return page;
         },
         true},
    };
    for (const int width : {700, 1280}) {
        for (const PushedCase& c : cases) {
            Navigator navigator(QStringLiteral("audit"));
            navigator.setStyleSheet("QWidget { background: white; color: black; }");
            navigator.resize(width, 400);
            navigator.setBase([] { return new QLabel(QStringLiteral("Tasks")); });
            if (c.page) {
                navigator.push(c.page);
            }
            navigator.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
            ASSERT_TRUE(screenAtRest());
            const QList<ScreenAuditFinding> findings =
                findingsOf(auditScreen(&navigator, {.exemptions = {}}), ScreenAuditCheck::backButton);
            EXPECT_EQ(!findings.isEmpty(), c.found) << c.name << " at " << width << " px\n"
                                                    << describeFindings(findings).toStdString();
        }
    }
}

// What a reader still reads of a shortened text, and where a wrapped line may end.
TEST(ScreenAuditChecks, ShortenedAndWrappedTextsAreJudgedAsAReaderReadsThem) {
    // `whole` is the full text where it is known; nullopt stands for a text whose full form cannot
    // be looked up, which is judged by its shown part alone.
    struct Shortened {
        const char* shown;
        std::optional<const char*> whole;
        bool fine;
    };
    // A cut inside a number fails, as "1" and an ellipsis could be 101 or 12. A cut in a later
    // word passes, and so does one in the first word once enough is left: "Buchungs" does, "VAC"
    // and "De" do not. Four katakana characters are enough, a single kanji is not. With no full
    // text, the cut passes only after a blank, which shows that the word was complete.
    for (const Shortened& c : QList<Shortened>{
             {"\u20AC3\u2026", "\u20AC32.00", false},
             {"De\u2026", "December 17, 2026", false},
             {"Nov 29, 2\u2026", "Nov 29, 2026 08:00", false},
             {"1\u2026", "101", false},
             {"VAC\u2026", "VACANT CLEAN", false},
             {"Acme Tr\u2026", "Acme Travel GmbH", true},
             {"Buchungs\u2026", "Buchungsmaschine", true},
             {"Occupied \u2026", "Occupied dirty", true},
             {"\u2026", "Hannah Berg", false},
             {"\u30C1\u30A7\u30C3\u30AF\u2026", "\u30C1\u30A7\u30C3\u30AF\u30A4\u30F3", true},
             {"\u4E88\u2026", "\u4E88\u7D04\u78BA\u8A8D", false},
             {"Lukas\u2026", std::nullopt, false},
             {"Lukas \u2026", std::nullopt, true},
             {"Room 1\u2026", std::nullopt, false},
         }) {
        const QString shown = QString::fromUtf8(c.shown);
        const std::optional<ShortenedText> parts = shortenedText(shown);
        ASSERT_TRUE(parts.has_value()) << c.shown;
        const std::optional<QString> whole =
            c.whole ? std::optional<QString>(QString::fromUtf8(*c.whole)) : std::nullopt;
        EXPECT_EQ(shortenedFault(*parts, whole).isEmpty(), c.fine) << c.shown;
    }
    // A text without an ellipsis is not a shortened one, so there is nothing to judge.
    EXPECT_FALSE(shortenedText(QStringLiteral("Loading")).has_value());

    struct Break {
        const char* line;
        const char* next;
        bool broken;
    };
    // A trailing blank decides the Latin pairs: "Air" followed directly by "conditioning" counts
    // as broken, "Air " does not. It does not excuse a number parted from its counter, in Japanese
    // or Thai, but a comma before the break does end the phrase. A change from kanji to katakana
    // may be broken, and the two Thai pairs split the same text once inside a word and once
    // between words.
    for (const Break& c : QList<Break>{
             {"Air condi", "tioning", true},
             {"Air", "conditioning", true},
             {"Air ", "conditioning", false},
             {"\u30C1\u30A7\u30C3\u30AF", "\u30A4\u30F3", true},
             {"\u30C1\u30A7\u30C3\u30AF\u30A4\u30F3\u306E", "\u6642\u523B", false},
             {"3", "\u6CCA", true},
             {"\u5B50\u3069\u3082 1 ", "\u540D", true},
             {"\u5B50\u3069\u3082 1", "\u540D", true},
             {"\u0E40\u0E14\u0E47\u0E01 1 ", "\u0E04\u0E19", true},
             {"\u5927\u4EBA 2 \u540D\u3001", "\u5B50\u3069\u3082 1 \u540D", false},
             {"2 adults, ", "1 children", false},
             {"\u6599\u91D1", "\u30D7\u30E9\u30F3", false},
             {"\u0E17\u0E33\u0E04\u0E27\u0E32\u0E21\u0E2A\u0E30", "\u0E2D\u0E32\u0E14", true},
             {"\u0E17\u0E33\u0E04\u0E27\u0E32\u0E21", "\u0E2A\u0E30\u0E2D\u0E32\u0E14", false},
         }) {
        EXPECT_EQ(!brokenWord(QString::fromUtf8(c.line), QString::fromUtf8(c.next)).isEmpty(), c.broken)
            << c.line << "|" << c.next;
    }
}

TEST(ScreenAuditChecks, ContrastRatiosFollowTheWcagFormula) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    // This grey falls just short of the 4.5 that WCAG asks of normal text at level AA, so a small
    // error in the formula would show here.
    EXPECT_NEAR(contrastRatio(QColor("#777777"), Qt::white), 4.48, 0.01);
    // The lighter colour comes first here and second in the lines above, so the ratio has to come
    // out above 1 in either order.
    EXPECT_NEAR(contrastRatio(QColor("#00796B"), QColor("#4A148C")), 2.23, 0.01);
}

}  // namespace
