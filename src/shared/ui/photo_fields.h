#pragma once

#include "shared/ui/form_field.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

class NetworkImage;
class QPushButton;
class QVBoxLayout;

// Picks a picture, reduces it and uploads it: the public address, or none when the user cancelled. Throws
// UnsupportedImageException, ImageDecodeException or the HTTP client's error.
using PhotoUpload = std::function<QCoro::Task<std::optional<QString>>(QWidget* parent)>;

// A square picture from the network that covers the box, with rounded corners; a grey square with a spinner
// while it loads and a broken-picture sign when it cannot be loaded.
NetworkImage* photoThumbnail(const QString& url, int size, QWidget* parent = nullptr);

// The gallery's reorder: the photo at oldIndex moves to newIndex, counted in the list without it.
QStringList photosMoved(QStringList photos, int oldIndex, int newIndex);
// The gallery without every entry equal to the URL.
QStringList photosWithout(QStringList photos, const QString& url);

// The text shown for a failed pick and upload.
QString photoUploadErrorText(const std::exception_ptr& error);

// An ordered list of photo URLs; the first one is the main image. The field only holds addresses: photos
// removed or replaced here stay stored until the form that holds the field is saved and deletes them.
// Adding uploads a new photo and appends it; rows are removed with their bin button and moved by dragging
// their handle (or with the Up and Down keys on it). Its value is a QStringList.
class PhotoGalleryField : public FormField {
    Q_OBJECT
public:
    PhotoGalleryField(FormState* form, const QString& name, QStringList initialPhotos,
                      QWidget* parent = nullptr);

    // pickCompressAndUpload unless replaced (tests).
    void setUpload(PhotoUpload upload) { upload_ = std::move(upload); }

    QStringList photos() const { return photos_; }
    bool isBusy() const { return busy_; }
    QPushButton* addButton() const { return addButton_; }

    void addPhoto();
    void removePhoto(const QString& url);
    void movePhoto(int oldIndex, int newIndex);

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> runAdd();
    void setPhotos(QStringList photos);
    void setBusy(bool busy);
    void rebuildRows();
    int rowIndexAt(int globalY) const;

    QStringList photos_;
    PhotoUpload upload_;
    bool busy_ = false;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    QWidget* emptyHint_;
    QPushButton* addButton_;
    QWidget* addSpinner_;
    int dragFrom_ = -1;
};

// One picture that can be added, replaced or removed. Its value is the URL text, or a null QVariant when no
// picture is set (an empty initial text counts as none).
class SinglePhotoField : public FormField {
    Q_OBJECT
public:
    SinglePhotoField(FormState* form, const QString& name, std::optional<QString> initialUrl,
                     const QString& label, const QString& help, PhotoUpload upload,
                     QWidget* parent = nullptr);

    std::optional<QString> url() const { return url_; }
    bool isBusy() const { return busy_; }
    // "Add photo" without a picture, "Replace" with one.
    QPushButton* pickButton() const;
    QPushButton* removeButton() const { return removeButton_; }

    void pick();
    void removePhoto();

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool) override {}

private:
    QCoro::Task<> runPick();
    void setUrl(std::optional<QString> url);
    void setBusy(bool busy);
    void rebuild();

    std::optional<QString> url_;
    PhotoUpload upload_;
    bool busy_ = false;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
    QPushButton* addButton_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
};
