#pragma once

#include "shared/models/product.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class Navigator;
class QStackedLayout;

// What the hall shell holds for the screens below it: the property's hall add-on products.
class HallInheritedWidget {
public:
    QList<Product> addons;

    // The nearest hall shell's value above the widget; none outside the hall shell.
    static const HallInheritedWidget* maybeOf(const QWidget* widget);
};

// The frame around the hall screens: loads the hall add-on products once when it is created, shows the
// loading page until they arrive and a notice with "Refresh" when they cannot be loaded.
class HallInheritedWidgetStateful : public QWidget {
    Q_OBJECT
public:
    explicit HallInheritedWidgetStateful(QWidget* child, QWidget* parent = nullptr);

    const std::optional<HallInheritedWidget>& value() const { return value_; }
    QCoro::Task<> fetchHalls();

private:
    void showFailure();

    QWidget* child_;
    QStackedLayout* stack_;
    QWidget* progress_;
    QWidget* failure_ = nullptr;
    std::optional<HallInheritedWidget> value_;
};
