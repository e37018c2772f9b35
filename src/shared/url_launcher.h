#pragma once

#include <QUrl>

#include <functional>

// Hands web pages, e-mail and chat links to other applications through the platform's link opener. True when
// the opener accepted the link; false when it did not open anything.
bool launchUrl(const QUrl& url);

// Replaces the opener (tests record links instead of opening them); an empty function restores the
// platform's.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

// The same opener as an object that screens and tests can replace. By default it hands links to launchUrl.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;

    // False when no application could take the address.
    virtual bool open(const QUrl& url);

    static UrlLauncher& instance();
    // Replaces the process-wide launcher; nullptr restores the system one. The caller keeps ownership.
    static void setInstance(UrlLauncher* launcher);
};
