#pragma once

#include <QLayout>
#include <QList>

// The row of a page's title bar: the lead (back or menu button and titles) takes the rest of the line beside
// the actions at its end. When the window leaves the lead less than its width (or half the line, for a lead
// that would take more) beside the actions, the actions move below it onto lines of their own, aligned to the
// end and wrapping like words, so the bar grows taller instead of widening the page.
class AppBarLayout : public QLayout {
public:
    // `lineHeight` is the least height of the first line, inside the margins; `spacing` lies between the lead
    // and the actions and between lines, `actionSpacing` between two actions (`spacing` when negative).
    explicit AppBarLayout(QWidget* parent = nullptr, int lineHeight = 0, int spacing = 8,
                          int actionSpacing = -1);
    ~AppBarLayout() override;

    // The lead takes the layout's ownership; the layout's other items are its actions.
    void setLead(QLayout* lead);
    void addAction(QWidget* action) { addWidget(action); }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // Whether the actions share the lead's line at this width.
    bool fitsOnOneLine(int width) const;

private:
    QList<QLayoutItem*> shownActions() const;
    int actionsWidth(const QList<QLayoutItem*>& actions) const;
    int arrange(const QRect& rect, bool apply) const;

    QLayoutItem* lead_ = nullptr;
    QList<QLayoutItem*> actions_;
    int lineHeight_;
    int spacing_;
    int actionSpacing_;
};
