/*
 * Shows a support note as one flowing paragraph in an information bubble and, where a ticket with
 * the wanted key exists, opens that ticket on a click or key press. The constructor picks the
 * ticket once; its presence decides the link text, the hand cursor and the keyboard focus. Mouse
 * and keyboard both end in open, which starts openSupportRequest as a detached coroutine and does
 * not wait for its result. That coroutine reports a failure in a snack bar.
 */
#include "shared/ui/open_support_ticket_widget.h"

#include "core/detached_task.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

// Both arguments are taken by value and live in the coroutine, and where is weak, so the widget
// may be deleted during the wait; the message is then left out.
QCoro::Task<> openSupportRequest(QPointer<QWidget> where, CustomerSupportTicket ticket) {
    bool opened = false;
    try {
        // The call and the await both sit in the try, so a standard exception from either leaves
        // opened false and ends in the same snack bar as a plain refusal.
        auto opening = ticket.clicked();
        opened = co_await std::move(opening);
    } catch (const std::exception& error) {
        qDebug() << "support request could not be opened:" << error.what();
    }
    // On a desktop the opener reports a missing or refused e-mail application by answering false.
    if (!opened && where) {
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(where->window())) {
            messenger->showSnackBar(supportRequestFailedText(), MessageType::error);
        }
    }
}

// The note's one paragraph: the explanation, the link text and the mail icon on the text's lower edge, laid
// out as flowing text so that the icon follows the last word.
class SupportNoteText : public QWidget {
public:
    SupportNoteText(const QString& text, bool withLink) {
        setObjectName(QStringLiteral("open_support_ticket_text"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Without the default margin the text width equals the widget width, so a height worked
        // out for a width holds when painting.
        document_.setDocumentMargin(0);
        document_.setDefaultFont(themeFont(TextRole::bodyMedium));
        QTextCursor cursor(&document_);
        QTextCharFormat plain;
        plain.setForeground(themeColor(ColorRole::onSurface));
        cursor.insertText(text, plain);
        if (!withLink) {
            return;
        }
        const QColor primary = themeColor(ColorRole::primary);
        QTextCharFormat link;
        link.setForeground(primary);
        cursor.insertText(QStringLiteral(" Open a support ticket "), link);
        // This address is just a lookup name: the image format below carries the same string, so
        // the document finds the icon among its own resources.
        const QUrl icon(QStringLiteral("dovrel-support-note:mail"));
        document_.addResource(QTextDocument::ImageResource, icon,
                              appIconPixmap(AppIcon::email, primary, kIconSize).toImage());
        QTextImageFormat image;
        image.setName(icon.toString());
        image.setWidth(kIconSize);
        image.setHeight(kIconSize);
        image.setVerticalAlignment(QTextCharFormat::AlignBottom);
        cursor.insertImage(image);
    }

    QString plainText() const {
        QString text = document_.toPlainText();
        return text.remove(QChar::ObjectReplacementCharacter);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        document_.setTextWidth(width);
        const int height = int(std::ceil(document_.size().height()));
        document_.setTextWidth(this->width());
        return height;
    }
    QSize sizeHint() const override {
        // A width of -1 turns wrapping off, so idealWidth gives the length of the longest
        // unwrapped line.
        document_.setTextWidth(-1);
        const int ideal = int(std::ceil(document_.idealWidth()));
        document_.setTextWidth(width());
        return {ideal, heightForWidth(ideal)};
    }
    // 16 * 4 = 64 pixels wide, and as tall as the text becomes when wrapped there.
    QSize minimumSizeHint() const override { return {kIconSize * 4, heightForWidth(kIconSize * 4)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A resize alone does not lay the document out again, so the current width is set before
        // drawing.
        document_.setTextWidth(width());
        document_.drawContents(&painter, rect());
    }

private:
    static constexpr int kIconSize = 16;
    // Laid out again for each width asked about; the widget's own width is restored afterwards.
    mutable QTextDocument document_;
};

OpenSupportTicketWidget::OpenSupportTicketWidget(const QString& ticketKey, const QString& text,
                                                 const QList<CustomerSupportTicket>& tickets, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("open_support_ticket"));
    for (const CustomerSupportTicket& candidate : tickets) {
        // The first ticket with the key wins, and it is copied, so the list need not outlive the
        // constructor.
        if (candidate.key == ticketKey) {
            ticket_ = candidate;
            break;
        }
    }
    paragraph_ = new SupportNoteText(text, ticket_.has_value());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MessageBubble({.type = MessageType::info, .child = paragraph_}));
    if (ticket_) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
}

QString OpenSupportTicketWidget::plainText() const {
    return paragraph_->plainText();
}

void OpenSupportTicketWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the note before letting go cancels the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        open();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void OpenSupportTicketWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OpenSupportTicketWidget::open() {
    // Clicks and keys can arrive without a ticket too; they then do nothing.
    if (ticket_) {
        detach(openSupportRequest(this, *ticket_), "openSupportRequest");
    }
}
