/*
 * These tests cover picture conversion first and then the upload flow built on it. Small helpers
 * make encoded pictures in memory, and the conversion functions are judged by decoding what they
 * return. The upload tests replace the file picker with a scripted answer and let the app talk to
 * a scripted backend: it asks for an upload address, puts the converted bytes there and hands back
 * the public address. The picker is set through a global setter, so the fixture clears it after
 * each test.
 */
#include "shared/image_pipeline.h"
#include "core/json_read.h"
#include "shared/photo_upload_service.h"
#include "shared/ui/image_picker.h"
#include "test_helpers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The return value of save is not looked at, so a format Qt cannot write would show up later as an
// empty or broken input rather than here.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage solid(int width, int height, QColor color = Qt::gray) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage decoded(const QByteArray& bytes) {
    return QImage::fromData(bytes);
}

// Qt cannot write EXIF, so the orientation tag is put in by hand: an APP1 segment right after the JPEG's
// start marker, holding a big-endian TIFF header and one IFD entry (0x0112, SHORT, the orientation).
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation) {
    // The header's last four bytes give offset 8, which is where the entry count 0001 follows
    // directly. The entry's value field is four bytes wide, and a SHORT sits in its first two: the
    // closing 00 is the high byte, and the orientation appended next is the low byte.
    QByteArray tiff = QByteArray::fromHex(
        "4d4d002a00000008"
        "0001"
        "011200030000000100");
    tiff.append(char(orientation));
    // Two bytes fill up the value field, then a next-directory offset of zero ends the list. The
    // TIFF part is now 8 + 2 + 12 + 4 = 26 bytes.
    tiff.append(
        QByteArray::fromHex("0000"
                            "00000000"));
    // The explicit size keeps both zero bytes: without it the literal would end at the first one
    // and the marker would be cut to four bytes.
    QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, written
    // high byte first as 00 22.
    const quint16 length = quint16(payload.size() + 2);
    QByteArray segment = QByteArray::fromHex("ffe1");
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment.append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The longer side is brought down to 2000 and the other follows in proportion: 1000x2500 is scaled
// by 0.8 to 800x2000. Pictures already within the limit keep their size, so 30x20 is not enlarged.
TEST(ImagePipeline, PhotosShrinkToTwoThousandOnTheLongerSide) {
    const struct {
        QSize in;
        QSize out;
    } cases[] = {
        {{1000, 2500}, {800, 2000}},
        {{4000, 3000}, {2000, 1500}},
        {{2000, 1999}, {2000, 1999}},
        {{30, 20}, {30, 20}},
    };
    for (const auto& c : cases) {
        const QByteArray out = resizeAndEncodeJpeg(encoded(solid(c.in.width(), c.in.height()), "JPEG"));
        // FF D8 is the start marker of a JPEG stream, so this checks the output format apart from
        // the decoded size.
        EXPECT_TRUE(out.startsWith("\xFF\xD8")) << "JPEG expected";
        EXPECT_EQ(decoded(out).size(), c.out) << c.in.width() << "x" << c.in.height();
    }
}

TEST(ImagePipeline, OrientationTaggedJpegComesOutUpright) {
    // Stored landscape, red on the left; orientation 6 means "turn 90 degrees clockwise to view".
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    // The left 20 of 40 columns become red. A clockwise quarter turn moves the left edge to the
    // top, so the upright picture is 20 wide and 40 high with red above blue.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            stored.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    const QByteArray tagged = withOrientation(encoded(stored, "JPEG"), 6);
    const QImage upright = decoded(resizeAndEncodeJpeg(tagged));
    ASSERT_EQ(upright.size(), QSize(20, 40));
    // JPEG is lossy, so the colours are compared with a threshold, and the sampled rows 5 and 35
    // lie well away from the red and blue border at row 20.
    EXPECT_GT(qRed(upright.pixel(10, 5)), 200);
    EXPECT_GT(qBlue(upright.pixel(10, 35)), 200);
    // The result carries no tag: read without auto-transform it is already upright.
    EXPECT_EQ(QImage::fromData(resizeAndEncodeJpeg(tagged)).size(), QSize(20, 40));
}

TEST(ImagePipeline, LogoIsTheCentredSquareAtMost512) {
    QImage wide(1200, 800, QImage::Format_RGB32);
    wide.fill(Qt::white);
    // The centred square of a 1200x800 picture covers x 200 to 999. Scaled by 0.64 to 512, the
    // band from 500 to 699 lands at about 192 to 320, so x 256 is black and x 5 is white. A
    // picture squeezed to a square instead of cropped would have a narrower band.
    for (int y = 0; y < 800; ++y) {
        for (int x = 500; x < 700; ++x) {
            wide.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    const QByteArray out = encodeSquareLogo(encoded(wide, "PNG"));
    EXPECT_TRUE(out.startsWith("\x89PNG"));
    const QImage logo = decoded(out);
    ASSERT_EQ(logo.size(), QSize(512, 512));
    EXPECT_EQ(qRed(logo.pixel(256, 256)), 0);  // the dark band sits in the middle
    EXPECT_EQ(qRed(logo.pixel(5, 256)), 255);
    // Below 512 the square keeps the shorter side and is not enlarged. The 200x301 case leaves an
    // odd 101 rows to cut, which cannot be split evenly and must still give exactly 200x200.
    EXPECT_EQ(decoded(encodeSquareLogo(encoded(solid(300, 200), "PNG"))).size(), QSize(200, 200));
    EXPECT_EQ(decoded(encodeSquareLogo(encoded(solid(200, 301), "PNG"))).size(), QSize(200, 200));
}

// Letter case does not matter and the last suffix decides, so "a.b.png" passes. A name that is
// nothing but ".jpg" is refused.
TEST(ImagePipeline, ExtensionIsCheckedBeforeTheFileIsRead) {
    const struct {
        QString name;
        bool accepted;
    } cases[] = {{"a.jpg", true},  {"A.JPG", true},   {"x.jpeg", true}, {"x.Png", true},
                 {"x.webp", true}, {"x.HEIC", false}, {"x.gif", false}, {"noextension", false},
                 {".jpg", false},  {"a.b.png", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isAcceptedImageFile(c.name), c.accepted) << c.name.toStdString();
    }
    // The HEIC file does not even exist: refusing it must not depend on reading it.
    EXPECT_THROW(await(processImageFile("/nonexistent/folder/x.HEIC")), UnsupportedImageException);
}

TEST(ImagePipeline, EmptyOrUndecodableFilesRaiseDecodeErrors) {
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.jpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // Closing leaves a file of zero bytes on disk. Its name passes the extension check, so the
    // failure has to come from decoding.
    empty.close();
    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a picture");
    text.close();
    EXPECT_THROW(await(processImageFile(empty.fileName())), ImageDecodeException);
    EXPECT_THROW(await(processImageFile(text.fileName())), ImageDecodeException);
}

// A PNG stored under a .jpg name passes the extension check and must still be read as what it
// contains. The conversion step is passed in, so the test can note which thread runs it.
TEST(ImagePipeline, ProcessingRunsOffTheCallingThreadAndDecodesByContent) {
    QTemporaryDir dir;
    QFile file(dir.filePath("really-a-png.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded(solid(2400, 1200), "PNG"));
    file.close();
    Qt::HANDLE workerThread = nullptr;
    const QByteArray out = await(processImageFile(file.fileName(), [&](const QByteArray& bytes) {
        workerThread = QThread::currentThreadId();
        return resizeAndEncodeJpeg(bytes);
    }));
    EXPECT_NE(workerThread, QThread::currentThreadId());
    // 2400x1200 is scaled by 2000/2400, which gives 2000x1000.
    EXPECT_EQ(decoded(out).size(), QSize(2000, 1000));
}

// The path is taken by value, so the coroutine frame owns its own copy for as long as the task
// lives.
QCoro::Task<std::optional<QString>> answer(std::optional<QString> path) {
    co_return path;
}

// The picker is a plain lambda around a free coroutine: a coroutine lambda's captures die with the lambda.
ImageFilePicker pickerAnswering(std::optional<QString> path) {
    return [path](QWidget*) { return answer(path); };
}

class PhotoUploadTest : public BackendTest {
protected:
    // The scripted picker is taken out before the backend goes down, so a later test cannot meet
    // an answer left over from this one.
    void TearDown() override {
        setImageFilePicker({});
        BackendTest::TearDown();
    }
};

TEST_F(PhotoUploadTest, PropertyPhotoIsPutPubliclyWithItsByteCountThenTheAddressIsReturned) {
    QTemporaryDir dir;
    QFile file(dir.filePath("photo.PNG"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded(solid(64, 48), "PNG"));
    file.close();
    // The upload address points back at the test backend, so the PUT is recorded there too. Its
    // query stands for the signature and must arrive unchanged.
    const QString uploadUrl = backend.baseUrl().toString() + "/spaces/upload/abc?X-Amz-Signature=s3cr3t";
    backend.on("POST", "/api/user/photo-upload-url/",
               ScriptedReply::json(200, QJsonObject{{"upload_url", uploadUrl},
                                                    {"key", "photos/abc.jpg"},
                                                    {"public_url", "https://cdn.example/abc.jpg"}}));
    backend.on("PUT", "/spaces/upload/abc", ScriptedReply::empty(200));
    const QString path = file.fileName();
    setImageFilePicker(pickerAnswering(path));

    const std::optional<QString> publicUrl = await(pickCompressAndUpload(nullptr));
    EXPECT_EQ(publicUrl, "https://cdn.example/abc.jpg");

    const auto asked = backend.requests("POST", "/api/user/photo-upload-url/");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().json().toObject().value("content_type").toString(), "image/jpeg");
    const auto puts = backend.requests("PUT", "/spaces/upload/abc");
    ASSERT_EQ(puts.size(), 1);
    const RecordedRequest& put = puts.first();
    EXPECT_EQ(put.queryValue("X-Amz-Signature"), "s3cr3t");
    EXPECT_EQ(put.header("x-amz-acl"), "public-read");
    EXPECT_EQ(put.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(put.header("Content-Length").toLongLong(), put.body.size());
    // The chosen file was a PNG, so a JPEG start marker in the body shows that the converted bytes
    // were sent, not the file itself.
    EXPECT_TRUE(put.body.startsWith("\xFF\xD8"));
    // The PUT goes to the storage address it was given, and the session and version headers of the
    // app's own API must not travel with it.
    EXPECT_FALSE(put.hasHeader("X-Session-Token"));
    EXPECT_FALSE(put.hasHeader("X-App-Version"));
}

TEST_F(PhotoUploadTest, LogoIsAPngAndPrivateUploadsCarryNoAcl) {
    QTemporaryDir dir;
    QFile file(dir.filePath("logo.webp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // PNG bytes under a .webp name again rely on decoding by content. The centred square of
    // 300x200 is 200x200.
    file.write(encoded(solid(300, 200), "PNG"));
    file.close();
    const QString uploadUrl = backend.baseUrl().toString() + "/spaces/logo";
    backend.on("POST", "/api/user/photo-upload-url/",
               ScriptedReply::json(200, QJsonObject{{"upload_url", uploadUrl},
                                                    {"key", "logo.png"},
                                                    {"public_url", "https://cdn.example/logo.png"}}));
    backend.on("PUT", "/spaces/logo", ScriptedReply::empty(200));
    backend.on("PUT", "/spaces/private", ScriptedReply::empty(200));
    const QString path = file.fileName();
    setImageFilePicker(pickerAnswering(path));

    EXPECT_EQ(await(pickSquareLogoAndUpload(nullptr)), "https://cdn.example/logo.png");
    const RecordedRequest logoPut = backend.requests("PUT", "/spaces/logo").first();
    EXPECT_EQ(logoPut.header("Content-Type"), "image/png");
    EXPECT_EQ(logoPut.header("x-amz-acl"), "public-read");
    EXPECT_EQ(QImage::fromData(logoPut.body).size(), QSize(200, 200));

    // The service is called directly here to choose private access, which must leave out the ACL
    // header. The body "bytes" has five characters, hence the length "5".
    await(PhotoUploadService::uploadToSpaces(backend.baseUrl().toString() + "/spaces/private", "bytes",
                                             "image/jpeg", UploadAccess::privateFile));
    const RecordedRequest privatePut = backend.requests("PUT", "/spaces/private").first();
    EXPECT_FALSE(privatePut.hasHeader("x-amz-acl"));
    EXPECT_EQ(privatePut.header("Content-Length"), "5");
}

TEST_F(PhotoUploadTest, CancelledPickerSendsNothing) {
    setImageFilePicker(pickerAnswering(std::nullopt));
    EXPECT_EQ(await(pickCompressAndUpload(nullptr)), std::nullopt);
    // Cancelling must stop the flow before the upload address is even asked for.
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(PhotoUploadTest, AnUploadThatIsNeverAnsweredTimesOut) {
    ScopedManualClock clock;
    backend.on("PUT", "/spaces/slow", ScriptedReply::never());
    // The flag below is set however the upload ends, so the kind tells the outcomes apart: it
    // stays unknown if nothing was thrown.
    HttpError error(HttpErrorKind::unknown, {});
    bool failed = false;
    // The coroutine keeps what it needs as arguments: a temporary closure is gone when it resumes.
    auto upload = [](QString url, HttpError* error, bool* failed) -> QCoro::Task<> {
        try {
            co_await PhotoUploadService::uploadToSpaces(url, "bytes", "image/jpeg");
        } catch (const HttpError& caught) {
            *error = caught;
        }
        *failed = true;
    };
    auto task = upload(backend.baseUrl().toString() + "/spaces/slow", &error, &failed);
    // The clock stands still until the request has arrived, so the time that runs out is the wait
    // for the answer.
    ASSERT_TRUE(backend.waitForRequests(1));
    // The upload's progress, reported a moment after the backend has the request on a busy machine, starts the
    // wait between bytes again: the clock moves on until the wait has run out after the last of it.
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(std::chrono::seconds(31));
        return failed;
    }));
    EXPECT_EQ(error.kind, HttpErrorKind::receiveTimeout);
}

TEST_F(PhotoUploadTest, DeletePhotoAndSignatureRecord) {
    backend.on("DELETE", "/api/user/photo/", ScriptedReply::empty(204));
    await(PhotoUploadService::deletePhoto("https://cdn.example/abc.jpg"));
    // The photo is named by its public address in the JSON body, not in the path.
    EXPECT_EQ(backend.requests().first().json().toObject().value("url").toString(),
              "https://cdn.example/abc.jpg");
    const QJsonObject json{{"upload_url", "u"}, {"key", "k"}, {"public_url", "p"}};
    EXPECT_EQ(PhotoUploadSignature::fromJson(json).toJson(), json);
    EXPECT_THROW(PhotoUploadSignature::fromJson(QJsonObject{{"upload_url", "u"}, {"key", "k"}}),
                 JsonReadError);
}

}  // namespace
