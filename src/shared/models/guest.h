#pragma once

#include "core/json_reader.h"
#include "core/ordered_json.h"
#include "core/simdjson_reader.h"
#include "shared/models/party.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A hotel guest: the party with the personal data plus identity document, nationality, loyalty tier,
// notes and tags. Guests compare by identity only, so there is no equality.
class Guest {
public:
    Party party;
    qint64 id = 0;
    std::optional<qint64> idCardType;
    std::optional<QString> idCardNumber;
    std::optional<QString> nationality;  // country code
    std::optional<QDateTime> dob;
    qint64 loyaltyTier = 0;
    QString notes;
    QString foodAllergies;
    QString specialRequests;
    QList<qint64> tags;  // tag ids
    // Set by the identity-document component after an upload or removal; never written.
    bool hasIdDocFront = false;
    bool hasIdDocBack = false;

    static Guest fromJson(const QJsonObject& object);
    static Guest fromReader(const json::ObjectReader& object);
    static Guest fromReader(const json::FastObject& object);
    OrderedJsonObject toJson() const;

    bool hasProfileNotes() const;
    // "-" without a date of birth, otherwise the long US English date ("May 1, 1990").
    QString dobDisplay() const;
    QString toString() const;
};
