// The demo's staff administration (the roster as the property manages it: roles, deactivation, temporary
// PINs) and the in-app feedback the client sends.
#include "demo_areas.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>

#include <optional>

namespace {

// The PIN's digits are not kept, only when it was set and whether it must be changed. An empty
// pinSetAt means the member has no PIN.
struct Member {
    qint64 id = 0;
    QString name;
    qint64 role = 0;
    bool isActive = true;
    std::optional<QDateTime> pinSetAt;
    bool pinMustChange = false;
};

// Kept in memory for the life of the process and shared by the handlers below. nextId starts at 4
// because the seeded members take ids 1 to 3.
struct Staff {
    QList<Member> members;
    qint64 nextId = 4;
    qint64 nextFeedbackId = 1;
};

// Seeded on the first call; later calls return a reference to the same object, so what one request
// changes the next one sees.
Staff& staff() {
    static Staff s = [] {
        // The seeded PIN dates hang on this moment: set 40, 37 (40 less 3) and 30 (40 less 10)
        // days before the first call.
        const QDateTime set = QDateTime::currentDateTimeUtc().addDays(-40);
        Staff seeded;
        seeded.members = {{1, QStringLiteral("Maya Fernando"), 100, true, set, false},
                          {2, QStringLiteral("Leo Brandt"), 60, true, set.addDays(3), false},
                          {3, QStringLiteral("Ana Costa"), 40, true, set.addDays(10), true}};
        return seeded;
    }();
    return s;
}

// pin_set_at is a JSON null without a PIN, and has_pin is read from the same optional, so the two
// cannot disagree.
QJsonObject memberJson(const Member& member) {
    return QJsonObject{{QStringLiteral("id"), member.id},
                       {QStringLiteral("name"), member.name},
                       {QStringLiteral("role"), member.role},
                       {QStringLiteral("is_active"), member.isActive},
                       {QStringLiteral("pin_set_at"),
                        member.pinSetAt ? QJsonValue(member.pinSetAt->toString(Qt::ISODate)) : QJsonValue()},
                       {QStringLiteral("pin_must_change"), member.pinMustChange},
                       {QStringLiteral("has_pin"), member.pinSetAt.has_value()}};
}

ScriptedReply refused(const QString& text) {
    return ScriptedReply::json(400, QJsonObject{{QStringLiteral("detail"), text}});
}

// Must arrive as a JSON string: a number could not carry the leading zero of a PIN such as 012345.
bool isPin(const QJsonValue& value) {
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    return value.isString() && sixDigits.match(value.toString()).hasMatch();
}

// The pointer goes into the shared list, so use it before anything is appended, which may move the
// members. Null for an unknown id.
Member* memberById(qint64 id) {
    for (Member& member : staff().members) {
        if (member.id == id) {
            return &member;
        }
    }
    return nullptr;
}

// The first failed check answers with a 400, before an id is taken, so a refused request leaves no
// gap in the ids.
std::optional<ScriptedReply> createMember(const QJsonObject& body) {
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty()) {
        return refused(QStringLiteral("Name is required."));
    }
    if (!body.value(QStringLiteral("role")).isDouble()) {
        return refused(QStringLiteral("Role is required."));
    }
    if (!isPin(body.value(QStringLiteral("temporary_pin")))) {
        return refused(QStringLiteral("The PIN must be exactly six digits."));
    }
    // The values are matched to Member's fields by position; a field added in the middle of Member
    // shifts them. The last one makes the new member change the temporary PIN.
    Member member{staff().nextId++,
                  name,
                  body.value(QStringLiteral("role")).toInteger(),
                  true,
                  QDateTime::currentDateTimeUtc(),
                  true};
    staff().members.append(member);
    return ScriptedReply::json(201, memberJson(member));
}

// One member's address: PUT and DELETE on /api/staff/manage/<id>/, POST on .../<id>/reset-pin/.
std::optional<ScriptedReply> answerMember(const RecordedRequest& request) {
    // For /api/staff/manage/2/reset-pin/ the first group is 2 and the second is filled; without
    // the suffix the second is empty.
    static const QRegularExpression address(QStringLiteral("^/api/staff/manage/(\\d+)/(reset-pin/)?$"));
    const QRegularExpressionMatch match = address.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // A number too large for 64 bits converts to 0, which is no member's id, so it ends in the 404
    // below.
    Member* member = memberById(match.captured(1).toLongLong());
    const bool resetPin = !match.captured(2).isEmpty();
    if (!member) {
        return ScriptedReply::json(404,
                                   QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
    }
    const QJsonObject body = request.json().toObject();
    if (resetPin && request.method == QLatin1String("POST")) {
        if (!isPin(body.value(QStringLiteral("pin")))) {
            return refused(QStringLiteral("The PIN must be exactly six digits."));
        }
        member->pinSetAt = QDateTime::currentDateTimeUtc();
        member->pinMustChange = true;
        return ScriptedReply::json(200, memberJson(*member));
    }
    // An absent name leaves the old one in place, while the role is needed in each PUT.
    if (!resetPin && request.method == QLatin1String("PUT")) {
        if (body.contains(QStringLiteral("name"))) {
            const QString name = body.value(QStringLiteral("name")).toString().trimmed();
            if (name.isEmpty()) {
                return refused(QStringLiteral("Name may not be blank."));
            }
            member->name = name;
        }
        if (!body.value(QStringLiteral("role")).isDouble()) {
            return refused(QStringLiteral("Role is required."));
        }
        member->role = body.value(QStringLiteral("role")).toInteger();
        return ScriptedReply::json(200, memberJson(*member));
    }
    if (!resetPin && request.method == QLatin1String("DELETE")) {
        // Deactivated, not removed: the member's past work keeps their name.
        member->isActive = false;
        return ScriptedReply::empty(204);
    }
    // A known member, but a method this address does not serve, such as GET.
    return std::nullopt;
}

std::optional<ScriptedReply> answerFeedback(const RecordedRequest& request) {
    const QJsonObject body = request.json().toObject();
    const QJsonValue score = body.value(QStringLiteral("score"));
    // toInteger gives 0 for a number with a fraction, so 4.5 is refused like 0 or 6.
    if (!score.isDouble() || score.toInteger() < 1 || score.toInteger() > 5) {
        return refused(QStringLiteral("Score must be between 1 and 5."));
    }
    // The reply echoes the body, with the id replacing one the client may have sent. The feedback
    // itself is not kept; only the counter moves.
    QJsonObject stored = body;
    stored.insert(QStringLiteral("id"), staff().nextFeedbackId++);
    return ScriptedReply::json(201, stored);
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("POST /api/user/app-feedback/")) {
        return answerFeedback(request);
    }
    if (route == QLatin1String("GET /api/staff/manage/")) {
        QJsonArray list;
        for (const Member& member : staff().members) {
            list.append(memberJson(member));
        }
        return ScriptedReply::json(200, list);
    }
    if (route == QLatin1String("POST /api/staff/manage/")) {
        return createMember(request.json().toObject());
    }
    // Other methods on the bare list address also land here, but the pattern in answerMember needs
    // digits, so they get no answer.
    if (request.path.startsWith(QLatin1String("/api/staff/manage/"))) {
        return answerMember(request);
    }
    return std::nullopt;
}

const DemoArea staffManagement(&answer);

}  // namespace
