#pragma once

#include "shared/ui/form_state.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AppScaffold;
class FormError;
class FullPageFormBottomSheet;
class QScrollArea;

// A form that fills a page, framed by the page frame: the app bar with the title, then the fields scrolling
// in a column at most 700 wide, then the error strip and the submit button, which stay at the bottom. A form
// pushed on a navigation stack always offers the back button, with or without a title (without one, the app
// bar holds the back button alone; a form shown in place, as a tab, has no app bar). It follows its form
// state's error text and submitting flag. Pressing the button or Enter in a single-line field calls the
// submit handler. Opened as a pushed page, it puts the keyboard into its first field.
class FullPageForm : public QWidget {
    Q_OBJECT
public:
    // An empty title means no title in the app bar.
    FullPageForm(FormState* form, QWidget* fields, const QString& title, const QString& submitLabel,
                 QWidget* parent = nullptr);
    ~FullPageForm() override;

    FormState* form() const { return form_; }
    void addAction(QWidget* action);
    // Whether the page frame hides the side menu (true unless told otherwise).
    void setHideDrawer(bool hide);
    bool hideDrawer() const { return hideDrawer_; }

    void setOnSubmit(std::function<void()> onSubmit) { onSubmit_ = std::move(onSubmit); }
    // Submits through the form state: validation first, then the action; a refusal shows in the strip.
    void setSubmitAction(FormState::SubmitAction action);

    void submit();

    // Keeps the room of the error strip while it is hidden or shorter: as tall as the tallest of these texts
    // (and of any text it has shown) makes it. The strip then never moves or covers a field under the
    // pointer when it appears, changes or goes; forms whose users click on after a refused submit use it.
    void reserveErrorSpace(const QStringList& texts);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A pushed form opens with the keyboard in its first field that takes typing (a text field; not a chip,
    // a switch or a drop-down list) and shows without scrolling (else its first field), once the parts
    // of it that load are in, so that what the user types goes into the form; a keyboard the user or the form
    // put into a field or outside the page stays.
    static constexpr int kFocusTries = 30;
    void focusFirstField(int triesLeft);
    int errorHeightFor(const QString& text) const;
    void updateErrorSpace();

    FormState* form_;
    AppScaffold* scaffold_ = nullptr;
    QScrollArea* scroll_;
    FormError* error_;
    QWidget* errorSlot_;
    QStringList reservedTexts_;
    // Measures the strip for texts it does not show; never placed in a window.
    std::unique_ptr<FormError> errorProbe_;
    FullPageFormBottomSheet* bottom_;
    std::function<void()> onSubmit_;
    bool hideDrawer_ = true;
    bool opened_ = false;
};
