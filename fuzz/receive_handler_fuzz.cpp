// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The receive handler fed with arbitrary receptions, one per data-available
// event. However long or oddly split the replies are, it writes nothing but
// the echo area (TransferBuffer[12] to [23]), holds back exactly an 8-byte
// accumulation and stores every other one from byte 12 on. Receptions run
// to megabytes (a port whose peer never pauses hands over all it kept), and
// what the handler holds between events never grows beyond the 8 bytes.

#include "programmer.h"

#include "run_fuzz_support.h"

#include <utility>

namespace {

using namespace kn330;
using namespace kn330::fuzzing;

class SilentHost : public RunHost {
public:
    std::string AskAccessCode() override { return std::string(kCodeCancelled); }
    void ShowMessage(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Delay(int) override {}
    void SetWindowEnabled(bool) override {}
};

// The run holds back an accumulation of exactly this many bytes.
constexpr std::size_t kHeldBack = 8;

// A reception: a length byte and that many bytes; after a length byte of
// 255, a long one instead: two bytes give its length in KiB (up to 16 MiB)
// and the input's next 1 to 16 bytes, repeated, fill it. So a short input
// stands for megabytes from the port.
std::string reception(InputReader& input)
{
    const std::uint8_t length = input.byte();
    if (length != 255)
        return input.bytes(length);
    const std::size_t kib = ((std::size_t{input.byte()} << 8) | input.byte()) & 0x3FFF;
    std::string pattern = input.bytes(1 + input.byte() % 16);
    if (pattern.empty())
        pattern = "\x55";
    std::string text(kib * 1024, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = pattern[i % pattern.size()];
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FencedBuffer fenced;
    // Whatever the block area holds must survive every reception.
    for (int i = 0; i < kEchoStart; ++i)
        fenced.buffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0xC0 + i);
    const TransferBufferType start = fenced.buffer;

    ScriptedPort port;
    SilentHost host;
    Programmer run(port, host, fenced.buffer);

    InputReader input(data, size);
    std::string accumulated; // what the handler should hold before each event
    while (!input.empty()) {
        port.due = reception(input);
        // The model keeps the first 12 bytes and the length: all the
        // handler may use.
        const std::size_t length = accumulated.size() + port.due.size();
        accumulated += port.due.substr(0, kEchoCapacity);
        const TransferBufferType before = fenced.buffer;
        run.DataAvailable();

        FUZZ_REQUIRE(fenced.guardsIntact());
        FUZZ_REQUIRE(std::equal(start.begin(), start.begin() + kEchoStart, fenced.buffer.begin()));
        FUZZ_REQUIRE(run.AwaitingReply() == 0);
        FUZZ_REQUIRE(port.due.empty());
        FUZZ_REQUIRE(run.RxAccumulator().size() <= kHeldBack);
        FUZZ_REQUIRE(run.RxAccumulator().capacity() < 32); // its own inline room
        if (length == kHeldBack) {
            FUZZ_REQUIRE(run.RxAccumulator() == accumulated);
            FUZZ_REQUIRE(fenced.buffer == before);
            continue;
        }
        FUZZ_REQUIRE(run.RxAccumulator().empty());
        const std::size_t stored = std::min<std::size_t>(length, kEchoCapacity);
        for (std::size_t k = 0; k < static_cast<std::size_t>(kEchoCapacity); ++k) {
            const std::uint8_t expected = k < stored
                ? InvertByte(static_cast<unsigned char>(accumulated[k]))
                : before[kEchoStart + k];
            FUZZ_REQUIRE(fenced.buffer[kEchoStart + k] == expected);
        }
        accumulated.clear();
    }
    return 0;
}
