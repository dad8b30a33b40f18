// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "messages.h"

#include "run_interfaces.h"

namespace kn330::texts {

std::string unreadableField(std::string_view field)
{
    std::string text = "Nieprawidłowa wartość w polu ";
    text += field;
    text += " !!!\r\nPopraw ją i spróbuj ponownie.";
    return text;
}

std::string connectionLost(RunStep step, int block, int blockCount)
{
    const std::string lost = "Połączenie z KN330 zostało przerwane ";
    switch (step) {
    case RunStep::VersionCheck:
        return lost +
            "w trakcie sprawdzania numeru wersji !!!\r\n"
            "Sprawdź połączenie i ustaw nadajnik w tryb programowania !";
    case RunStep::AccessCode:
        return lost +
            "w trakcie weryfikacji kodu !!!\r\n"
            "Sprawdź połączenie i spróbuj ponownie.";
    case RunStep::Block:
        if (blockCount <= 1)
            return lost +
                "w trakcie przesyłania danych do nadajnika !!!\r\n"
                "Sprawdź połączenie i spróbuj ponownie.";
        return lost + "w trakcie programowania bloku " + std::to_string(block) + " z " +
            std::to_string(blockCount) + " !!!\r\nNadajnik potwierdził " +
            std::to_string(block - 1) + " z " + std::to_string(blockCount) +
            " bloków. Sprawdź połączenie i zaprogramuj nadajnik ponownie.";
    }
    return lost + "!!!";
}

std::string quickRunMayBeTooFast()
{
    std::string text = "Programowanie odbyło się w trybie szybkim. Spróbuj ponownie\r\n"
                       "z normalną szybkością (bez opcji \"";
    text += kQuickOptionCaption;
    text += "\") - może się powieść.";
    return text;
}

std::string outcomeMessage(const RunResult& result)
{
    switch (result.outcome) {
    case RunOutcome::Programmed: return std::string(kProgrammedOk);
    case RunOutcome::PortNotOpen: return std::string(kChoosePort);
    case RunOutcome::NoCommunication: return std::string(kNoCommunication);
    case RunOutcome::FaultyAnswer: return std::string(kBadReply);
    case RunOutcome::UnsupportedSeries: return std::string(kUnsupportedSeries);
    case RunOutcome::Cancelled: return {};
    // Whoever stopped the program knows; it says so in its own words.
    case RunOutcome::Interrupted: return {};
    case RunOutcome::WrongCode: return std::string(kWrongCode);
    case RunOutcome::EchoMismatch:
        if (result.quick)
            return std::string(kProgrammingFailed) + "\r\n" + quickRunMayBeTooFast();
        return std::string(kProgrammingFailed);
    case RunOutcome::UnreadableField: return unreadableField(result.field);
    case RunOutcome::ConnectionLost:
        return connectionLost(result.step, result.block, result.blockCount);
    }
    return {};
}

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

} // namespace kn330::texts

namespace kn330 {

void RunHost::DelayUntil(int count, const QuickWaitCheck&)
{
    Delay(count);
}

void RunHost::ShowOutcome(const RunResult& result)
{
    if (const std::string text = texts::outcomeMessage(result); !text.empty())
        ShowMessage(text);
}

} // namespace kn330
