#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// Writes the CSV text (UTF-8, no byte-order mark) into the Downloads folder (else Documents), replacing a
// file of the same name, and confirms in the window's snack bar with the folder really used. Never throws.
QCoro::Task<> saveOrDownloadCsv(QString csv, QString fileName, QWidget* context);
// The same for finished bytes, such as a PDF document.
QCoro::Task<> saveOrDownloadBytes(QByteArray bytes, QString fileName, QWidget* context);

// Puts the text on the clipboard and confirms with "Copied to clipboard!" while the screen is still shown;
// an empty text changes nothing.
QCoro::Task<> copyTextToClipboard(QWidget* context, QString text);
