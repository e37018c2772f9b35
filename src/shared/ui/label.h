#pragma once

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QMargins>

#include <optional>

// A pill: the child in a rounded box, filled with the colour or, when outlined, framed by it.
class Label : public QFrame {
    Q_OBJECT
public:
    struct Options {
        QColor color;
        QWidget* child = nullptr;
        int radius = 4;
        QMargins padding{10, 4, 10, 4};
        bool outlined = false;
        std::optional<QString> border;  // a style sheet border such as "2px dashed #607d8b"
    };

    explicit Label(Options options, QWidget* parent = nullptr);
};

// A small coloured badge: a white icon and a short white text.
class IconTextBadge : public Label {
    Q_OBJECT
public:
    IconTextBadge(const QIcon& icon, const QString& text, const QColor& color, int radius = 16,
                  QWidget* parent = nullptr);
};
