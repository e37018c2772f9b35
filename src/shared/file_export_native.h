#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Where an export was written: the full path, and the folder's name for the confirmation ("Downloads", or
// "Documents" when the platform has no Downloads folder).
struct SavedFile {
    QString path;
    QString folderName;
};

class FileExportError : public std::runtime_error {
public:
    FileExportError(const std::string& what, QString folder)
        : std::runtime_error(what), folderName(std::move(folder)) {}
    QString folderName;  // the folder that could not be written
};

struct ExportFolder {
    QString path;
    QString name;
};

// The Downloads folder when the platform names one, else the documents folder.
ExportFolder chooseExportFolder(const QString& downloadsPath, const QString& documentsPath);

// Reduces a file name (often built from backend data) to one harmless path component: separators and control
// characters become "_", format characters (bidirectional controls, which can disguise an extension, and
// invisible ones such as U+200B and U+FEFF) are dropped, runs of dots shrink to one and leading dots and
// blanks go; an empty result becomes "download". A name longer than the file system takes (255 bytes of
// UTF-8) is shortened at the end of its stem, keeping its extension.
QString safeFileName(const QString& name);

// Writes the bytes into the user's Downloads folder, or the documents folder when there is none, replacing a
// file of the same name (a symbolic link of that name is replaced itself, its target is left alone). The name
// is passed through safeFileName first. Throws FileExportError on failure.
SavedFile writeExportFile(const QByteArray& bytes, const QString& fileName);
