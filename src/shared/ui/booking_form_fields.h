#pragma once

#include "shared/ui/form_field.h"

#include <QDateTime>
#include <QList>

class FormState;
class QComboBox;
class QDateTimeEdit;
class QLabel;

// The room of a booking edit: the rooms free for the stay, shown by their names; its caption tells whether
// the list is loading, failed, empty or how many rooms it offers. Its value is the room id, null for none.
class BookingRoomField : public FormField {
    Q_OBJECT
public:
    BookingRoomField(FormState* form, const QString& name, QWidget* parent = nullptr);
    QComboBox* comboBox() const { return combo_; }
    QString caption() const;
    // Rooms as (id, text); the chosen room stays chosen when it is among them.
    void setRooms(const QList<std::pair<qint64, QString>>& rooms, const QString& caption, bool enabled);
    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool hasError) override;

private:
    QLabel* caption_;
    QComboBox* combo_;
    std::optional<qint64> chosen_;
};

// A date and a time in one field, shown as the locale's medium date and hours and minutes.
class BookingDateTimeField : public FormField {
    Q_OBJECT
public:
    BookingDateTimeField(FormState* form, const QString& name, const QString& label, const QDateTime& initial,
                         QWidget* parent = nullptr);
    QDateTimeEdit* editor() const { return edit_; }
    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool hasError) override;

private:
    QDateTimeEdit* edit_;
};

// Escape leaves a pushed form page without a result, unless a submit is running.
void closeFormPageOnEscape(QWidget* page, FormState* form);
