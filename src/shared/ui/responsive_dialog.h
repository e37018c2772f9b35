#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;

// A dialog that is a centred window exactly 700 wide on wide windows and covers the whole window, as a page
// of its own, on narrow ones. Its close button closes it without a result (rejected).
class ResponsiveDialog : public QDialog {
    Q_OBJECT
public:
    ResponsiveDialog(const QString& title, QWidget* body, QWidget* parent = nullptr);

    QWidget* body() const { return body_; }
    // Lays the row of the dialog's actions ("Cancel", a submit) along its bottom edge, under the content:
    // when the content is taller than the room and scrolls, the actions stay in view.
    void setActions(QLayout* row);
    // Whether the dialog currently covers its window.
    bool isFullPage() const { return fullPage_; }

    static constexpr int kWideWidth = 700;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToWindow();
    QWidget* hostWindow() const;

    QWidget* body_;
    QScrollArea* scroll_;
    QWidget* actions_ = nullptr;
    bool fullPage_ = false;
    bool refitQueued_ = false;
};
