#include "shared/url_launcher.h"

#include <QDesktopServices>

namespace {
UrlLauncher* currentLauncher = nullptr;
}

bool UrlLauncher::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

UrlLauncher& UrlLauncher::instance() {
    static UrlLauncher systemLauncher;
    return currentLauncher ? *currentLauncher : systemLauncher;
}

void UrlLauncher::setInstance(UrlLauncher* launcher) {
    currentLauncher = launcher;
}
