/*
 * Checks the path from a canned support ticket to an opened mail link: the subject and body are
 * percent-encoded into a mailto address, and a click hands that address to the installed URL
 * opener. The opener is shared by the process, so the test puts in a recording one and takes it
 * out again.
 */
#include "build_settings.h"
#include "shared/customer_support_ticket.h"
#include "shared/url_launcher.h"
#include "test_helpers.h"

namespace {

TEST(EncodeQueryParametersTest, EncodesKeysAndValuesAsUriComponents) {
    struct Case {
        QueryParams parameters;
        const char* expected;
    };
    // Encoding works on UTF-8 bytes, so ë becomes %C3%AB. A space becomes %20 and not +, which
    // mail programs may show literally. Pairs keep the order given, b before a.
    const QList<Case> cases{
        {{}, ""},
        {{{"subject", "Help me with #other"}}, "subject=Help%20me%20with%20%23other"},
        {{{"my key", "a&b=c"}}, "my%20key=a%26b%3Dc"},
        {{{"keep", "-_.!~*'()AZaz09"}}, "keep=-_.!~*'()AZaz09"},
        {{{"other", "+/?:@,;$[]\"%<>"}}, "other=%2B%2F%3F%3A%40%2C%3B%24%5B%5D%22%25%3C%3E"},
        {{{"body", "line\nnext\r\t"}}, "body=line%0Anext%0D%09"},
        {{{"name", "Zoë 東"}}, "name=Zo%C3%AB%20%E6%9D%B1"},
        {{{"b", "2"}, {"a", "1"}, {"empty", ""}}, "b=2&a=1&empty="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeQueryParameters(c.parameters), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST(CustomerSupportTicketTest, CannedTicketsOpenTheirMailLinks) {
    const QList<CustomerSupportTicket> tickets = CustomerSupportTicket::cannedTickets();
    // Stops here if the count is off, since the indexed reads below need three tickets.
    ASSERT_EQ(tickets.size(), 3);
    EXPECT_EQ(tickets.at(0).key, "new_user");
    EXPECT_EQ(tickets.at(0).label, "Add new team members");
    EXPECT_EQ(tickets.at(0).body,
              "Hi Dovrel support,\n\nPlease add these team members to my account. Their emails: ");
    EXPECT_EQ(tickets.at(1).key, "instant_payment");
    EXPECT_EQ(tickets.at(1).subject, "Please enable instant payment option for my account #instant_payment");
    EXPECT_EQ(tickets.at(2).key, "other");

    const QString support = QString::fromUtf8(dovrel::build::supportEmail);
    EXPECT_EQ(
        tickets.at(2).mailtoLink(),
        "mailto:" + support + "?subject=Help%20me%20with%20%23other&body=Hi%20Dovrel%20support%2C%0A%0A");
    const CustomerSupportTicket empty{"k", "K", "Subject", ""};
    EXPECT_TRUE(empty.mailtoLink().endsWith("?subject=Subject&body="));

    QList<QUrl> opened;
    // The opener holds a reference to the local list, so it must be removed before the list goes
    // out of scope.
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return false;
    });
    // The opener's false must come back through the click.
    EXPECT_FALSE(await(tickets.at(2).clicked()));
    setUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), "mailto");
    // Passing through QUrl must not re-encode the link or decode parts of it.
    EXPECT_EQ(QString::fromUtf8(opened.first().toEncoded()), tickets.at(2).mailtoLink());
}

}  // namespace
