#pragma once

#include <QJsonObject>
#include <QString>

// A tax definition with up to five named components; a compound component is charged on the price plus the
// components above it. The settings service sends exactly this object when it creates or updates a tax.
class BackendTax {
public:
    qint64 id = 0;
    QString title;
    bool editable = false;
    QString comp1;
    double comp1Rate = 0;
    QString comp2;
    double comp2Rate = 0;
    QString comp3;
    double comp3Rate = 0;
    QString comp4;
    double comp4Rate = 0;
    QString comp5;
    double comp5Rate = 0;
    bool comp2Compound = false;
    bool comp3Compound = false;
    bool comp4Compound = false;
    bool comp5Compound = false;

    static BackendTax fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
