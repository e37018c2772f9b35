#pragma once

#include "features/search/search_models.h"
#include "features/search/ui/search_results_view.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CancelToken;
class ClockTimer;
class QHBoxLayout;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class BaseProgressIndicator;

// The global search at /search: searches as staff type (300 ms after the last edit, at least two characters),
// shows the hits in sections, narrows to one section, fetches more hits of a truncated section and opens
// each hit in its own screen.
class SearchScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int typingDelayMs = 300;
    static constexpr int showMoreLimit = 25;

    explicit SearchScreen(std::optional<QString> q = std::nullopt, QWidget* parent = nullptr);
    ~SearchScreen() override;

    // The route shows the screen again: a present "q" that differs from the field's text replaces it and
    // searches after the typing delay.
    void setQuery(const std::optional<QString>& q);

    QLineEdit* searchField() const { return field_; }
    SearchResultsView* resultsView() const { return resultsView_; }
    const std::optional<SearchResults>& results() const { return results_; }
    bool isLoading() const { return loading_; }
    bool isLoadingMore() const { return loadingMore_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& filter() const { return filter_; }
    std::optional<qint64> openingOrder() const { return openingOrder_; }
    // The object name of the body now shown ("search_error", "search_start", "search_too_short",
    // "search_progress", "search_no_results", "search_results").
    QString bodyName() const;
    // The chips of the filter bar: "search_filter_all", then "search_filter_<key>" per section with hits.
    QList<QToolButton*> filterChips() const { return chips_; }

    void setFilter(std::optional<QString> key);
    void submit();
    QCoro::Task<> showMore(QString key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onTextChanged();
    void runSearch(const QString& text);
    QCoro::Task<> searchRun(QString text);
    QCoro::Task<> openTableOrder(TableHit hit);
    void openBooking(qint64 folioId, qint64 bookingId);
    void pushLocation(const QString& location, const QVariant& extra = {});
    QString trimmedText() const;
    void render();
    void renderFieldEnd();
    void renderChips();
    void renderResults();
    QList<SearchTile> tilesOf(const QString& key) const;
    QString money(Money amount) const;
    QString sectionLabel(const QString& key) const;
    QWidget* noticePage(QWidget* notice, const QString& name);

    QLineEdit* field_ = nullptr;
    BaseProgressIndicator* fieldProgress_ = nullptr;
    QToolButton* clearButton_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    QList<QToolButton*> chips_;
    QStackedWidget* body_ = nullptr;
    QWidget* progressPage_ = nullptr;
    QWidget* resultsPage_ = nullptr;
    QWidget* restrictedNote_ = nullptr;
    SearchResultsView* resultsView_ = nullptr;
    QPointer<QWidget> noticePage_;

    std::shared_ptr<ClockTimer> typingTimer_;
    std::shared_ptr<CancelToken> cancelToken_;
    int runCounter_ = 0;
    std::optional<SearchResults> results_;
    bool loading_ = false;
    bool loadingMore_ = false;
    std::optional<QString> error_;
    std::optional<QString> filter_;
    std::optional<qint64> openingOrder_;
    bool focusOnShow_ = false;
};
