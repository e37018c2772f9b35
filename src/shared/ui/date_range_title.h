#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class ArrowedText;

// The title of a list page filtered by dates: the title above the range ("Dec 20 → Jan 5") with a calendar
// icon; clicking the range (key "date_range_title") calls the action, which opens the page's date picker.
class DateRangeTitle : public QWidget {
    Q_OBJECT
public:
    DateRangeTitle(const QString& title, const QDateTime& start, const QDateTime& end,
                   std::function<void()> onTap, QWidget* parent = nullptr);

    void setRange(const QDateTime& start, const QDateTime& end);
    ArrowedText* rangeText() const { return range_; }

    // The start without year; the end with its year unless it falls in the current year.
    static QString startText(const QDateTime& start);
    static QString endText(const QDateTime& end);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* tapArea_;
    ArrowedText* range_;
    std::function<void()> onTap_;
};
