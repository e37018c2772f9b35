#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// One picture of the gallery: a name (the PNG's file name), the size to render at and a builder.
struct GalleryPage {
    QString name;
    QSize size;
    std::function<QWidget*()> build;
};

std::vector<GalleryPage> galleryPages();

// The guest picker and the guest card.
QWidget* guestPickerPage();
QWidget* guestCardPage();

// The prepayments, security deposits and (locked) extras tabs with sample records.
QWidget* advancePaymentsPage();
QWidget* securityDepositsPage();
QWidget* reservationAddonsPage();

// The palette and font of the application's theme, for rendering outside the application.
void applyGalleryTheme();
