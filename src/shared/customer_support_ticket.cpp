/*
 * Builds ready-made support requests and opens them in the user's e-mail application. A ticket's
 * subject and body are percent-encoded into a mailto link, which clicked passes to the URL
 * launcher.
 */
#include "shared/customer_support_ticket.h"

#include "build_settings.h"
#include "shared/url_launcher.h"

#include <QStringList>
#include <QUrl>

namespace {

QString ticketSupportEmail() {
    return QString::fromUtf8(dovrel::build::supportEmail);
}

QString encodeComponent(const QString& text) {
    // The result holds ASCII only, so reading it as Latin-1 loses nothing. Separators inside a
    // text are encoded too: "a&b=c" becomes "a%26b%3Dc" and cannot be taken for a new parameter.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!~*'()"));
}

const QString greeting = QStringLiteral("Hi Dovrel support,\n\n");

}  // namespace

QString encodeQueryParameters(const QueryParams& parameters) {
    QStringList pairs;
    pairs.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        pairs.append(encodeComponent(key) + QLatin1Char('=') + encodeComponent(value));
    }
    return pairs.join(QLatin1Char('&'));
}

QString CustomerSupportTicket::mailtoLink() const {
    return QStringLiteral("mailto:") + ticketSupportEmail() + QLatin1Char('?') +
           encodeQueryParameters({{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}});
}

QCoro::Task<bool> CustomerSupportTicket::clicked() const {
    // The link is percent-encoded already, so it is parsed as such; a "%26" from the text stays
    // apart from the "&" between parameters.
    co_return launchUrl(QUrl::fromEncoded(mailtoLink().toUtf8()));
}

QList<CustomerSupportTicket> CustomerSupportTicket::cannedTickets() {
    // Each ticket is filled by position: key, label, subject, body. The greeting ends in a blank
    // line, so the request starts a new paragraph.
    return {
        {QStringLiteral("new_user"), QStringLiteral("Add new team members"),
         QStringLiteral("Add new team members to my account #new_user"),
         greeting + QStringLiteral("Please add these team members to my account. Their emails: ")},
        {QStringLiteral("instant_payment"), QStringLiteral("Enable instant payment"),
         QStringLiteral("Please enable instant payment option for my account #instant_payment"),
         greeting + QStringLiteral("Can you please enable instant payment for my account?")},
        {QStringLiteral("other"), QStringLiteral("Other"), QStringLiteral("Help me with #other"), greeting},
    };
}

QString supportRequestFailedText() {
    return QStringLiteral(
               "Error opening support request. Is your email application configured correctly? Alternatively "
               "you "
               "can send an email to ") +
           ticketSupportEmail();
}
