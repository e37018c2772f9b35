/*
 * Shows the session's tags in a grid and edits one tag at a time in a form page. The grid takes
 * its items from the session and is refilled whenever the session emits changed, so a saved tag
 * reaches the cards through the session and not straight from the form. Opening a card or the add
 * button pushes a form on the navigator and waits for it to close. The form validates, writes
 * through the tag service, reloads the session's tags and then pops itself with true.
 */
#include "features/settings/ui/tags_admin_page.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "router/ui/navigator.h"
#include "session/ui/session_list.h"
#include "session/user_config.h"
#include "session/user_config_inherited_widget.h"
#include "shared/tags/tag_service.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/label.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Passed by address both to the grid's reload and to the reload after a save, so the two fetch the
// same list.
QCoro::Task<> refetchTagList(UserConfigInheritedWidget& session) {
    co_await session.fetchTags();
}

// Gives an empty list when there is no session or its configuration is not there yet, so callers
// can loop over the result without a check of their own.
QList<PyTupleIntStr> tagCategoriesOf(const QObject* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session && session->userConfig() ? session->userConfig()->tagCategories : QList<PyTupleIntStr>();
}

QIcon tagColorDot(const QColor& color) {
    // 36 device pixels at ratio 2 make an 18 by 18 logical drawing area. The 16-wide circle
    // starting at 1 leaves one unit free on each side for its outline.
    QPixmap dot(36, 36);
    dot.setDevicePixelRatio(2.0);
    // A new pixmap has undefined content, so it must be cleared before the circle is drawn or the
    // corners could show garbage.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    return QIcon(dot);
}

}  // namespace

TagsAdminPage::TagsAdminPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tags_admin_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // The lambdas below outlive this constructor. The QPointer turns null if the session is
    // destroyed first, where a plain pointer would dangle.
    const QPointer<UserConfigInheritedWidget> guardedSession(session);

    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsNoTagsTitle();
    chrome.emptySubtitle = l10n.settingsNoTagsBody();
    chrome.docsPage = DocsPage::propertySetup;
    chrome.addLabel = l10n.settingsNewTagButton();
    chrome.addKey = QStringLiteral("fab_new_tag");
    chrome.showDivider = true;

    GenericCrudGridPagination<Tag>::Inputs inputs;
    // Without a session the page still builds, with an empty grid and no connection to changed.
    inputs.items = session ? session->tags() : QList<Tag>();
    inputs.fetch = [guardedSession](QVariantMap) {
        return sessionReloadStarted<Tag>(guardedSession, &refetchTagList);
    };
    inputs.titleAndBody = [this](const Tag& tag) { return card(tag); };
    inputs.itemText = [](const Tag& tag) { return tag.name; };
    inputs.itemForm = [this](std::optional<Tag> tag) { return openForm(std::move(tag)); };
    grid_ = new GenericCrudGridPagination<Tag>(std::move(inputs), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsTabTags(), .body = grid_}));
    if (session) {
        // Using this page as the context object drops the connection when the page is destroyed,
        // so grid_ is not touched afterwards.
        connect(session, &UserConfigInheritedWidget::changed, this, [this, guardedSession] {
            if (guardedSession) {
                grid_->setItems(guardedSession->tags());
            }
        });
    }
}

// Returns the title widget and no body. The category is stored as a code and turned into its label
// here; a code the session does not list leaves the card with the name alone.
std::pair<QWidget*, QWidget*> TagsAdminPage::card(const Tag& tag) const {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* name = plainLabel(tag.name);
    name->setObjectName(QStringLiteral("tag_card_name"));
    name->setFont(themeFont(TextRole::titleMedium));
    row->addWidget(name, 1);
    QString category;
    for (const PyTupleIntStr& pair : tagCategoriesOf(this)) {
        if (pair.code == tag.category) {
            category = pair.label;
        }
    }
    if (!category.isEmpty()) {
        QLabel* text = plainLabel(category);
        text->setObjectName(QStringLiteral("tag_card_category"));
        text->setFont(themeFont(TextRole::bodySmall));
        row->addWidget(new Label({.color = QColor(0xEEEEEE), .child = text}), 0,
                       Qt::AlignRight | Qt::AlignVCenter);
    }
    return {title, nullptr};
}

// A coroutine that ends when the pushed form closes. The tag is taken by value because the grid's
// copy may be replaced while the form is open. The result is an invalid QVariant when no navigator
// is found, and true after a save.
QCoro::Task<QVariant> TagsAdminPage::openForm(std::optional<Tag> tag) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([tag] { return new TagForm(tag); });
    co_return co_await closed;
}

// ---------------------------------------------------------------------------------------------------------

TagForm::TagForm(std::optional<Tag> tag, QWidget* parent)
    : QWidget(parent), tag_(std::move(tag)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("tag_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // buildFields() runs while the arguments are evaluated and uses tag_ and form_, so both must
    // already be set by the initialiser list.
    page_ = new FullPageForm(form_, buildFields(),
                             tag_ ? l10n.settingsUpdateTagTitle() : l10n.settingsAddTagTitle(),
                             tag_ ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

QWidget* TagForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = l10n.commonName(),
                                    .initialText = tag_ ? tag_->name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("field_tag_name"));
    column->addWidget(name);
    QLabel* help = plainLabel(l10n.settingsTagNameHelp());
    help->setWordWrap(true);
    help->setFont(themeFont(TextRole::bodySmall));
    help->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    column->addWidget(help);
    column->addSpacing(8);

    QList<FormFilterChipsField::Choice> categories;
    // The chip's value is the category code and only its text is the label, so the code is what
    // save() reads back.
    for (const PyTupleIntStr& pair : tagCategoriesOf(this)) {
        categories.append({pair.code, pair.label});
    }
    auto* category =
        new FormFilterChipsField(form_, QStringLiteral("category"),
                                 {.title = l10n.settingsAppliesTo(),
                                  .choices = categories,
                                  .initial = tag_ ? QVariantList{tag_->category} : QVariantList{},
                                  .validator = Validators::required(),
                                  .singleChoice = true});
    category->setObjectName(QStringLiteral("field_tag_category"));
    column->addWidget(category);

    QList<FormFilterChipsField::Choice> colors;
    // Colour codes count from 1 while the table counts from 0: code 3 draws tagColorCodes.at(2).
    for (int code = 1; code <= int(tagColorCodes.size()); ++code) {
        colors.append({qint64(code), QString(), tagColorDot(tagColorCodes.at(code - 1))});
    }
    // A new tag starts with colour code 1 selected, whereas its category starts empty and has to
    // be chosen.
    auto* color = new FormFilterChipsField(form_, QStringLiteral("color_code"),
                                           {.title = l10n.commonColor(),
                                            .choices = colors,
                                            .initial = {tag_ ? tag_->colorCode : qint64(1)},
                                            .validator = Validators::required(),
                                            .singleChoice = true});
    color->setObjectName(QStringLiteral("field_tag_color"));
    // The colour chips have an empty label, so a screen reader needs a name for each; they are
    // numbered from 1, in line with the colour codes.
    for (int index = 0; index < color->chips().size(); ++index) {
        color->chips().at(index)->setAccessibleName(l10n.commonColor() + QLatin1Char(' ') +
                                                    QString::number(index + 1));
    }
    column->addWidget(color);
    column->addStretch(1);
    return fields;
}

// Leaves early while a submit is running, so a second press cannot write the tag twice. It does
// not wait for save() to finish.
void TagForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> TagForm::save(QVariantMap values) {
    Tag tag;
    // The id in the payload stays 0 in both cases; an update names its target through the separate
    // tag_->id argument.
    tag.id = 0;
    tag.name = values.value(QStringLiteral("name")).toString();
    tag.category = values.value(QStringLiteral("category")).toLongLong();
    tag.colorCode = values.value(QStringLiteral("color_code")).toLongLong();
    // The form can be closed and destroyed during either co_await, so self is checked after each
    // one before any member is used. If the service call throws, the reload and the pop are
    // skipped.
    QPointer<TagForm> self(this);
    if (tag_) {
        co_await TagService::updateTag(tag, tag_->id);
    } else {
        co_await TagService::createTag(tag);
    }
    if (!self) {
        co_return;
    }
    // Saved: a failed reload only warns, the form closes so the tag is not written twice.
    co_await refetchAfterSave(this, &refetchTagList);
    if (self) {
        // Pops only while this form is the top page; otherwise the pop would close a page opened
        // above it.
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
            navigator->pop(QVariant(true));
        }
    }
}
