#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class IdleLapseScheduler;
class QLabel;
class QToolButton;
class BaseProgressIndicator;
class UserConfigInheritedWidget;
struct UserConfig;

// The strip above every signed-in screen of a property that requires staff sign-in: who is signed in on this
// computer and until when, with the staff actions. A little after the backend should have ended an idle
// sign-in it reloads the configuration, so the screen learns of the lapse.
class ShiftBanner : public QWidget {
    Q_OBJECT
public:
    // The session defaults to the one above the parent.
    explicit ShiftBanner(QWidget* parent = nullptr, UserConfigInheritedWidget* session = nullptr);
    ~ShiftBanner() override;

    static bool isVisibleFor(const UserConfig* config);
    // Places the banner in the banner area of every page frame.
    static void registerInBannerArea();

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void reschedule();
    void setBusy(bool busy);
    bool signedIn() const;
    QToolButton* makeAction(const QString& objectName, const QString& tooltip, const QIcon& icon);
    QCoro::Task<> signIn();
    QCoro::Task<> changePin();
    QCoro::Task<> signOut();

    UserConfigInheritedWidget* session_;
    bool busy_ = false;
    QLabel* icon_;
    QLabel* text_;
    QLabel* shiftLabel_;
    BaseProgressIndicator* progress_;
    QWidget* actions_;
    QLabel* signInText_;
};
