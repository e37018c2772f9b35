#pragma once

#include "features/getting_started/property_type.h"
#include "session/user_config.h"

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

class NetworkImage;
class QHBoxLayout;
class QLabel;
class QScrollArea;

// A page shown in place of a feature that cannot work until the property has set up what it needs: a large
// icon, a friendly title and explanation, the next step, and the need-help links to the user manual page and
// the support chat.
class HelpScreen : public QWidget {
    Q_OBJECT
public:
    // An empty subtitle is left out, with no gap for it. The page takes ownership of icon and content.
    HelpScreen(QWidget* icon, const QString& title, const QString& subtitle, QWidget* content,
               DocsPage docsPage, QWidget* parent = nullptr);

    DocsPage docsPage() const { return docsPage_; }

private:
    DocsPage docsPage_;
};

// Shown while the property has no room types: sets up the first rooms with the quick room setup, or sends the
// user to the room settings, and previews what the application will look like.
class NoRoomTypeHelpScreen : public HelpScreen {
    Q_OBJECT
public:
    explicit NoRoomTypeHelpScreen(QWidget* parent = nullptr);

    PropertyType propertyType() const { return propertyType_; }

private:
    void openQuickStartRoomSetup();

    PropertyType propertyType_;
};

// Shown while the property has room types but no rooms.
class NoRoomHelpScreen : public HelpScreen {
    Q_OBJECT
public:
    explicit NoRoomHelpScreen(QWidget* parent = nullptr);
};

// Shown by the restaurant while the property has no menu categories or no dishes.
class NoMenuCategoryHelpScreen : public HelpScreen {
    Q_OBJECT
public:
    explicit NoMenuCategoryHelpScreen(QWidget* parent = nullptr);
};

// Shown by the restaurant while the property has no tables.
class NoRestaurantTableHelpScreen : public HelpScreen {
    Q_OBJECT
public:
    explicit NoRestaurantTableHelpScreen(QWidget* parent = nullptr);
};

// One centred paragraph leading through the menus: the sentence, the names of the menu entries and tabs in
// bold with an arrow between two of them, then the ending.
class PathRichText : public QWidget {
    Q_OBJECT
public:
    PathRichText(const QString& text, const QString& ending, const QStringList& steps,
                 QWidget* parent = nullptr);

    // The paragraph as text; each arrow reads as U+FFFC, the object replacement character.
    QString plainText() const;
    int arrowCount() const { return arrowCount_; }
    const QTextDocument& document() const { return document_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextDocument document_;
    int arrowCount_ = 0;
};

// A preview card: the caption above a picture from the web, fitted inside width × height.
class RowImageChild : public QWidget {
    Q_OBJECT
public:
    RowImageChild(const QString& imageUrl, const QString& caption, double width, double height,
                  QWidget* parent = nullptr);

    QString imageUrl() const { return imageUrl_; }
    NetworkImage* image() const { return image_; }
    void setImageSize(double width, double height);

private:
    QString imageUrl_;
    QLabel* caption_;
    NetworkImage* image_;
};

// A horizontally scrolling row of five preview pictures of the application for a kind of property, sized by
// the window: large cards in a portrait window, small ones otherwise.
class PromisedLandNoRoomTypeRow : public QWidget {
    Q_OBJECT
public:
    struct Metrics {
        double cardWidth;
        double cardHeight;
        double gap;  // before the first and after the last card
    };
    static Metrics metricsFor(const QSizeF& windowSize);

    explicit PromisedLandNoRoomTypeRow(PropertyType propertyType, QWidget* parent = nullptr);

    PropertyType propertyType() const { return propertyType_; }
    QList<RowImageChild*> cards() const { return cards_; }
    Metrics metrics() const { return metrics_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateSizes();

    PropertyType propertyType_;
    QScrollArea* scroll_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QList<RowImageChild*> cards_;
    QPointer<QWidget> watchedWindow_;
    Metrics metrics_{};
};
