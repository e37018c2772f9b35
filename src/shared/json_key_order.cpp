/*
 * Recovers the order in which keys stand in a JSON text, which QJsonObject loses because it keeps
 * its keys sorted. A recursive scanner walks the bytes once and builds a tree of nodes for objects
 * and lists, with null pointers in place of scalars. JsonKeyOrder then wraps one node of that
 * tree: child and element step down in parallel with the parsed values, and orderedKeys applies
 * the recorded order to a parsed object. A text that fails to scan gives an empty order, not an
 * error.
 */
#include "shared/json_key_order.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>

#include <optional>

// An object fills keys and children, a list fills elements. A scalar is stored as a null pointer,
// so list indexes still match those of the parsed array.
struct JsonKeyOrder::Node {
    QStringList keys;
    QHash<QString, std::shared_ptr<const Node>> children;
    QList<std::shared_ptr<const Node>> elements;
};

namespace {

using Node = JsonKeyOrder::Node;

// Deeper texts are refused rather than risk the stack; the JSON reader refuses them as well.
constexpr int maxDepth = 512;

// A single pass over the text that records the keys of every object and the nodes of nested objects and
// lists. Values themselves are skipped: the JSON reader has read them already.
class KeyOrderScanner {
public:
    explicit KeyOrderScanner(const QByteArray& text) : text_(text) {}

    // The root value's node (none for a scalar); false when the text is not well-formed.
    bool scan(std::shared_ptr<const Node>& root) {
        // Skips a UTF-8 byte order mark, which would otherwise be taken for the start of a scalar.
        if (text_.startsWith("\xEF\xBB\xBF")) {
            pos_ = 3;
        }
        if (!readValue(root, 0)) {
            return false;
        }
        skipBlanks();
        // Anything but blanks after the root value makes the scan fail.
        return pos_ == text_.size();
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // Blanks are skipped even when the character does not match, so after a false result the
    // position may have moved, but only past blanks.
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
        // The first increment steps over the opening quote. A backslash skips the byte after it,
        // so an escaped quote does not end the string. Comparing single bytes works because UTF-8
        // never uses these two values inside a longer character.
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
        const QByteArray quoted = text_.mid(start, pos_ - start);
        // Without escapes the bytes between the quotes are the key itself, which spares a parser
        // run for ordinary keys.
        if (!quoted.contains('\\')) {
            return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
        }
        // Let the JSON reader decode the escapes of the key.
        const QJsonDocument document = QJsonDocument::fromJson('[' + quoted + ']');
        if (!document.isArray() || !document.array().at(0).isString()) {
            return std::nullopt;
        }
        return document.array().at(0).toString();
    }

    bool readObject(std::shared_ptr<const Node>& out, int depth) {
        auto node = std::make_shared<Node>();
        ++pos_;
        // The empty object is handled ahead of the loop, which demands a key each time round; that
        // is also why a comma before the closing brace fails.
        if (!consume('}')) {
            do {
                const std::optional<QString> key = readKey();
                std::shared_ptr<const Node> child;
                if (!key || !consume(':') || !readValue(child, depth + 1)) {
                    return false;
                }
                // A repeated key keeps its first place but takes the node of its last value:
                // {"a":1,"b":2,"a":{}} gives the order a, b, with the empty object as a's child.
                if (!node->keys.contains(*key)) {
                    node->keys.append(*key);
                }
                node->children.insert(*key, child);
            } while (consume(','));
            if (!consume('}')) {
                return false;
            }
        }
        out = node;
        return true;
    }

    bool readArray(std::shared_ptr<const Node>& out, int depth) {
        auto node = std::make_shared<Node>();
        ++pos_;
        if (!consume(']')) {
            do {
                std::shared_ptr<const Node> element;
                if (!readValue(element, depth + 1)) {
                    return false;
                }
                // Scalars are appended too, as null, to keep the positions aligned.
                node->elements.append(element);
            } while (consume(','));
            if (!consume(']')) {
                return false;
            }
        }
        out = node;
        return true;
    }

    // Numbers, true, false and null: everything up to the next separator.
    bool skipScalar() {
        const qsizetype start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                break;
            }
            ++pos_;
        }
        // An empty run means a value is absent, as in [1,] or {"a":}, and fails the scan.
        return pos_ > start;
    }

    bool readValue(std::shared_ptr<const Node>& out, int depth) {
        // The root has depth 0 and each nesting adds one. The refusal passes up through every
        // caller, so the whole text ends without an order.
        if (depth > maxDepth) {
            return false;
        }
        skipBlanks();
        if (pos_ >= text_.size()) {
            return false;
        }
        switch (text_[pos_]) {
            case '{':
                return readObject(out, depth);
            case '[':
                return readArray(out, depth);
            case '"':
                // Strings and other scalars leave out untouched, and it stays null.
                return skipString();
            default:
                return skipScalar();
        }
    }

    // Only a reference, so the text must outlive the scanner; fromText uses it up within one
    // expression.
    const QByteArray& text_;
    qsizetype pos_ = 0;
};

}  // namespace

JsonKeyOrder JsonKeyOrder::fromText(const QByteArray& text) {
    std::shared_ptr<const Node> root;
    if (!KeyOrderScanner(text).scan(root)) {
        return {};
    }
    return JsonKeyOrder(root);
}

QStringList JsonKeyOrder::keys() const {
    return node_ ? node_->keys : QStringList();
}

JsonKeyOrder JsonKeyOrder::child(const QString& key) const {
    // An unknown key and a scalar value both yield a null node, so lookups can be chained without
    // checks in between.
    return node_ ? JsonKeyOrder(node_->children.value(key)) : JsonKeyOrder();
}

JsonKeyOrder JsonKeyOrder::element(qsizetype index) const {
    if (!node_ || index < 0 || index >= node_->elements.size()) {
        return {};
    }
    return JsonKeyOrder(node_->elements.at(index));
}

QStringList JsonKeyOrder::orderedKeys(const QJsonObject& object) const {
    QStringList ordered;
    QSet<QString> seen;
    for (const QString& key : keys()) {
        // Recorded keys the object no longer has are passed over. With z, a recorded and an object
        // holding a, m, z, this loop gives z, a and the next adds m.
        if (object.contains(key) && !seen.contains(key)) {
            ordered.append(key);
            seen.insert(key);
        }
    }
    // Keys the text did not record follow in the object's own sorted order, so none is lost; with
    // an empty order this loop supplies them all.
    for (const QString& key : object.keys()) {
        if (!seen.contains(key)) {
            ordered.append(key);
        }
    }
    return ordered;
}
