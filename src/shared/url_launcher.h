#pragma once

#include <QUrl>

// Opens web, e-mail and chat addresses in other applications. Replaceable so that tests can see what would
// have been opened without starting a browser.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;

    // False when no application could take the address.
    virtual bool open(const QUrl& url);

    static UrlLauncher& instance();
    // Replaces the process-wide launcher; nullptr restores the system one. The caller keeps ownership.
    static void setInstance(UrlLauncher* launcher);
};
