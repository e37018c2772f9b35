#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;

// A list entry with an optional leading icon, a title, an optional subtitle and a forward chevron; clicking
// it (or Enter and Space while it has the focus) calls the action.
class ListTileArrowed : public QWidget {
    Q_OBJECT
public:
    ListTileArrowed(const QString& title, std::function<void()> onTap, const QString& subtitle = {},
                    const QIcon& leading = {}, QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onTap_;
    bool hovered_ = false;
};
