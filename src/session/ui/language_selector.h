#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>

#include <optional>

// Lets the user choose the language of the application's texts or follow the operating system. The choice
// goes to the session state, which stores it and switches the language; the dialog stores nothing itself.
class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(QWidget* parent = nullptr);

    struct Choice {
        std::optional<QString> code;  // nothing: follow the operating system
        QString nativeName;           // the language named in itself, the same in every language of the texts
    };
    // The rows in their order.
    static const QList<Choice>& choices();

    // The most the content takes: 320 wide, 60 % of the window's height.
    static constexpr int kContentWidth = 320;
    static constexpr double kMaxHeightShare = 0.6;

private:
    void choose(const std::optional<QString>& code);
};

// Opens the language dialog; completes when it closes.
QCoro::Task<> showLanguageDialog(QWidget* context);
