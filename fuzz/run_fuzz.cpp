// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Whole programming runs against a transmitter whose every reply comes from
// the fuzz input: any bytes, cut into any number of receptions per wait. The
// handshake's verdict, the echo check and the three-block sequence must end
// with the window usable, the status bar empty and at most one verdict
// shown, and never write outside the echo area.
//
// Input: mode byte, code byte, ten block bytes, then for every wait (and
// for the access-code dialog, during which receptions are handled too) a
// count byte (0-3 receptions), each reception a length byte and its bytes.

#include "errors.h"
#include "programmer.h"

#include "run_fuzz_support.h"

#include <optional>
#include <vector>

namespace {

using namespace kn330;
using namespace kn330::fuzzing;

enum class Mode { Handshake, OneBlock, ThreeBlocks, UnreadableField };

class ScriptedHost : public RunHost {
public:
    ScriptedHost(InputReader& input, ScriptedPort& port) : input_(input), port_(port) {}

    Programmer* run = nullptr;
    std::string code;
    std::vector<std::string> messages;
    std::vector<RunOutcome> shown; // the endings the installer was told, in order
    bool echoMatchedAtOutcome = false;
    std::string status = "untouched";
    bool enabled = true;
    int waits = 0;

    std::string AskAccessCode() override
    {
        receptions();
        return code;
    }
    void ShowOutcome(const RunResult& result) override
    {
        shown.push_back(result.outcome);
        echoMatchedAtOutcome = run->VerifyEcho();
        RunHost::ShowOutcome(result);
    }
    void ShowMessage(std::string_view text) override
    {
        messages.emplace_back(text);
        receptions(); // a message box handles events as well, and they may overwrite the echo
    }
    void SetStatus(std::string_view text) override { status = text; }
    void Delay(int) override
    {
        ++waits;
        receptions();
    }
    void SetWindowEnabled(bool on) override { enabled = on; }

private:
    void receptions()
    {
        for (int n = input_.byte() % 4; n > 0; --n) {
            port_.due = input_.piece();
            run->DataAvailable();
        }
    }

    InputReader& input_;
    ScriptedPort& port_;
};

std::string accessCode(std::uint8_t kind, InputReader& input)
{
    if (kind & 1)
        return std::string(kCodeCancelled);
    // Four characters as the dialog gives them, but also shorter and longer
    // codes, which other front ends may hand over.
    return input.bytes((kind >> 1) % 6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputReader input(data, size);
    const std::uint8_t modeByte = input.byte();
    const auto mode = static_cast<Mode>(modeByte % 4);

    FencedBuffer fenced;
    ScriptedPort port;
    port.opens = (modeByte & 0x04) == 0;
    ScriptedHost host(input, port);
    Programmer run(port, host, fenced.buffer);
    host.run = &run;
    host.code = accessCode(input.byte(), input);

    Block block{};
    const std::string blockBytes = input.bytes(kBlockSize);
    std::copy(blockBytes.begin(), blockBytes.end(), block.begin());
    auto encoder = [&] { run.SendBlock("Programowanie parametrów...", [&] { return block; }); };
    auto unreadable = [&] {
        run.SendBlock("Programowanie parametrów...",
                      []() -> Block { throw ConversionError("Nr_nad_okt", "1x"); });
    };

    std::optional<RunResult> result; // of a whole run
    switch (mode) {
    case Mode::Handshake: {
        const HandshakeResult r = run.Init();
        FUZZ_REQUIRE(r == HandshakeResult::Stop || r == HandshakeResult::Accepted ||
                     r == HandshakeResult::WrongCode);
        if (r == HandshakeResult::Accepted)
            FUZZ_REQUIRE(fenced.buffer[kEchoStart] == kCodeAccepted);
        FUZZ_REQUIRE(host.status.empty() || !port.opens);
        break;
    }
    case Mode::OneBlock: result = run.RunOneBlock(encoder); break;
    case Mode::ThreeBlocks: result = run.RunThreeBlocks({encoder, encoder, encoder}); break;
    case Mode::UnreadableField: result = run.RunOneBlock(unreadable); break;
    }

    FUZZ_REQUIRE(fenced.guardsIntact());
    FUZZ_REQUIRE(fenced.buffer[10] == 0 && fenced.buffer[11] == 0);
    FUZZ_REQUIRE(host.messages.size() <= 1);
    FUZZ_REQUIRE(host.shown.size() <= 1);
    if (!port.opens) {
        FUZZ_REQUIRE(port.sent.empty());
        FUZZ_REQUIRE(host.shown == std::vector{RunOutcome::PortNotOpen});
        FUZZ_REQUIRE(host.messages.size() == 1);
    } else {
        FUZZ_REQUIRE(!port.sent.empty() && static_cast<std::uint8_t>(port.sent[0]) == kCommandByte);
    }
    if (result) {
        // The installer is told the ending the run returns, once.
        FUZZ_REQUIRE(host.shown == std::vector{result->outcome});
        FUZZ_REQUIRE(host.enabled);
        FUZZ_REQUIRE(host.status.empty());
        if (result->outcome == RunOutcome::Programmed)
            FUZZ_REQUIRE(host.echoMatchedAtOutcome);
        if (mode == Mode::UnreadableField)
            FUZZ_REQUIRE(port.sent.size() <= 1 + 4); // nothing of the block went out
    }
    return 0;
}
