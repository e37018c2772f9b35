#pragma once

#include <QPushButton>

// A push button whose text, when the button is given less room than the text needs, ends in an ellipsis
// instead of being clipped at both ends; the whole text then becomes its tooltip, unless its owner set one.
// It still asks for the room of its whole text. The text is shown as typed ("&" included).
class ElidedButton : public QPushButton {
    Q_OBJECT
public:
    explicit ElidedButton(const QString& text, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }
    // A tooltip of the owner's, kept whether or not the text is cut.
    void setOwnToolTip(const QString& toolTip);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize hintFor(const QString& text) const;
    int textRoom() const;
    void updateShown();

    QString fullText_;
    QString ownToolTip_;
};
