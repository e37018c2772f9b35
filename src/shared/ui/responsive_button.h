#pragma once

#include <QColor>
#include <QIcon>
#include <QToolButton>

#include <optional>

// A text button with icon and label on wide windows that shrinks to its icon, with the label as tooltip, on
// narrow ones.
class ResponsiveButton : public QToolButton {
    Q_OBJECT
public:
    ResponsiveButton(const QString& label, const QIcon& icon, std::optional<QColor> color = std::nullopt,
                     QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QString label_;
    std::optional<QColor> color_;
    bool compact_ = false;
    QWidget* watchedWindow_ = nullptr;
};
