#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// A collapsible group of fields in a rounded box. Its fields stay alive while it is closed, so their values
// are still validated and submitted.
class FormExpansionTile : public QWidget {
    Q_OBJECT
public:
    FormExpansionTile(const QString& title, const QString& subtitle, bool initiallyExpanded,
                      const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

    void addChild(QWidget* child);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* header_;
    QLabel* arrow_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    bool expanded_ = false;
};
