#pragma once

#include "test_backend.h"

#include <optional>

// Scripts the answers of a small demo property: any e-mail address and the code "123456" sign in.
void installDemoProperty(TestBackend& backend);
// The demo property's answer to one request; none where it has no answer (the backend's fallback serves it).
std::optional<ScriptedReply> demoAnswer(const RecordedRequest& request);

// The essentials lists of the demo property (rooms, room types, halls ...).
class QJsonObject;
QJsonObject demoEssentials();
