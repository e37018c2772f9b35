#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class StepHeader;

// Steps laid out one after the other: each step shows its title with a marker (a check for the steps before
// the current one, its number for the others), and only the current step shows its content, followed by one
// row of controls. Horizontal puts the titles in one row with the content below; vertical stacks the steps
// with the current one's content under its title. The titles cannot be clicked: the owner moves between
// steps.
class Stepper : public QWidget {
    Q_OBJECT
public:
    enum class Orientation { horizontal, vertical };

    explicit Stepper(QWidget* parent = nullptr);

    // Takes ownership of the content.
    void addStep(const QString& title, QWidget* content);
    // Shown under the current step's content, 16 pixels below it; the stepper takes ownership.
    void setControls(QWidget* controls);

    int count() const { return contents_.size(); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation orientation);
    void setTitle(int index, const QString& title);

    QWidget* content(int index) const { return contents_.value(index); }

private:
    void relayout();
    void clearLayout();

    QVBoxLayout* layout_;
    QList<StepHeader*> headers_;
    QList<QWidget*> contents_;
    QList<QPointer<QWidget>> connectors_;
    QWidget* controls_ = nullptr;
    int current_ = 0;
    Orientation orientation_ = Orientation::horizontal;
};

// One step's marker and title.
class StepHeader : public QWidget {
    Q_OBJECT
public:
    enum class State { upcoming, current, complete };

    StepHeader(int number, const QString& title, QWidget* parent = nullptr);

    State state() const { return state_; }
    void setState(State state);
    QString title() const { return title_; }
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    QString title_;
    State state_ = State::upcoming;
};
