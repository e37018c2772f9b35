#pragma once

#include "features/guests/guest_document.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

// Picks an image file, checks its type, decodes it off the UI thread, turns it upright, shrinks its longer
// side to 2000 pixels, encodes it as JPEG, then asks for an upload address, uploads it there and confirms it
// for the side. Answers the confirmed state, or nothing when the picker was cancelled. Throws
// UnsupportedImageException or ImageDecodeException before anything is sent; request failures pass on.
QCoro::Task<std::optional<GuestDocumentState>> pickCompressAndUploadGuestDocument(QWidget* parent,
                                                                                  qint64 guestId, int side);

// The two identity-photo tiles (front, back) of a saved guest: add, view, replace and remove. Only the
// backend's answers change what is on file; the change callback receives both flags each time. One side is
// busy at a time: starting on the other side moves the indicator there.
class GuestIdDocuments : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(bool hasFront, bool hasBack)>;

    GuestIdDocuments(qint64 guestId, bool hasFront, bool hasBack, OnChanged onChanged,
                     QWidget* parent = nullptr);

    bool hasFront() const { return hasFront_; }
    bool hasBack() const { return hasBack_; }
    std::optional<int> busySide() const { return busySide_; }

    QCoro::Task<> _upload(int side);
    QCoro::Task<> _view(int side);
    QCoro::Task<> _confirmRemove(int side);

private:
    void rebuildTiles();
    QWidget* _tile(int side);
    QWidget* _captureButton(int side, bool replace);
    void _apply(const GuestDocumentState& state);
    // Ends an upload or a removal: the backend's answer, else the failure; the busy side is cleared.
    void finish(const std::optional<GuestDocumentState>& state, const std::exception_ptr& failure);
    void _error(const std::exception_ptr& error);
    void setBusy(std::optional<int> side);
    void showSnack(const QString& text);

    qint64 guestId_;
    bool hasFront_;
    bool hasBack_;
    OnChanged onChanged_;
    std::optional<int> busySide_;
    QWidget* tiles_ = nullptr;
};
