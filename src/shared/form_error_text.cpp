#include "shared/form_error_text.h"

#include "build_settings.h"
#include "http_client.h"

#include <QJsonObject>

QString formErrorText(std::exception_ptr error) {
    const QString apology =
        QStringLiteral(
            "We're sorry \u2014 an unexpected error occurred. Check if an update is available in the "
            "PlayStore/AppStore. If it's still unresolved, please send an email to %1.")
            .arg(QString::fromUtf8(dovrel::build::supportEmail));
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& httpError) {
        if (httpError.response && httpError.response->data.isObject()) {
            const QJsonValue detail = httpError.response->data.toObject().value(QStringLiteral("detail"));
            if (detail.isString()) {
                return detail.toString();
            }
        }
        return apology;
    } catch (...) {
        return apology;
    }
}
