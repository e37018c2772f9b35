#include "screen_audit.h"
#include "shared/ui/elided_line.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Each case builds one small window with one fault, or the same window without it.
struct AuditCase {
    const char* name;
    std::function<void(QWidget*)> build;
    QList<ScreenAuditCheck> expected;
};

QList<ScreenAuditCheck> checksOf(const QList<ScreenAuditFinding>& findings) {
    QList<ScreenAuditCheck> checks;
    for (const ScreenAuditFinding& finding : findings) {
        if (!checks.contains(finding.check)) {
            checks.append(finding.check);
        }
    }
    return checks;
}

QLabel* labelIn(QWidget* window, const QString& text, int width) {
    auto* label = new QLabel(text, window);
    label->setGeometry(10, 10, width, 24);
    return label;
}

// A label in a scrolling list 100 px high, with the list scrolled so that its top is `hidden` px above the
// list's top edge.
QLabel* scrolledLabel(QWidget* window, int hidden) {
    auto* area = new QScrollArea(window);
    area->setGeometry(10, 10, 300, 100);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->resize(280, 400);
    auto* label = labelIn(content, QStringLiteral("Supplier 11"), 200);
    label->move(10, 100);
    area->setWidget(content);
    area->verticalScrollBar()->setValue(100 + hidden);
    return label;
}

// A drawn scene, as a chart is, with one text in it.
void sceneWithText(QWidget* window, const QString& text) {
    auto* view = new QGraphicsView(window);
    view->setGeometry(10, 10, 300, 150);
    auto* scene = new QGraphicsScene(0, 0, 280, 130, view);
    scene->addSimpleText(text)->setPos(20, 100);
    view->setScene(scene);
}

TEST(ScreenAuditChecks, EachFaultIsFoundAndItsSoundFormPasses) {
    const QString longText = QStringLiteral("Auto Assign Room");
    const QList<AuditCase> cases{
        {"label cut", [&](QWidget* w) { labelIn(w, longText, 40); }, {ScreenAuditCheck::textFit}},
        {"label that fits", [&](QWidget* w) { labelIn(w, longText, 300); }, {}},
        {"label elided with its text as tooltip",
         [&](QWidget* w) { elideLabel(labelIn(w, longText, 40)); },
         {}},
        {"button cut at both ends",
         [&](QWidget* w) {
             auto* button = new QPushButton(longText, w);
             button->setGeometry(10, 10, 60, 30);
         },
         {ScreenAuditCheck::textFit}},
        {"button too low for its two lines",
         [](QWidget* w) {
             auto* button = new QPushButton(QStringLiteral("Generate invoice\n€220.00 due"), w);
             button->setGeometry(10, 10, 260, 30);
         },
         {ScreenAuditCheck::textFit}},
        {"child partly outside its parent",
         [&](QWidget* w) {
             auto* box = new QWidget(w);
             box->setGeometry(0, 0, 100, 40);
             labelIn(box, QStringLiteral("Hi"), 200);
         },
         {ScreenAuditCheck::outside}},
        {"floating button over a field",
         [](QWidget* w) {
             auto* layout = new QVBoxLayout(w);
             auto* field = new QLineEdit;
             layout->addWidget(field);
             layout->addStretch();
             auto* floating = new QPushButton(QStringLiteral("New"), w);
             floating->setGeometry(0, 0, 120, 120);
         },
         {ScreenAuditCheck::outside}},
        {"pale text",
         [&](QWidget* w) { labelIn(w, QStringLiteral("Due"), 200)->setStyleSheet("color: #C8C8C8;"); },
         {ScreenAuditCheck::contrast}},
        {"text cut to a sliver by a scroll area's edge",
         [](QWidget* w) {
             auto* area = new QScrollArea(w);
             area->setGeometry(0, 0, 400, 100);
             area->setFrameShape(QFrame::NoFrame);
             auto* content = new QWidget;
             content->resize(380, 300);
             auto* label = new QLabel(QStringLiteral("Checked In"), content);
             label->setGeometry(10, 97, 200, 24);
             area->setWidget(content);
         },
         {}},
        {"pale text half scrolled out of view",
         [](QWidget* w) {
             auto* area = new QScrollArea(w);
             area->setGeometry(0, 0, 400, 100);
             area->setFrameShape(QFrame::NoFrame);
             auto* content = new QWidget;
             content->resize(380, 300);
             auto* label = new QLabel(QStringLiteral("Checked In"), content);
             label->setStyleSheet("color: #C8C8C8; font-size: 20px;");
             label->setGeometry(10, 60, 200, 60);
             area->setWidget(content);
         },
         {ScreenAuditCheck::contrast}},
        {"text on a dark fill in the same hue",
         [](QWidget* w) {
             auto* button = new QPushButton(QStringLiteral("Refresh"), w);
             button->setStyleSheet("QPushButton { background: #4A148C; color: #00796B; border: none; }");
             button->setGeometry(10, 10, 200, 36);
         },
         {ScreenAuditCheck::contrast}},
        {"pale text in a list",
         [](QWidget* w) { scrolledLabel(w, 0)->setStyleSheet("color: #C8C8C8;"); },
         {ScreenAuditCheck::contrast}},
        {"text scrolled nearly out of its list", [](QWidget* w) { scrolledLabel(w, 21); }, {}},
        {"chart label cut to an ellipsis",
         [](QWidget* w) { sceneWithText(w, QStringLiteral("1\u2026")); },
         {ScreenAuditCheck::textFit}},
        {"chart label whole", [](QWidget* w) { sceneWithText(w, QStringLiteral("12/16")); }, {}},
        {"ampersand read as a mnemonic",
         [](QWidget* w) { new QPushButton(QStringLiteral("Bed & Breakfast"), w); },
         {ScreenAuditCheck::mnemonic}},
        {"ampersand escaped", [](QWidget* w) { new QPushButton(QStringLiteral("Bed && Breakfast"), w); }, {}},
    };
    for (const AuditCase& c : cases) {
        auto window = std::make_unique<QWidget>();
        window->setStyleSheet("QWidget { background: white; color: black; }");
        window->resize(400, 200);
        c.build(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QList<ScreenAuditFinding> findings = auditScreen(window.get(), {.exemptions = {}});
        EXPECT_EQ(checksOf(findings), c.expected) << c.name << "\n" << describeFindings(findings).toStdString();
    }
}

TEST(ScreenAuditChecks, AWindowBelowItsLayoutsMinimumAndAShortDropDownListAreFound) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tall = new QWidget;
    tall->setMinimumHeight(300);
    layout->addWidget(tall);
    auto* combo = new QComboBox;
    for (int i = 0; i < 12; ++i) {
        combo->addItem(QStringLiteral("Item %1").arg(i));
    }
    layout->addWidget(combo);
    window.show();
    window.setMinimumSize(0, 0);
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.resize(300, 93);
    QApplication::processEvents();
    EXPECT_EQ(checksOf(findingsOf(auditScreen(&window, {.exemptions = {}}), ScreenAuditCheck::windowSize)),
              QList<ScreenAuditCheck>{ScreenAuditCheck::windowSize});

    window.resize(300, 400);
    combo->setStyleSheet("QComboBox QAbstractItemView { max-height: 50px; }");
    combo->showPopup();
    combo->view()->window()->setFixedHeight(50);
    QApplication::processEvents();
    const QList<ScreenAuditFinding> findings = auditScreen(&window, {.exemptions = {}});
    EXPECT_EQ(checksOf(findings), QList<ScreenAuditCheck>{ScreenAuditCheck::textFit})
        << describeFindings(findings).toStdString();
    combo->hidePopup();
}

TEST(ScreenAuditChecks, ContrastRatiosFollowTheWcagFormula) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(QColor("#777777"), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(QColor("#00796B"), QColor("#4A148C")), 2.23, 0.01);
}

}  // namespace
