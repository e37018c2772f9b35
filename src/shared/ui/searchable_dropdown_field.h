#pragma once

#include "shared/ui/form_field.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BaseProgressIndicator;
class ClockTimer;
class QLabel;

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

// An entry of a dropdown: entries with the same key are the same entry.
struct DropdownItem {
    QString key;
    QString label;
    QVariant data;  // what the form receives when the entry is chosen
};

// A dropdown field whose menu (at most 350 high) has a search box that narrows the entries as the user types.
// Its value is the chosen entry's data, or null when none is chosen.
//
// With an asynchronous source the entries come from the source instead: it is asked when the menu opens and
// again a while after the last keystroke in the search box (timed on the injectable clock). While it runs the
// menu shows a progress indicator; a failure shows an error line; an answer to a superseded search is
// dropped.
class SearchableDropdownField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString hint;
        QList<DropdownItem> items;
        QString initialKey;  // no entry chosen when empty or unknown
        Validator validator;

        // The asynchronous source: the entries for a search text. Its failure is shown in the menu.
        std::function<QCoro::Task<QList<DropdownItem>>(QString search)> asyncItems;
        std::chrono::milliseconds asyncDelay{550};
        // With a source: the entry of a value set from outside (setRawValue), none for a value it cannot
        // show.
        std::function<std::optional<DropdownItem>(const QVariant& value)> describe;
        std::optional<DropdownItem> initialItem;
    };

    SearchableDropdownField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);
    ~SearchableDropdownField() override;

    static constexpr int kMenuMaxHeight = 350;

    QString currentKey() const { return currentKey_; }
    void setCurrentKey(const QString& key);
    // The entries offered: the fixed ones, or the last answer of the asynchronous source.
    const QList<DropdownItem>& items() const { return items_; }
    bool isAsync() const { return bool(asyncItems_); }
    // Chooses an entry that need not be among the offered ones (asynchronous source); none clears the field.
    void setCurrentItem(const std::optional<DropdownItem>& item);
    std::optional<DropdownItem> currentItem() const;
    // Whether an asynchronous search is running, and the error line of the last failed one.
    bool isSearching() const { return searching_; }
    QString searchError() const;

    // Opens the menu; the search box starts with the given text.
    void openMenu(const QString& search = {});
    bool isMenuOpen() const;
    QLineEdit* searchBox() const { return search_; }
    QListWidget* menuList() const { return list_; }

    QVariant rawValue() const override;
    // Takes an entry's key as text, or an entry's data.
    void setRawValue(const QVariant& value) override;
    // The chosen entry's key for fixed entries (their data need not compare); the data with a source.
    QVariant carryValue() const override;
    void focusInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showErrorState(bool hasError) override;

private:
    void buildMenu();
    void filter(const QString& text);
    void fillList(const QList<DropdownItem>& items);
    void scheduleSearch(const QString& text, std::chrono::milliseconds delay);
    QCoro::Task<> runSearch(QString text);
    void setSearching(bool searching);
    void choose(const QString& key);
    void updateButton();
    const DropdownItem* itemOf(const QString& key) const;

    QList<DropdownItem> items_;
    QString hint_;
    QString currentKey_;
    QPushButton* button_;
    QFrame* menu_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;

    std::function<QCoro::Task<QList<DropdownItem>>(QString)> asyncItems_;
    std::chrono::milliseconds asyncDelay_{550};
    std::function<std::optional<DropdownItem>(const QVariant&)> describe_;
    std::optional<DropdownItem> chosen_;  // asynchronous source: the chosen entry, offered or not
    std::shared_ptr<ClockTimer> searchTimer_;
    quint64 searchGeneration_ = 0;
    bool searching_ = false;
    BaseProgressIndicator* progress_ = nullptr;
    QLabel* error_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
