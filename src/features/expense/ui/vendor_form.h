#pragma once

#include "shared/models/party.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;

// The page that adds a vendor or changes one; it closes with the vendor as the backend stored it.
class VendorForm : public QWidget {
    Q_OBJECT
public:
    explicit VendorForm(std::optional<Party> vendor, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

    // The vendor the form values describe, with id 0 as the backend expects in both create and update.
    static Party vendorFromValues(const QVariantMap& values);

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<Party> vendor_;
    FormState* form_;
    FullPageForm* page_;
};
