#pragma once

#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QVariantMap>
#include <QWidget>

class FormState;
class FullPageForm;
class GuestSearchableDropdown;

// Edits a folio's own settings (lead guest, agency, discounts, tax mode, combined invoice, notes, board
// colour) and closes with the folio the backend returned, or with savedWithoutAnswer when the folio was saved
// but the answer could not be read (the page beneath then loads the folio anew).
class FolioUpdateForm : public QWidget {
    Q_OBJECT
public:
    static constexpr bool savedWithoutAnswer = true;

    explicit FolioUpdateForm(FolioDetailRead folio, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    FullPageForm* page() const { return page_; }
    // The folio header as FolioEssential writes it with the form's values, then "lead_guest".
    static QJsonObject folioUpdateBody(const FolioDetailRead& folio, const QVariantMap& values);
    void _submit();

Q_SIGNALS:
    void saved(const FolioDetailRead& folio);

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    FolioDetailRead folio_;
    FormState* form_;
    FullPageForm* page_;
    GuestSearchableDropdown* guest_ = nullptr;
};
