// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "event_log.h"

#include "block_reading.h"
#include "bytes_text.h"
#include "hex_text.h"

#include <array>

namespace kn330::sim {

namespace {

// Collects the pieces of one line; rendered as text or as one JSON object.
class Line {
public:
    // The mode is fixed for the whole line, so every piece is kept in JSON form or every piece in
    // text form, never both.
    explicit Line(bool json) : json_(json) {}

    // The value is quoted for JSON. The text form is passed separately because it usually carries
    // its own prefix, such as "frequency A".
    Line& text(std::string_view key, std::string_view value, std::string_view textForm)
    {
        add(key, jsonQuote(value), std::string{textForm});
        return *this;
    }
    // jsonValue is inserted as written, for numbers, booleans and prebuilt arrays.
    Line& raw(std::string_view key, std::string jsonValue, std::string textForm)
    {
        add(key, std::move(jsonValue), std::move(textForm));
        return *this;
    }
    std::string str() const { return json_ ? "{" + out_ + "}" : out_; }

private:
    void add(std::string_view key, std::string jsonValue, std::string textForm)
    {
        // In JSON every key appears, even with an empty value. In text, a piece whose textForm is
        // empty is left out, which is how JSON-only members such as "exchange" and "block" stay
        // off the text line.
        if (json_) {
            if (!out_.empty())
                out_ += ',';
            out_ += jsonQuote(key) + ":" + jsonValue;
        } else if (!textForm.empty()) {
            if (!out_.empty())
                out_ += "  ";
            out_ += textForm;
        }
    }

    bool json_;
    std::string out_;
};

// Only widens the string. A longer string is kept whole, so the columns shift instead of the text
// being cut.
std::string pad(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

void addBytes(Line& line, std::string_view key, const Bytes& bytes)
{
    // Empty bytes still give the key in JSON, as "", but add nothing to the text line.
    if (bytes.empty())
        line.raw(key, "\"\"", {});
    else
        line.text(key, hexText(bytes), std::string{key} + " " + hexText(bytes));
}

// A frequency block ends the reading at once, so format fields appear only for other blocks. The
// json flag decides whether the text field list is passed on or left empty.
void addReading(Line& line, const BlockReading& r, bool json)
{
    if (r.frequency) {
        const std::string f(1, *r.frequency);
        line.text("frequency", f, "frequency " + f);
        return;
    }
    if (r.format.empty())
        return;
    line.text("format", r.format, r.format + " block " + std::to_string(r.blockNumber) + ":");
    line.raw("block", std::to_string(r.blockNumber), {});
    if (!r.error.empty()) {
        line.text("decodeError", r.error, "not readable: " + r.error);
        return;
    }
    // Both renderings are built in one pass. A field named Nr_nad_okt with value "3" and an empty
    // unit appears in text as Nr_nad_okt=3.
    std::string jsonFields = "[";
    std::string textFields;
    for (const FieldReading& f : r.fields) {
        // A size above 1 means something already follows the opening bracket, so commas fall only
        // between objects.
        if (jsonFields.size() > 1)
            jsonFields += ',';
        jsonFields += "{\"name\":" + jsonQuote(f.name) + ",\"label\":" + jsonQuote(f.label) +
            ",\"unit\":" + jsonQuote(f.unit) + ",\"value\":" + jsonQuote(f.value) + "}";
        if (!textFields.empty())
            textFields += ' ';
        textFields += f.name + "=" + f.value + f.unit;
    }
    // In JSON mode the text form is empty and is dropped by add. In text mode the list follows the
    // "format block N:" piece.
    line.raw("fields", jsonFields + "]", json ? std::string{} : textFields);
}

} // namespace

std::string_view eventName(EventKind kind)
{
    // The order must match EventKind's enumerators because the kind is cast straight to an index.
    // at() throws for any value outside the six.
    static constexpr std::array<std::string_view, 6> names{"command", "code",      "block",
                                                           "garbage", "cut-short", "hangup"};
    return names.at(static_cast<std::size_t>(kind));
}

std::string EventLog::event(const Event& e) const
{
    Line line(json_);
    // An exchange number of 0 or less shows no "#N", and the JSON then has no "exchange" member.
    const std::string exchange = e.exchange > 0 ? "#" + std::to_string(e.exchange) : "";
    // Widths 3 and 9 keep the text columns aligned for numbers up to #99 and for the longest name,
    // "cut-short".
    line.text("event", eventName(e.kind),
              pad(exchange, 3) + " " + pad(std::string{eventName(e.kind)}, 9));
    if (e.exchange > 0)
        line.raw("exchange", std::to_string(e.exchange), {});
    addBytes(line, "rx", e.received);
    switch (e.kind) {
    case EventKind::Command:
        addBytes(line, "tx", e.answered);
        // A non-empty answer is also shown as logical characters, the version the tool would read.
        if (!e.answered.empty())
            line.text("version", logicalText(e.answered),
                      "version \"" + logicalText(e.answered) + "\"");
        break;
    case EventKind::Code:
        line.text("code", logicalText(e.received), {});
        // JSON gets the code string and a boolean. The text merges both into one piece, such as
        // "XXXX" accepted.
        line.raw("accepted", e.accepted ? "true" : "false",
                 "\"" + logicalText(e.received) + (e.accepted ? "\" accepted" : "\" refused"));
        addBytes(line, "tx", e.answered);
        break;
    case EventKind::Block:
        addBytes(line, "tx", e.answered);
        // The access code from the same exchange is passed along so the frequency block, which
        // repeats it, can be recognised.
        addReading(line, readBlock(e.received, e.codeOnLine, format_), json_);
        break;
    case EventKind::Garbage:
    case EventKind::CutShort:
    case EventKind::HangUp: break;
    }
    if (!e.note.empty())
        line.text("note", e.note, "(" + e.note + ")");
    return line.str();
}

// Text mode prints only the device line and leaves out any link. In JSON the "link" member appears
// only when a link is set.
std::string EventLog::ready(std::string_view device, const std::optional<std::string>& link) const
{
    if (!json_)
        return "KN330_COM1=" + std::string{device};
    std::string out = "{\"event\":\"ready\",\"KN330_COM1\":" + jsonQuote(device);
    if (link)
        out += ",\"link\":" + jsonQuote(*link);
    return out + "}";
}

std::string EventLog::stopped(std::string_view reason, int exchanges) const
{
    Line line(json_);
    // "    stop     " is 13 characters, the width of an empty padded exchange, a blank and a
    // padded name, so it lines up under the event column.
    line.text("event", "stop", "    stop     ");
    line.text("reason", reason, std::string{reason});
    line.raw("exchanges", std::to_string(exchanges),
             "after " + std::to_string(exchanges) + " exchanges");
    return line.str();
}

} // namespace kn330::sim
