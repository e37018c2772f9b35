#pragma once

#include <QWidget>

// Stands in for the screens of areas that later versions add: the page frame titled with the area's name and
// a short note. One page serves every such route.
class AreaPlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit AreaPlaceholderPage(const QString& area, const QString& location, QWidget* parent = nullptr);

    const QString& area() const { return area_; }

private:
    QString area_;
};
