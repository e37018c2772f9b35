/*
 * Keeps a text and its QR code in step: setData encodes once and asks for a repaint, and painting
 * renders the stored code at the widget's fixed side.
 */
#include "shared/ui/qr_code_view.h"

#include <QPainter>

QrCodeView::QrCodeView(const QString& data, int side, QWidget* parent) : QWidget(parent), side_(side) {
    setObjectName(QStringLiteral("qr_code"));
    setFixedSize(side, side);
    setData(data);
}

void QrCodeView::setData(const QString& data) {
    data_ = data;
    code_ = QrCode::encode(data);
    update();
}

QSize QrCodeView::sizeHint() const {
    return {side_, side_};
}

void QrCodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, code_.toImage(side_));
}
