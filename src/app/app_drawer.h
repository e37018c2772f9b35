#pragma once

#include "app/app_menu_entries.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FormState;
class FormTextField;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The application's main navigation: the property header with the account panel and the search box, the
// getting-started checklist, the sections of entries the user's role allows and the account actions. On wide
// windows it stands beside every signed-in page as a 300-wide panel or an 80-wide rail; on narrow windows it
// fills the drawer. Everything it shows comes from the session state; it keeps only three view preferences.
class RootAppMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int fullWidth = 300;
    static constexpr int railWidth = 80;
    static inline const QString preferredDrawerStateKey = QStringLiteral("preferredDrawerState");
    static inline const QString collapsedSectionsKey = QStringLiteral("collapsedMenuSections");
    static inline const QString gettingStartedSetByUserKey =
        QStringLiteral("gettingStartedCollapseSetByUser");

    explicit RootAppMenu(QWidget* parent = nullptr);

    bool expanded() const { return expanded_; }
    // The icon rail: a wide window with the panel folded.
    bool isRail() const;
    const QStringList& collapsedSections() const { return collapsedSections_; }
    bool gettingStartedCollapseSetByUser() const { return gettingStartedCollapseSetByUser_; }
    bool accountPanelOpen() const { return accountPanelOpen_; }
    // The sections shown for the session's configuration; empty without one.
    const QList<MenuSection>& sections() const { return sections_; }

    void toggleDrawerState();
    void toggleSection(const QString& id);
    void toggleGettingStarted(bool currentlyCollapsed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void readPreferences();
    void rebuild();
    void updateHeader();
    QWidget* buildBody(bool rail);
    QWidget* buildSection(const MenuSection& section, const QList<RootMenu>& navigation, bool collapsible);
    void toggleAccountPanel();
    void restoreScroll(int value);
    void focusSearch();
    void watchWindow();
    void _navigate(const QString& path);
    void _submitSearch(const QString& text);

    bool expanded_ = true;
    bool accountPanelOpen_ = false;
    QStringList collapsedSections_;
    bool gettingStartedCollapseSetByUser_ = false;
    bool shownOnce_ = false;
    bool lastWide_ = false;
    // The scroll position to come back to once the rebuilt content is tall enough again.
    int pendingScroll_ = -1;

    QList<MenuSection> sections_;
    FormState* searchForm_;
    FormTextField* searchField_ = nullptr;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
    QWidget* header_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QAbstractButton* propertyCard_ = nullptr;
    QWidget* accountPanelBox_ = nullptr;
    QPointer<QWidget> body_;
    QToolButton* collapseButton_;
    QPointer<QWidget> watchedWindow_;
};

// The drawer that page frames open from their menu button on narrow windows; its only content is the menu.
// Escape closes it.
class AppDrawer : public QWidget {
    Q_OBJECT
public:
    explicit AppDrawer(QWidget* parent = nullptr);

    RootAppMenu* menu() const { return menu_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    RootAppMenu* menu_;
};

// Puts the side menu beside every signed-in page on wide windows and into the page's drawer on narrow ones;
// uninstallSideMenu takes it out again (tests).
void installSideMenu();
void uninstallSideMenu();
