/*
 * Shows the languages as a scrolling list of rows in a modal-style dialog and passes the clicked
 * one to the session. The rows are built from one static table, and the session's locale decides
 * which of them carries the check. A missing code stands for the system's language throughout: in
 * the table, in the comparison with the current locale and in the call that sets the new one. A
 * click closes the dialog before the locale is applied, while the close button leaves the locale
 * alone.
 */
#include "session/ui/language_selector.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "l10n/language_choice.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 48;
constexpr int kRowPadding = 24;
constexpr int kCheckSize = 24;

// One language: its name, and a check at the end when it is the current one. The mark shows the current
// language and never changes on a click; the click chooses.
class LanguageRow : public QAbstractButton {
public:
    LanguageRow(const QString& name, bool selected, QWidget* parent = nullptr) : QAbstractButton(parent) {
        setText(name);
        // Checkable only so that isChecked() can hold the mark, which paintEvent reads for the
        // colours and the check.
        setCheckable(true);
        setChecked(selected);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(themeFont(TextRole::bodyLarge));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(name);
    }

    QSize sizeHint() const override {
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // Adds up what paintEvent lays out: padding, text, a gap of 16, the check and padding. A
        // text 60 wide gives 48 + 60 + 16 + 24 = 148. The check's place is counted for unchecked
        // rows too, so the texts of all rows have the same room.
        return {2 * kRowPadding + textWidth + 16 + kCheckSize, kRowHeight};
    }

protected:
    // QAbstractButton calls this on a click to toggle a checkable button. Left empty, the click
    // still emits clicked() but the mark stays where it is.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = themeColor(ColorRole::primary);
        QColor overlay = isChecked() ? primary : themeColor(ColorRole::onSurface);
        // The tints add up: a checked row has 0.10, with the mouse over it 0.16 and with focus
        // 0.20. Focus comes first, so hovering a focused row changes nothing.
        qreal overlayOpacity = isChecked() ? 0.10 : 0.0;
        if (hasFocus()) {
            overlayOpacity += 0.10;
        } else if (underMouse()) {
            overlayOpacity += 0.06;
        }
        if (overlayOpacity > 0) {
            overlay.setAlphaF(overlayOpacity);
            painter.fillRect(rect(), overlay);
        }
        painter.setPen(isChecked() ? primary : themeColor(ColorRole::onSurface));
        painter.setFont(font());
        // Ends the text 16 before the check. In a row 320 wide the text runs from 24 to 256, which
        // leaves 232 before it is elided, and the check starts at 272.
        const QRect textArea = rect().adjusted(kRowPadding, 0, -(kRowPadding + kCheckSize + 16), 0);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
        if (isChecked()) {
            const QPixmap check = appIconPixmap(AppIcon::check, primary, kCheckSize);
            painter.drawPixmap(width() - kRowPadding - kCheckSize, (height() - kCheckSize) / 2, check);
        }
    }

    void enterEvent(QEnterEvent* event) override {
        // The hover tint depends on underMouse(), so entering and leaving each have to ask for a
        // repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

// The height of the window the dialog opens over, or of the screen when it has none.
int windowHeight(QWidget* parent) {
    // The parent may be any widget inside the window: its top-level window is measured. With
    // neither a window height nor a screen, 800 is assumed.
    if (parent && parent->window()->height() > 0) {
        return parent->window()->height();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 800;
}

// Gives nothing when there is no session or its locale is missing or empty, which is the same
// value as the code of the "System" row. Otherwise only the language part of the locale is
// returned, so a region in it does not matter for the comparison.
std::optional<QString> currentLanguage(const QObject* context) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    if (!session || !session->locale() || session->locale()->isEmpty()) {
        return std::nullopt;
    }
    return l10n::LocaleTag::parse(*session->locale()).language;
}

}  // namespace

const QList<LanguageDialog::Choice>& LanguageDialog::choices() {
    // The order here is the order on screen. A code must be spelled as the language part of a
    // parsed locale, or its row will not be marked as current.
    static const QList<Choice> all = {
        {std::nullopt, QStringLiteral("System")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("ms"), QStringLiteral("Bahasa Melayu")},
        {QStringLiteral("th"), QStringLiteral("ไทย")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
    };
    return all;
}

LanguageDialog::LanguageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("language_dialog"));
    const AppLocalizations& texts = AppLocalizations::current();
    setWindowTitle(texts.settingsLanguage());
    useDialogSurface(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 16);
    layout->setSpacing(8);
    auto* title = plainLabel(texts.settingsLanguage());
    title->setObjectName(QStringLiteral("language_dialog_title"));
    title->setFont(themeFont(TextRole::headlineSmall));
    title->setContentsMargins(24, 0, 24, 8);
    layout->addWidget(title);

    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(0);
    auto* notice = plainLabel(texts.settingsExperimentalFeature());
    notice->setWordWrap(true);
    auto* bubble = new MessageBubble({.type = MessageType::info, .child = notice});
    auto* bubbleRow = new QHBoxLayout;
    bubbleRow->setContentsMargins(24, 0, 24, 8);
    bubbleRow->addWidget(bubble);
    rows->addLayout(bubbleRow);

    // Without a parent the lookup of the session starts from the dialog itself.
    const std::optional<QString> current = currentLanguage(parent ? static_cast<QObject*>(parent) : this);
    for (const Choice& choice : choices()) {
        // Two empty optionals compare equal, so "System" is checked when no language is set. A
        // current language that is not in the list leaves all rows unchecked.
        auto* row = new LanguageRow(choice.nativeName, choice.code == current);
        row->setObjectName(QStringLiteral("language_") + choice.code.value_or(QStringLiteral("system")));
        const std::optional<QString> code = choice.code;
        connect(row, &QAbstractButton::clicked, this, [this, code] { choose(code); });
        rows->addWidget(row);
    }

    QScrollArea* scroll = verticalScrollArea(column);
    scroll->setObjectName(QStringLiteral("language_dialog_scroll"));
    // Neither the viewport nor the column fills its background, so that the dialog's own surface
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    const int maxHeight = static_cast<int>(windowHeight(parent) * kMaxHeightShare);
    scroll->setFixedWidth(kContentWidth);
    scroll->setMaximumHeight(maxHeight);
    // Asks for the content's full height up to the limit. The nine rows alone need 9 * 48 = 432: a
    // window 600 high allows 360, so the list scrolls.
    scroll->setMinimumHeight(std::min(column->sizeHint().height(), maxHeight));
    layout->addWidget(scroll);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(24, 0, 24, 0);
    actions->addStretch();
    auto* close = new QPushButton(texts.commonClose());
    close->setObjectName(QStringLiteral("language_dialog_close"));
    styleTextButton(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(close);
    layout->addLayout(actions);
    // Ties the dialog to its layout's size hint, so the user cannot resize it and the scroll
    // area's limits decide its height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LanguageDialog::choose(const std::optional<QString>& code) {
    // Closing first: applying the language rebuilds the application, which may take the dialog's window with
    // it.
    UserConfigInheritedWidget& session =
        UserConfigInheritedWidget::of(parentWidget() ? parentWidget() : this);
    // The session is looked up above, while the dialog is still open, so nothing has to be
    // searched for through the dialog once it has closed.
    accept();
    session.setLocale(code);
}

QCoro::Task<> showLanguageDialog(QWidget* context) {
    // The top-level window becomes the parent, which gives the dialog both its height limit and
    // the starting point for finding the session.
    co_await DialogProvider::instance().run(new LanguageDialog(context ? context->window() : nullptr));
}
