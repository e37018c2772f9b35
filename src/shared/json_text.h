#pragma once

#include <QJsonValue>
#include <QString>

// The text form of any JSON value, for places that show or keep whatever the backend sent as text: a text is
// itself, a whole number its digits (12, not 12.0), a real its shortest digits, true/false and null as
// written, lists and objects as compact JSON.
QString jsonValueText(const QJsonValue& value);
