#pragma once

#include "shared/ui/app_icons.h"

#include <QDialog>
#include <QUrl>

#include <optional>

// Why a getting-started step matters, shown before the step is started.
struct StepExplainer {
    QString title;
    QString body;
    QString actionLabel;
    std::optional<QUrl> imageUrl;
    bool showBookingPageLink = false;
    bool showWhatsApp = false;
};

// The explanation of one step: its picture, title, body, the booking page where it matters, and the buttons
// Cancel, optionally "WhatsApp us", and the step's own action. Accepted means: proceed with the step.
class StepExplainerDialog : public QDialog {
    Q_OBJECT
public:
    StepExplainerDialog(const StepExplainer& explainer, AppIcon icon, const QString& bookingPageUrl,
                        QWidget* parent = nullptr);

    static constexpr int kContentWidth = 420;
};
