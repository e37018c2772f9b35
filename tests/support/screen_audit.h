#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Looks at a shown window as a user would and lists what is cut, covered, hard to read or garbled:
//  - windowSize: a window smaller than its layout's minimum or larger than the screen's available area;
//  - textFit: a label, button, tab, chip or cell text that does not fit its widget and is not elided on
//    purpose (an elided text keeps its whole text as tooltip), a table cell cut while the table has room to
//    spare (a painted cell tells its needed width as its size hint, a title as the header's), or a drop-down
//    list showing less than five rows;
//  - outside: a child partly outside its parent's visible area with no scroll area around it, a page wider
//    than its scroll area (only a table or a strip that does not scroll down may scroll sideways), a
//    widget lying over another widget's input, or a dialog's actions (its last row of buttons) scrolling
//    with its content out of view;
//  - contrast: a text below 4.5:1 against the surface it is drawn on (3:1 for 18 pt, or 14 pt bold);
//  - mnemonic: a lone "&" in a widget that reads mnemonics, which would be eaten (the client has none);
//  - shortened: a text cut to an ellipsis that loses a figure (a digit), keeps less than its first word or
//    about eight characters, or reads like another value of the same screen; a figure that a scroll area's
//    view shows only in part at its left or right edge (it reads as another number);
//  - overlap: two texts drawn over each other, a text another widget paints over (a badge laid over a name),
//    a text in a widget lower than one line of its font, or a text under a floating button that stays under
//    it with its list (painted cells too) scrolled to its end;
//  - wordBreak: a wrapped text that breaks a word, a katakana run, a Thai word or a number from its counter;
//  - backButton: a page pushed on a navigation stack (one that can go back) with no visible, enabled back
//    button at its top;
//  - amountDecimals: where the property's currency has more than two decimals (the Kuwaiti dinar), an amount
//    drawn with two of them ("12.35" for 12.345): a fils lost on screen. Figures rounded to whole units and
//    the shortest forms ("50.0") are no such amount; a percentage or a multiplier ("7.00%", "x1.50") neither.
// Texts are looked at as they are drawn (recordDrawnContent), whichever widget draws them.
enum class ScreenAuditCheck {
    windowSize,
    textFit,
    outside,
    contrast,
    mnemonic,
    shortened,
    overlap,
    wordBreak,
    backButton,
    amountDecimals
};

struct ScreenAuditFinding {
    ScreenAuditCheck check;
    QString widget;  // class, object names up to the window, and the text
    QString detail;
};

// A finding the audit lets pass, with the screen element it names and why.
struct ScreenAuditExemption {
    QString element;
    ScreenAuditCheck check;
    std::function<bool(const QWidget*)> matches;
};

// Matches a widget by its object name, or any widget inside one of that name when `inside` is set.
std::function<bool(const QWidget*)> namedWidget(const QString& objectName, bool inside = false);

// The colours and texts the client keeps on purpose: each names its screen element.
QList<ScreenAuditExemption> screenAuditExemptions();

struct ScreenAuditOptions {
    // Saved as <shotName>.png under DOVREL_SCREENSHOTS when both are set; with DOVREL_SCREENSHOTS_WHOLE also
    // the whole content of each scrolled list, as <shotName>_whole<n>.png.
    QString shotName;
    // The screen's available area the window must fit; the window's screen's when empty.
    QSize screenArea;
    QList<ScreenAuditExemption> exemptions = screenAuditExemptions();
    // The decimals of the property's currency: above two, amounts drawn with two are findings.
    int currencyDecimals = 2;
};

// The amounts of a drawn text written with fewer decimals than the currency's and more than one (a fixed two
// where three are due), each as drawn: "12.35" in "Total paid 12.35"; none below three decimals.
QStringList amountsShortOfDecimals(const QString& text, int currencyDecimals);

// Audits the window and every popup or drop-down list shown over it.
QList<ScreenAuditFinding> auditScreen(QWidget* window, const ScreenAuditOptions& options = {});

// A window the user sized that a page or tab has widened, or whose minimum it has raised past that size.
std::optional<ScreenAuditFinding> windowSizeChange(const QWidget* window, const QSize& given);

// Only the findings of one kind.
QList<ScreenAuditFinding> findingsOf(const QList<ScreenAuditFinding>& findings, ScreenAuditCheck check);

// One line per finding, for a test's failure message.
QString describeFindings(const QList<ScreenAuditFinding>& findings);

// WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor& first, const QColor& second);
