#include "shared/file_export_native.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

ExportFolder exportFolder() {
    return chooseExportFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// Format characters draw nothing of their own: bidirectional controls reorder what a name shows
// ("invoice\u202Efdp.exe" reads as "invoiceexe.pdf") and zero-width ones make two names look alike.
bool isFormatCharacter(char32_t code) {
    return QChar::category(code) == QChar::Other_Format;
}

// A new file of its own beside the final one: created only if nothing (not even a link) has that name.
bool openFreshFile(QFile& file, const QString& folder, const QString& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString partName = QLatin1Char('.') + name.left(64) + QLatin1Char('.') +
                                 QString::number(QRandomGenerator::global()->generate(), 16) +
                                 QStringLiteral(".part");
        file.setFileName(QDir(folder).filePath(partName));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return true;
        }
    }
    return false;
}

bool writeAll(QFile& file, const QByteArray& bytes) {
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return false;
    }
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        return false;
    }
#endif
    return true;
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
    for (const char32_t code : name.toUcs4()) {
        if (isFormatCharacter(code)) {
            continue;
        }
        const QChar::Category category = QChar::category(code);
        const bool unsafe = code == U'/' || code == U'\\' || code < 0x20 || code == 0x7F ||
                            category == QChar::Other_Control || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        if (unsafe) {
            result.append(QChar(u'_'));
        } else {
            result.append(QString::fromUcs4(&code, 1));
        }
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
    const QString name = safeFileName(fileName);
    const QString path = QDir(folder.path).filePath(name);
    // Written beside the final name, then renamed over it: the rename replaces whatever has that name, a
    // symbolic link included, and never writes through a link into the file it points at.
    QFile file;
    if (!openFreshFile(file, folder.path, name)) {
        throw FileExportError("could not create the file", folder.name);
    }
    const bool written = writeAll(file, bytes);
    file.close();
    std::error_code renamed;
    if (written) {
        std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), renamed);
    }
    if (!written || renamed) {
        file.remove();
        throw FileExportError("could not write the file", folder.name);
    }
    return {path, folder.name};
}
