#pragma once

#include <QWidget>

// The vendors the property buys from, 15 at a time, with the form to add or edit one and delete.
class VendorsList : public QWidget {
    Q_OBJECT
public:
    explicit VendorsList(QWidget* parent = nullptr);
};
