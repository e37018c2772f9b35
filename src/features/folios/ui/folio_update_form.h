#pragma once

#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class FormState;
class FullPageForm;

// Edits a folio's own settings (lead guest, agency, discounts, tax mode, combined invoice, notes, board
// colour) and closes with the folio the backend returned, or with savedWithoutAnswer when the folio was saved
// but the answer could not be read (the page beneath then loads the folio anew).
class FolioUpdateForm : public QWidget {
    Q_OBJECT
public:
    static constexpr bool savedWithoutAnswer = true;

    explicit FolioUpdateForm(FolioDetailRead folio, QWidget* parent = nullptr);

    // The guest register's picker of the lead guest, registered in the form under "guest" (its value a
    // Guest) and showing the folio's lead guest. Until it is set a field that shows nothing stands in.
    using GuestFieldFactory = std::function<QWidget*(FormState* form, const Guest& leadGuest)>;
    static void setGuestFieldFactory(GuestFieldFactory factory);

    FormState* form() const { return form_; }
    FullPageForm* page() const { return page_; }
    // The folio header as FolioEssential writes it with the form's values, then "lead_guest".
    static OrderedJsonObject folioUpdateBody(const FolioDetailRead& folio, const QVariantMap& values);
    void _submit();

Q_SIGNALS:
    void saved(const FolioDetailRead& folio);

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    FolioDetailRead folio_;
    FormState* form_;
    FullPageForm* page_;
    QWidget* guest_ = nullptr;
};
