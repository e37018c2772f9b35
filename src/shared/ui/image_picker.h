#pragma once

#include "shared/image_pipeline.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Asks the user for one image file; none when the dialog was cancelled. Replaceable so tests can answer it.
using ImageFilePicker = std::function<QCoro::Task<std::optional<QString>>(QWidget* parent)>;
void setImageFilePicker(ImageFilePicker picker);  // an empty function restores the platform's file dialog

// Opens the file dialog, checks the type, and processes the picked file off the UI thread; none when
// cancelled.
QCoro::Task<std::optional<QByteArray>> pickAndProcessImage(QWidget* parent,
                                                           ImageProcessor processor = resizeAndEncodeJpeg);

// A new property photo (JPEG): its public address, or none when cancelled. Failures are thrown to the caller.
QCoro::Task<std::optional<QString>> pickCompressAndUpload(QWidget* parent);

// A new square logo (PNG): its public address, or none when cancelled.
QCoro::Task<std::optional<QString>> pickSquareLogoAndUpload(QWidget* parent);
