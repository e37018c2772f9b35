// GCC 12 destroys some temporaries of a full-expression that holds a co_await twice: a braced aggregate and
// a lambda's copied captures (a guest captured by value freed the texts a list still showed). The client
// builds such a value in a statement of its own; these tests keep it that way.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <functional>

#include "test_helpers.h"

namespace {

// The text with comments blanked and the insides of string and character literals blanked, lines kept.
QString codeOnly(const QString& source) {
    QString out = source;
    const qsizetype n = source.size();
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            if (out[i] != QLatin1Char('\n')) {
                out[i] = QLatin1Char(' ');
            }
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        if (QStringView(source).mid(i, 2) == QLatin1String("//")) {
            qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (QStringView(source).mid(i, 2) == QLatin1String("/*")) {
            qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (QStringView(source).mid(i, 2) == QLatin1String("R\"")) {
            const qsizetype open = source.indexOf(QLatin1Char('('), i + 2);
            const QString closing = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
            qsizetype end = source.indexOf(closing, open);
            end = end < 0 ? n : end + closing.size();
            blank(i + 2, end - 1);
            i = end;
        } else if (c == QLatin1Char('\'') && i > 0 && source[i - 1].isDigit() && i + 1 < n &&
                   source[i + 1].isDigit()) {
            ++i;  // a digit separator
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = i + 1;
            while (end < n && source[end] != c) {
                end += source[end] == QLatin1Char('\\') ? 2 : 1;
            }
            blank(i + 1, end);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

bool isOpening(QChar c) {
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{');
}

bool isClosing(QChar c) {
    return c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
}

// The statement or condition around the co_await at the position: back to the enclosing bracket or the end of
// the statement before, forward to the end of this one.
QString fullExpressionAround(const QString& code, qsizetype at, qsizetype length) {
    qsizetype start = at - 1;
    for (int depth = 0; start >= 0; --start) {
        const QChar c = code[start];
        if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            // A brace that closes a block ends the statement before; one that closes a braced list is part of
            // this expression, followed by an operator, a comma or a bracket.
            const QString after = code.mid(start + 1, 40).trimmed();
            if (depth == 0 &&
                (after.isEmpty() || after[0].isLetterOrNumber() || after[0] == QLatin1Char('_') ||
                 after[0] == QLatin1Char('{') || after[0] == QLatin1Char('}'))) {
                break;
            }
            ++depth;
        } else if (isOpening(c)) {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == QLatin1Char(';') && depth == 0) {
            break;
        }
    }
    qsizetype end = at + length;
    for (int depth = 0; end < code.size(); ++end) {
        const QChar c = code[end];
        if (isOpening(c)) {
            ++depth;
        } else if (isClosing(c)) {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == QLatin1Char(';') && depth == 0) {
            break;
        }
    }
    return code.mid(start + 1, end - start - 1);
}

// The body of the lambda whose introducer ends before the position: its own statements, not part of the
// expression around it. Returns the position of its opening brace and the one after its closing brace.
QPair<qsizetype, qsizetype> lambdaBody(const QString& expression, qsizetype from) {
    int depth = 0;
    qsizetype open = from;
    for (; open < expression.size(); ++open) {
        const QChar c = expression[open];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char('{') && depth == 0) {
            break;
        }
    }
    qsizetype close = open;
    for (depth = 0; close < expression.size(); ++close) {
        if (expression[close] == QLatin1Char('{')) {
            ++depth;
        } else if (expression[close] == QLatin1Char('}') && --depth == 0) {
            return {open, close + 1};
        }
    }
    return {open, expression.size()};
}

// What in the expression GCC 12 may destroy twice: a lambda copying a capture, or a braced temporary.
QStringList unsafeTemporaries(QString expression) {
    static const QRegularExpression lambda(QStringLiteral(R"(\[([^\[\]]*)\]\s*(\(|\{|mutable))"));
    static const QRegularExpression braced(QStringLiteral(R"(([\w>]|[(,])\s*\{(\s*\})?)"));
    QStringList found;
    for (auto match = lambda.match(expression); match.hasMatch();
         match = lambda.match(expression, match.capturedEnd(1))) {
        for (const QString& capture : match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = capture.trimmed();
            if (name != QLatin1String("this") && !name.startsWith(QLatin1Char('&'))) {
                found.append(QStringLiteral("lambda capturing %1").arg(name));
            }
        }
        const auto [open, close] = lambdaBody(expression, match.capturedEnd(1) + 1);
        expression.replace(open, close - open, QString(close - open, QLatin1Char(' ')));
    }
    for (const QRegularExpressionMatch& match : braced.globalMatch(expression)) {
        // An empty pair only default-constructs a parameter such as an empty query.
        if (match.captured(2).isEmpty()) {
            found.append(QStringLiteral("braced temporary"));
        }
    }
    return found;
}

QStringList findingsIn(const QString& source) {
    static const QRegularExpression coAwait(QStringLiteral(R"(\bco_await\b)"));
    static const QRegularExpression operatorBefore(QStringLiteral(R"(operator\s*$)"));
    const QString code = codeOnly(source);
    QStringList findings;
    for (const QRegularExpressionMatch& match : coAwait.globalMatch(code)) {
        const qsizetype before = std::max<qsizetype>(0, match.capturedStart() - 40);
        if (operatorBefore.match(code.mid(before, match.capturedStart() - before)).hasMatch()) {
            continue;
        }
        const QString expression = fullExpressionAround(code, match.capturedStart(), match.capturedLength());
        for (const QString& what : unsafeTemporaries(expression)) {
            const qsizetype line = QStringView(code).left(match.capturedStart()).count(QLatin1Char('\n')) + 1;
            findings.append(QStringLiteral("%1: %2 in \"%3\"").arg(line).arg(what, expression.simplified()));
        }
    }
    return findings;
}

TEST(CoroutineOperands, TheScanFindsTheShapesGcc12DestroysTwiceAndPassesTheirNamedForms) {
    const QList<QPair<QString, int>> cases{
        {"const QVariant result = co_await navigator->push([guest] { return new GuestForm(guest); });", 1},
        {"co_await navigator->push([id] { return new GuestBookingHistory(id); });", 1},
        {"auto picked = co_await pickDateRange(\n    this, {helpText, first, last, range_});", 1},
        {"co_await StaffService::create(StaffIn{name, role, pin});", 1},
        {"const int total = sum(Totals{a, b}, co_await fetch());", 1},
        {"if (co_await confirm(Options{.title = title})) {\n}", 1},
        {"co_await work([processor = std::move(p)](int x) mutable { return x; });", 1},
        {"const Completer<QVariant> closed = navigator->push([guest] { return new GuestForm(guest); });\n"
         "const QVariant result = co_await closed;",
         0},
        {"const StaffIn staff{name, role, pin};\nco_await StaffService::create(staff);", 0},
        {"co_await reloadList(list, fetch(), [this](QList<Room> rooms) { rooms_ = rooms; });", 0},
        {"co_await client.get(path, {}, extraFor(origin));", 0},
        {"co_await run([&done] { done = true; });", 0},
        {"co_await run([this]() -> QString { return QString{}; }, [] { return Totals{1, 2}; });", 0},
        {"// co_await push([guest] { return form(guest); });\nauto text = \"co_await f({a, b})\";", 0},
        {"Awaiter operator co_await() const { return Awaiter{state_}; }", 0},
        {"co_await chain[i]->onRequest(request);", 0},
        {"const qint64 big = 20'000;\nco_await wait(big);", 0},
    };
    for (const auto& [source, expected] : cases) {
        EXPECT_EQ(findingsIn(source).size(), expected) << source.toStdString();
    }
}

TEST(CoroutineOperands, NoCoroutineOfTheClientHoldsSuchATemporaryInACoAwait) {
    const QString root = QDir(QStringLiteral(DOVREL_TEST_DATA_DIR "/../../src")).absolutePath();
    ASSERT_TRUE(QDir(root).exists()) << root.toStdString();
    QStringList findings;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (const QString& finding : findingsIn(QString::fromUtf8(file.readAll()))) {
            findings.append(QDir(root).relativeFilePath(path) + QLatin1Char(':') + finding);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

// Counts the copies alive, so a second destruction of one shows as a negative count.
struct Counted {
    static inline int alive = 0;
    QString text;
    explicit Counted(QString value) : text(std::move(value)) { ++alive; }
    Counted(const Counted& other) : text(other.text) { ++alive; }
    Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
};

struct CountedOptions {
    Counted label;
    int size = 0;
};

QCoro::Task<QString> labelOf(CountedOptions options) {
    co_return options.label.text;
}

QCoro::Task<QString> callFactory(std::function<QString()> factory) {
    co_return factory();
}

TEST(CoroutineOperands, TheNamedFormsDestroyEveryCopyOnce) {
    Counted::alive = 0;
    auto run = []() -> QCoro::Task<QString> {
        const Counted guest(QStringLiteral("Lukas Meyer"));
        const CountedOptions options{guest, 2};
        const QString first = co_await labelOf(options);
        QCoro::Task<QString> calling = callFactory([guest] { return guest.text; });
        const QString second = co_await calling;
        co_return first + QLatin1Char('|') + second;
    };
    EXPECT_EQ(await(run()), "Lukas Meyer|Lukas Meyer");
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
