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
