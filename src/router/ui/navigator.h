#pragma once

// moc cannot parse the coroutine headers the completer needs.
#ifndef Q_MOC_RUN
#include "core/completer.h"
#endif

#include <QPointer>
#include <QStackedWidget>
#include <QVariant>

#include <functional>
#include <optional>

// One navigation stack: a base page and the pages pushed on top of it, of which only the top one shows.
// Every page is built by a factory, so that the stack can be built again (a change of language re-creates
// the visible screens). A pushed page completes its result when it is popped. When the stack itself goes away
// (its window closed), its pages are deleted first and the results complete with nothing afterwards: a caller
// that awaits one checks after the wait that its own widget still stands.
class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*()>;

    struct Pushed {
        PageFactory factory;
        QString location;
        Completer<QVariant> result;
        QPointer<QWidget> page;
        // Pushed again by a rebuild: the page beneath is new too, and no longer awaits this page's result.
        bool rebuilt = false;
        // Rebuilding: what the page it replaces hands over, applied to the page once it is built and shown.
        std::function<void(QWidget* page)> carry;
    };

    // How a page whose content changes after it was opened comes back when the stack is built again (a
    // change of language re-creates the visible pages): as it stands now, never as it was first opened.
    struct RebuildHooks {
        // A factory of the page as it is now; it copies what it needs, since the page is gone when it runs.
        std::function<PageFactory()> currentState;
        // Takes the result of a page it had pushed before the rebuild: its own wait for that result went
        // with the page that was replaced. A page without one is built once more when such a page closes.
        std::function<void(const QVariant& result)> pushedPageClosed;
    };
    // Called by the page the stack holds (not by a widget inside it), usually from its constructor.
    static void setRebuildHooks(QWidget* page, RebuildHooks hooks);
    // The factory building the page as it is now: its own hook's, else the given one.
    static PageFactory rebuildFactory(const QWidget* page, PageFactory original);

    // What a page built again takes over from the page it replaces, whatever page it is (the UI kit carries
    // what was typed into its forms over): given the old page, while it still stands, a function applied to
    // the new page once it is built and shown, or none. The UI kit sets it at start.
    using PageStateCarrier = std::function<std::function<void(QWidget* page)>(const QWidget* old)>;
    static void setPageStateCarrier(PageStateCarrier carrier);
    // The carrier's function for the page, or none.
    static std::function<void(QWidget* page)> carriedState(const QWidget* old);

    explicit Navigator(QString debugLabel, QWidget* parent = nullptr);
    ~Navigator() override;

    const QString& debugLabel() const { return debugLabel_; }

    // Replaces the whole stack with one base page; pages above it are closed with a null result. The carry,
    // when given, is applied to the page once it is built and shown (rebuilding).
    void setBase(PageFactory factory, QString key = {}, QString location = {},
                 std::function<void(QWidget* page)> carry = {});
    const QString& baseKey() const { return baseKey_; }
    QWidget* basePage() const;

    // Pushes a page; the returned completer completes with the result given to pop.
    Completer<QVariant> push(PageFactory factory, QString location = {});
    // Pushes again a page taken from an earlier stack (rebuilding), with its result still pending.
    void pushRebuilt(const Pushed& entry);
    bool canPop() const { return !pushed_.isEmpty(); }
    void pop(const QVariant& result = {});
    // Closes every pushed page with a null result.
    void popAll();
    // Closes every pushed page and hands back their entries, results still pending and each factory building
    // its page as it last stood (rebuilding).
    QList<Pushed> takePushed();

    QWidget* top() const;
    // The location of the top-most page that was pushed as a router location, if any.
    std::optional<QString> topLocation() const;

    const QList<Pushed>& pushedPages() const { return pushed_; }

    // The nearest navigator holding the widget.
    static Navigator* of(const QWidget* widget);

    // Told of the window whenever a pushed page closes, so that the rest of a click that closed it can be
    // kept from the page it uncovers (the UI kit's closing-click guard sets it).
    static void setPageClosingHandler(std::function<void(QWidget* window)> handler);

    // Marks the button that takes the next step of its block (the booking's next step). When the control
    // that has the keyboard goes away with its block rebuilt after its action (a check-in redrawing the
    // booking), the keyboard comes back to that control built anew, else to the rebuilt block's next-step
    // button, unless the user has moved on meanwhile.
    static void markNextStep(QWidget* button);
    static constexpr const char* nextStepProperty = "nextStep";

Q_SIGNALS:
    void pagePushed(QWidget* page);
    // Emitted after a page was popped; nowVisible is the page shown again.
    void pagePopped(QWidget* nowVisible);

protected:
    // Escape goes back from a pushed page, as the back button does; on the base page it passes on.
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab follow the order the window is read in (visual_tab_order.h), not the order its
    // widgets were made in.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* build(const PageFactory& factory);
    void pushEntry(Pushed entry);
    // The page the user works on inside a page of this stack: the page itself, or the page a shell's frame
    // shows in its own stack.
    static QWidget* shownPageIn(QWidget* page);
    // Gives the result of a page pushed before a rebuild to the page now standing where its opener stood.
    static void handOverResult(QWidget* caller, const QVariant& result);
    // Builds a page of this stack again in its place, as it stands now, carrying its state over.
    void renew(QWidget* page);
    void discard(QWidget* page);
    void followFocus(QWidget* old, QWidget* now);
    void keepFocusOnPage();
    void noteDisplacement(QWidget* old, QWidget* now);
    void forgetDisplacement();
    void returnKeyboard();

    QString debugLabel_;
    PageFactory baseFactory_;
    QString baseKey_;
    QString baseLocation_;
    QPointer<QWidget> base_;
    QList<Pushed> pushed_;
    bool refocusQueued_ = false;
    // The widget of this stack that last had the keyboard.
    QPointer<QWidget> lastFocusInside_;
    bool focusWasInside_ = false;
    // Where the keyboard is on this stack's own page: the widget, its name and the parts around it, from its
    // parent up.
    struct KeyboardSpot {
        QString name;
        QList<QPointer<QWidget>> blocks;
    };
    QPointer<QWidget> spotWidget_;
    KeyboardSpot spot_;
    // Where it was when its widget went away without the user; it goes back there (returnKeyboard).
    std::optional<KeyboardSpot> displaced_;
    void displace(const KeyboardSpot& spot);
    bool returnQueued_ = false;
};
