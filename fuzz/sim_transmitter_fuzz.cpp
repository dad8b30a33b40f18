// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The simulator's transmitter state machine with any options, fed any bytes
// and quiet periods in any order, and every event it reports written to its
// log in both forms (which decodes each block through the core). Once it has
// hung up it says and sends nothing more; a silent one never sends.
//
// Input: two option bytes, then steps: a byte with the top bit set is a
// quiet period, otherwise its low bits are the length of the bytes that
// arrive next.

#include "event_log.h"
#include "transmitter.h"

#include "fuzz_check.h"

#include <cstdint>
#include <string>

using namespace kn330::sim;

namespace {

TransmitterOptions optionsFrom(std::uint8_t a, std::uint8_t b)
{
    TransmitterOptions o;
    o.series = "KAQNH*"[a % 6];
    o.garbageVersion = (a & 0x08) != 0;
    o.silent = (a & 0x10) != 0 && (b & 0x01) != 0;
    o.wrongCode = (a & 0x20) != 0;
    o.splitEcho = (a & 0x40) != 0;
    o.dropEcho = (a & 0x80) != 0 && (b & 0x02) != 0;
    if (b & 0x04)
        o.corruptEcho = (b >> 4) - 3; // also out of range on both sides
    if (b & 0x08)
        o.hangupAfter = b >> 3;
    return o;
}

void logEvents(const Reaction& r, const EventLog& text, const EventLog& json)
{
    for (const Event& e : r.events) {
        FUZZ_REQUIRE(!text.event(e).empty());
        const std::string line = json.event(e);
        FUZZ_REQUIRE(line.front() == '{' && line.back() == '}');
        FUZZ_REQUIRE(line.find('\n') == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const TransmitterOptions options = optionsFrom(data[0], data[1]);
    static const char* const formats[] = {"", "okt", "dec", "vis", "nok", "mul"};
    const std::string format = formats[data[1] % 6];
    const EventLog text(false, format);
    const EventLog json(true, format);
    Transmitter t(options);

    bool hungUp = false;
    for (std::size_t pos = 2; pos < size;) {
        const std::uint8_t step = data[pos++];
        Reaction r;
        if (step & 0x80) {
            r = t.quiet();
        } else {
            const std::size_t n = std::min<std::size_t>(step, size - pos);
            r = t.receive(Bytes(data + pos, data + pos + n));
            pos += n;
        }
        if (hungUp)
            FUZZ_REQUIRE(r.send.empty() && r.events.empty() && !r.hangUp);
        if (options.silent)
            FUZZ_REQUIRE(r.send.empty());
        for (const Transmission& s : r.send)
            FUZZ_REQUIRE(!s.bytes.empty());
        logEvents(r, text, json);
        if (r.hangUp)
            FUZZ_REQUIRE(t.hungUp());
        hungUp = t.hungUp();
    }
    return 0;
}
