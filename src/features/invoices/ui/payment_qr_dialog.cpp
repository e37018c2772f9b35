/*
 * Shows the QR code of one payment option and, with two or more, a row of buttons to change it. A
 * button's id in the group is its option's position in options_, so a click passes straight to
 * select, which updates the button, the code and the title together. The switch is built before
 * the dialog itself exists, and the constructor body then takes over its button group.
 */
#include "features/invoices/ui/payment_qr_dialog.h"

#include "app_localizations.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The first segment starts checked to match the code and title the constructor begins with and
// selected_ being 0.
QWidget* segmentedSwitch(const QList<InstantPaymentOption>& options, QButtonGroup* group) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("payment_qr_switch"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto* segment = new QToolButton;
        segment->setText(options[i].label);
        segment->setCheckable(true);
        segment->setChecked(i == 0);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The id is given explicitly because QButtonGroup would otherwise hand out negative ids,
        // which select ignores.
        group->addButton(segment, static_cast<int>(i));
        layout->addWidget(segment);
    }
    return row;
}

}  // namespace

// With fewer than two options the position plays no part. With several, a position out of range
// gives an empty option's label, not a crash.
QString PaymentQrDialog::titleFor(const QList<InstantPaymentOption>& options, int position) {
    if (options.size() >= 2) {
        return options.value(position).label;
    }
    const std::optional<QString> buttonText =
        options.isEmpty() ? std::nullopt : options.first().payment.buttonText;
    return buttonText && !buttonText->isEmpty() ? *buttonText : AppLocalizations::current().invoicePay();
}

// The base is initialised first, so it reads options before they are moved into options_. The
// group cannot have the dialog as its parent yet, so it starts without one.
PaymentQrDialog::PaymentQrDialog(QList<InstantPaymentOption> options, QWidget* parent)
    : QrDialog(options.isEmpty() ? QString() : options.first().payment.qrData, titleFor(options, 0),
               options.size() >= 2 ? segmentedSwitch(options, new QButtonGroup) : nullptr, nullptr, parent),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("payment_qr_dialog"));
    if (options_.size() >= 2) {
        auto* row = findChild<QWidget*>(QStringLiteral("payment_qr_switch"));
        // The group was created inside the base's arguments and no pointer to it was kept, so it
        // is reached through one of its buttons.
        auto* first = row ? row->findChild<QAbstractButton*>() : nullptr;
        segments_ = first ? first->group() : nullptr;
        if (segments_) {
            // From here the dialog owns the group and deletes it.
            segments_->setParent(this);
            segments_->setExclusive(true);
            connect(segments_, &QButtonGroup::idClicked, this, &PaymentQrDialog::select);
        }
    }
}

void PaymentQrDialog::select(int position) {
    if (position < 0 || position >= options_.size()) {
        return;
    }
    selected_ = position;
    // Needed when select is called from code; after a click the button is already checked.
    // setChecked does not emit idClicked, so this does not call select again.
    if (segments_ && segments_->button(position)) {
        segments_->button(position)->setChecked(true);
    }
    setData(options_[position].payment.qrData);
    setTitle(titleFor(options_, position));
}
