#pragma once

#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
template <typename T>
class GenericCrudGridPagination;

// The session's tags as cards (name and category; the colour is not shown); a card opens its form.
class TagsAdminPage : public QWidget {
    Q_OBJECT
public:
    explicit TagsAdminPage(QWidget* parent = nullptr);

    GenericCrudGridPagination<Tag>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> card(const Tag& tag) const;
    QCoro::Task<QVariant> openForm(std::optional<Tag> tag);

    GenericCrudGridPagination<Tag>* grid_;
};

// Adds a tag (none given) or changes one: name, what it applies to and its colour. Closes with true once
// saved; the session's tag list is reloaded first.
class TagForm : public QWidget {
    Q_OBJECT
public:
    explicit TagForm(std::optional<Tag> tag = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<Tag> tag_;
    FormState* form_;
    FullPageForm* page_;
};
