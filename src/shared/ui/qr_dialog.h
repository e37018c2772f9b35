#pragma once

#include <QDialog>

class QrCodeView;
class QLabel;
class ListTileArrowed;

// Shows a web address as a QR code, with a row that opens it in the browser. A switcher (for example a choice
// between payment options) may sit under the title and change the address with setData; extra content
// (sharing rows) may follow the browser row. A text that is not a web address (a UPI or SEPA payment code) is
// only shown as a code, with a note that it cannot be opened here.
class QrDialog : public QDialog {
    Q_OBJECT
public:
    QrDialog(const QString& data, const QString& title, QWidget* switcher = nullptr, QWidget* extra = nullptr,
             QWidget* parent = nullptr);

    QString data() const;
    void setData(const QString& data);
    void setTitle(const QString& title);

    static constexpr int kMaxWidth = 400;

private:
    void updateBrowserRow();

    QrCodeView* code_;
    QLabel* title_;
    ListTileArrowed* browser_;
    QLabel* notWebAddress_;
};
