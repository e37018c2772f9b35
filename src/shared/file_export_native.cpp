#include "shared/file_export_native.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

ExportFolder exportFolder() {
    return chooseExportFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

}  // namespace

ExportFolder chooseExportFolder(const QString& downloadsPath, const QString& documentsPath) {
    if (!downloadsPath.isEmpty()) {
        return {downloadsPath, QStringLiteral("Downloads")};
    }
    return {documentsPath, QStringLiteral("Documents")};
}

QString safeFileName(const QString& name) {
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        const bool unsafe = c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F ||
                            c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                            c.category() == QChar::Separator_Paragraph;
        result.append(unsafe ? QChar(u'_') : c);
    }
    while (result.contains(QLatin1String(".."))) {
        result.replace(QLatin1String(".."), QLatin1String("."));
    }
    qsizetype start = 0;
    while (start < result.size() && (result.at(start) == u'.' || result.at(start).isSpace())) {
        ++start;
    }
    result = result.mid(start).trimmed();
    return result.isEmpty() ? QStringLiteral("download") : result;
}

SavedFile writeExportFile(const QByteArray& bytes, const QString& fileName) {
    const ExportFolder folder = exportFolder();
    if (folder.path.isEmpty() || !QDir().mkpath(folder.path)) {
        throw FileExportError("no folder to save into", folder.name);
    }
    const QString path = QDir(folder.path).filePath(safeFileName(fileName));
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FileExportError("could not write the file", folder.name);
    }
    return {path, folder.name};
}
