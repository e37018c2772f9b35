/*
 * Reads an answer's object, taking a blank body as an empty one.
 */
#include "shared/service_answer.h"

QJsonObject mapAnswer(const HttpResponse& response) {
    if (response.data.isNull() && response.rawBody.trimmed().isEmpty()) {
        return {};
    }
    return response.object();
}
