// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transmitter_run.h"

#include "cli_error.h"
#include "com_port_link.h"
#include "event_wait.h"
#include "frequency.h"
#include "messages.h"
#include "programmer.h"
#include "uCiaComport.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kn330::cli {

namespace {

// How each message the run shows ends the command.
struct Verdict {
    std::string_view message;
    ExitCode code;
};

const std::array<Verdict, 7> kVerdicts = {{
    {texts::kProgrammedOk, ExitCode::Ok},
    {texts::kChoosePort, ExitCode::PortUnavailable},
    {texts::kNoCommunication, ExitCode::NoCommunication},
    {texts::kBadReply, ExitCode::BadReply},
    {texts::kUnsupportedSeries, ExitCode::UnsupportedSeries},
    {texts::kWrongCode, ExitCode::WrongCode},
    {texts::kProgrammingFailed, ExitCode::EchoMismatch},
}};

// A message box becomes lines on the terminal; the box's own line breaks
// ("\r\r\n", "\r\n") become plain ones.
std::string asLines(std::string_view message)
{
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\r')
            out += message[i];
        else if (i + 1 >= message.size() || (message[i + 1] != '\r' && message[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

// The terminal in the window's place: the status bar and the message boxes
// become lines on `progress`, the access code was asked for beforehand.
class TerminalHost : public RunHost {
public:
    TerminalHost(SecretCode& code, std::ostream& progress) : code_(code), progress_(progress) {}

    // The run asks once, at its handshake; from then on it holds the code
    // in the form it sends, and the plain text is gone.
    std::string AskAccessCode() override { return code_.release(); }

    void ShowMessage(std::string_view text) override
    {
        progress_ << asLines(text) << std::endl;
        const auto it = std::find_if(kVerdicts.begin(), kVerdicts.end(),
                                     [&](const Verdict& v) { return v.message == text; });
        // The only other message of the run names a field it could not read.
        outcome_ = it != kVerdicts.end() ? it->code : ExitCode::BadInput;
    }

    void SetStatus(std::string_view text) override
    {
        if (!text.empty() && text != lastStatus_)
            progress_ << text << std::endl;
        lastStatus_ = text;
    }

    // The received bytes arrive as the serial component's events, handled
    // during the wait.
    void Delay(int count) override { waitHandlingEvents(count); }

    void SetWindowEnabled(bool) override {}

    ExitCode outcome() const { return outcome_.value_or(ExitCode::Internal); }

private:
    SecretCode& code_;
    std::ostream& progress_;
    std::string lastStatus_;
    std::optional<ExitCode> outcome_;
};

template <class Run>
ExitCode runOnPort(int port, SecretCode& code, std::ostream& progress, Run&& run)
{
    try {
        TCiaComPort com;
        configureForTransmitter(com);
        com.setPort(port);
        ComPortLink link(com);
        TerminalHost host(code, progress);
        Programmer programmer(link, host);
        com.OnDataAvailable = [&](TCiaComPort*) { programmer.DataAvailable(); };
        run(programmer);
        return host.outcome();
    } catch (const ECiaComPort& e) {
        // The port went away during the run (an adapter pulled out).
        throw CliError(ExitCode::PortUnavailable, e.what());
    }
}

} // namespace

ExitCode programTransmitter(const PanelState& panel, int port, SecretCode& code,
                            std::ostream& progress)
{
    return runOnPort(port, code, progress, [&](Programmer& programmer) {
        const auto& blocks = panel.format().blocks;
        auto encoder = [&](std::size_t i) {
            return [&, i] {
                programmer.SendBlock(blocks[i].statusText,
                                     [&, i] { return blocks[i].encode(panel); });
            };
        };
        if (blocks.size() == 3)
            programmer.RunThreeBlocks({encoder(0), encoder(1), encoder(2)});
        else
            programmer.RunOneBlock(encoder(0));
    });
}

ExitCode setFrequency(int frequency, int port, SecretCode& code, std::ostream& progress)
{
    return runOnPort(port, code, progress, [&](Programmer& programmer) {
        programmer.RunOneBlock([&] {
            // The code as the handshake left it, already bit-reversed.
            programmer.SendBlock(texts::kSettingFrequency, [&] {
                return frequencyBlock(frequency, programmer.AccessCode());
            });
        });
    });
}

} // namespace kn330::cli
