#include "shared/ui/desktop_conventions.h"

#include "shared/ui/closing_click_guard.h"
#include "shared/ui/page_carry_over.h"
#include "shared/ui/theme_roles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QWheelEvent>

namespace {

const char* const kDimLayerName = "modal_dim_layer";

// Lies over a window while a modal dialog of it is open; it follows the window's size and takes the clicks
// that would otherwise reach the page behind the dialog.
class DimLayer : public QWidget {
public:
    DimLayer(QWidget* host, QDialog* dialog) : QWidget(host), dialog_(dialog) {
        setObjectName(QString::fromLatin1(kDimLayerName));
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setFocusPolicy(Qt::NoFocus);
        host->installEventFilter(this);
        setGeometry(host->rect());
        show();
        raise();
    }

    QDialog* dialog() const { return dialog_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor scrim = themeColor(ColorRole::scrim);
        scrim.setAlphaF(0.32);
        painter.fillRect(rect(), scrim);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize) {
                setGeometry(parentWidget()->rect());
            } else if (event->type() == QEvent::ChildAdded) {
                raise();
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QPointer<QDialog> dialog_;
};

// The dim layers lying directly on a window (found by name: the layer class has no meta-object of its own).
QList<DimLayer*> dimLayers(QWidget* window) {
    QList<DimLayer*> layers;
    for (QWidget* child :
         window->findChildren<QWidget*>(QString::fromLatin1(kDimLayerName), Qt::FindDirectChildrenOnly)) {
        if (auto* layer = dynamic_cast<DimLayer*>(child)) {
            layers.append(layer);
        }
    }
    return layers;
}

bool isPlainReturn(const QKeyEvent* key) {
    const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
    return returnKey && others == Qt::NoModifier && !key->isAutoRepeat();
}

// Check boxes and radio buttons keep Space for themselves: Return in a form submits it, in a dialog it
// presses the default button.
bool pressesOnReturn(QObject* receiver) {
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    return button && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) &&
           button->isEnabled() && button->isVisible() && button->hasFocus();
}

bool isModalDialog(QObject* object) {
    auto* dialog = qobject_cast<QDialog*>(object);
    return dialog && dialog->isWindow() && dialog->parentWidget() &&
           (dialog->isModal() || dialog->windowModality() != Qt::NonModal);
}

class DesktopConventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                return keyPress(watched, static_cast<QKeyEvent*>(event));
            case QEvent::Wheel:
                return wheelOverTabBar(watched, event);
            case QEvent::Show:
                dialogShown(watched);
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                dropDownFocusChanged(watched, static_cast<QFocusEvent*>(event));
                break;
            case QEvent::Hide:
                dialogHidden(watched);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool keyPress(QObject* watched, QKeyEvent* key) {
        if (isPlainReturn(key) && pressesOnReturn(watched)) {
            static_cast<QAbstractButton*>(watched)->click();
            return true;
        }
        if (key->matches(QKeySequence::Close)) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                if (auto* dialog = qobject_cast<QDialog*>(widget->window())) {
                    dialog->reject();
                    return true;
                }
            }
        }
        return false;
    }

    // A tab changes by a click or the keyboard only: the wheel over a tab bar scrolls the page that holds it,
    // as it does everywhere else on the page. The turn goes to the bar's parents, nearest first, until one
    // takes it; the bar itself never sees it.
    static bool wheelOverTabBar(QObject* watched, QEvent* event) {
        auto* bar = qobject_cast<QTabBar*>(watched);
        if (!bar) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        for (QWidget* parent = bar->parentWidget(); parent; parent = parent->parentWidget()) {
            const QPointF at = parent->mapFromGlobal(wheel->globalPosition());
            QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                               wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                               wheel->source(), wheel->pointingDevice());
            passed.setAccepted(false);
            QCoreApplication::sendEvent(parent, &passed);
            if (passed.isAccepted() || parent->isWindow()) {
                break;
            }
        }
        event->accept();
        return true;
    }

    static void dialogShown(QObject* watched) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) {
            return;
        }
        // Dialogs that keep the page's grey (the standard message and about boxes) take the dialog surface.
        if (dialog->palette().color(QPalette::Window) == QApplication::palette().color(QPalette::Window)) {
            useDialogSurface(dialog);
        }
        if (!isModalDialog(dialog)) {
            return;
        }
        QWidget* host = dialog->parentWidget()->window();
        if (host == dialog) {
            return;
        }
        for (DimLayer* layer : dimLayers(host)) {
            if (layer->dialog() == dialog) {
                return;
            }
        }
        auto* layer = new DimLayer(host, dialog);
        QObject::connect(dialog, &QObject::destroyed, layer, &QObject::deleteLater);
    }

    // A drop-down sizes its list's window from the field's padding as it is when the list opens, but the
    // window lays out its top and bottom margins from the padding the field had when the window was last
    // styled. A field whose padding changes with the keyboard focus (the focus ring is thicker and the
    // padding gives way to it) opened its list a few pixels short once the list had been made: the last row
    // was cut and a scroll arrow showed. The list's window is styled again whenever the field takes or loses
    // the keyboard (not while the list is open: the open list takes the keyboard itself), so its margins
    // always match the field's padding.
    static void dropDownFocusChanged(QObject* watched, const QFocusEvent* focus) {
        auto* dropDown = qobject_cast<QComboBox*>(watched);
        if (!dropDown || focus->reason() == Qt::PopupFocusReason) {
            return;
        }
        // The list's window is made when it is first asked for; until then nothing is out of date.
        for (QWidget* child : dropDown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() && !child->isVisible() && child->isAncestorOf(dropDown->view())) {
                QEvent restyled(QEvent::StyleChange);
                QCoreApplication::sendEvent(child, &restyled);
            }
        }
    }

    static void dialogHidden(QObject* watched) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->parentWidget()) {
            return;
        }
        QWidget* host = dialog->parentWidget()->window();
        for (DimLayer* layer : dimLayers(host)) {
            if (layer->dialog() == dialog || !layer->dialog()) {
                layer->setProperty("closing", true);
                layer->hide();
                layer->deleteLater();
            }
        }
    }
};

}  // namespace

void installDesktopConventions() {
    ClosingClickGuard::install();
    installPageCarryOver();
    static QPointer<DesktopConventions> installed;
    if (installed || !qApp) {
        return;
    }
    installed = new DesktopConventions(qApp);
    qApp->installEventFilter(installed);
}

QWidget* dimLayerOf(QWidget* window) {
    for (DimLayer* layer : dimLayers(window)) {
        if (layer->isVisible() && !layer->property("closing").toBool()) {
            return layer;
        }
    }
    return nullptr;
}
