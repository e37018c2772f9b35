/*
 * Uploads, shows and removes a guest's front and back identity photos and draws a tile for each
 * side. A click starts a coroutine that marks its side busy, waits for the service and then puts
 * the answer or the failure on screen. Uploads and removals both end in finish, which stores the
 * returned flags through _apply and clears the busy mark. The tiles hold no state of their own:
 * they are built anew from hasFront_, hasBack_ and busySide_ after a change. The widget may be
 * destroyed during a wait, so each member coroutine tests a QPointer to itself before it touches
 * members again.
 */
#include "features/guests/ui/guest_id_documents.h"

#include "features/guests/guest_document_service.h"
#include "features/guests/ui/guest_document_viewer.h"
#include "shared/backend_error.h"
#include "shared/image_pipeline.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/image_picker.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QCoro::Task<std::optional<GuestDocumentState>> pickCompressAndUploadGuestDocument(QWidget* parent,
                                                                                  qint64 guestId, int side) {
    // The widget is needed only for the picker; the steps after it use just the id, the side and
    // the bytes, so they don't depend on the widget still existing.
    const std::optional<QByteArray> jpeg = co_await pickAndProcessImage(parent, resizeAndEncodeJpeg);
    if (!jpeg) {
        co_return std::nullopt;
    }
    // The signature ties the three requests together: its uploadUrl receives the bytes and its key
    // tells confirm which upload belongs to the side. If the upload throws, confirm is not reached
    // and no state is returned.
    const GuestDocumentSignature signature = co_await GuestDocumentService::requestUploadUrl(guestId);
    co_await GuestDocumentService::uploadToSpaces(signature.uploadUrl, *jpeg);
    co_return co_await GuestDocumentService::confirm(guestId, signature.key, side);
}

namespace {

QPushButton* textButton(const QString& objectName, AppIcon icon, const QColor& color, const QString& label) {
    auto* button = new QPushButton(appIcon(icon, color, 16), label);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    styleTextButton(button);
    return button;
}

// Coroutines take their texts from here: GCC 12 miscompiles QStringLiteral inside a coroutine body.
QString unsupportedImageText() {
    return QStringLiteral("Unsupported image type. Use a JPG, PNG or WebP image.");
}

// Shown when the chosen file raised ImageDecodeException, while unsupportedImageText answers a
// refused file type.
QString unreadableImageText() {
    return QStringLiteral("That file could not be read as an image.");
}

QString viewerTitle(int side) {
    return QStringLiteral("ID ") + guestDocumentSideLabel(side).toLower();
}

// Built outside _confirmRemove because that is a coroutine and these texts are QStringLiterals.
ConfirmDialog::Options removeQuestion(int side) {
    ConfirmDialog::Options options;
    options.title = QStringLiteral("Remove the ") + guestDocumentSideLabel(side).toLower() + QLatin1Char('?');
    options.message = QStringLiteral("The photo is deleted from storage and cannot be recovered.");
    options.confirmLabel = QStringLiteral("Remove");
    options.cancelLabel = QStringLiteral("Cancel");
    options.destructive = true;
    return options;
}

}  // namespace

GuestIdDocuments::GuestIdDocuments(qint64 guestId, bool hasFront, bool hasBack, OnChanged onChanged,
                                   QWidget* parent)
    : QWidget(parent),
      guestId_(guestId),
      hasFront_(hasFront),
      hasBack_(hasBack),
      onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("guest_id_documents"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("ID photo"));
    title->setFont(themeFont(TextRole::titleSmall));
    column->addWidget(title);
    auto* note =
        new QLabel(QStringLiteral("Stored privately and visible only to this property. Deleted automatically "
                                  "once the guest has not stayed for a while."));
    note->setWordWrap(true);
    note->setFont(themeFont(TextRole::bodySmall));
    note->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outline)));
    column->addWidget(note);
    // The tiles get a container of their own, so rebuildTiles can empty its row without touching
    // the title and the note. The container and its layout must exist before the first
    // rebuildTiles call.
    tiles_ = new QWidget;
    auto* row = new QHBoxLayout(tiles_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    column->addWidget(tiles_);
    rebuildTiles();
}

// Replaces both tiles with new ones made from the current flags and busy side. The cast relies on
// the constructor having given tiles_ a QHBoxLayout.
void GuestIdDocuments::rebuildTiles() {
    auto* row = static_cast<QHBoxLayout*>(tiles_->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A rebuild can start inside the clicked signal of a button in the old tile, so the
            // tile must outlive this call. deleteLater waits for the event loop, and hiding it
            // first keeps the old tile from showing beside the new one.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item to the caller, and deleting the item does not delete the
        // widget it held.
        delete item;
    }
    row->addWidget(_tile(GuestDocumentSide::front), 1);
    row->addWidget(_tile(GuestDocumentSide::back), 1);
}

// Builds one side's tile in one of three forms: busy with an indicator, on file with View, Remove
// and Replace, or empty with Add photo.
QWidget* GuestIdDocuments::_tile(int side) {
    const bool onFile = side == GuestDocumentSide::front ? hasFront_ : hasBack_;
    const QString prefix =
        side == GuestDocumentSide::front ? QStringLiteral("front") : QStringLiteral("back");
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("guest_id_tile_") + prefix);
    // The selector names this frame's object name, so the border does not spread to the labels and
    // buttons inside. The name therefore has to be set first.
    tile->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 4px; }")
                            .arg(tile->objectName(), themeColorName(ColorRole::outlineVariant)));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(
        appIconPixmap(onFile ? AppIcon::lock : AppIcon::addAPhoto, themeColor(ColorRole::outline), 16));
    header->addWidget(icon);
    auto* label = new QLabel(guestDocumentSideLabel(side));
    label->setFont(themeFont(TextRole::labelLarge));
    header->addWidget(label, 1);
    column->addLayout(header);
    // A busy tile returns before its buttons are made, so the same side can't be started again
    // from its own tile meanwhile.
    if (busySide_ == side) {
        auto* progress = new BaseProgressIndicator(16);
        progress->setObjectName(QStringLiteral("guest_id_busy_") + prefix);
        column->addWidget(progress, 0, Qt::AlignLeft);
        return tile;
    }
    auto* actions = new QWidget;
    auto* flow = new FlowLayout(actions, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    if (onFile) {
        QPushButton* view = textButton(QStringLiteral("guest_id_view_") + prefix, AppIcon::visibility,
                                       themeColor(ColorRole::primary), QStringLiteral("View"));
        connect(view, &QPushButton::clicked, this, [this, side] { _view(side); });
        flow->addWidget(view);
        QPushButton* remove = textButton(QStringLiteral("guest_id_remove_") + prefix, AppIcon::deleteIcon,
                                         themeColor(ColorRole::error), QStringLiteral("Remove"));
        connect(remove, &QPushButton::clicked, this, [this, side] { _confirmRemove(side); });
        flow->addWidget(remove);
    }
    flow->addWidget(_captureButton(side, onFile));
    column->addWidget(actions);
    return tile;
}

// Replace and Add photo differ only in icon and label; both run _upload, and no removal is sent
// before a replacement.
QWidget* GuestIdDocuments::_captureButton(int side, bool replace) {
    const QString prefix =
        side == GuestDocumentSide::front ? QStringLiteral("front") : QStringLiteral("back");
    QPushButton* button = textButton(
        QStringLiteral("guest_id_upload_") + prefix, replace ? AppIcon::refresh : AppIcon::upload,
        themeColor(ColorRole::primary), replace ? QStringLiteral("Replace") : QStringLiteral("Add photo"));
    connect(button, &QPushButton::clicked, this, [this, side] { _upload(side); });
    return button;
}

// Takes the side to mark, or nullopt for none, and redraws at once, since the indicator exists
// only in a rebuilt tile.
void GuestIdDocuments::setBusy(std::optional<int> side) {
    busySide_ = side;
    rebuildTiles();
}

// Takes both flags from the answer, not just the side that was worked on, and stores them before
// the callback runs, so hasFront() and hasBack() already agree with what the callback receives.
void GuestIdDocuments::_apply(const GuestDocumentState& state) {
    hasFront_ = state.hasIdDocFront;
    hasBack_ = state.hasIdDocBack;
    rebuildTiles();
    if (onChanged_) {
        onChanged_(hasFront_, hasBack_);
    }
}

void GuestIdDocuments::showSnack(const QString& text) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, MessageType::error);
    }
}

void GuestIdDocuments::_error(const std::exception_ptr& error) {
    showSnack(backendFormError(error));
}

// Runs from the picker to the confirmed state. A refused or unreadable file gets its own text,
// while other exceptions are kept for finish to word as a failed write.
QCoro::Task<> GuestIdDocuments::_upload(int side) {
    QPointer<GuestIdDocuments> self(this);
    setBusy(side);
    std::optional<GuestDocumentState> state;
    std::exception_ptr failure;
    QString fileProblem;
    try {
        state = co_await pickCompressAndUploadGuestDocument(this, guestId_, side);
    } catch (const UnsupportedImageException&) {
        fileProblem = unsupportedImageText();
    } catch (const ImageDecodeException&) {
        fileProblem = unreadableImageText();
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested before any member is used, as the page may have been closed while the picker or a
    // request was open.
    if (!self) {
        co_return;
    }
    if (!fileProblem.isEmpty()) {
        showSnack(fileProblem);
    }
    // After a cancelled picker or a file problem both arguments are empty, so finish only clears
    // the busy mark.
    finish(state, failure);
}

void GuestIdDocuments::finish(const std::optional<GuestDocumentState>& state,
                              const std::exception_ptr& failure) {
    if (state) {
        _apply(*state);
    } else if (failure) {
        // An upload or removal whose answer was lost may have been made; doing it again only replaces or
        // removes the same side's document, so the note is all that is added.
        showSnack(backendWriteError(failure));
    }
    // Runs for success, failure and cancellation alike; without it the tile would keep its
    // indicator and never get its buttons back.
    setBusy(std::nullopt);
}

// Asks for a link on each click, then shows the photo in a dialog. The side stays busy until the
// viewer is closed, not just until the link arrives.
QCoro::Task<> GuestIdDocuments::_view(int side) {
    QPointer<GuestIdDocuments> self(this);
    setBusy(side);
    std::optional<GuestDocumentLink> link;
    std::exception_ptr failure;
    try {
        link = co_await GuestDocumentService::viewUrl(guestId_, side);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // No link means the request threw, so failure is set here. Viewing changes nothing on file,
    // hence the _error wording instead of the write wording used by finish.
    if (!link) {
        _error(failure);
        setBusy(std::nullopt);
        co_return;
    }
    auto* viewer = new GuestDocumentViewer(viewerTitle(side), QUrl(link->url), window());
    co_await DialogProvider::instance().run(viewer);
    if (self) {
        setBusy(std::nullopt);
    }
}

QCoro::Task<> GuestIdDocuments::_confirmRemove(int side) {
    QPointer<GuestIdDocuments> self(this);
    // The busy mark is set only after the answer, so declining leaves the tiles as they were and
    // sends nothing.
    const bool confirmed = co_await ConfirmDialog::ask(this, removeQuestion(side));
    if (!self || !confirmed) {
        co_return;
    }
    setBusy(side);
    std::optional<GuestDocumentState> state;
    std::exception_ptr failure;
    try {
        state = co_await GuestDocumentService::remove(guestId_, side);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        finish(state, failure);
    }
}
