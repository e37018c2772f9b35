/*
 * Maps a tax between flat numbered JSON keys and its separate component fields. Small tables list
 * the fields in component order, and loops pair each entry with a key built from its number.
 * Reader and writer share the key builders, so both use the same names.
 */
#include "shared/models/backend_tax.h"

#include "core/json_read.h"

namespace {

// Numbers start at 1, giving keys such as "comp_1", "comp_1_rate" and "comp_2_compound".
QString componentKey(int number) {
    return QStringLiteral("comp_%1").arg(number);
}
QString rateKey(int number) {
    return QStringLiteral("comp_%1_rate").arg(number);
}
QString compoundKey(int number) {
    return QStringLiteral("comp_%1_compound").arg(number);
}

}  // namespace

BackendTax BackendTax::fromJson(const QJsonObject& object) {
    BackendTax tax;
    tax.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    tax.title = json::requireString(object, QStringLiteral("title"));
    tax.editable = json::requireBool(object, QStringLiteral("editable"));
    // The table points at the fields of the local tax, so the loop fills them in place. Its order
    // matters: entry i takes the value of component i + 1.
    const std::pair<QString*, double*> components[] = {{&tax.comp1, &tax.comp1Rate},
                                                       {&tax.comp2, &tax.comp2Rate},
                                                       {&tax.comp3, &tax.comp3Rate},
                                                       {&tax.comp4, &tax.comp4Rate},
                                                       {&tax.comp5, &tax.comp5Rate}};
    // All five names and rates are required, so an unused component still needs both keys.
    for (int i = 0; i < 5; ++i) {
        *components[i].first = json::requireString(object, componentKey(i + 1));
        *components[i].second = json::requireDecimal(object, rateKey(i + 1));
    }
    // Component 1 has no entry because nothing stands above it to compound on. The offset is
    // therefore 2: i = 0 reads "comp_2_compound" and i = 3 reads "comp_5_compound". A missing flag
    // counts as false.
    bool* const compounds[] = {&tax.comp2Compound, &tax.comp3Compound, &tax.comp4Compound,
                               &tax.comp5Compound};
    for (int i = 0; i < 4; ++i) {
        *compounds[i] = json::optionalBool(object, compoundKey(i + 2)).value_or(false);
    }
    return tax;
}

QJsonObject BackendTax::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("editable"), editable},
    };
    const std::pair<QString, double> components[] = {
        {comp1, comp1Rate}, {comp2, comp2Rate}, {comp3, comp3Rate}, {comp4, comp4Rate}, {comp5, comp5Rate}};
    for (int i = 0; i < 5; ++i) {
        object.insert(componentKey(i + 1), components[i].first);
        object.insert(rateKey(i + 1), components[i].second);
    }
    const bool compounds[] = {comp2Compound, comp3Compound, comp4Compound, comp5Compound};
    // The same offset of 2 as in the reader; the flags are written even when false.
    for (int i = 0; i < 4; ++i) {
        object.insert(compoundKey(i + 2), compounds[i]);
    }
    return object;
}
