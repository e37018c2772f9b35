/*
 * Runs the way from a file choice to an uploaded image as a chain of coroutines: pick a path,
 * process the file into bytes, ask for a signed upload address, send the bytes and return the
 * public address. A cancelled choice travels through the chain as an empty optional and ends it
 * before anything is requested from the server. The picker function is shared by the whole
 * program.
 */
#include "shared/ui/image_picker.h"

#include "app_localizations.h"
#include "core/completer.h"
#include "shared/photo_upload_service.h"

#include <QFileDialog>
#include <QPointer>

namespace {

ImageFilePicker& customPicker() {
    static ImageFilePicker picker;
    return picker;
}

QFileDialog* imageFileDialog(QWidget* parent) {
    // Both cases of each extension are listed because name filters can be case-sensitive.
    auto* dialog =
        new QFileDialog(parent, QString(), QString(),
                        AppLocalizations::current().commonImageFiles() +
                            QStringLiteral(" (*.jpg *.jpeg *.png *.webp *.JPG *.JPEG *.PNG *.WEBP)"));
    dialog->setObjectName(QStringLiteral("image_file_dialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Closing must destroy the dialog: platformPicker() learns of a cancelled choice from its
    // destroyed signal.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

QCoro::Task<std::optional<QString>> platformPicker(QWidget* parent) {
    QFileDialog* dialog = imageFileDialog(parent);
    Completer<std::optional<QString>> chosen;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen](const QString& path) mutable { chosen.complete(path); });
    // This also runs after a file was picked, as the dialog is destroyed then too. The result
    // therefore depends on the first completion, the one with the path, being the one that counts.
    QObject::connect(dialog, &QObject::destroyed, [chosen]() mutable { chosen.complete(std::nullopt); });
    // open() returns at once; the coroutine waits below without a nested event loop.
    dialog->open();
    co_return co_await chosen;
}

QCoro::Task<std::optional<QString>> pickProcessAndUpload(QWidget* parent, ImageProcessor processor,
                                                         QString contentType) {
    const std::optional<QByteArray> bytes = co_await pickAndProcessImage(parent, std::move(processor));
    if (!bytes) {
        co_return std::nullopt;
    }
    const PhotoUploadSignature signature = co_await PhotoUploadService::requestUploadUrl(contentType);
    co_await PhotoUploadService::uploadToSpaces(signature.uploadUrl, *bytes, contentType);
    co_return signature.publicUrl;
}

}  // namespace

void setImageFilePicker(ImageFilePicker picker) {
    customPicker() = std::move(picker);
}

QCoro::Task<std::optional<QByteArray>> pickAndProcessImage(QWidget* parent, ImageProcessor processor) {
    // No co_await inside a conditional expression: GCC 12 mishandles the temporaries of such expressions.
    QCoro::Task<std::optional<QString>> picking =
        customPicker() ? customPicker()(parent) : platformPicker(parent);
    const std::optional<QString> path = co_await picking;
    if (!path) {
        co_return std::nullopt;
    }
    co_return co_await processImageFile(*path, std::move(processor));
}

QCoro::Task<std::optional<QString>> pickCompressAndUpload(QWidget* parent) {
    // The content type must name the format the processor writes, since it is used both for the
    // signature and for the upload.
    return pickProcessAndUpload(parent, resizeAndEncodeJpeg, QStringLiteral("image/jpeg"));
}

QCoro::Task<std::optional<QString>> pickSquareLogoAndUpload(QWidget* parent) {
    return pickProcessAndUpload(parent, encodeSquareLogo, QStringLiteral("image/png"));
}
