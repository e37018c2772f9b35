/*
 * Opens a form above a settings page and returns its result once it closes, and bundles the texts
 * of a list's grid into one value.
 */
#include "shared/ui/settings_list.h"

QCoro::Task<QVariant> pushSettingsForm(QWidget* page, Navigator::PageFactory form) {
    Navigator* navigator = Navigator::of(page);
    if (!navigator) {
        // Without a navigator the form factory is not called and the result is an invalid
        // QVariant.
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push(std::move(form));
    co_return co_await closed;
}

CrudGridView::Chrome settingsListChrome(const QString& emptyTitle, const QString& emptySubtitle,
                                        DocsPage docsPage, const QString& addKey, const QString& addLabel) {
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = emptyTitle;
    chrome.emptySubtitle = emptySubtitle;
    chrome.docsPage = docsPage;
    chrome.addLabel = addLabel;
    chrome.addKey = addKey;
    return chrome;
}
