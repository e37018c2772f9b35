#pragma once

#include <QColor>
#include <QFrame>

#include <optional>

// The rounded card surface: the child with padding in a filled box.
class BasicContainer : public QFrame {
    Q_OBJECT
public:
    explicit BasicContainer(QWidget* child, std::optional<QColor> color = std::nullopt, int padding = 16,
                            int radius = 8, QWidget* parent = nullptr);
};
