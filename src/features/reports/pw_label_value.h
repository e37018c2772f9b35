#pragma once

#include "shared/pdf_content.h"

// A block of a printed report, 150 pt wide: the label in grey at 12 pt above the value in bold at 14 pt.
PdfContent pwLabelValue(const QString& label, const QString& value);
