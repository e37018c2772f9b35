#include "shared/backend_error.h"

#include "build_settings.h"
#include "core/http_client.h"
#include "shared/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace {

struct FallbackTexts {
    QString generic;
    QString connection;
};

QString supportEmail() {
    return QString::fromUtf8(dovrel::build::supportEmail);
}

// Reads the top-level keys of a JSON object text in the order they were written (QJsonObject sorts them).
// Gives nothing when the text is not a well-formed object.
class KeyOrderScanner {
public:
    explicit KeyOrderScanner(const QByteArray& text) : text_(text) {}

    std::optional<QStringList> keys() {
        if (text_.startsWith("\xEF\xBB\xBF")) {
            pos_ = 3;
        }
        if (!consume('{')) {
            return std::nullopt;
        }
        QStringList keys;
        if (consume('}')) {
            return keys;
        }
        do {
            const std::optional<QString> key = readKey();
            if (!key || !consume(':') || !skipValue()) {
                return std::nullopt;
            }
            keys.append(*key);
        } while (consume(','));
        if (!consume('}')) {
            return std::nullopt;
        }
        return keys;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool consume(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Moves past a string that starts at the current position; false when it is not closed.
    bool skipString() {
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] == '\\') {
                ++pos_;
            } else if (text_[pos_] == '"') {
                ++pos_;
                return true;
            }
        }
        return false;
    }

    std::optional<QString> readKey() {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            return std::nullopt;
        }
        const qsizetype start = pos_;
        if (!skipString()) {
            return std::nullopt;
        }
        // Let the JSON reader decode the escapes of the key.
        const QByteArray wrapped = '[' + text_.mid(start, pos_ - start) + ']';
        const QJsonDocument document = QJsonDocument::fromJson(wrapped);
        if (!document.isArray() || !document.array().at(0).isString()) {
            return std::nullopt;
        }
        return document.array().at(0).toString();
    }

    bool skipValue() {
        skipBlanks();
        int depth = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                if (!skipString()) {
                    return false;
                }
                if (depth == 0) {
                    return true;
                }
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) {
                    return true;
                }
                if (--depth == 0) {
                    ++pos_;
                    return true;
                }
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
                return true;
            }
            ++pos_;
        }
        return depth == 0;
    }

    const QByteArray& text_;
    qsizetype pos_ = 0;
};

// The body's keys in the order of the answer; keys the raw text does not show (a body built in code) follow
// in the object's own order.
QStringList keysInAnswerOrder(const QJsonObject& body, const QByteArray& rawBody) {
    QStringList ordered;
    if (const std::optional<QStringList> scanned = KeyOrderScanner(rawBody).keys()) {
        for (const QString& key : *scanned) {
            if (body.contains(key) && !ordered.contains(key)) {
                ordered.append(key);
            }
        }
    }
    for (const QString& key : body.keys()) {
        if (!ordered.contains(key)) {
            ordered.append(key);
        }
    }
    return ordered;
}

bool isPresentList(const QJsonValue& value) {
    return value.isArray();
}

QStringList messagesOfErrorsList(const QJsonArray& errors) {
    QStringList messages;
    for (const QJsonValue& item : errors) {
        const QJsonValue message = item.toObject().value(QStringLiteral("message"));
        if (item.isObject() && !message.isNull() && !message.isUndefined()) {
            messages.append(jsonValueText(message));
        }
    }
    return messages;
}

QStringList textsOf(const QJsonArray& items) {
    QStringList texts;
    for (const QJsonValue& item : items) {
        if (!item.isNull()) {
            texts.append(jsonValueText(item));
        }
    }
    return texts;
}

QStringList fieldMessages(const QJsonObject& body, const QByteArray& rawBody) {
    QStringList lines;
    for (const QString& key : keysInAnswerOrder(body, rawBody)) {
        const QJsonValue value = body.value(key);
        if (!value.isArray() || value.toArray().isEmpty()) {
            continue;
        }
        QStringList items;
        for (const QJsonValue& item : value.toArray()) {
            items.append(jsonValueText(item));
        }
        const QString field = key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
        lines.append(field + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }
    return lines;
}

// Exactly one rule runs, the first whose key fits; a rule that finds nothing does not hand over to the next.
QString _extractBackendErrorMessage(const QJsonObject& body, const QByteArray& rawBody) {
    QStringList messages;
    const QJsonValue errors = body.value(QStringLiteral("errors"));
    const QJsonValue nonFieldErrors = body.value(QStringLiteral("non_field_errors"));
    const QJsonValue detail = body.value(QStringLiteral("detail"));
    if (isPresentList(errors)) {
        messages = messagesOfErrorsList(errors.toArray());
    } else if (isPresentList(nonFieldErrors)) {
        messages = textsOf(nonFieldErrors.toArray());
    } else if (detail.isString()) {
        messages.append(detail.toString());
    } else {
        messages = fieldMessages(body, rawBody);
    }
    return messages.isEmpty() ? emptyBodyErrorText() : messages.join(QLatin1Char('\n'));
}

bool isConnectionFailure(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::connectionTimeout:
        case HttpErrorKind::sendTimeout:
        case HttpErrorKind::receiveTimeout:
        case HttpErrorKind::connectionError:
            return true;
        case HttpErrorKind::badResponse:
        case HttpErrorKind::cancel:
        case HttpErrorKind::unknown:
            break;
    }
    return false;
}

QString errorText(const std::exception& error, const FallbackTexts& texts) {
    const auto* httpError = dynamic_cast<const HttpError*>(&error);
    if (!httpError) {
        return texts.generic;
    }
    if (isConnectionFailure(httpError->kind)) {
        return texts.connection;
    }
    if (httpError->response && httpError->response->data.isObject()) {
        return _extractBackendErrorMessage(httpError->response->data.toObject(),
                                           httpError->response->rawBody);
    }
    return texts.generic;
}

QString errorText(const std::exception_ptr& error, const FallbackTexts& texts) {
    if (!error) {
        return texts.generic;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return errorText(caught, texts);
    } catch (...) {
        return texts.generic;
    }
}

FallbackTexts formTexts() {
    return {genericErrorText(), connectionErrorText()};
}

FallbackTexts signUpTexts() {
    return {signUpGenericErrorText(), signUpConnectionErrorText()};
}

}  // namespace

QString genericErrorText() {
    return QStringLiteral(
               "We're sorry \u2014 an unexpected error occurred. Check if an update is available in the "
               "PlayStore/AppStore. If it's still unresolved, please send an email to ") +
           supportEmail() + QLatin1Char('.');
}

QString connectionErrorText() {
    return QStringLiteral(
               "We're having trouble connecting. Please check your internet connection and try again. Check "
               "if an "
               "update is available in the PlayStore/AppStore. If it's still unresolved, please send an "
               "email to ") +
           supportEmail() + QLatin1Char('.');
}

QString reloadAppErrorText() {
    return QStringLiteral(
               "Please try restarting or reloading the app in a few minutes. If the issue persists, don't "
               "hesitate to contact us at ") +
           supportEmail() + QStringLiteral(" for assistance.");
}

QString emptyBodyErrorText() {
    return QStringLiteral("An unexpected error occurred. Please try again.");
}

QString signUpGenericErrorText() {
    return QStringLiteral("Something went wrong during sign-up. Please check your details and try again.");
}

QString signUpConnectionErrorText() {
    return QStringLiteral(
        "We're having trouble connecting. Please check your internet connection and try again.");
}

QString backendFormError(const std::exception_ptr& error) {
    return errorText(error, formTexts());
}

QString backendFormError(const std::exception& error) {
    return errorText(error, formTexts());
}

QString errorFromAllauthHeadless(const std::exception_ptr& error) {
    return errorText(error, signUpTexts());
}

QString errorFromAllauthHeadless(const std::exception& error) {
    return errorText(error, signUpTexts());
}
