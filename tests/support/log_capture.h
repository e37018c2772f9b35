#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>

// Collects every log message written while it exists, with the client's own debug categories switched on
// whatever the logging rules say, so tests can check what reaches the log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }
    bool contains(const QString& needle) const { return text().contains(needle); }
    int count(const QString& needle) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void filter(QLoggingCategory* category);

    QtMessageHandler previousHandler_;
    QLoggingCategory::CategoryFilter previousFilter_;
};
