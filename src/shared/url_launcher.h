#pragma once

#include <QUrl>

#include <functional>

// Hands web pages, e-mail and chat links to other applications through the platform's link opener. True when
// the opener accepted the link; false when it did not open anything. For the client's own links (its mailto:,
// tel: and chat links, the manual); a link taken from data goes through launchDataLink.
bool launchUrl(const QUrl& url);

// Whether a link taken from data (a backend answer, a setting, a QR code's text) may be opened: a web page,
// that is http or https with a host. The desktop's opener would also start programs for file: and other
// schemes.
bool isOpenableDataLink(const QUrl& url);

// Opens a link taken from data when isOpenableDataLink allows it; anything else is refused (false, logged
// without the link, which may carry data).
bool launchDataLink(const QUrl& url);

// Replaces the opener (tests record links instead of opening them); an empty function restores the
// platform's.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
