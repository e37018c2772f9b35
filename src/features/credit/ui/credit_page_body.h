#pragma once

#include "shared/docs_page.h"
#include "shared/message_type.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QProgressBar;
class QPushButton;
class QStackedWidget;

// The property's country for money on the credit pages, "US" while no configuration is held.
QString creditMoneyCountry(const QWidget* context);

// What a credit page shows in place of an empty table: a title over an explanation, with the help links of
// the credit accounts.
QWidget* creditEmptyNotice(MessageType type, const QString& title, const QString& body, const QString& name);

// The body of the credit pages: the full-page indicator of a first load, the load-failed notice, or the
// page's content with a thin running bar while a quiet reload (Refresh, F5, return from another page) runs.
// Loads are numbered: when reloads overlap, only the answer of the latest one is applied.
class CreditPageBody : public QWidget {
    Q_OBJECT
public:
    using Reload = std::function<void(bool showLoading)>;

    CreditPageBody(QWidget* content, DocsPage docsPage, Reload reload, QWidget* parent = nullptr);

    // Starts a load and returns its number; with the indicator the content gives way to it.
    int startLoad(bool showLoading);
    bool isLatest(int load) const { return load == latestLoad_; }
    // The latest load ended: with its content shown, or with the error notice.
    void showContent();
    void showFailed();

    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }

    // The app bar's Refresh button; F5 on the page does the same.
    QPushButton* refreshButton() const { return refreshButton_; }

    // Runs one load: the answer when it succeeded and no later load started meanwhile, none otherwise (a
    // failure shows the error notice; the page shows the answer, then calls showContent). The fetch must not
    // own anything that needs destroying (a function, or a lambda holding plain values).
    template <typename T, typename Fetch>
    QCoro::Task<std::optional<T>> load(bool showLoading, Fetch fetch);

private:
    QStackedWidget* stack_;
    QWidget* progress_;
    QWidget* failedHolder_;
    QWidget* content_;
    QProgressBar* reloading_;
    QPushButton* refreshButton_;
    DocsPage docsPage_;
    Reload reload_;
    int latestLoad_ = 0;
    bool loading_ = false;
    bool failed_ = false;
};

template <typename T, typename Fetch>
QCoro::Task<std::optional<T>> CreditPageBody::load(bool showLoading, Fetch fetch) {
    const int number = startLoad(showLoading);
    QPointer<CreditPageBody> self(this);
    std::optional<T> answer;
    try {
        answer = co_await fetch();
    } catch (...) {
        // Any failure, an unreadable answer included, is a failed load.
    }
    if (!self || !isLatest(number)) {
        co_return std::nullopt;
    }
    if (!answer) {
        showFailed();
    }
    co_return answer;
}
