#pragma once

#include "shared/models/guest.h"
#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QToolButton;

// A read-only card of one guest for the folio, booking and hall-booking screens: caption and tier badge,
// name, lasting notes, address, contact rows, the guest's tags and quick actions (e-mail, call, chat, booking
// history, edit). After the profile or the tags changed from the card it calls onChanged; the host reloads
// and builds the card anew.
class GuestBox : public QWidget {
    Q_OBJECT
public:
    GuestBox(Guest guest, QString title, std::function<void()> onChanged, QWidget* parent = nullptr);

    // The tag row of the guest: the session's tags whose ids the guest carries, and the dialog to change
    // them, after which onChanged runs and is awaited. Until it is set an empty page stands in.
    using TagsRowFactory =
        std::function<QWidget*(const QString& model, qint64 objectId, const QList<Tag>& sessionTags,
                               const QList<qint64>& tagIds, std::function<QCoro::Task<>()> onChanged)>;
    static void setTagsRowFactory(TagsRowFactory factory);

    const Guest& guest() const { return guest_; }
    QToolButton* action(const QString& name) const;

    QCoro::Task<> editGuest();
    QCoro::Task<> openBookingHistory();

private:
    QWidget* buildActions();
    void launch(bool opened);

    Guest guest_;
    std::function<void()> onChanged_;
};
