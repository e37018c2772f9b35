#pragma once

#include "shared/docs_page.h"
#include "shared/message_type.h"

#include <QWidget>

#include <functional>

// The usual message of a full-page notice: a title above an explanation, both centred.
class TitleSubtitleMessage : public QWidget {
    Q_OBJECT
public:
    TitleSubtitleMessage(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

// Fills a page whose content cannot be shown (a failed load, an empty list, refused access): a large icon of
// the kind, the message, an optional "Refresh" button and the need-help links.
class FullPageNotice : public QWidget {
    Q_OBJECT
public:
    using RefreshAction = std::function<void(bool showLoading)>;

    struct Options {
        MessageType type = MessageType::info;
        QString text;
        QWidget* message = nullptr;          // replaces the text when given
        RefreshAction onRefresh;             // shows the "Refresh" button when set
        DocsPage docsPage = DocsPage::home;  // the user-manual page of the need-help links
    };

    explicit FullPageNotice(Options options, QWidget* parent = nullptr);

    // Messages this long or longer are set in the body style instead of the title style.
    static constexpr int kLongTextLength = 120;

private:
    QWidget* buildColumn(Options& options);
};

// The notice of a list page whose load failed: "Error Occurred" over the fixed advice to reload and to write
// to support, with "Refresh" and the page's help links.
FullPageNotice* loadFailedNotice(FullPageNotice::RefreshAction onRefresh, DocsPage docsPage);
