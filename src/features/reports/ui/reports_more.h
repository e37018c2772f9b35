#pragma once

#include "features/reports/report_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QGridLayout;
class BaseProgressIndicator;

// A download tile: the label on the left and a download icon, or a spinner while its download runs. A tile
// that does not react shows the basic cursor; a dimmed one is drawn at half opacity.
class ReportButton : public QFrame {
    Q_OBJECT
public:
    explicit ReportButton(const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isBusy() const { return busy_; }
    bool isDimmed() const { return dimmed_; }
    bool isReacting() const { return reacting_; }

    void setState(bool busy, bool dimmed, bool reacting);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString label_;
    bool busy_ = false;
    bool dimmed_ = false;
    bool reacting_ = true;
    QLabel* icon_;
    BaseProgressIndicator* spinner_;
};

// A collapsed card that loads its content the first time it is opened; its body shows a spinner, an error
// bubble, the figures or nothing.
class ReportSection : public QFrame {
    Q_OBJECT
public:
    ReportSection(const QString& key, const QString& title, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // Replaces the body's content (none: an empty body).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    QPushButton* header_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    QWidget* content_ = nullptr;
    bool expanded_ = false;
};

// The "Daily Reports" tab: one business day (yesterday when it opens) with its occupancy and revenue figures
// in two sections that load when first opened, and eight downloads of which one runs at a time.
class ReportsMore : public QWidget {
    Q_OBJECT
public:
    explicit ReportsMore(QWidget* parent = nullptr);

    QDate selectedDate() const { return selectedDate_; }
    std::optional<QString> runningDownload() const { return runningDownload_; }
    QList<ReportButton*> tiles() const { return tiles_; }
    ReportSection* occupancySection() const { return occupancy_.card; }
    ReportSection* revenueSection() const { return revenue_.card; }

    // The picker's bounds: 365 calendar days back to tomorrow.
    QDate firstSelectableDate() const;
    QDate lastSelectableDate() const;

    // Makes the day the selected one, as the picker does.
    void selectDate(QDate date);
    QCoro::Task<> chooseDate();

    // Starts the download of the tile with this label; nothing while another runs.
    void startDownload(const QString& label);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <typename T>
    struct Section {
        ReportSection* card = nullptr;
        std::optional<T> report;
        std::optional<QDate> loadingFor;
        std::optional<QString> error;
    };

    struct Download {
        QString label;
        std::function<QCoro::Task<>(QPointer<QWidget>, QDate)> operation;
    };

    void loadOccupancy();
    void loadRevenue();
    QCoro::Task<> loadOccupancyOnScreen();
    QCoro::Task<> loadRevenueOnScreen();
    void showOccupancy();
    void showRevenue();
    template <typename T, typename View>
    void showSection(Section<T>& section, const std::function<View*(const T&)>& view);

    QCoro::Task<> runDownload(Download download);
    void updateTiles();
    void layoutTiles();

    QDate selectedDate_;
    QDate today_;
    std::optional<QString> runningDownload_;
    Section<OccupancyReport> occupancy_;
    Section<RevenueReport> revenue_;
    QPushButton* dateButton_;
    QList<Download> downloads_;
    QList<ReportButton*> tiles_;
    QGridLayout* tileGrid_;
    int tileColumns_ = 0;
};
