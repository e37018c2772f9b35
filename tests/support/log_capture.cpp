/*
 * Collects Qt's log messages into one list while a capture exists. Qt calls back through plain
 * function pointers, so the list and the filter to chain to live at file level and serve one
 * capture at a time. Construction makes the list before hooking in; destruction unhooks before
 * freeing it.
 */
#include "log_capture.h"

namespace {

QMutex captureMutex;
QStringList* capturedLines = nullptr;
QLoggingCategory::CategoryFilter chainedFilter = nullptr;

}  // namespace

LogCapture::LogCapture() {
    {
        QMutexLocker lock(&captureMutex);
        capturedLines = new QStringList;
    }
    previousHandler_ = qInstallMessageHandler(&LogCapture::handler);
    previousFilter_ = QLoggingCategory::installFilter(&LogCapture::filter);
    chainedFilter = previousFilter_;
}

LogCapture::~LogCapture() {
    QLoggingCategory::installFilter(previousFilter_);
    qInstallMessageHandler(previousHandler_);
    // A handler call still running on another thread either finishes first or finds null
    // afterwards.
    QMutexLocker lock(&captureMutex);
    delete capturedLines;
    capturedLines = nullptr;
}

QStringList LogCapture::lines() const {
    QMutexLocker lock(&captureMutex);
    return capturedLines ? *capturedLines : QStringList();
}

int LogCapture::count(const QString& needle) const {
    int found = 0;
    for (const QString& line : lines()) {
        found += line.contains(needle) ? 1 : 0;
    }
    return found;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
    QMutexLocker lock(&captureMutex);
    if (capturedLines) {
        capturedLines->append(QString::fromLatin1(context.category ? context.category : "") +
                              QStringLiteral(": ") + message);
    }
}

void LogCapture::filter(QLoggingCategory* category) {
    if (chainedFilter) {
        chainedFilter(category);
    }
    // Comes after the chained filter so these settings win; a category named just "dovrel" lacks
    // the dot and is skipped.
    if (QByteArray(category->categoryName()).startsWith("dovrel.")) {
        category->setEnabled(QtDebugMsg, true);
        category->setEnabled(QtInfoMsg, true);
        category->setEnabled(QtWarningMsg, true);
    }
}
