#include "demo_property.h"

#include "test_backend.h"

#include <QJsonObject>

void installDemoProperty(TestBackend& backend) {
    // Until the session screens exist, the demo only answers that nobody is signed in.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"),
               ScriptedReply::json(401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not signed in.")}}));
}
