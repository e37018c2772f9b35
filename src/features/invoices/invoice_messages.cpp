/*
 * Composes the address, chat text and mail draft that bring a guest the online invoice.
 * onlineInvoiceLink makes the link, and the other two place the link they are handed in fixed
 * English text. The mail draft comes back encoded as a URL, while the chat text is plain.
 */
#include "features/invoices/invoice_messages.h"

#include "core/http_client.h"
#include "shared/customer_support_ticket.h"

QString onlineInvoiceLink(const QUrl& serviceOrigin, const Invoice& invoice) {
    // Drops path, query and fragment so that only the origin remains: a service at /api?x=1 is cut
    // back to its host. An invoice without a share path passes an empty one.
    return addressOnOrigin(
        serviceOrigin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment),
        invoice.shareInvoiceUrl.value_or(QString()));
}

QString invoiceWhatsappText(const Invoice& invoice, const QString& link) {
    return QStringLiteral("View your invoice from ") + invoice.seller.name + QStringLiteral(": ") + link;
}

QUrl invoiceMailUrl(const Invoice& invoice, const QString& link) {
    const QString seller = invoice.seller.name;
    const QString subject =
        QStringLiteral("Your Stay with ") + seller + QStringLiteral(": Invoice and Thank You");
    const QString body =
        QStringLiteral("Dear ") + invoice.buyer.name + QStringLiteral(",\n    \n") +
        QStringLiteral("We hope you had a wonderful stay with us at ") + seller +
        QStringLiteral(
            "! As you've checked out, we'd like to thank you for choosing our property and share your "
            "invoice with you.") +
        QStringLiteral("\n\nYou can access your invoice by clicking on this link: ") + link +
        QStringLiteral(
            "\n\nIf you have any questions or concerns about your invoice, please don't hesitate to "
            "reach out to us. We're always here to help.") +
        QStringLiteral(
            "\n\nOnce again, thank you for staying with us. We look forward to welcoming you back soon!") +
        QStringLiteral("\n\nBest regards,\n") + seller;
    // Keeps "@" readable but encodes reserved characters, so "a+b@c" becomes "a%2Bb@c" and a "?"
    // in the address can't start the query early.
    const QString recipient =
        QString::fromLatin1(QUrl::toPercentEncoding(invoice.buyer.email.value_or(QString()), "@"));
    const QString query =
        encodeQueryParameters({{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}});
    // The parts are already encoded, hence fromEncoded; strict mode yields an invalid URL if the
    // string is malformed.
    return QUrl::fromEncoded((QStringLiteral("mailto:") + recipient + QLatin1Char('?') + query).toLatin1(),
                             QUrl::StrictMode);
}
