/*
 * Supplies fixed English interface texts through static functions, so no instance is needed.
 */
#pragma once

#include <QString>

// Catalogue texts of the shared kit, named as in the catalogue.
struct KitTexts {
    static QString commonReadUserManual() { return QStringLiteral("Read the user manual"); }
    static QString commonNeedHelpWhatsapp() { return QStringLiteral("Need help? Chat on WhatsApp"); }
    static QString commonCancel() { return QStringLiteral("Cancel"); }
    static QString commonConfirm() { return QStringLiteral("Confirm"); }
    static QString commonClose() { return QStringLiteral("Close"); }
    static QString commonSearch() { return QStringLiteral("Search"); }
    // Both tax suffixes bring their own brackets but no leading space, so whoever joins one to a
    // label or price has to add the space.
    static QString settingsIncludingTaxSuffix() { return QStringLiteral("(including tax)"); }
    static QString settingsExcludingTaxSuffix() { return QStringLiteral("(excluding tax)"); }
};
