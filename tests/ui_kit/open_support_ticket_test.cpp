#include "shared/ui/open_support_ticket_widget.h"
#include "shared/url_launcher.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Before the session has its canned requests, or for a key it does not know, the note still explains but
// offers no link: there is nothing to open.
TEST(OpenSupportTicketWidget, OpensItsRequestOnlyWhenTheSessionHasIt) {
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const QString text = QStringLiteral("Ask us to switch it on.");
    OpenSupportTicketWidget missing(QStringLiteral("instant_payment"), text, {});
    missing.show();
    EXPECT_FALSE(missing.ticket().has_value());
    EXPECT_EQ(missing.plainText(), text);
    EXPECT_NE(missing.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&missing, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());

    OpenSupportTicketWidget other(QStringLiteral("other"), text, CustomerSupportTicket::cannedTickets());
    other.show();
    ASSERT_TRUE(other.ticket().has_value());
    EXPECT_EQ(other.plainText(), text + QStringLiteral(" Open a support ticket "));
    // Clicked through the window, as a user does: the press lands on the text inside the bubble.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
    QTest::keyClick(&other, Qt::Key_Return);
    setUrlOpener({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.first(), opened.last());
    EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded),
              QUrl::fromEncoded(other.ticket()->mailtoLink().toUtf8()).toString(QUrl::FullyEncoded));
}

}  // namespace
