/*
 * Offers two link buttons, one opening a manual page and one a support chat, side by side or
 * stacked depending on the width. Each button keeps its whole label apart from the text it shows,
 * and derives its line breaks, height and hints from that label. On a resize the outer widget
 * picks the direction from the buttons' one-line widths, the layout sizes the buttons, and each
 * then breaks its label to fit.
 */
#include "shared/ui/need_help_whatsapp.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// A link button whose label breaks between words onto more lines when it is given less than its one-line
// width, so that a long translation shows whole in a narrow notice.
class WrappingLinkButton : public QPushButton {
public:
    explicit WrappingLinkButton(const QString& label) : QPushButton(label), label_(label) {
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Measured on the whole label and not on text(), which may hold line breaks: a wrapped button
    // would otherwise ask for its narrow width and have no reason to widen again.
    QSize sizeHint() const override { return hintFor(label_); }
    QSize minimumSizeHint() const override {
        int widest = 0;
        for (const QString& word : label_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            widest = std::max(widest, fontMetrics().horizontalAdvance(word));
        }
        // The narrowest width still holds the longest word on one line, and the height returned is
        // the one needed at that width.
        const int width = widest + chromeWidth();
        return {width, heightForWidth(width)};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return hintFor(wrapped(width)).height(); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        const QString lines = wrapped(width());
        // Setting the text asks the layout for new geometry, so it is done only when the line
        // breaks change.
        if (lines != text()) {
            setText(lines);
        }
    }

private:
    QSize hintFor(const QString& text) const {
        QStyleOptionButton option;
        // Takes over the button's present state; the text is replaced afterwards, so that any line
        // breaking can be measured without changing the button.
        initStyleOption(&option);
        option.text = text;
        QSize content = fontMetrics().size(Qt::TextShowMnemonic, text);
        if (!icon().isNull()) {
            // The font metrics cover the text alone, so the icon and a gap of 4 are added here
            // before the style adds its padding and border.
            content.rwidth() += iconSize().width() + 4;
            content.setHeight(std::max(content.height(), iconSize().height()));
        }
        return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
    }
    // The button's width around its text: padding, border and icon.
    int chromeWidth() const { return hintFor(label_).width() - fontMetrics().horizontalAdvance(label_); }

    // The label as it shows in the width: whole on one line when it fits, else broken between words.
    QString wrapped(int width) const {
        const int room = width - chromeWidth();
        if (fontMetrics().horizontalAdvance(label_) <= room) {
            return label_;
        }
        QStringList lines;
        QString line;
        for (const QString& word : label_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // With 80 of room, a space of 5 and words of 30, 40 and 50, the first two share a line
            // (75) and the third would make it 130, so it starts the next. The check for an empty
            // line lets a word wider than the room stand by itself without an empty line before
            // it.
            if (!line.isEmpty() && fontMetrics().horizontalAdvance(longer) > room) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // The loop stores a line only when the next word overflows it, so the last one is still
        // pending here.
        lines.append(line);
        return lines.join(QLatin1Char('\n'));
    }

    QString label_;
};

QPushButton* linkButton(const QString& label, const QString& name) {
    auto* button = new WrappingLinkButton(label);
    button->setObjectName(name);
    button->setIcon(appIcon(AppIcon::openInNew, themeColor(ColorRole::primary), 18));
    button->setIconSize(QSize(18, 18));
    // The outward arrow follows the label.
    button->setLayoutDirection(Qt::RightToLeft);
    styleTextButton(button);
    return button;
}

}  // namespace

NeedHelpWhatsapp::NeedHelpWhatsapp(DocsPage docsPage, QWidget* parent)
    : QWidget(parent),
      docsPage_(docsPage),
      row_(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      manual_(
          linkButton(AppLocalizations::current().commonReadUserManual(), QStringLiteral("need_help_manual"))),
      chat_(linkButton(AppLocalizations::current().commonNeedHelpWhatsapp(),
                       QStringLiteral("need_help_whatsapp"))) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    // The stretches at both ends centre the buttons along the layout's direction, and their
    // alignment centres them across it, so both directions look centred.
    row_->addStretch();
    row_->addWidget(manual_, 0, Qt::AlignCenter);
    row_->addWidget(chat_, 0, Qt::AlignCenter);
    row_->addStretch();
    // With this widget as the context the connection ends when it is destroyed, so the captured
    // pointer is not used after that.
    connect(manual_, &QPushButton::clicked, this, [this] { launchUrl(QUrl(docsPageUrl(docsPage_))); });
    connect(chat_, &QPushButton::clicked, this, [] { launchUrl(supportChatUrl()); });
}

QUrl NeedHelpWhatsapp::supportChatUrl() {
    // The slash is added here, so a base that already ends in one would give two.
    return QUrl(QString::fromUtf8(dovrel::build::whatsappChatUrl) + QLatin1Char('/') +
                QString::fromUtf8(dovrel::build::supportPhone));
}

void NeedHelpWhatsapp::resizeEvent(QResizeEvent* event) {
    // Hints of 150 and 200 with a spacing of 8 need 358: from that width on the buttons share a
    // row, below it they are stacked. The hints come from the whole labels, so the present
    // wrapping cannot tip the choice back and forth.
    const int needed = manual_->sizeHint().width() + chat_->sizeHint().width() + row_->spacing();
    row_->setDirection(width() >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QWidget::resizeEvent(event);
}
