#pragma once

#include <QColor>
#include <QMainWindow>

class AppRouter;
class UserConfigInheritedWidget;

// The root view: the main window titled "Dovrel". It owns the session state, shows the application's router
// in it, runs the router's redirect whenever the session state changes and builds every screen again when the
// language changes, keeping the location.
class Dovrel : public QMainWindow {
    Q_OBJECT
public:
    // Without a router the application-wide one is used; tests pass their own.
    explicit Dovrel(AppRouter* router = nullptr, QWidget* parent = nullptr);

    // The window alone, filled with the page colour: what the application puts on screen before it has
    // loaded its catalogue, theme and pages. `build` adds the session state and the router's pages.
    struct Empty {};
    explicit Dovrel(Empty, QWidget* parent = nullptr);
    void build(AppRouter* router = nullptr);

    // Null until the window is built.
    UserConfigInheritedWidget* session() const { return session_; }
    AppRouter* router() const { return router_; }

    // Starts the session state: stored language and session interceptor at once, the configuration once the
    // window's first frame is on screen.
    void start();

    // The colour of a navigation-bar label or icon: white when selected, otherwise white at 38 %.
    static QColor stateColor(bool selected);

    // The size the window first opens at: 1280x800, or less where the screen's available area (given without
    // the window's frame) is smaller, leaving room for the title bar.
    static QSize firstSize(const QSize& available);

private:
    UserConfigInheritedWidget* session_ = nullptr;
    AppRouter* router_ = nullptr;
};
