#include "shared/file_export_native.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <algorithm>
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

// The longest file name the usual file systems take, in bytes of UTF-8 (ext4, APFS, Btrfs; NTFS counts 255
// UTF-16 units, which a name within 255 UTF-8 bytes never exceeds).
constexpr qsizetype kMaxNameBytes = 255;

// The longest start of the text within the bytes of UTF-8, cut between the characters a reader sees: a Thai
// vowel mark or the second half of an emoji never ends it on its own.
QString leadingWithinBytes(const QString& text, qsizetype maxBytes) {
    if (text.toUtf8().size() <= maxBytes) {
        return text;
    }
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype next = boundaries.toNextBoundary(); next > 0; next = boundaries.toNextBoundary()) {
        bytes += QStringView(text).mid(kept, next - kept).toUtf8().size();
        if (bytes > maxBytes) {
            break;
        }
        kept = next;
    }
    return text.left(kept);
}

// A name over the limit loses the end of its stem and keeps its extension (a short run of letters and digits
// after the last dot), so that the file still opens with its application.
QString withinNameLimit(const QString& name) {
    if (name.toUtf8().size() <= kMaxNameBytes) {
        return name;
    }
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && name.size() - dot - 1 <= 10 &&
        std::all_of(name.cbegin() + dot + 1, name.cend(), [](QChar c) { return c.isLetterOrNumber(); })) {
        extension = name.mid(dot);
    }
    QString stem = leadingWithinBytes(name.left(name.size() - extension.size()),
                                      kMaxNameBytes - extension.toUtf8().size());
    while (!stem.isEmpty() && (stem.back() == u'.' || stem.back().isSpace())) {
        stem.chop(1);
    }
    return (stem.isEmpty() ? QStringLiteral("download") : stem) + extension;
}

// A new file of its own beside the final one: created only if nothing (not even a link) has that name.
bool openFreshFile(QFile& file, const QString& folder, const QString& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString partName = QLatin1Char('.') + leadingWithinBytes(name, 64) + QLatin1Char('.') +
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
    return result.isEmpty() ? QStringLiteral("download") : withinNameLimit(result);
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
