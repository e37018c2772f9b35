#pragma once

#include <QString>

// Registers a font shipped in the application's resources and returns its id, as
// QFontDatabase::addApplicationFont does (-1 when it cannot be read). An uncompressed font is handed over
// where it lies, so only the tables and glyphs that are drawn are ever read, and nothing is copied: Qt's own
// call reads the whole file into memory first (3.7 MB for the Japanese face).
int addBundledFont(const QString& resourcePath);

// Registers the shipped Thai, Japanese and condensed board fonts, once. The Japanese one alone is 3.7 MB that
// Qt reads and scans in full, so the login page does without them unless its language needs them; the
// signed-in page frame loads them for the guests' names.
void addBundledScriptFonts();
