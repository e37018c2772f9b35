#pragma once

#include <QCoro/QCoroTask>

class QWidget;
struct BoardDayList;
struct BoardDayListHooks;
struct BookingFormPresets;

// Plugs the areas into each other's seams at start-up: the board opens the new-booking form and the folio
// screen and shows the getting-started help; the booking screen opens the folio screen and the booking edit
// form and shows the folio card, extras, room service and stock; the folio screen shows the money and invoice
// tabs, adds bookings and notifies the guest; the restaurant order shows its invoice; the search opens table
// orders with the order itself; the night audit opens folios on the folio screen and shows a closed day's
// report figures; the hall booking shows the guest card and picker, its extras, prepayments and invoice; the
// restaurant shows the getting-started help and asks for feedback; an invoice's settlement adds a credit
// company; the folio and booking screens show the guest card and the tag rows, the guest card its tags, and
// the booking forms the guest picker and the feedback prompt; the board's list view shows the day list. Each
// area works without it (tests use their own stand-ins), so the wiring lives here rather than in the areas.
void installFeatureConnections();
// Restores every seam's stand-in.
void uninstallFeatureConnections();

// The board's new-booking button: the new-booking form with the board's presets.
QCoro::Task<> openBoardBookingForm(QWidget* board, BookingFormPresets presets);
// The board's list view: the day list, fed by the board.
BoardDayList boardDayList(BoardDayListHooks hooks);
