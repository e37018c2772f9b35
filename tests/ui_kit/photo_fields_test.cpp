/*
 * Covers the gallery and single-picture fields along with the list rules behind them. Uploads are
 * replaced by tasks around a Completer, so a test can look at the busy state, change the field in
 * the meantime and then deliver an address or an exception. Results are read from the form value,
 * the visible rows and the snack bar of the window. The order is set upload, start it, settle the
 * completer, wait until the field is no longer busy, then check.
 */
#include "shared/ui/photo_fields.h"
#include "core/completer.h"
#include "screenshots.h"
#include "shared/image_pipeline.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_state.h"
#include "shared/ui/image_picker.h"
#include "shared/ui/network_image.h"
#include "shared/ui/snack_bar_messenger.h"
#include "test_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The by-value parameter lives in the coroutine frame, so the shared answer stays reachable while
// the task is suspended.
QCoro::Task<std::optional<QString>> waitForUpload(Completer<std::optional<QString>> answer) {
    co_return co_await answer;
}

// An upload the test answers (or fails) when it likes; the completer is shared with the test.
PhotoUpload pendingUpload(Completer<std::optional<QString>> answer) {
    // The waiting is left to a separate function because a coroutine lambda would read its
    // captures from the closure, which may be gone once setUpload installs another one. Here each
    // call passes on its own copy.
    return [answer](QWidget*) { return waitForUpload(answer); };
}

// A task that is answered without waiting, for pickers whose result is known beforehand.
QCoro::Task<std::optional<QString>> answerPath(std::optional<QString> path) {
    co_return path;
}

// Gives one text for each row on show, in the order findChildren returns them: the main label if
// the row has one, otherwise its position, otherwise an empty text. Hidden rows are skipped, so a
// row that still exists but is no longer shown does not count.
QStringList shownRowTexts(const QWidget& field) {
    QStringList texts;
    for (const QWidget* row : field.findChildren<QWidget*>(QStringLiteral("photo_row"))) {
        if (!row->isVisibleTo(&field)) {
            continue;
        }
        const auto* main = row->findChild<QLabel*>(QStringLiteral("photo_main_label"));
        const auto* position = row->findChild<QLabel*>(QStringLiteral("photo_position"));
        texts.append(main ? main->text() : position ? position->text() : QString());
    }
    return texts;
}

// Gives each test a fresh window. The layout and the form are children of that window and are
// deleted with it, so the raw pointers here own nothing.
class PhotoFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(520, 520);
        layout = new QVBoxLayout(&window);
        form = new FormState(&window);
    }
    // The picker is set outside the fixture and would otherwise stay in force for the tests that
    // follow.
    void TearDown() override { setImageFilePicker({}); }

    // Gives an empty text both when no bar shows and when the label is missing, so callers first
    // wait for a current bar.
    QString currentSnackText() {
        SnackBar* bar = SnackBarMessenger::of(&window)->current();
        const QLabel* label = bar ? bar->findChild<QLabel*>(QStringLiteral("snack_bar_text")) : nullptr;
        return label ? label->text() : QString();
    }

    QWidget window;
    QVBoxLayout* layout = nullptr;
    FormState* form = nullptr;
};

TEST(PhotoGalleryRules, ReorderAndRemove) {
    const QStringList abc{"A", "B", "C"};
    struct Case {
        int from;
        int to;
        QStringList expected;
    };
    // The new position is counted in the list without the moved photo.
    for (const Case& c :
         {Case{0, 1, {"B", "A", "C"}}, Case{0, 2, {"B", "C", "A"}}, Case{2, 0, {"C", "A", "B"}},
          Case{1, 1, {"A", "B", "C"}}, Case{2, 1, {"A", "C", "B"}}, Case{5, 0, {"A", "B", "C"}}}) {
        // Moving 0 to 2 takes A out, leaving B and C, and position 2 is then the end: B, C, A. A
        // source index outside the list, such as 5, changes nothing.
        EXPECT_EQ(photosMoved(abc, c.from, c.to), c.expected) << c.from << "->" << c.to;
    }
    // Every occurrence is removed, not just the first, and an unknown photo leaves the list as it
    // was.
    EXPECT_EQ(photosWithout({"A", "B", "A", "C"}, "A"), (QStringList{"B", "C"}));
    EXPECT_EQ(photosWithout(abc, "Z"), abc);
}

TEST_F(PhotoFieldsTest, GalleryAddsToTheEndRemovesAndMovesTheMainImage) {
    auto* gallery = new PhotoGalleryField(form, "photos", {});
    layout->addWidget(gallery);
    window.show();
    EXPECT_TRUE(gallery->findChild<QLabel*>("photo_empty_hint")->isVisibleTo(&window));
    EXPECT_TRUE(shownRowTexts(*gallery).isEmpty());

    Completer<std::optional<QString>> first;
    gallery->setUpload(pendingUpload(first));
    gallery->addButton()->click();
    // Checked without processing events, so the click itself has to make the field busy and
    // disable the button, which keeps a second upload from being started there.
    EXPECT_TRUE(gallery->isBusy());
    EXPECT_FALSE(gallery->addButton()->isEnabled());
    EXPECT_TRUE(gallery->findChild<QWidget*>("photo_add_button_busy")->isVisibleTo(&window));
    first.complete(QString("http://127.0.0.1:1/a.jpg"));
    ASSERT_TRUE(waitUntil([&] { return !gallery->isBusy(); }));
    EXPECT_TRUE(gallery->addButton()->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->value("photos").toStringList(), QStringList{"http://127.0.0.1:1/a.jpg"});
    // The first row is labelled as the main image instead of being numbered, so the numbers on
    // show begin with 2.
    EXPECT_EQ(shownRowTexts(*gallery), QStringList{"Main image"});
    EXPECT_FALSE(gallery->findChild<QLabel*>("photo_empty_hint")->isVisibleTo(&window));

    // Rows removed while an upload runs do not come back: the new photo joins the list as it is then.
    gallery->setRawValue(QStringList{"http://127.0.0.1:1/a.jpg", "http://127.0.0.1:1/b.jpg"});
    Completer<std::optional<QString>> second;
    gallery->setUpload(pendingUpload(second));
    // The upload starts with a and b in the list, a is removed while it runs, and the answer c is
    // then appended to what is left, giving b, c. A list remembered from the start would bring a
    // back.
    gallery->addPhoto();
    gallery->removePhoto("http://127.0.0.1:1/a.jpg");
    second.complete(QString("http://127.0.0.1:1/c.jpg"));
    ASSERT_TRUE(waitUntil([&] { return !gallery->isBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(gallery->photos(), (QStringList{"http://127.0.0.1:1/b.jpg", "http://127.0.0.1:1/c.jpg"}));
    EXPECT_EQ(shownRowTexts(*gallery), (QStringList{"Main image", "2"}));

    // Takes b out of b, c and puts it back at position 1, so c becomes the main image.
    gallery->movePhoto(0, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->value("photos").toStringList(),
              (QStringList{"http://127.0.0.1:1/c.jpg", "http://127.0.0.1:1/b.jpg"}));

    // The keyboard moves a row too: Up on the second row's handle makes it the main image.
    auto handles = gallery->findChildren<QWidget*>("photo_drag_handle");
    QWidget* secondHandle = nullptr;
    // Row indexes start at 0, so 1 is the second row. Handles of hidden rows are passed over
    // because they could carry the same index.
    for (QWidget* handle : handles) {
        if (handle->isVisibleTo(&window) && handle->property("photoRowIndex").toInt() == 1) {
            secondHandle = handle;
        }
    }
    ASSERT_TRUE(secondHandle);
    // Moves row 1 to position 0 and so turns c, b back into b, c.
    QTest::keyClick(secondHandle, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(gallery->photos(), (QStringList{"http://127.0.0.1:1/b.jpg", "http://127.0.0.1:1/c.jpg"}));
}

TEST_F(PhotoFieldsTest, UploadFailuresShowTheirTextsAndChangeNothing) {
    auto* gallery = new PhotoGalleryField(form, "photos", {"http://127.0.0.1:1/a.jpg"});
    layout->addWidget(gallery);
    window.show();
    // An empty text means the wording is left open: the bar only has to say something.
    struct Case {
        std::exception_ptr error;
        QString text;
    };
    const QList<Case> cases{
        {std::make_exception_ptr(UnsupportedImageException()),
         "Unsupported image type. Use a JPG, PNG or WebP image."},
        {std::make_exception_ptr(ImageDecodeException()), "That image couldn't be read. Try another file."},
        {std::make_exception_ptr(std::runtime_error("socket closed")), QString()},
    };
    for (const Case& c : cases) {
        // Clears the bar of the previous round; otherwise the wait for a current bar below could
        // be met by the old message.
        SnackBarMessenger::of(&window)->hideCurrentSnackBar();
        Completer<std::optional<QString>> answer;
        gallery->setUpload(pendingUpload(answer));
        gallery->addPhoto();
        answer.fail(c.error);
        ASSERT_TRUE(waitUntil([&] { return !gallery->isBusy(); }));
        ASSERT_TRUE(waitUntil([&] { return SnackBarMessenger::of(&window)->current() != nullptr; }));
        EXPECT_EQ(SnackBarMessenger::of(&window)->current()->type(), MessageType::error);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(currentSnackText(), c.text);
        } else {
            EXPECT_FALSE(currentSnackText().isEmpty());
        }
        EXPECT_EQ(gallery->photos(), QStringList{"http://127.0.0.1:1/a.jpg"});
        EXPECT_TRUE(gallery->addButton()->isEnabled());
    }

    // A GIF goes no further than the type check of the real upload; a cancelled pick changes nothing.
    QTemporaryDir dir;
    // No file is ever written at this path, so the type check has only the name to go by.
    const QString gif = dir.filePath("party.gif");
    setImageFilePicker([gif](QWidget*) { return answerPath(gif); });
    gallery->setUpload(pickCompressAndUpload);
    SnackBarMessenger::of(&window)->hideCurrentSnackBar();
    gallery->addPhoto();
    ASSERT_TRUE(waitUntil([&] { return !gallery->isBusy(); }));
    ASSERT_TRUE(waitUntil([&] { return SnackBarMessenger::of(&window)->current() != nullptr; }));
    EXPECT_EQ(currentSnackText(), "Unsupported image type. Use a JPG, PNG or WebP image.");
    SnackBarMessenger::of(&window)->hideCurrentSnackBar();
    // An empty optional is what a cancelled pick looks like; the upload ends without an error and
    // the list keeps its one photo.
    setImageFilePicker([](QWidget*) { return answerPath(std::nullopt); });
    gallery->addPhoto();
    ASSERT_TRUE(waitUntil([&] { return !gallery->isBusy(); }));
    EXPECT_EQ(gallery->photos(), QStringList{"http://127.0.0.1:1/a.jpg"});
    EXPECT_FALSE(gallery->findChild<QWidget*>("photo_add_button_busy")->isVisibleTo(&window));
}

TEST_F(PhotoFieldsTest, SinglePictureAddsReplacesAndRemovesToNull) {
    Completer<std::optional<QString>> answer;
    auto* single = new SinglePhotoField(form, "logo", QString(""), "Logo", "Square, at least 512 pixels.",
                                        pendingUpload(answer));
    layout->addWidget(single);
    window.show();
    EXPECT_TRUE(form->value("logo").isNull()) << "an empty text is no picture";
    ASSERT_TRUE(single->pickButton());
    EXPECT_EQ(single->pickButton()->text(), "Add photo");
    // Without a picture there is no remove button at all, so the accessor gives null and has to be
    // checked before use.
    EXPECT_FALSE(single->removeButton());

    single->pickButton()->click();
    EXPECT_FALSE(single->pickButton()->isEnabled());
    answer.complete(QString("http://127.0.0.1:1/logo.png"));
    ASSERT_TRUE(waitUntil([&] { return !single->isBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->value("logo").toString(), "http://127.0.0.1:1/logo.png");
    EXPECT_EQ(single->pickButton()->text(), "Replace");
    ASSERT_TRUE(single->removeButton());
    single->removeButton()->click();
    QCoreApplication::processEvents();
    // Removing gives a null value again, the same as starting from an empty text, so the form
    // knows just one form of "no picture".
    EXPECT_TRUE(form->value("logo").isNull());
    EXPECT_EQ(single->pickButton()->text(), "Add photo");
}

TEST_F(PhotoFieldsTest, AnUnloadablePictureShowsTheBrokenImageSquare) {
    auto* single = new SinglePhotoField(form, "logo", QString("http://127.0.0.1:1/missing.png"), "Logo", "",
                                        pendingUpload({}));
    layout->addWidget(single);
    window.show();
    auto* thumbnail = single->findChild<NetworkImage*>("photo_thumbnail");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSize(72, 72));
    // This address is well formed, so the failure comes only after a load attempt and has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return thumbnail->state() == NetworkImage::State::failed; }));
    auto* gallery = new PhotoGalleryField(form, "photos", {"not a url"});
    layout->addWidget(gallery);
    auto* small = gallery->findChild<NetworkImage*>("photo_thumbnail");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(56, 56));
    // Text that is no usable address fails straight away, so the state is checked without waiting.
    EXPECT_EQ(small->state(), NetworkImage::State::failed);
    // The gallery joined a window already on show, so its pending layout is processed before the
    // picture is taken.
    QCoreApplication::processEvents();
    saveShot(window, "photo_fields_broken_images");
}

}  // namespace
