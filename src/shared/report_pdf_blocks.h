#pragma once

#include "shared/pdf_content.h"

#include <QList>
#include <QString>
#include <QStringList>

// The building blocks of printed reports (daily reports, finance report, shift report): figures as a grey
// label over a bold value, lines of such figures, the bordered table style and the section separator.

// A figure: 150 points wide, the label in grey 9E9E9E at 12 points over the value in bold at 14 points.
PdfColumn pwLabelValue(const QString& label, const QString& value);

// Figures side by side, start-aligned and vertically centred. Figures that would not fit the width wrap onto
// a next line (lineSpacing points below), so no figure is clipped or crosses the margin.
PdfContent pwLabelValueLine(const QList<PdfColumn>& blocks, double lineSpacing = 8);

// The bordered report table: every line E0E0E0 0.5 wide, a bold header row on EEEEEE, 4 points around every
// cell's text. Rows are added by the caller.
PdfTable reportTable(const QList<PdfTableColumn>& columns, double textSize = 10);
// Appends the closing total row: on F5F5F5, "Total" in bold, the totals plain.
void addReportTotalRow(PdfTable& table, const QStringList& totals);

// 16 points, a thin EEEEEE rule, 16 points.
PdfContent reportSeparator();
