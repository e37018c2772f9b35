#include "shared/url_launcher.h"

#include <QDesktopServices>

namespace {

UrlOpener& customOpener() {
    static UrlOpener opener;
    return opener;
}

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
