#include "shared/url_launcher.h"

#include <QDesktopServices>

namespace {

UrlOpener& customOpener() {
    static UrlOpener opener;
    return opener;
}

UrlLauncher* currentLauncher = nullptr;

}  // namespace

bool launchUrl(const QUrl& url) {
    if (customOpener()) {
        return customOpener()(url);
    }
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener) {
    customOpener() = std::move(opener);
}

bool UrlLauncher::open(const QUrl& url) {
    return launchUrl(url);
}

UrlLauncher& UrlLauncher::instance() {
    static UrlLauncher systemLauncher;
    return currentLauncher ? *currentLauncher : systemLauncher;
}

void UrlLauncher::setInstance(UrlLauncher* launcher) {
    currentLauncher = launcher;
}
