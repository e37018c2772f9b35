#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

// One hit as the list paints it.
struct SearchTile {
    QString key;  // "search_booking_12", ...
    QIcon icon;
    QColor accent;
    QString title;
    QString badgeText;  // empty: no badge
    QColor badgeColor;
    QString subtitle;
    QString detail;
    QString trailingText;  // amounts, or a status badge when trailingIsBadge
    bool trailingIsBadge = false;
    QColor trailingColor;
    bool busy = false;           // a small progress mark in place of the trailing part
    std::function<void()> open;  // empty: the tile does not react to taps
};

// The band above a section's tiles; it stays pinned at the top while its section scrolls under it.
struct SearchSectionHeader {
    QString key;  // the section key
    QString label;
    int count = 0;
    bool truncated = false;
};

struct SearchSectionRows {
    SearchSectionHeader header;
    QList<SearchTile> tiles;
};

// The painted list of the search hits: one row per header or tile, laid out once per change, so a section of
// any length costs one view. Tiles open on click or Return; a truncated section's header carries "Show more".
class SearchResultsView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SearchResultsView(QWidget* parent = nullptr);

    void setSections(QList<SearchSectionRows> sections, bool loadingMore);
    void setShowMoreText(const QString& text) { showMoreText_ = text; }
    void setShowMore(std::function<void(const QString& key)> showMore) { showMore_ = std::move(showMore); }

    // The tile keys in the order shown, and the shown section keys.
    QStringList tileKeys() const;
    QStringList sectionKeys() const;
    const SearchTile* tile(const QString& key) const;
    const SearchSectionHeader* header(const QString& sectionKey) const;
    bool isLoadingMore() const { return loadingMore_; }
    // As a click on the tile or on the header's button does.
    bool activateTile(const QString& key);
    bool pressShowMore(const QString& sectionKey);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Row {
        int section = 0;
        int tile = -1;  // -1: the header
        int top = 0;
        int height = 0;
    };

    void layoutRows();
    void updateScrollBar();
    int rowAt(int contentY) const;
    int pinnedSection() const;
    QRect showMoreRect(int headerTop) const;
    void paintHeader(QPainter& painter, const SearchSectionHeader& header, int top) const;
    void paintTile(QPainter& painter, const SearchTile& tile, const QRect& rect, bool hovered,
                   bool current) const;
    void ensureVisible(int row);
    int tileHeight(const SearchTile& tile) const;

    QList<SearchSectionRows> sections_;
    QList<Row> rows_;
    int contentHeight_ = 0;
    bool loadingMore_ = false;
    int hoveredRow_ = -1;
    int currentRow_ = -1;
    QString showMoreText_ = QStringLiteral("Show more");
    std::function<void(const QString&)> showMore_;

    static constexpr int headerHeight = 36;
    static constexpr int bottomSpace = 24;
};
