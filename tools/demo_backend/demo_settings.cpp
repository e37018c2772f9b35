// Demo answers of the property's own settings: the administration page's save (kept in memory and reflected
// by GET /api/user/), a picture store on this server for logos and photos (upload address, the upload itself,
// reading the picture back, deleting it), the taxes (one not editable, one with a compound component) and the
// team members with their roles.
#include "demo_areas.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QUuid>

namespace {

// The mutex guards all the other members. Request handling and both hooks below take it before
// they touch any of them.
struct DemoSettingsState {
    QMutex mutex;
    QJsonObject saved;                  // the last PUT /api/user/org/ body
    QHash<QString, QByteArray> photos;  // by file name under /demo-files/photos/
    // The content type named when the upload address was requested, under the same file name as in
    // photos. It is known before the picture arrives, hence a map of its own.
    QHash<QString, QString> types;
    QJsonArray taxes;
    QJsonArray members;
    bool seeded = false;
};

// A single instance, created on the first call. It is handed out by reference because a QMutex
// cannot be copied and the callers must share one.
DemoSettingsState& demoSettingsState() {
    static DemoSettingsState state;
    return state;
}

// Each part is a component's name, its rate and whether it is compound. The record gets five slots
// however many parts are given, and parts past the fifth are ignored.
QJsonObject demoTaxRecord(int id, const QString& title, bool editable,
                          QList<std::tuple<QString, double, bool>> parts) {
    QJsonObject record{
        {QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("editable"), editable}};
    for (int i = 1; i <= 5; ++i) {
        // The keys count from 1 and the list from 0, hence i - 1. In "VAT + City levy", i = 2
        // reads the second part and writes a comp_2_rate of "5.00" with comp_2_compound true.
        const bool given = i <= parts.size();
        record.insert(QStringLiteral("comp_%1").arg(i), given ? std::get<0>(parts.at(i - 1)) : QString());
        record.insert(QStringLiteral("comp_%1_rate").arg(i),
                      QString::number(given ? std::get<1>(parts.at(i - 1)) : 0, 'f', 2));
        // The first component has nothing before it to compound on, so it gets no such key.
        if (i > 1) {
            record.insert(QStringLiteral("comp_%1_compound").arg(i), given && std::get<2>(parts.at(i - 1)));
        }
    }
    return record;
}

// The settings record has its own id, 100 above the member's: member 3 has settings 103. The role
// sits in there, not on the member itself.
QJsonObject demoMember(int id, const char* email, int role) {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("email"), QString::fromUtf8(email)},
        {QStringLiteral("settings"), QJsonObject{{QStringLiteral("id"), id + 100},
                                                 {QStringLiteral("role"), role},
                                                 {QStringLiteral("login_history"), QJsonArray{}}}}};
}

// Called with the mutex held.
void seedDemoSettings(DemoSettingsState& state) {
    // Requests and the essentials hook both call this, and whichever comes first fills the lists.
    // Later calls must leave them alone to keep changed taxes and roles.
    if (state.seeded) {
        return;
    }
    state.seeded = true;
    state.taxes = QJsonArray{
        demoTaxRecord(1, QStringLiteral("VAT"), false, {{QStringLiteral("VAT"), 7, false}}),
        demoTaxRecord(2, QStringLiteral("VAT 19%"), true, {{QStringLiteral("VAT"), 19, false}}),
        demoTaxRecord(3, QStringLiteral("VAT + City levy"), true,
                      {{QStringLiteral("VAT"), 7, false}, {QStringLiteral("City levy"), 5, true}}),
    };
    state.members = QJsonArray{
        demoMember(1, "owner@lakeside.example", 100), demoMember(2, "frontdesk@lakeside.example", 50),
        demoMember(3, "kitchen@lakeside.example", 40), demoMember(4, "housekeeping@lakeside.example", 20)};
}

// The stored record, with id 0 in the body replaced by the record's own.
QJsonObject demoTaxWithId(QJsonObject body, int id) {
    body.insert(QStringLiteral("id"), id);
    for (int i = 1; i <= 5; ++i) {
        const QString key = QStringLiteral("comp_%1_rate").arg(i);
        // Rates are stored as text with two decimals, like the seeded ones, and are read as JSON
        // numbers: 7.5 becomes "7.50". A missing rate, or one sent as text, becomes "0.00".
        body.insert(key, QString::number(body.value(key).toDouble(), 'f', 2));
    }
    return body;
}

// Addresses are built with this prefix, and the file name is whatever follows it, so the upload,
// read and delete branches must all use the same one.
const QString kPhotoPrefix = QStringLiteral("/demo-files/photos/");

// Uses the host the client itself called, so the addresses handed out lead back to this server on
// whatever port it listens.
QString demoSettingsOrigin(const RecordedRequest& request) {
    return QStringLiteral("http://") + QString::fromLatin1(request.header("Host"));
}

// The settings record names a few keys differently from the configuration.
QString configKeyOf(const QString& settingsKey) {
    static const QMap<QString, QString> renamed{
        {QStringLiteral("name_restaurant"), QStringLiteral("org_name_restaurant")},
        {QStringLiteral("room_checkin"), QStringLiteral("room_checkin_time")},
        {QStringLiteral("room_checkout"), QStringLiteral("room_checkout_time")},
        {QStringLiteral("invoice_num_prefix"), QStringLiteral("org_invoice_num_prefix")},
    };
    // A key that is not in the map is the same in both records and passes through unchanged.
    return renamed.value(settingsKey, settingsKey);
}

std::optional<ScriptedReply> demoSettingsAnswer(const RecordedRequest& request) {
    DemoSettingsState& state = demoSettingsState();
    const QString route = request.method + QLatin1Char(' ') + request.path;
    {
        // The lock must end with this block. The branches after it lock the same mutex again, and
        // a QMutex is not recursive, so holding it longer would make the thread wait for itself.
        QMutexLocker lock(&state.mutex);
        seedDemoSettings(state);
        if (route == QLatin1String("GET /api/tax/")) {
            return ScriptedReply::json(200, state.taxes);
        }
        if (route == QLatin1String("POST /api/tax/")) {
            // One above the highest id in use, or 1 for an empty list: with 1, 2 and 3 present the
            // new tax gets 4.
            int next = 1;
            for (const QJsonValue& tax : state.taxes) {
                next = qMax(next, tax.toObject().value(QStringLiteral("id")).toInt() + 1);
            }
            const QJsonObject stored = demoTaxWithId(request.json().toObject(), next);
            state.taxes.append(stored);
            return ScriptedReply::json(201, stored);
        }
        static const QRegularExpression taxPath(QStringLiteral("^/api/tax/(\\d+)/$"));
        if (const QRegularExpressionMatch match = taxPath.match(request.path);
            match.hasMatch() && request.method == QLatin1String("PUT")) {
            const int id = match.captured(1).toInt();
            for (int i = 0; i < state.taxes.size(); ++i) {
                if (state.taxes.at(i).toObject().value(QStringLiteral("id")).toInt() == id) {
                    // Tested before the body is read, so a fixed tax is refused whatever was sent.
                    // A record without the key counts as not editable.
                    if (!state.taxes.at(i).toObject().value(QStringLiteral("editable")).toBool()) {
                        return ScriptedReply::json(
                            400, QJsonObject{{QStringLiteral("detail"),
                                              QStringLiteral("This tax cannot be changed.")}});
                    }
                    QJsonObject stored = demoTaxWithId(request.json().toObject(), id);
                    // Set here rather than taken from the body: if the client left the flag out,
                    // the tax could not be changed a second time.
                    stored.insert(QStringLiteral("editable"), true);
                    state.taxes[i] = stored;
                    return ScriptedReply::json(200, stored);
                }
            }
            return ScriptedReply::json(404,
                                       QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
        }
        if (route == QLatin1String("GET /api/user/org-users/")) {
            return ScriptedReply::json(200, state.members);
        }
        static const QRegularExpression rolePath(QStringLiteral("^/api/user/org-users/(\\d+)/(\\d+)/$"));
        if (const QRegularExpressionMatch match = rolePath.match(request.path);
            match.hasMatch() && request.method == QLatin1String("PUT")) {
            const int id = match.captured(1).toInt();
            const int role = match.captured(2).toInt();
            // Comes before the search for the member, so role 100 gets a 403 even with an unknown
            // member id.
            if (role == 100) {
                return ScriptedReply::json(
                    403,
                    QJsonObject{{QStringLiteral("detail"), QStringLiteral("Admins are named by support.")}});
            }
            for (int i = 0; i < state.members.size(); ++i) {
                QJsonObject member = state.members.at(i).toObject();
                if (member.value(QStringLiteral("id")).toInt() == id) {
                    // Each level read from the JSON is a copy, so the change travels outwards: the
                    // role into settings, settings into the member, the member into the list. Skip
                    // one step and the old role stays.
                    QJsonObject settings = member.value(QStringLiteral("settings")).toObject();
                    settings.insert(QStringLiteral("role"), role);
                    member.insert(QStringLiteral("settings"), settings);
                    state.members[i] = member;
                    return ScriptedReply::json(
                        200, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Role changed.")}});
                }
            }
            return ScriptedReply::json(404,
                                       QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
        }
    }
    if (route == QLatin1String("PUT /api/user/org/")) {
        const QJsonObject body = request.json().toObject();
        QMutexLocker lock(&state.mutex);
        // Merged key by key, so saving one group of fields leaves those from earlier saves in
        // place. The reply holds only what was sent this time.
        for (auto it = body.begin(); it != body.end(); ++it) {
            state.saved.insert(it.key(), it.value());
        }
        return ScriptedReply::json(200, body);
    }
    if (route == QLatin1String("POST /api/user/photo-upload-url/")) {
        const QString contentType =
            request.json().toObject().value(QStringLiteral("content_type")).toString();
        // Only the extension is simplified: everything but PNG is named ".jpg", yet the exact
        // content type is remembered below and used when the picture is read.
        const QString extension =
            contentType == QLatin1String("image/png") ? QStringLiteral(".png") : QStringLiteral(".jpg");
        // The Id128 form is 32 hex digits without braces or dashes, so the name fits into an
        // address as it is, and two uploads do not collide.
        const QString name = QUuid::createUuid().toString(QUuid::Id128) + extension;
        const QString address = QString(demoSettingsOrigin(request) + kPhotoPrefix + name);
        {
            QMutexLocker lock(&state.mutex);
            // Stored now, because the upload itself keeps only the bytes.
            state.types.insert(name, contentType);
        }
        // The upload and the public address are the same; the request method decides whether the
        // picture is written or read. The key carries the file name under a shorter path.
        return ScriptedReply::json(
            200, QJsonObject{{QStringLiteral("upload_url"), address},
                             {QStringLiteral("key"), QString(QStringLiteral("photos/") + name)},
                             {QStringLiteral("public_url"), address}});
    }
    if (request.path.startsWith(kPhotoPrefix)) {
        const QString name = request.path.mid(kPhotoPrefix.size());
        QMutexLocker lock(&state.mutex);
        if (request.method == QLatin1String("PUT")) {
            // Stored under the name in the path, so a second upload to the same address replaces
            // the picture.
            state.photos.insert(name, request.body);
            return ScriptedReply::empty(200);
        }
        if (request.method == QLatin1String("GET")) {
            if (!state.photos.contains(name)) {
                return ScriptedReply::json(
                    404, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
            }
            // Filled by hand because the body is raw picture bytes, not JSON. A name without a
            // recorded content type is served as JPEG.
            ScriptedReply reply;
            reply.body = state.photos.value(name);
            reply.contentType = state.types.value(name, QStringLiteral("image/jpeg")).toLatin1();
            return reply;
        }
    }
    if (route == QLatin1String("DELETE /api/user/photo/")) {
        const QString url = request.json().toObject().value(QStringLiteral("url")).toString();
        // The prefix is looked up anywhere in the text, so a full address and a bare path both
        // work: what follows it, such as "a.png", is the name to remove. A url without the prefix
        // removes nothing and still gets a 200.
        const int at = url.indexOf(kPhotoPrefix);
        if (at >= 0) {
            QMutexLocker lock(&state.mutex);
            state.photos.remove(url.mid(at + kPhotoPrefix.size()));
        }
        return ScriptedReply::json(200, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Deleted.")}});
    }
    return std::nullopt;
}

const DemoArea demoSettingsArea(demoSettingsAnswer);

const DemoConfigArea demoSettingsConfig([](QJsonObject& config) {
    DemoSettingsState& state = demoSettingsState();
    QMutexLocker lock(&state.mutex);
    // Lays the saved values over the configuration under its own key names. Before the first save
    // the loop has nothing to do, and the configuration stays as it was handed in.
    for (auto it = state.saved.begin(); it != state.saved.end(); ++it) {
        config.insert(configKeyOf(it.key()), it.value());
    }
});

const DemoEssentialsArea demoSettingsLists([](QJsonObject& essentials) {
    DemoSettingsState& state = demoSettingsState();
    QMutexLocker lock(&state.mutex);
    // The essentials may be asked for before any request has reached demoSettingsAnswer(), and
    // without this call the taxes would be empty then.
    seedDemoSettings(state);
    essentials.insert(QStringLiteral("taxes"), state.taxes);
});

}  // namespace

// The payment gateway account (two gateways that take the property's currency, one that does not; the
// connected account kept in memory, never the keys themselves) and the booking link on Google, switched on
// but blocked.
namespace {

// Has a mutex of its own, so gateway requests do not wait for the settings above or the other way
// round.
struct DemoGatewayAccount {
    QMutex mutex;
    QJsonObject account;  // empty while nothing is connected
};

DemoGatewayAccount& demoGatewayAccount() {
    static DemoGatewayAccount account;
    return account;
}

// Describes one input of a gateway's form. The defaults give a required field without hint or
// prefix, so the calls below spell out only what differs.
QJsonObject demoGatewayField(const char* key, const char* label, const char* type, const char* hint = "",
                             const char* prefix = "", bool required = true) {
    return QJsonObject{{QStringLiteral("key"), QString::fromUtf8(key)},
                       {QStringLiteral("label"), QString::fromUtf8(label)},
                       {QStringLiteral("type"), QString::fromUtf8(type)},
                       {QStringLiteral("hint"), QString::fromUtf8(hint)},
                       {QStringLiteral("prefix"), QString::fromUtf8(prefix)},
                       {QStringLiteral("required"), required}};
}

// Builds the complete answer afresh for each reply; only the account varies. It reads the account
// by reference, so the caller must hold the mutex.
QJsonObject demoPaymentsState(const QJsonObject& account) {
    // Made apart from the gateway list because it needs its choices added to the keys that
    // demoGatewayField() sets.
    QJsonObject mode =
        demoGatewayField("mode", "Mode", "select", "Use test mode until your first real booking.");
    mode.insert(QStringLiteral("choices"),
                QJsonArray{QJsonObject{{QStringLiteral("value"), QStringLiteral("live")},
                                       {QStringLiteral("label"), QStringLiteral("Live")}},
                           QJsonObject{{QStringLiteral("value"), QStringLiteral("test")},
                                       {QStringLiteral("label"), QStringLiteral("Test")}}});
    const QJsonArray gateways{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("stripe")},
                    {QStringLiteral("label"), QStringLiteral("Stripe")},
                    {QStringLiteral("help_url"), QStringLiteral("https://dashboard.stripe.com/apikeys")},
                    {QStringLiteral("supported"), true},
                    {QStringLiteral("fields"),
                     QJsonArray{demoGatewayField("publishable_key", "Publishable key", "text", "", "pk_"),
                                demoGatewayField("secret_key", "Secret key", "secret",
                                                 "Found under Developers, API keys.", "sk_"),
                                demoGatewayField("statement_descriptor", "Show my name on card statements",
                                                 "toggle", "", "", false)}}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("paypal")},
                    {QStringLiteral("label"), QStringLiteral("PayPal")},
                    {QStringLiteral("supported"), true},
                    {QStringLiteral("fields"),
                     QJsonArray{demoGatewayField("client_id", "Client ID", "text"),
                                demoGatewayField("client_secret", "Client secret", "secret"), mode}}},
        QJsonObject{
            {QStringLiteral("name"), QStringLiteral("razorpay")},
            {QStringLiteral("label"), QStringLiteral("Razorpay")},
            {QStringLiteral("supported"), false},
            {QStringLiteral("fields"), QJsonArray{demoGatewayField("key_id", "Key ID", "text", "", "rzp_"),
                                                  demoGatewayField("key_secret", "Key secret", "secret")}}}};
    QJsonObject state{{QStringLiteral("currency"), QStringLiteral("EUR")},
                      {QStringLiteral("gateways"), gateways}};
    // While nothing is connected the key is missing rather than an empty object. A switched-off
    // account is still sent, with active false.
    if (!account.isEmpty()) {
        state.insert(QStringLiteral("account"), account);
    }
    return state;
}

std::optional<ScriptedReply> demoBookingChannelsAnswer(const RecordedRequest& request) {
    const QString route = request.method + QLatin1Char(' ') + request.path;
    // A fixed answer without stored state, so it is given before any lock is taken.
    if (route == QLatin1String("GET /api/google/status/")) {
        return ScriptedReply::json(
            200, QJsonObject{{QStringLiteral("enabled"), true},
                             {QStringLiteral("active"), false},
                             {QStringLiteral("live"), false},
                             {QStringLiteral("listed"), false},
                             {QStringLiteral("reason_codes"),
                              QJsonArray{QStringLiteral("no_pin"), QStringLiteral("not_listed")}}});
    }
    // Other paths leave here, before the mutex is taken.
    if (!request.path.startsWith(QLatin1String("/api/online-payments/"))) {
        return std::nullopt;
    }
    DemoGatewayAccount& demo = demoGatewayAccount();
    QMutexLocker lock(&demo.mutex);
    if (route == QLatin1String("GET /api/online-payments/")) {
        return ScriptedReply::json(200, demoPaymentsState(demo.account));
    }
    if (route == QLatin1String("DELETE /api/online-payments/")) {
        // Disconnecting clears only the active flag, so the label and the masked key can still be
        // shown. With nothing connected the account must stay empty, or the reply would carry one
        // that has nothing but this flag.
        if (!demo.account.isEmpty()) {
            demo.account.insert(QStringLiteral("active"), false);
        }
        return ScriptedReply::json(200, demoPaymentsState(demo.account));
    }
    if (route == QLatin1String("POST /api/online-payments/")) {
        const QJsonObject body = request.json().toObject();
        const QString gateway = body.value(QStringLiteral("gateway")).toString();
        const QJsonObject credentials = body.value(QStringLiteral("credentials")).toObject();
        // These two names are the gateways marked as supported in demoPaymentsState(); Razorpay is
        // listed there but refused here. A further gateway has to be added in both places, and to
        // the choices of key and label below.
        if (gateway != QLatin1String("stripe") && gateway != QLatin1String("paypal")) {
            return ScriptedReply::json(400, QJsonObject{{QStringLiteral("detail"),
                                                         QStringLiteral("This gateway is not available.")}});
        }
        // Only the last four characters of the first key are kept, as the real service shows them.
        const QString firstKey = gateway == QLatin1String("stripe")
                                     ? credentials.value(QStringLiteral("publishable_key")).toString()
                                     : credentials.value(QStringLiteral("client_id")).toString();
        // Replaces the whole account, so nothing of an earlier gateway is left and an inactive one
        // becomes active again. Of a key ending in 1234 only those four characters follow the
        // dots; a key shorter than four is shown whole.
        demo.account = QJsonObject{
            {QStringLiteral("label"),
             gateway == QLatin1String("stripe") ? QStringLiteral("Stripe") : QStringLiteral("PayPal")},
            {QStringLiteral("active"), true},
            {QStringLiteral("masked"),
             QJsonObject{{QStringLiteral("key"), QString(QStringLiteral("••••") + firstKey.right(4))}}},
            {QStringLiteral("last_error"), QString()}};
        return ScriptedReply::json(200, demoPaymentsState(demo.account));
    }
    return std::nullopt;
}

const DemoArea demoBookingChannelsArea(demoBookingChannelsAnswer);

}  // namespace
