/*
 * Checks the services behind the guest pages at the level of HTTP: paths, query order, headers,
 * bodies and the reading of replies. Each service test scripts the backend, awaits a static
 * service call and then looks at the recorded requests. The session is started with a known token
 * first, so it can be seen which requests carry it. The document tests replace the file picker
 * with one that answers at once, which lets the whole path from picking to confirming run without
 * a window. Plain rule tests for tag categories and loyalty tiers close the set.
 */
#include "features/guests/guest_service.h"
#include "../folios/session_backend_test.h"
#include "core/json_read.h"
#include "features/guests/guest_document_service.h"
#include "features/guests/ui/guest_id_documents.h"
#include "guest_fixtures.h"
#include "shared/image_pipeline.h"
#include "shared/loyalty_tier.h"
#include "shared/tags/tag_service.h"
#include "shared/ui/image_picker.h"
#include "test_helpers.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

using namespace guestFixtures;

// Finishes without suspending. The path is a value parameter, so the coroutine frame holds its own
// copy.
QCoro::Task<std::optional<QString>> answerPath(std::optional<QString> path) {
    co_return path;
}

// The lambda keeps its own copy of the path and ignores the parent widget, so it can be called
// repeatedly and with a null parent. An empty optional plays the user who cancels.
ImageFilePicker pickerAnswering(std::optional<QString> path) {
    return [path](QWidget*) { return answerPath(path); };
}

// Name and format are independent, so a file can carry an extension that does not match its
// content. The image lives only as long as the directory object, which deletes its files when
// destroyed.
QString writeImage(const QTemporaryDir& dir, const QString& name, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    image.save(path, format);
    return path;
}

class GuestServiceTest : public SessionBackendTest {
protected:
    // The session interceptor is installed, so the shared client's requests carry the session headers.
    void SetUp() override {
        SessionBackendTest::SetUp();
        // Stored before the session starts, so that requests carry this token; the upload test
        // looks for it in the X-Session-Token header.
        await(store.write("secret-token"));
        await(session->start());
    }
    void TearDown() override {
        // The picker is set through a free function and would outlive the fixture, so it is reset
        // for the next test.
        setImageFilePicker({});
        SessionBackendTest::TearDown();
    }
};

TEST_F(GuestServiceTest, FetchSendsTheQueryAsGivenAndReadsItemsAndCount) {
    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 2), 45)));
    // Not in key order: the query goes out in the order the caller gave.
    const QList<QPair<QString, QString>> query{{"q", ""}, {"limit", "10"}, {"offset", "0"}, {"include", "7"}};
    const GuestPage answer = await(GuestService::fetchGuests(query));
    ASSERT_EQ(answer.items.size(), 2);
    EXPECT_EQ(answer.items.at(1).id, 2);
    // The count is the total the server reports, not the number of items on this page, which is 2.
    EXPECT_EQ(answer.count, 45);
    const RecordedRequest sent = backend.requests("GET", "/api/guests/").first();
    EXPECT_EQ(sent.query, query);
    EXPECT_EQ(GuestService::includeQuery(44), (QList<QPair<QString, QString>>{{"include", "44"}}));
}

// The bodies lack the items, lack the count, or give the count as a fraction or a string. The
// status is 200 throughout, so the error comes from reading the body, and it reaches the caller as
// an HttpError like a refused request does.
TEST_F(GuestServiceTest, APageWithoutItemsOrAWholeCountFailsLikeARefusal) {
    for (const QJsonObject& body : {QJsonObject{{"count", 3}}, QJsonObject{{"items", QJsonArray()}},
                                    QJsonObject{{"items", QJsonArray()}, {"count", 2.5}},
                                    QJsonObject{{"items", QJsonArray()}, {"count", "3"}}}) {
        backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, body));
        const HttpError error = awaitHttpError(GuestService::fetchGuests({{"q", "x"}}));
        EXPECT_EQ(error.kind, HttpErrorKind::badResponse);
    }
}

TEST_F(GuestServiceTest, WritesUseThePathsAndTheRecordBody) {
    backend.on("POST", "/api/guests/", ScriptedReply::json(201, guest(9, "Anna")));
    backend.on("PUT", "/api/guests/9/", ScriptedReply::json(200, guest(9, "Anna B")));
    backend.on("DELETE", "/api/guests/9/", ScriptedReply::empty(204));
    backend.on("GET", "/api/folio/guest/9/",
               ScriptedReply::json(200, QJsonArray{stay(81, 12, QJsonValue()), stay(82, 13, 14)}));
    // The namespace is spelled out because the local variable already hides the fixture function
    // of the same name within its own initializer.
    Guest guest = Guest::fromJson(guestFixtures::guest(0, "Anna"));
    // The guest is sent with id 0 and the returned record carries the id given by the server, 9.
    EXPECT_EQ(await(GuestService::createGuest(guest)).id, 9);
    EXPECT_EQ(await(GuestService::updateGuest(guest, 9)).party.name, "Anna B");
    // A 204 reply has no body and still has to count as success.
    await(GuestService::deleteGuest(9));
    const QList<BookingHistoryRoomReservation> history = await(GuestService::bookingHistory(9));
    ASSERT_EQ(history.size(), 2);
    // The JSON null in the first stay is read as no room at all, not as room 0.
    EXPECT_EQ(history.at(0).room, std::nullopt);
    EXPECT_EQ(history.at(1).room, 14);
    // On update the guest is named by the path; the body keeps the id it was built with.
    EXPECT_EQ(backend.requests("PUT", "/api/guests/9/").first().json().toObject().value("id").toInt(), 0);
    EXPECT_EQ(backend.count("DELETE", "/api/guests/9/"), 1);
}

// The front and back flags must be present, while the upload time may be null but not a number.
// The signature and the link are refused as soon as one of their fields is missing.
TEST_F(GuestServiceTest, DocumentRecordsAreStrict) {
    const auto state = [](const char* text) {
        return GuestDocumentState::fromJson(QJsonDocument::fromJson(text).object());
    };
    EXPECT_TRUE(state(R"({"has_id_doc_front": true, "has_id_doc_back": false, "id_doc_uploaded": null})")
                    .hasIdDocFront);
    EXPECT_THROW(state(R"({"has_id_doc_front": true})"), JsonReadError);
    EXPECT_THROW(state(R"({"has_id_doc_front": true, "has_id_doc_back": false, "id_doc_uploaded": 4})"),
                 JsonReadError);
    EXPECT_THROW(GuestDocumentSignature::fromJson(QJsonObject{{"upload_url", "u"}}), JsonReadError);
    EXPECT_THROW(GuestDocumentLink::fromJson(QJsonObject{{"url", "u"}}), JsonReadError);
    EXPECT_EQ(GuestDocumentLink::fromJson(QJsonObject{{"url", "u"}, {"expires_in", 60}}).url, "u");
}

// Follows the three steps of an upload: ask the API for an upload address, PUT the image there,
// then confirm it to the API with the key from the first reply.
TEST_F(GuestServiceTest, AFrontPhotoIsShrunkUploadedPrivatelyWithoutSessionHeadersAndConfirmed) {
    QTemporaryDir dir;
    // The image is larger than what may be sent, and its upper-case extension has to be accepted
    // as well.
    setImageFilePicker(pickerAnswering(writeImage(dir, "id.PNG", QSize(4000, 3000), "PNG")));
    // The upload address points back at the test backend, so the PUT to the storage is recorded in
    // one list with the API calls and their order can be checked.
    const QString uploadUrl = backend.baseUrl().toString() + "/storage/guest-7?signature=abc";
    backend.on("POST", "/api/guests/7/document/upload-url/",
               ScriptedReply::json(200, QJsonObject{{"upload_url", uploadUrl}, {"key", "docs/7-front"}}));
    backend.on("PUT", "/storage/guest-7", ScriptedReply::empty(200));
    backend.on("POST", "/api/guests/7/document/",
               ScriptedReply::json(200, QJsonObject{{"has_id_doc_front", true},
                                                    {"has_id_doc_back", false},
                                                    {"id_doc_uploaded", "2025-03-01T10:00:00Z"}}));
    backend.clearRequests();

    const std::optional<GuestDocumentState> state =
        await(pickCompressAndUploadGuestDocument(nullptr, 7, GuestDocumentSide::front));
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->hasIdDocFront);

    QList<RecordedRequest> sent = backend.requests();
    // Drops requests of other parts of the application, such as the session's own, and keeps the
    // rest in the order sent.
    sent.removeIf([](const RecordedRequest& request) {
        return !request.path.startsWith("/api/guests/") && !request.path.startsWith("/storage/");
    });
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.at(0).path, "/api/guests/7/document/upload-url/");
    EXPECT_EQ(sent.at(0).json().toObject(), (QJsonObject{{"content_type", "image/jpeg"}}));
    const RecordedRequest put = sent.at(1);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(put.header("Content-Length").toLongLong(), put.body.size());
    EXPECT_FALSE(put.hasHeader("x-amz-acl"));
    // The storage is not part of the API, so neither the session token nor the x-app- headers may
    // go there. The API request before it does carry them, as checked below.
    EXPECT_FALSE(put.hasHeader("X-Session-Token"));
    for (const auto& [name, value] : put.headers) {
        EXPECT_FALSE(name.toLower().startsWith("x-app-")) << name.constData();
    }
    // The longer side comes down to 2000 and the ratio is kept: 4000 x 3000 is halved to 2000 x
    // 1500. The PNG is sent as JPEG.
    EXPECT_EQ(QImage::fromData(put.body, "JPEG").size(), QSize(2000, 1500));
    EXPECT_EQ(sent.at(0).header("X-Session-Token"), "secret-token");
    EXPECT_TRUE(sent.at(0).hasHeader("X-App-Version"));
    EXPECT_EQ(sent.at(2).path, "/api/guests/7/document/");
    // The front side is sent as 1, and the key goes back just as the first reply gave it.
    EXPECT_EQ(sent.at(2).json().toObject(), (QJsonObject{{"key", "docs/7-front"}, {"side", 1}}));
}

// Each case ends at a different point. PNG data named id.gif is refused for its extension, the
// empty .jpg passes that check and fails on decoding, and the cancelled picker gives an empty
// result without an exception. None gets as far as asking for an upload address.
TEST_F(GuestServiceTest, BadFilesAndACancelledPickerSendNothing) {
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.jpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    backend.clearRequests();
    setImageFilePicker(pickerAnswering(writeImage(dir, "id.gif", QSize(10, 10), "PNG")));
    EXPECT_THROW(await(pickCompressAndUploadGuestDocument(nullptr, 7, 2)), UnsupportedImageException);
    setImageFilePicker(pickerAnswering(empty.fileName()));
    EXPECT_THROW(await(pickCompressAndUploadGuestDocument(nullptr, 7, 2)), ImageDecodeException);
    setImageFilePicker(pickerAnswering(std::nullopt));
    EXPECT_EQ(await(pickCompressAndUploadGuestDocument(nullptr, 7, 2)), std::nullopt);
    EXPECT_EQ(backend.count("POST", "/api/guests/7/document/upload-url/"), 0);
}

// The side is part of the path, here 2 for viewing and 1 for removing. The reply to the removal
// has no id_doc_uploaded, which the record accepts.
TEST_F(GuestServiceTest, ViewAndRemoveUseTheSidePaths) {
    backend.on("POST", "/api/guests/7/document/2/view-url/",
               ScriptedReply::json(200, QJsonObject{{"url", "https://storage/x.jpg"}, {"expires_in", 60}}));
    backend.on("DELETE", "/api/guests/7/document/1/",
               ScriptedReply::json(200, QJsonObject{{"has_id_doc_front", false}, {"has_id_doc_back", true}}));
    EXPECT_EQ(await(GuestDocumentService::viewUrl(7, 2)).url, "https://storage/x.jpg");
    const GuestDocumentState state = await(GuestDocumentService::remove(7, 1));
    EXPECT_FALSE(state.hasIdDocFront);
    EXPECT_TRUE(state.hasIdDocBack);
    EXPECT_TRUE(backend.requests("POST", "/api/guests/7/document/2/view-url/").first().body.isEmpty());
}

// An assignment is named by its path alone: model, object id and tag id, as in reservation/812/5.
// The tag id comes from the created tag, so it is the server's 5 and not the 0 that was sent.
TEST_F(GuestServiceTest, TagWritesAndAssignmentsWithoutBodies) {
    backend.on("POST", "/api/tags/", ScriptedReply::json(201, tag(5, "VIP", 20, 3)));
    backend.on("PUT", "/api/tags/5/", ScriptedReply::json(200, tag(5, "VIP guest", 20, 3)));
    backend.on("POST", "/api/tags/assign/reservation/812/5/", ScriptedReply::json(200, QJsonObject{}));
    backend.on("DELETE", "/api/tags/unassign/guest/9/5/", ScriptedReply::json(200, QJsonObject{}));
    const Tag vip = await(TagService::createTag(Tag::fromJson(tag(0, "VIP", 20, 3))));
    EXPECT_EQ(vip.id, 5);
    EXPECT_EQ(await(TagService::updateTag(vip, 5)).name, "VIP guest");
    await(TagService::assignTag("reservation", 812, vip));
    await(TagService::unassignTag("guest", 9, vip));
    EXPECT_EQ(backend.requests("POST", "/api/tags/").first().json().toObject().value("id").toInt(), 0);
    EXPECT_TRUE(backend.requests("POST", "/api/tags/assign/reservation/812/5/").first().body.isEmpty());
    EXPECT_TRUE(backend.requests("DELETE", "/api/tags/unassign/guest/9/5/").first().body.isEmpty());
}

// Names are matched with case, so "Guest" falls to 0 just like the unknown "booking".
TEST(GuestRulesTest, CategoryOfEachModelName) {
    const QList<QPair<QString, qint64>> cases{{"guest", 40}, {"folio", 30},  {"reservation", 20},
                                              {"room", 10},  {"booking", 0}, {"Guest", 0}};
    for (const auto& [model, category] : cases) {
        EXPECT_EQ(TagService::categoryOfModel(model), category) << model.toStdString();
    }
}

// Codes 1 to 6 have their own colours; 0 and 9 fall back to the colour of tier 1. For labels the
// first entry with the code wins, so 3 gives "Gold" and not "Platinum", and a code without an
// entry gives an empty text.
TEST(GuestRulesTest, LoyaltyTierColoursAndLabels) {
    const QList<QPair<qint64, QRgb>> colors{{1, 0xFFB0703A}, {2, 0xFF6E7B87}, {3, 0xFFC8A415},
                                            {4, 0xFF3E7CB1}, {5, 0xFF17A2B8}, {6, 0xFF7A1CAC},
                                            {9, 0xFFB0703A}, {0, 0xFFB0703A}};
    for (const auto& [code, rgba] : colors) {
        EXPECT_EQ(loyaltyTierColor(code).rgba(), rgba) << code;
    }
    const QList<PyTupleIntStr> tiers{{1, "Regular"}, {3, "Gold"}, {3, "Platinum"}};
    EXPECT_EQ(loyaltyTierLabel(3, tiers), "Gold");
    EXPECT_EQ(loyaltyTierLabel(2, tiers), "");
    EXPECT_EQ(loyaltyTierLabel(1, {}), "");
}

}  // namespace
