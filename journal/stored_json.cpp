// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "stored_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace kn330::journal {

namespace {

bool isLiteral(QStringView s, qsizetype i, QStringView word)
{
    return s.sliced(i).startsWith(word);
}

// Moves `i` past the string starting at it; false if it does not end.
bool skipString(QStringView s, qsizetype& i)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == u'\\')
            ++i;
        else if (s[i] == u'"') {
            ++i;
            return true;
        } else if (s[i].unicode() < 0x20)
            return false;
    }
    return false;
}

// Moves `i` past the compact value starting at it; false for anything else.
bool skipValue(QStringView s, qsizetype& i, int depth = 0)
{
    if (i >= s.size() || depth > 64)
        return false;
    const QChar c = s[i];
    if (c == u'"')
        return skipString(s, i);
    if (c == u'[' || c == u'{') {
        const QChar close = c == u'[' ? u']' : u'}';
        ++i;
        if (i < s.size() && s[i] == close) {
            ++i;
            return true;
        }
        for (;;) {
            if (close == u'}') {
                if (i >= s.size() || s[i] != u'"' || !skipString(s, i) || i >= s.size() ||
                    s[i] != u':')
                    return false;
                ++i;
            }
            if (!skipValue(s, i, depth + 1) || i >= s.size())
                return false;
            if (s[i] == close) {
                ++i;
                return true;
            }
            if (s[i] != u',')
                return false;
            ++i;
        }
    }
    for (const QStringView word : {u"true", u"false", u"null"})
        if (isLiteral(s, i, word)) {
            i += word.size();
            return true;
        }
    const qsizetype start = i;
    while (i < s.size() &&
           (s[i].isDigit() || s[i] == u'-' || s[i] == u'+' || s[i] == u'.' || s[i] == u'e' ||
            s[i] == u'E'))
        ++i;
    return i > start;
}

void indent(QString& out, int depth)
{
    static constexpr QStringView kSpaces = u"                                ";
    for (int n = 4 * depth; n > 0; n -= static_cast<int>(kSpaces.size()))
        out.append(kSpaces.left(std::min<qsizetype>(n, kSpaces.size())));
}

} // namespace

std::optional<std::vector<StoredField>> storedFields(QStringView json)
{
    std::vector<StoredField> fields;
    fields.reserve(64);
    qsizetype i = 0;
    if (json.size() < 2 || json[0] != u'[')
        return std::nullopt;
    ++i;
    if (json[i] == u']')
        return i + 1 == json.size() ? std::optional(fields) : std::nullopt;
    for (;;) {
        if (i >= json.size() || json[i] != u'[')
            return std::nullopt;
        const qsizetype nameStart = ++i;
        if (i >= json.size() || json[i] != u'"' || !skipString(json, i))
            return std::nullopt;
        const QStringView nameText = json.sliced(nameStart, i - nameStart);
        if (i >= json.size() || json[i] != u',')
            return std::nullopt;
        const qsizetype valueStart = ++i;
        if (!skipValue(json, i) || i >= json.size() || json[i] != u']')
            return std::nullopt;
        const QStringView value = json.sliced(valueStart, i - valueStart);
        ++i;
        if (nameText.contains(u'\\')) {
            const QJsonValue name = scalarValue(nameText);
            if (!name.isString())
                return std::nullopt;
            fields.push_back({name.toString(), value});
        } else {
            fields.push_back({nameText.sliced(1, nameText.size() - 2).toString(), value});
        }
        if (i < json.size() && json[i] == u',') {
            ++i;
            continue;
        }
        if (i + 1 == json.size() && json[i] == u']')
            return fields;
        return std::nullopt;
    }
}

bool appendIndented(QString& out, QStringView json, int depth)
{
    qsizetype end = 0;
    if (!skipValue(json, end) || end != json.size())
        return false;
    // Valid compact JSON from here on: only the layout is added.
    for (qsizetype i = 0; i < json.size();) {
        const QChar c = json[i];
        if (c == u'"') {
            const qsizetype start = i;
            skipString(json, i);
            out.append(json.sliced(start, i - start));
            continue;
        }
        ++i;
        if (c == u'[' || c == u'{') {
            out.append(c);
            out.append(u'\n');
            if (json[i] == u']' || json[i] == u'}') {
                indent(out, depth);
                out.append(json[i++]);
                continue;
            }
            indent(out, ++depth);
        } else if (c == u']' || c == u'}') {
            out.append(u'\n');
            indent(out, --depth);
            out.append(c);
        } else if (c == u',') {
            out.append(u",\n");
            indent(out, depth);
        } else if (c == u':') {
            out.append(u": ");
        } else {
            out.append(c);
        }
    }
    return true;
}

void appendJsonString(QString& out, QStringView text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.append(u'"');
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out.append(text.sliced(plain, i - plain));
        plain = i + 1;
        out.append(u'\\');
        switch (c) {
        case u'"': out.append(u'"'); break;
        case u'\\': out.append(u'\\'); break;
        case u'\b': out.append(u'b'); break;
        case u'\f': out.append(u'f'); break;
        case u'\n': out.append(u'n'); break;
        case u'\r': out.append(u'r'); break;
        case u'\t': out.append(u't'); break;
        default:
            out.append(u"u00");
            out.append(QLatin1Char(kHex[c >> 4]));
            out.append(QLatin1Char(kHex[c & 0xf]));
        }
    }
    out.append(text.sliced(plain));
    out.append(u'"');
}

QJsonValue scalarValue(QStringView json)
{
    if (json == u"true")
        return true;
    if (json == u"false")
        return false;
    if (json == u"null")
        return QJsonValue::Null;
    if (json.isEmpty() || json.front() == u'[' || json.front() == u'{')
        return QJsonValue::Undefined;
    if (json.front() == u'"' && !json.contains(u'\\'))
        return json.sliced(1, json.size() - 2).toString();
    const bool integer = json.size() <= 15 &&
        std::all_of(json.begin(), json.end(), [](QChar c) { return c.isDigit() || c == u'-'; });
    if (bool ok = false; integer) {
        const qint64 n = json.toLongLong(&ok);
        if (ok)
            return n;
    }
    // Escapes and other numbers as Qt's reader takes them, wrapped in an array.
    const QJsonDocument doc = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(json).toUtf8());
    return doc.isArray() && doc.array().size() == 1 ? doc.array().at(0) : QJsonValue::Undefined;
}

} // namespace kn330::journal
