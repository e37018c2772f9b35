/*
 * Saves exported content to disk or puts text on the clipboard, then reports the outcome in a
 * snack bar. The public coroutines never suspend: they pass their arguments to two plain helpers,
 * so the work is done when the call returns. The asking widget serves only to find the messenger
 * and may be null for an export, which then runs without a message.
 */
#include "shared/ui/file_export.h"

#include "shared/file_export_native.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int exportMessageSeconds = 4;

// The messenger is looked up first, so the confirmation still shows when the asking screen closes meanwhile.
void exportBytes(const QByteArray& bytes, const QString& fileName, QWidget* context) {
    QPointer<SnackBarMessenger> messenger = context ? SnackBarMessenger::of(context) : nullptr;
    QString message;
    MessageType type = MessageType::success;
    try {
        const SavedFile saved = writeExportFile(bytes, fileName);
        // Both values go into one arg call, so a percent sign followed by a digit in the folder
        // name isn't taken for a placeholder. The file name comes from the path really written.
        message = QStringLiteral("Saved to %1: %2").arg(saved.folderName, QFileInfo(saved.path).fileName());
    } catch (const FileExportError& error) {
        message = QStringLiteral("Failed to save file to %1").arg(error.folderName);
        type = MessageType::error;
    }
    if (messenger) {
        messenger->showSnackBar(message, type, exportMessageSeconds);
    }
}

void copyAndConfirm(QWidget* context, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    // Guarded, so a screen that is null, destroyed or hidden after the copy gets no message, while
    // the text stays on the clipboard.
    QPointer<QWidget> screen(context);
    QGuiApplication::clipboard()->setText(text);
    if (screen && screen->isVisible()) {
        SnackBarMessenger::of(screen)->showSnackBar(QStringLiteral("Copied to clipboard!"),
                                                    MessageType::success);
    }
}

}  // namespace

QCoro::Task<> saveOrDownloadCsv(QString csv, QString fileName, QWidget* context) {
    exportBytes(csv.toUtf8(), fileName, context);
    co_return;
}

QCoro::Task<> saveOrDownloadBytes(QByteArray bytes, QString fileName, QWidget* context) {
    exportBytes(bytes, fileName, context);
    co_return;
}

QCoro::Task<> copyTextToClipboard(QWidget* context, QString text) {
    copyAndConfirm(context, text);
    co_return;
}
