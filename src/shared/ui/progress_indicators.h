#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// A spinning circular indicator with a thin line.
class BaseProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BaseProgressIndicator(int size = 24, std::optional<QColor> color = std::nullopt,
                                   QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int size_;
    QColor color_;
    QVariantAnimation* spin_;
};

// A first load: a large indicator centred in the available space.
class FullScreenProgress : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenProgress(QWidget* parent = nullptr);
};

// A reload: laid over the content being reloaded, it whitens it and shows a large indicator. It follows the
// size of its parent. While it shows, nothing beneath it can be worked, by the mouse or by the keyboard: it
// takes the focus from the content it covers (and gives it back when it goes), drops the keys and shortcuts
// meant for that content, and hands the other keys (Escape to leave the page) to what holds it.
class FullScreenTransparentProgress : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenTransparentProgress(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Whether the object is the content under the overlay, or belongs to it (a shortcut of a covered widget).
    bool covers(const QObject* object) const;

    QPointer<QWidget> focusBefore_;
};

// A whole page with the title "Loading..." while a feature shell loads what its pages need.
class ScaffoldProgress : public QWidget {
    Q_OBJECT
public:
    explicit ScaffoldProgress(QWidget* parent = nullptr);
};
