#pragma once

#include "shared/qr_code.h"

#include <QWidget>

// Draws the QR code of a text as a square picture; redrawn whenever the text changes.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(const QString& data = {}, int side = 280, QWidget* parent = nullptr);

    void setData(const QString& data);
    QString data() const { return data_; }
    const QrCode& code() const { return code_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString data_;
    QrCode code_;
    int side_;
};
