/*
 * Builds the cards of the finance report: the net headline with its two pills, donut cards, a cash
 * table by payment method and a strip of stat chips. Data runs one way, from the figures given to
 * a constructor through the money formatter into labels, and no code here changes those figures
 * later. New data or another country therefore needs new widgets. After construction only two
 * resize handlers do any work: one shrinks an amount's font to its width, the other moves a chip's
 * icon beside or above its text.
 */
#include "features/reports/ui/finance_cards.h"
#include "features/reports/ui/report_page_support.h"

#include "core/currency.h"
#include "core/utilities.h"
#include "session/user_config.h"
#include "shared/ui/chart_module.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/lazy_module.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The amounts on these cards are all formatted here, so a change to the arguments shows in the
// headline, pills, donuts, chips and table alike.
QString wholeMoney(const QString& country, Money amount) {
    return formatCurrency(country, true, 0, amount);
}

QFont moneyFont() {
    QFont font = themeFont(TextRole::titleMedium);
    font.setBold(true);
    return font;
}

// Small bold capitals with a little letter spacing, in the secondary colour.
QLabel* capsLabel(const QString& text, double spacing = 0.4) {
    // The label stores the capitals themselves, so code that measures its text gets the width that
    // is really drawn.
    QLabel* label = plainLabel(text.toUpper());
    QFont font = themeFont(TextRole::bodySmall);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    label->setFont(font);
    label->setStyleSheet(reportSecondaryStyle());
    return label;
}

// A one-line amount shrunk to fit its width: it asks for its whole size at its own font and, given less,
// draws in a smaller font, never cut.
class FittedLabel : public QLabel {
public:
    // The font passed in is kept in font_ as the full size, because the widget's own font may
    // later be a shrunken one.
    FittedLabel(const QString& text, const QFont& font) : QLabel(text), font_(font) {
        // Amounts carry the currency text of the settings.
        setTextFormat(Qt::PlainText);
        setFont(font_);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    // Measures with font_, not with the current font. Otherwise a shrunken label would ask for
    // less room and could stay small after its parent grew again. The 2 extra pixels are slack,
    // and resizeEvent has to add the same amount to agree on when the text fits.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font_);
        return QSize(metrics.horizontalAdvance(text()) + 2, metrics.height()) +
               QSize(contentsMargins().left() + contentsMargins().right(),
                     contentsMargins().top() + contentsMargins().bottom());
    }
    // A minimum width of 1 lets a layout squeeze the label as far as it likes, and the font then
    // follows. The height stays that of the full font.
    QSize minimumSizeHint() const override { return {1, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const int whole = QFontMetrics(font_).horizontalAdvance(text()) + 2;
        const int room = contentsRect().width();
        // Each pass starts again from the full font, so the label grows back when room returns and
        // rounding does not build up over many resizes.
        QFont fitted = font_;
        // With no width at all the full font is kept, since scaling by zero would say nothing
        // useful.
        if (room < whole && room > 0) {
            // A font set in points reports a pixel size of -1, so the size is taken, and later
            // written back, in the unit the font uses.
            const double size = font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF();
            // Rounds down so that the text errs on the small side: size 52 with 200 pixels of room
            // for a text of 300 gives 34.67, so 34. The result does not go below 1, as Qt rejects
            // sizes of zero or less.
            const double scaled = std::max(1.0, std::floor(size * room / whole));
            if (font_.pixelSize() > 0) {
                fitted.setPixelSize(static_cast<int>(scaled));
            } else {
                fitted.setPointSizeF(scaled);
            }
        }
        // Setting a font triggers a new layout, so it is done only on a real change; a resize that
        // leaves the font alone ends here.
        if (fitted != font()) {
            setFont(fitted);
        }
    }

private:
    QFont font_;
};

// Gives a see-through version of a hex colour as style sheet text; an opacity of 0.12 lets most of
// the background show through.
QString tint(const QString& color, double opacity) {
    QColor tinted = financeHexColor(color);
    tinted.setAlphaF(opacity);
    return cssColor(tinted);
}

QLabel* arrowIcon(bool upward, const QString& color) {
    auto* icon = new QLabel(upward ? QStringLiteral("\u2191") : QStringLiteral("\u2193"));
    QFont font = themeFont(TextRole::bodyMedium);
    font.setBold(true);
    icon->setFont(font);
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return icon;
}

QWidget* legendRow(const FinanceSlice& slice, Money total, const QString& country) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("finance_legend_row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    auto* square = new QFrame;
    square->setFixedSize(10, 10);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(slice.color));
    layout->addWidget(square);
    // One line, cut with an ellipsis (whole in its tooltip) but never below its first word.
    QLabel* label = new ElidedLine(slice.label);
    // The ignored width keeps a long slice name from widening the card. Together with the stretch
    // of 1, the label takes what the square, share and amount leave over.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(label, 1);
    auto* share = new QLabel(QStringLiteral("%1%").arg(financeSharePercent(slice.value, total)));
    share->setFont(themeFont(TextRole::bodySmall));
    share->setStyleSheet(reportSecondaryStyle());
    layout->addWidget(share);
    QLabel* value = plainLabel(wholeMoney(country, slice.value));
    QFont font = themeFont(TextRole::bodyMedium);
    font.setWeight(QFont::DemiBold);
    value->setFont(font);
    layout->addWidget(value);
    return row;
}

// Stacks the chart and the total in the same grid cell, so that the total lies in the middle of
// the ring.
QWidget* donut(const QList<FinanceSlice>& slices, Money total, const QString& country) {
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    DonutChartSpec spec;
    for (const FinanceSlice& slice : slices) {
        spec.slices.append(
            {.label = slice.label, .value = slice.value.toDouble(), .color = financeHexColor(slice.color)});
    }
    spec.borderColor = themeColor(ColorRole::surface);
    const auto make = lazyModuleFunction<MakeDonutChartFunction>(chartModuleName, makeDonutChartSymbol);
    // Without the chart the total still stands in the middle; the note goes under it.
    QWidget* view = make ? make(spec) : chartUnavailableNote(150, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(view, 0, 0);
    auto* centre = new QWidget;
    // The total covers the chart, so without this attribute it would catch the mouse and the chart
    // below would get no hover events.
    centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(centre);
    column->setSpacing(0);
    // Equal stretches above and below hold the caption and amount at the middle height.
    column->addStretch(1);
    auto* caption = new QLabel(QStringLiteral("TOTAL"));
    QFont small = themeFont(TextRole::bodySmall);
    small.setPixelSize(10);
    caption->setFont(small);
    caption->setStyleSheet(reportSecondaryStyle());
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    QLabel* amount = plainLabel(wholeMoney(country, total));
    amount->setObjectName(QStringLiteral("finance_donut_total"));
    amount->setFont(moneyFont());
    amount->setAlignment(Qt::AlignCenter);
    column->addWidget(amount);
    column->addStretch(1);
    // Added after the chart, so it is drawn on top of it; the reverse order would put the chart
    // over the total.
    grid->addWidget(centre, 0, 0);
    return holder;
}

// The sign is dropped for the test only, so that an amount and its negative are judged alike,
// while the printed amount keeps its sign.
QString amountOrDash(const QString& country, Money amount) {
    return belowHalfCent(amount.abs()) ? QStringLiteral("\u2014") : wholeMoney(country, amount);
}

// A stat chip's content: the icon tile beside the texts, or above them when the chip is too narrow for the
// label on one line beside the tile (three chips a row next to the side menu).
class StatChipContent : public QWidget {
public:
    // Starts with the tile beside the texts; resizeEvent then picks the direction from the real
    // width. The caller fills the layout through row().
    StatChipContent() : row_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(12);
    }

    QBoxLayout* row() const { return row_; }
    // The pointers are read again on each resize, so the labels must live as long as this widget.
    // statChip passes labels that end up as its children.
    void setWidest(QList<QLabel*> labels) { widest_ = std::move(labels); }

    // The narrow form's minimum: the chip can always give way down to it.
    QSize minimumSizeHint() const override {
        // Takes the widest item instead of the sum that a side-by-side layout would report. With a
        // tile of 34 and texts needing at least 60, the minimum is 60, not 106. A larger minimum
        // would keep the chip from ever getting narrow enough to switch to the stacked form.
        int width = 0;
        for (int index = 0; index < row_->count(); ++index) {
            width = std::max(width, row_->itemAt(index)->minimumSize().width());
        }
        return {width, QWidget::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        int textWidth = 0;
        // Measures each label as a single line in its current font, even if it is allowed to wrap.
        for (const QLabel* label : widest_) {
            textWidth = std::max(textWidth, label->fontMetrics().horizontalAdvance(label->text()));
        }
        // With a text 80 wide and a spacing of 12, the tile stays beside it from a width of 34 +
        // 12 + 80 = 126; at 125 it moves above.
        const int besideWidth = kTile + row_->spacing() + textWidth;
        row_->setDirection(width() >= besideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        QWidget::resizeEvent(event);
    }

private:
    // Must equal the fixed tile size set in statChip, or the switch would come at the wrong width.
    static constexpr int kTile = 34;
    QBoxLayout* row_;
    QList<QLabel*> widest_;
};

// Makes one chip, a section card around a tile and three texts. The card is renamed at the end,
// which does not cost it its border, because its style goes by class.
QWidget* statChip(const QString& glyph, const char* color, const QString& label, const QString& value,
                  const QString& caption) {
    auto* content = new StatChipContent;
    QBoxLayout* row = content->row();
    auto* tile = new QLabel(glyph);
    tile->setAlignment(Qt::AlignCenter);
    tile->setFixedSize(34, 34);
    QFont iconFont = themeFont(TextRole::titleMedium);
    iconFont.setPixelSize(18);
    tile->setFont(iconFont);
    tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;")
                            .arg(QLatin1String(color), tint(QString::fromLatin1(color), 0.12)));
    row->addWidget(tile, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* caps = capsLabel(label);
    caps->setWordWrap(true);
    column->addWidget(caps);
    QLabel* amount = plainLabel(value);
    amount->setFont(moneyFont());
    column->addWidget(amount);
    // The caption below is left out on purpose: it may wrap, so a long one should not force the
    // tile above the texts.
    content->setWidest({caps, amount});
    QLabel* note = plainLabel(caption);
    note->setWordWrap(true);
    note->setFont(themeFont(TextRole::bodySmall));
    note->setStyleSheet(reportSecondaryStyle());
    column->addWidget(note);
    column->addStretch(1);
    // The labels in the column have no parent until now; adding the column to the row makes them
    // children of the content widget.
    row->addLayout(column, 1);
    auto* card = new FinanceSectionCard(content);
    card->setObjectName(QStringLiteral("finance_stat_chip"));
    return card;
}

}  // namespace

// Skips the first character and reads the next six as hex, then sets full opacity: "#1a2b3c"
// becomes 0xff1a2b3c. Text that is not a hex number reads as 0 and so gives opaque black, not an
// invalid colour.
QColor financeHexColor(const QString& text) {
    return QColor::fromRgba(0xFF000000u | text.mid(1, 6).toUInt(nullptr, 16));
}

QLabel* financeCardTitle(const QString& text) {
    QLabel* title = capsLabel(text, 0.6);
    title->setObjectName(QStringLiteral("finance_card_title"));
    return title;
}

// Takes over the child: adding it to the layout makes the card its parent, so it is deleted with
// the card.
FinanceSectionCard::FinanceSectionCard(QWidget* child, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("finance_section_card"));
    setAttribute(Qt::WA_StyledBackground);
    QColor border = themeColor(ColorRole::outlineVariant);
    border.setAlphaF(0.5);
    // The rule selects by class, which keeps the border off the labels inside, still matches after
    // an object name is changed, and covers subclasses such as the donut card.
    setStyleSheet(
        QStringLiteral("FinanceSectionCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(themeColorName(ColorRole::surface), cssColor(border)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(child);
}

FinanceHeroCard::FinanceHeroCard(const FinanceData& data, const QString& country, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("finance_hero_card"));
    const Money net = data.netProfit;
    // One colour, chosen by the sign of the net, serves both the headline and the sentence under
    // it.
    const QString color =
        QString::fromLatin1(net.isNegative() ? finance_colors::moneyOut : finance_colors::moneyIn);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QFont big = themeFont(TextRole::headlineLarge);
    big.setPixelSize(52);
    big.setBold(true);
    // 52 pixels is the upper limit; in a narrow window the label draws a long amount smaller
    // instead of cutting it.
    auto* headline = new FittedLabel(wholeMoney(country, net), big);
    headline->setObjectName(QStringLiteral("finance_net_headline"));
    headline->setAlignment(Qt::AlignCenter);
    headline->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    column->addWidget(headline);
    // The sentence already says that more was spent, so a loss is given without its sign: a net of
    // -300 reads as 300.
    QLabel* words = plainLabel(
        net.isNegative()
            ? QStringLiteral("You spent %1 more than you earned").arg(wholeMoney(country, net.abs()))
            : QStringLiteral("You earned more than you spent"));
    words->setObjectName(QStringLiteral("finance_net_words"));
    words->setAlignment(Qt::AlignCenter);
    words->setWordWrap(true);
    words->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    column->addWidget(words);
    // Without tax the line is left out altogether. With it, a net of 1000 and a tax of 120 leave
    // 880 as the second figure.
    if (data.aggregate.tax.isPositive()) {
        QLabel* tax = plainLabel(
            QStringLiteral("%1 of this is tax you'll remit - about %2 is truly yours")
                .arg(wholeMoney(country, data.aggregate.tax), wholeMoney(country, net - data.aggregate.tax)));
        tax->setObjectName(QStringLiteral("finance_tax_line"));
        tax->setAlignment(Qt::AlignCenter);
        tax->setWordWrap(true);
        tax->setFont(themeFont(TextRole::bodySmall));
        tax->setStyleSheet(reportSecondaryStyle());
        column->addWidget(tax);
    }
    // Both pills have a stretch of 1, so they share the width equally whatever the length of their
    // amounts.
    auto* pills = new QHBoxLayout;
    pills->setSpacing(12);
    pills->addWidget(new FinanceMoneyPill(QStringLiteral("Money in"), data.totalRevenue, country,
                                          QString::fromLatin1(finance_colors::moneyIn), true),
                     1);
    pills->addWidget(new FinanceMoneyPill(QStringLiteral("Money out"), data.totalExpenses, country,
                                          QString::fromLatin1(finance_colors::moneyOut), false),
                     1);
    column->addLayout(pills);
}

FinanceMoneyPill::FinanceMoneyPill(const QString& label, Money amount, const QString& country,
                                   const QString& color, bool upward, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("finance_money_pill"));
    setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, so the tint does not spread to the labels inside. Renaming
    // the pill means changing this text too, or the background is lost.
    setStyleSheet(QStringLiteral("#finance_money_pill { background: %1; border-radius: 10px; }")
                      .arg(tint(color, 0.08)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(arrowIcon(upward, color), 0, Qt::AlignTop);
    // Two pills beside the cashflow card in a narrow window: the label breaks between its words.
    QLabel* caps = capsLabel(label);
    caps->setWordWrap(true);
    top->addWidget(caps, 1);
    column->addLayout(top);
    // A fitted label asks for a minimum width of only 1, so a large amount cannot push the other
    // pill aside.
    auto* value = new FittedLabel(wholeMoney(country, amount), themeFont(TextRole::headlineSmall));
    value->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    column->addWidget(value);
}

FinanceDonutCard::FinanceDonutCard(const QString& title, Money total, const QList<FinanceSlice>& slices,
                                   const QString& country, QWidget* parent)
    : FinanceSectionCard(new QWidget, parent) {
    // Fetches the empty widget handed to the base constructor, which is the only child at this
    // point. Keep this line ahead of any code that adds children to the card, as the search takes
    // the first match.
    auto* content = findChild<QWidget*>();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(financeCardTitle(title));
    // Without slices neither the chart nor the legend is built, and a note of fixed minimum height
    // keeps the card from collapsing.
    if (slices.isEmpty()) {
        auto* nothing = new QLabel(QStringLiteral("Nothing here yet"));
        nothing->setAlignment(Qt::AlignCenter);
        nothing->setStyleSheet(reportSecondaryStyle());
        nothing->setMinimumHeight(80);
        column->addWidget(nothing);
    } else {
        // The ring, its centre and the legend get the same slices and total, so colours and shares
        // agree.
        column->addWidget(donut(slices, total, country));
        for (const FinanceSlice& slice : slices) {
            column->addWidget(legendRow(slice, total, country));
        }
    }
    // Keeps the content at the top when the card is made taller than it needs.
    column->addStretch(1);
}

FinanceCashPositionCard::FinanceCashPositionCard(const FinanceData& data, const UserConfig& config,
                                                 const QString& country, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("finance_cash_position"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(financeCardTitle(QStringLiteral("Cash position")));
    const QList<FinanceCashRow> rows = financeCashRows(data, config);
    // Leaves before the grid is made, so an empty report shows the title and this note, with no
    // bare headers.
    if (rows.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No payments recorded."));
        none->setStyleSheet(reportSecondaryStyle());
        column->addWidget(none);
        return;
    }
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Shares of 13: with 1300 pixels to divide, the method column gets 400 and each amount column
    // 300. The list must keep one entry for each header below.
    const QList<int> stretch{4, 3, 3, 3};
    for (int i = 0; i < stretch.size(); ++i) {
        grid->setColumnStretch(i, stretch.at(i));
    }
    const QStringList headers{QStringLiteral("Method"), QStringLiteral("In"), QStringLiteral("Out"),
                              QStringLiteral("Net")};
    for (int i = 0; i < headers.size(); ++i) {
        QLabel* header = capsLabel(headers.at(i), 0.3);
        // The method name is on the left and the amounts on the right, matching the cells under
        // them.
        header->setAlignment(i == 0 ? Qt::AlignLeft : Qt::AlignRight);
        grid->addWidget(header, 0, i);
    }
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    grid->addWidget(divider, 1, 0, 1, 4);
    const QString dash = themeColorName(ColorRole::outline);
    // Row 0 holds the headers and row 1 the divider, so the figures start at row 2.
    int line = 2;
    for (const FinanceCashRow& row : rows) {
        QLabel* label = plainLabel(row.label);
        label->setObjectName(QStringLiteral("finance_cash_row_label"));
        // A long method name does not widen its column; the stretch shares decide the width.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(label, line, 0);
        // Captures by reference, which is fine because it is called only within this pass of the
        // loop.
        const auto amount = [&](Money value, const char* color) {
            QLabel* cell = plainLabel(amountOrDash(country, value));
            cell->setFont(cell->font());
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Uses the same test as amountOrDash, so a dash is always in the muted colour and a
            // figure in its own. Change both together.
            cell->setStyleSheet(QStringLiteral("color: %1;")
                                    .arg(belowHalfCent(value.abs()) ? dash : QString::fromLatin1(color)));
            return cell;
        };
        grid->addWidget(amount(row.moneyIn, finance_colors::moneyIn), line, 1);
        grid->addWidget(amount(row.moneyOut, finance_colors::moneyOut), line, 2);
        // The net is formatted directly, so it shows a figure even in a row where both other
        // amounts are dashes.
        QLabel* net = plainLabel(wholeMoney(country, row.net()));
        QFont bold = net->font();
        bold.setBold(true);
        net->setFont(bold);
        net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        net->setStyleSheet(QStringLiteral("color: %1;")
                               .arg(QLatin1String(row.net().isNegative() ? finance_colors::moneyOut
                                                                         : finance_colors::moneyIn)));
        grid->addWidget(net, line, 3);
        ++line;
    }
    column->addLayout(grid);
}

FinanceToCollectStrip::FinanceToCollectStrip(const FinanceData& data, const QString& country, int windowWidth,
                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("finance_to_collect"));
    // The order matters, since the slots below refer to chips by their index in this list. The
    // chips have no parent until the grid takes them.
    const QList<QWidget*> chips{
        statChip(
            QStringLiteral("\u2630"), finance_colors::unsettled, QStringLiteral("Unsettled"),
            wholeMoney(country, data.totalUnsettledAmount),
            financeCountText(data.totalUnsettledInvoices, QStringLiteral("bill"), QStringLiteral("bills")) +
                QStringLiteral(" owed to you")),
        statChip(QStringLiteral("\u25A3"), finance_colors::net, QStringLiteral("Advances held"),
                 wholeMoney(country, data.advanceDepositsAmountSum),
                 financeCountText(data.totalAdvanceDeposits, QStringLiteral("deposit"),
                                  QStringLiteral("deposits")) +
                     QStringLiteral(" in hand")),
        statChip(QStringLiteral("\u2713"), finance_colors::moneyIn, QStringLiteral("Received"),
                 wholeMoney(country, data.totalMoneyReceived), QStringLiteral("Money actually collected")),
        statChip(QStringLiteral("\u2302"), finance_colors::other, QStringLiteral("Tax collected"),
                 wholeMoney(country, data.aggregate.tax),
                 QStringLiteral("Payable to govt \u2014 not profit"))};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    // The width is read once, here, so the arrangement does not follow a later resize by itself;
    // another number of columns needs a new strip.
    const QList<QList<int>> rows = responsiveRowSlots(static_cast<int>(chips.size()), windowWidth, {2, 3, 4});
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            // Comes before the slot test so that a blank slot still claims its share of the width.
            // In a row with slots 3 and -1, chip 3 keeps to its own column and does not spread
            // over the empty one.
            grid->setColumnStretch(c, 1);
            if (rows.at(r).at(c) >= 0) {
                grid->addWidget(chips.at(rows.at(r).at(c)), r, c);
            }
        }
    }
}
