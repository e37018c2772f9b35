#pragma once

#include <QString>

#include <QtGlobal>

// One choice of a backend list with an integer code (payment modes, meal plans, roles...). Screens find the
// entry to preselect by searching the list by code.
struct PyTupleIntStr {
    qint64 code = 0;
    QString label;
};

// One choice of a backend list with a text code (countries, travel agencies, units).
struct PyTupleStrStr {
    QString key;
    QString label;
};
