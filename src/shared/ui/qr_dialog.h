#pragma once

#include <QDialog>

class QrCodeView;
class QLabel;

// Shows a web address as a QR code, with a row that opens it in the browser. A switcher (for example a choice
// between payment options) may sit under the title and change the address with setData; extra content
// (sharing rows) may follow the browser row.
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
    QrCodeView* code_;
    QLabel* title_;
};
