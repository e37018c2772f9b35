#pragma once

#include "shared/ui/form_field.h"

#include <QList>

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
class SearchableDropdownField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString hint;
        QList<DropdownItem> items;
        QString initialKey;  // no entry chosen when empty or unknown
        Validator validator;
    };

    SearchableDropdownField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    static constexpr int kMenuMaxHeight = 350;

    QString currentKey() const { return currentKey_; }
    void setCurrentKey(const QString& key);
    const QList<DropdownItem>& items() const { return items_; }

    // Opens the menu; the search box starts with the given text.
    void openMenu(const QString& search = {});
    bool isMenuOpen() const;
    QLineEdit* searchBox() const { return search_; }
    QListWidget* menuList() const { return list_; }

    QVariant rawValue() const override;
    // Takes an entry's key as text, or an entry's data.
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showErrorState(bool hasError) override;

private:
    void buildMenu();
    void filter(const QString& text);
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
};
