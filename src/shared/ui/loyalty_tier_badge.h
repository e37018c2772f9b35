#pragma once

#include "shared/models/py_tuple.h"

#include <QList>
#include <QWidget>

// A guest's loyalty tier as a pill in the tier's colour: a badge icon and the tier's label. Shows nothing
// (and takes no space) when the tier has no label in the configuration's tier list.
class LoyaltyTierBadge : public QWidget {
    Q_OBJECT
public:
    LoyaltyTierBadge(qint64 tier, const QList<PyTupleIntStr>& tiers, QWidget* parent = nullptr);

    QString labelText() const { return label_; }

private:
    QString label_;
};
