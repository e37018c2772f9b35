#pragma once

#include "shared/docs_page.h"

#include <QUrl>
#include <QWidget>

class QBoxLayout;
class QPushButton;

// The two need-help links under every notice and help page: the matching page of the user manual and the
// support chat. They sit side by side and wrap onto two lines when the space is too narrow.
class NeedHelpWhatsapp : public QWidget {
    Q_OBJECT
public:
    explicit NeedHelpWhatsapp(DocsPage docsPage, QWidget* parent = nullptr);

    static QUrl supportChatUrl();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DocsPage docsPage_;
    QBoxLayout* row_;
    QPushButton* manual_;
    QPushButton* chat_;
};
