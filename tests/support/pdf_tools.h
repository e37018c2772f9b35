#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Whether the file holds a whole PDF document, written to its end ("%%EOF"): a document still being
// written is not read yet.
inline bool isWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
}

// Runs a poppler tool (pdftotext, pdfinfo...) on the bytes of a document and returns what it printed.
inline QString poppler(const QString& tool, const QByteArray& pdf, QStringList arguments = {}) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.pdf");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess process;
    arguments.append(path);
    if (tool == "pdftotext") {
        arguments.append("-");
    }
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << tool.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
