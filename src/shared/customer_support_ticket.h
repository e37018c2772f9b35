#pragma once

#include "core/http_client.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// A canned request to the maker's support: opens the user's e-mail application with a new message to the
// support address, subject and body filled in. Texts are fixed English.
struct CustomerSupportTicket {
    QString key;  // identifies the request, for example "instant_payment"
    QString label;
    QString subject;
    QString body;

    // "mailto:<support address>?subject=...&body=..." (an empty body still sends "body=").
    QString mailtoLink() const;
    // Opens the link; completes with the opener's result. Failures are the caller's to report.
    QCoro::Task<bool> clicked() const;

    // The tickets the contact-support dialog offers, in their order: new team members, instant payment,
    // other.
    static QList<CustomerSupportTicket> cannedTickets();
};

// The query text of e-mail links: each key and value percent-encoded as a URI component (UTF-8; letters,
// digits and - _ . ! ~ * ' ( ) stay, a blank becomes %20), joined by "=", pairs joined by "&", in the given
// order.
QString encodeQueryParameters(const QueryParams& parameters);

// What a screen shows when the e-mail application could not be opened.
QString supportRequestFailedText();
