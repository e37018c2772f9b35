/*
 * Lets a form hold photo addresses, as an ordered gallery or as a single picture, with widgets
 * that are rebuilt from the stored value whenever it changes. A click on an add or replace button
 * starts a coroutine that marks the field busy, awaits the upload function and, if the field still
 * exists, stores the address it gave. User changes store the value, rebuild the widgets and then
 * call onEdited, while setRawValue stops after the rebuild. A rebuild may be called from a widget
 * it discards, so old widgets are deleted later, not at once.
 */
#include "shared/ui/photo_fields.h"

#include "app_localizations.h"
#include "shared/backend_error.h"
#include "shared/image_pipeline.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/image_picker.h"
#include "shared/ui/network_image.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGalleryThumbnail = 56;
constexpr int kSingleThumbnail = 72;
constexpr int kRingSize = 16;
constexpr int kIconSize = 18;
// Dynamic property names. eventFilter reads the row index back from a drag handle; the other two
// let showButtonBusy find a button's ring and its usual icon.
const char* const kRowIndex = "photoRowIndex";
const char* const kRing = "photoBusyRing";
const char* const kIconKind = "photoIcon";

QLabel* photoCaption(const QString& text, TextRole role, ColorRole color) {
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(role));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(color)));
    return label;
}

// A button whose icon gives way to a small progress ring while an upload runs.
QPushButton* photoActionButton(const QString& text, AppIcon icon, bool outlined, const QString& objectName) {
    // The ring is a child of the button, so it dies with it. The ring and the icon's number are
    // kept as properties because showButtonBusy gets nothing but the button; a button made
    // elsewhere would have no ring to show and no icon number to restore.
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setIcon(appIcon(icon, themeColor(ColorRole::primary), kIconSize));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setProperty(kIconKind, static_cast<int>(icon));
    if (outlined) {
        styleOutlinedButton(button);
    } else {
        styleTextButton(button);
    }
    button->setCursor(Qt::PointingHandCursor);
    auto* ring = new BaseProgressIndicator(kRingSize, std::nullopt, button);
    ring->setObjectName(objectName + QStringLiteral("_busy"));
    ring->hide();
    button->setProperty(kRing, QVariant::fromValue<QObject*>(ring));
    return button;
}

// Switches a button made by photoActionButton between its idle and busy looks. A null button is
// ignored.
void showButtonBusy(QPushButton* button, bool busy) {
    if (!button) {
        return;
    }
    auto* ring = qobject_cast<QWidget*>(button->property(kRing).value<QObject*>());
    button->setEnabled(!busy);
    if (busy) {
        // The ring takes the icon's place: the icon becomes a transparent square of the same size.
        QPixmap blank(kIconSize, kIconSize);
        blank.fill(Qt::transparent);
        button->setIcon(QIcon(blank));
        if (ring) {
            // The ring is in no layout, so it is placed by hand over the blank icon. With a size
            // hint 40 high its top is at (40 - 16) / 2 = 12.
            const int left = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) + 8;
            ring->move(left, (button->sizeHint().height() - kRingSize) / 2);
            ring->show();
            ring->raise();
        }
    } else {
        // The blank pixmap has replaced the icon, so it is made again from the number stored at
        // creation.
        button->setIcon(appIcon(static_cast<AppIcon>(button->property(kIconKind).toInt()),
                                themeColor(ColorRole::primary), kIconSize));
        if (ring) {
            ring->hide();
        }
    }
}

// A null host means that the window was destroyed during the upload; the error is then dropped.
void showPhotoError(QWidget* host, const QString& text) {
    if (host) {
        SnackBarMessenger::of(host)->showSnackBar(text, MessageType::error);
    }
}

// Runs one upload; a failure is shown in an error snack bar of the field's window and gives none.
QCoro::Task<std::optional<QString>> uploadOrReport(QWidget* field, PhotoUpload upload) {
    // The window is looked up before the wait and held weakly, since both it and the field may be
    // gone when the upload fails. The upload function is taken by value, so the coroutine keeps
    // its own copy for as long as it runs.
    QPointer<QWidget> host(field->window());
    try {
        // The call and the await both sit in the try, so an upload that throws at once and one
        // that fails later are reported alike.
        auto running = upload(field);
        co_return co_await running;
    } catch (...) {
        showPhotoError(host, photoUploadErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

}  // namespace

NetworkImage* photoThumbnail(const QString& url, int size, QWidget* parent) {
    auto* image = new NetworkImage(QUrl(url), QSize(size, size), parent);
    image->setObjectName(QStringLiteral("photo_thumbnail"));
    image->setCoverWithRadius(8);
    image->setToolTip(plainToolTip(url));
    return image;
}

// An oldIndex outside the list returns it unchanged, while newIndex is clamped. Moving 0 to 1 in
// [A, B, C] first leaves [B, C], then gives [B, A, C]; a newIndex of 9 is clamped to 2 and gives
// [B, C, A].
QStringList photosMoved(QStringList photos, int oldIndex, int newIndex) {
    if (oldIndex < 0 || oldIndex >= photos.size()) {
        return photos;
    }
    const QString moved = photos.takeAt(oldIndex);
    photos.insert(qBound(0, newIndex, int(photos.size())), moved);
    return photos;
}

// Duplicates go together: [A, B, A] without A is [B].
QStringList photosWithout(QStringList photos, const QString& url) {
    photos.removeAll(url);
    return photos;
}

QString photoUploadErrorText(const std::exception_ptr& error) {
    const AppLocalizations& l10n = AppLocalizations::current();
    try {
        // Rethrowing lets the catch clauses sort the error by its type, with the general one last.
        // The pointer must not be null, as std::rethrow_exception requires an exception to throw.
        std::rethrow_exception(error);
    } catch (const UnsupportedImageException&) {
        return l10n.settingsPhotoUnsupportedType();
    } catch (const ImageDecodeException&) {
        return l10n.settingsPhotoDecodeFailed();
    } catch (...) {
        return backendFormError(std::current_exception());
    }
}

// ---------------------------------------------------------------------------------------------------------

PhotoGalleryField::PhotoGalleryField(FormState* form, const QString& name, QStringList initialPhotos,
                                     QWidget* parent)
    : FormField(form, name, parent), photos_(std::move(initialPhotos)), upload_(pickCompressAndUpload) {
    setObjectName(QStringLiteral("field_") + name);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(photoCaption(l10n.settingsPhotoGallery(), TextRole::titleSmall, ColorRole::onSurface));
    column->addWidget(
        photoCaption(l10n.settingsPhotoGalleryHelp(), TextRole::bodySmall, ColorRole::onSurfaceVariant));

    emptyHint_ = new QLabel(l10n.settingsPhotoEmpty());
    // The member is declared as a plain QWidget, hence the casts for the calls that belong to
    // QLabel.
    static_cast<QLabel*>(emptyHint_)->setTextFormat(Qt::PlainText);
    static_cast<QLabel*>(emptyHint_)->setWordWrap(true);
    emptyHint_->setObjectName(QStringLiteral("photo_empty_hint"));
    emptyHint_->setFont(themeFont(TextRole::bodySmall));
    emptyHint_->setStyleSheet(QStringLiteral("QLabel#photo_empty_hint { background: %1; border-radius: 8px; "
                                             "padding: 16px; color: %2; }")
                                  .arg(themeColorName(ColorRole::surfaceContainerHigh),
                                       themeColorName(ColorRole::onSurfaceVariant)));
    column->addWidget(emptyHint_);

    rows_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    column->addWidget(rows_);

    addButton_ = photoActionButton(l10n.settingsPhotoAdd(), AppIcon::addAPhoto, true,
                                   QStringLiteral("photo_add_button"));
    connect(addButton_, &QPushButton::clicked, this, &PhotoGalleryField::addPhoto);
    column->addWidget(addButton_, 0, Qt::AlignLeft);
    setInput(box, QString());
    // Comes last because it fills the hint, the rows container and its layout, which must exist by
    // then.
    rebuildRows();
}

QVariant PhotoGalleryField::rawValue() const {
    return photos_;
}

// Replaces the list without calling onEdited, unlike setPhotos, which is the path for changes made
// by the user.
void PhotoGalleryField::setRawValue(const QVariant& value) {
    photos_ = value.toStringList();
    rebuildRows();
}

void PhotoGalleryField::focusInput() {
    addButton_->setFocus(Qt::OtherFocusReason);
}

// Adding, removing and moving all end here. The list and rows are updated before onEdited, so
// whatever it sets off reads the new value.
void PhotoGalleryField::setPhotos(QStringList photos) {
    photos_ = std::move(photos);
    rebuildRows();
    onEdited();
}

void PhotoGalleryField::removePhoto(const QString& url) {
    setPhotos(photosWithout(photos_, url));
}

// Dropping a photo on its own row is no edit, so it neither rebuilds the rows nor calls onEdited.
void PhotoGalleryField::movePhoto(int oldIndex, int newIndex) {
    if (oldIndex == newIndex) {
        return;
    }
    setPhotos(photosMoved(photos_, oldIndex, newIndex));
}

void PhotoGalleryField::addPhoto() {
    if (busy_) {
        return;
    }
    // The task object is dropped on return, but a QCoro coroutine starts at once and runs on
    // without it. The busy flag is therefore already set when this method returns, and a second
    // call stops at the check above.
    auto running = runAdd();
}

QCoro::Task<> PhotoGalleryField::runAdd() {
    // The field may be destroyed while the upload runs. No member may be touched after the
    // co_await until this pointer has been checked.
    QPointer<PhotoGalleryField> self(this);
    setBusy(true);
    auto uploading = uploadOrReport(this, upload_);
    const std::optional<QString> url = co_await uploading;
    if (!self) {
        co_return;
    }
    setBusy(false);
    // A cancelled pick and a reported failure both arrive as no address and leave the gallery as
    // it was.
    if (url && !url->isEmpty()) {
        // Appended to the list as it is now: rows may have been removed or moved during the upload.
        QStringList next = photos_;
        next.append(*url);
        setPhotos(next);
    }
}

void PhotoGalleryField::setBusy(bool busy) {
    busy_ = busy;
    showButtonBusy(addButton_, busy);
}

// Builds every row anew, so the indexes stored on the handles match the list again after each
// change.
void PhotoGalleryField::rebuildRows() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop because the click on a row's own bin button leads
            // here, and that button must outlive its signal. Hiding the widget keeps the old row
            // from showing until then.
            widget->hide();
            widget->deleteLater();
        }
        // Deleting a layout item does not delete its widget, which is why the widget is handled
        // separately above.
        delete item;
    }
    emptyHint_->setVisible(photos_.isEmpty());
    rows_->setVisible(!photos_.isEmpty());
    for (int index = 0; index < photos_.size(); ++index) {
        const QString url = photos_.at(index);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("photo_row"));
        row->setProperty(kRowIndex, index);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->setSpacing(12);
        layout->addWidget(photoThumbnail(url, kGalleryThumbnail));
        auto* middle = new QHBoxLayout;
        middle->setSpacing(6);
        // The first photo gets the star and the main label instead of a number; the second shows
        // "2", as positions are counted from 1.
        if (index == 0) {
            auto* star = new QLabel;
            star->setObjectName(QStringLiteral("photo_main_star"));
            star->setPixmap(
                appIconPixmap(AppIcon::star, themeColor(ColorRole::primary), 16, devicePixelRatioF()));
            middle->addWidget(star);
            QLabel* hero = photoCaption(l10n.settingsPhotoHero(), TextRole::labelLarge, ColorRole::onSurface);
            hero->setObjectName(QStringLiteral("photo_main_label"));
            middle->addWidget(hero);
        } else {
            QLabel* position =
                photoCaption(QString::number(index + 1), TextRole::bodyMedium, ColorRole::onSurface);
            position->setObjectName(QStringLiteral("photo_position"));
            middle->addWidget(position);
        }
        middle->addStretch(1);
        layout->addLayout(middle, 1);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("photo_remove"));
        remove->setIcon(appIcon(AppIcon::deleteOutline, themeColor(ColorRole::onSurfaceVariant), 20));
        remove->setToolTip(l10n.settingsPhotoRemove());
        remove->setAccessibleName(l10n.settingsPhotoRemove());
        styleIconButton(remove);
        // The address is captured by value and not the index, so the click removes that photo and
        // its duplicates wherever they stand.
        connect(remove, &QToolButton::clicked, this, [this, url] { removePhoto(url); });
        layout->addWidget(remove);
        auto* handle = new QLabel;
        handle->setObjectName(QStringLiteral("photo_drag_handle"));
        handle->setPixmap(appIconPixmap(AppIcon::dragHandle, themeColor(ColorRole::onSurfaceVariant), 20,
                                        devicePixelRatioF()));
        handle->setCursor(Qt::OpenHandCursor);
        // Lets the handle take keyboard focus by Tab or click, which the Up and Down keys in
        // eventFilter depend on.
        handle->setFocusPolicy(Qt::StrongFocus);
        handle->setProperty(kRowIndex, index);
        handle->installEventFilter(this);
        layout->addWidget(handle);
        rowsLayout_->addWidget(row);
    }
}

// Gives the row under a global y position, for the end of a drag. A point above the rows gives 0
// and one below them gives the last index. With rows 64 high, the first bottom edge is 63 and the
// second 127, so y = 70 gives 1.
int PhotoGalleryField::rowIndexAt(int globalY) const {
    const int y = rows_->mapFromGlobal(QPoint(0, globalY)).y();
    for (int index = 0; index < rowsLayout_->count(); ++index) {
        const QWidget* row = rowsLayout_->itemAt(index)->widget();
        if (row && y < row->geometry().bottom()) {
            return index;
        }
    }
    return int(photos_.size()) - 1;
}

bool PhotoGalleryField::eventFilter(QObject* watched, QEvent* event) {
    auto* handle = qobject_cast<QWidget*>(watched);
    // Handles are known by their row index property; events of other watched objects go straight
    // to the base class.
    if (!handle || !handle->property(kRowIndex).isValid()) {
        return FormField::eventFilter(watched, event);
    }
    const int index = handle->property(kRowIndex).toInt();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // Only remembers where the drag began; nothing moves until the release. Qt keeps
                // sending mouse events to the pressed widget, so the release arrives here even
                // when the pointer is over another row.
                dragFrom_ = index;
                handle->setCursor(Qt::ClosedHandCursor);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (dragFrom_ >= 0) {
                const int from = dragFrom_;
                dragFrom_ = -1;
                handle->setCursor(Qt::OpenHandCursor);
                // The row under the pointer becomes the new index. Dragging the first of [A, B, C]
                // onto the third calls movePhoto(0, 2) and gives [B, C, A].
                const int target = rowIndexAt(int(static_cast<QMouseEvent*>(event)->globalPosition().y()));
                // Queued: the move rebuilds the rows, this handle among them.
                QMetaObject::invokeMethod(
                    this, [this, from, target] { movePhoto(from, target); }, Qt::QueuedConnection);
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Up on the first row gives -1 and Down on the last gives the list's size. Both fail
            // the range check below, so the key goes on to the base class.
            const int target = key == Qt::Key_Up ? index - 1 : key == Qt::Key_Down ? index + 1 : -1;
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && target >= 0 && target < photos_.size()) {
                QMetaObject::invokeMethod(
                    this,
                    [this, index, target] {
                        movePhoto(index, target);
                        // The keyboard stays on the moved photo's handle.
                        if (QLayoutItem* item = rowsLayout_->itemAt(target); item && item->widget()) {
                            if (auto* next = item->widget()->findChild<QWidget*>(
                                    QStringLiteral("photo_drag_handle"))) {
                                next->setFocus(Qt::OtherFocusReason);
                            }
                        }
                    },
                    Qt::QueuedConnection);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return FormField::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------

SinglePhotoField::SinglePhotoField(FormState* form, const QString& name, std::optional<QString> initialUrl,
                                   const QString& label, const QString& help, PhotoUpload upload,
                                   QWidget* parent)
    : FormField(form, name, parent),
      url_(initialUrl && !initialUrl->isEmpty() ? initialUrl : std::nullopt),
      upload_(std::move(upload)) {
    setObjectName(QStringLiteral("field_") + name);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(photoCaption(label, TextRole::titleSmall, ColorRole::onSurface));
    if (!help.isEmpty()) {
        column->addWidget(photoCaption(help, TextRole::bodySmall, ColorRole::onSurfaceVariant));
    }
    // A container that outlives the rebuilds: rebuild() replaces what is inside it, while the
    // captions above stay.
    content_ = new QWidget;
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content_);
    setInput(box, QString());
    rebuild();
}

// Follows url_, so it names the button on show only once rebuild() has run for the current value.
QPushButton* SinglePhotoField::pickButton() const {
    return url_ ? replaceButton_ : addButton_;
}

QVariant SinglePhotoField::rawValue() const {
    return url_ ? QVariant(*url_) : QVariant();
}

void SinglePhotoField::setRawValue(const QVariant& value) {
    const QString text = value.toString();
    // A null value and an empty text both become none, so url_ never holds an empty string. The
    // constructor and setUrl keep the same rule.
    url_ = value.isNull() || text.isEmpty() ? std::nullopt : std::optional(text);
    rebuild();
}

void SinglePhotoField::focusInput() {
    if (QPushButton* button = pickButton()) {
        button->setFocus(Qt::OtherFocusReason);
    }
}

void SinglePhotoField::setUrl(std::optional<QString> url) {
    url_ = url && !url->isEmpty() ? url : std::nullopt;
    rebuild();
    onEdited();
}

// Does nothing while an upload runs or when the field was given no upload function.
void SinglePhotoField::pick() {
    if (busy_ || !upload_) {
        return;
    }
    auto running = runPick();
}

// Ignored during an upload, also when called from code and not through the disabled button.
void SinglePhotoField::removePhoto() {
    if (!busy_) {
        setUrl(std::nullopt);
    }
}

QCoro::Task<> SinglePhotoField::runPick() {
    QPointer<SinglePhotoField> self(this);
    setBusy(true);
    auto uploading = uploadOrReport(this, upload_);
    const std::optional<QString> url = co_await uploading;
    // As in the gallery, the field may have been destroyed during the wait.
    if (!self) {
        co_return;
    }
    // Ends the busy state before setUrl, so that onEdited runs with isBusy() already false.
    setBusy(false);
    if (url && !url->isEmpty()) {
        setUrl(url);
    }
}

void SinglePhotoField::setBusy(bool busy) {
    busy_ = busy;
    showButtonBusy(pickButton(), busy);
    // There is no remove button while no picture is set.
    if (removeButton_) {
        removeButton_->setEnabled(!busy);
    }
}

void SinglePhotoField::rebuild() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Must be read before the old widgets are hidden, since hiding the focused button takes the
    // focus away from it.
    const bool hadFocus = content_->isAncestorOf(QApplication::focusWidget());
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old buttons are about to be deleted. Clearing all three leaves null those that the new
    // state does not create: add with a picture, replace and remove without one.
    addButton_ = replaceButton_ = removeButton_ = nullptr;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (url_) {
        layout->addWidget(photoThumbnail(*url_, kSingleThumbnail));
        auto* buttons = new QVBoxLayout;
        buttons->setSpacing(0);
        replaceButton_ = photoActionButton(l10n.settingsPhotoReplace(), AppIcon::swapHoriz, false,
                                           QStringLiteral("photo_replace_button"));
        removeButton_ = photoActionButton(l10n.settingsPhotoRemove(), AppIcon::deleteOutline, false,
                                          QStringLiteral("photo_remove_button"));
        connect(replaceButton_, &QPushButton::clicked, this, &SinglePhotoField::pick);
        connect(removeButton_, &QPushButton::clicked, this, &SinglePhotoField::removePhoto);
        buttons->addWidget(replaceButton_, 0, Qt::AlignLeft);
        buttons->addWidget(removeButton_, 0, Qt::AlignLeft);
        layout->addLayout(buttons);
    } else {
        addButton_ = photoActionButton(l10n.settingsPhotoAdd(), AppIcon::addAPhoto, true,
                                       QStringLiteral("photo_add_button"));
        connect(addButton_, &QPushButton::clicked, this, &SinglePhotoField::pick);
        layout->addWidget(addButton_, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    contentLayout_->addWidget(row);
    // The former proxy was one of the discarded buttons, so the field's focus is pointed at the
    // new one after each rebuild.
    setFocusProxy(pickButton());
    if (hadFocus) {
        focusInput();
    }
}
