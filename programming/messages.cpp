// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "messages.h"

#include "run_interfaces.h"

#include <regex>
#include <vector>

namespace kn330::texts {

namespace {

// The run's composed messages, as templates: %1, %2 ... stand for numbers
// and names, so that a translation can put them where its language wants.
constexpr std::string_view kUnreadableField =
    KN330_TR_NOOP("kn330", "Nieprawidłowa wartość w polu %1 !!!\r\nPopraw ją i spróbuj ponownie.");
constexpr std::string_view kLostAtVersion =
    KN330_TR_NOOP("kn330",
                  "Połączenie z KN330 zostało przerwane w trakcie sprawdzania numeru wersji !!!\r\n"
                  "Sprawdź połączenie i ustaw nadajnik w tryb programowania !");
constexpr std::string_view kLostAtCode =
    KN330_TR_NOOP("kn330",
                  "Połączenie z KN330 zostało przerwane w trakcie weryfikacji kodu !!!\r\n"
                  "Sprawdź połączenie i spróbuj ponownie.");
constexpr std::string_view kLostAtOnlyBlock = KN330_TR_NOOP(
    "kn330",
    "Połączenie z KN330 zostało przerwane w trakcie przesyłania danych do nadajnika !!!\r\n"
    "Sprawdź połączenie i spróbuj ponownie.");
// %1: the block, %2: how many, %3: how many were confirmed.
constexpr std::string_view kLostAtBlock = KN330_TR_NOOP(
    "kn330",
    "Połączenie z KN330 zostało przerwane w trakcie programowania bloku %1 z %2 !!!\r\n"
    "Nadajnik potwierdził %3 z %2 bloków. Sprawdź połączenie i zaprogramuj nadajnik ponownie.");
constexpr std::string_view kLost =
    KN330_TR_NOOP("kn330", "Połączenie z KN330 zostało przerwane !!!");
// %1: how many blocks were confirmed, %2: how many there are.
constexpr std::string_view kStoppedBetweenBlocks =
    KN330_TR_NOOP("kn330",
                  "Programowanie zostało przerwane !!!\r\nNadajnik potwierdził %1 z %2 bloków. "
                  "Zaprogramuj nadajnik ponownie.");
// %1: the quick option's caption.
constexpr std::string_view kQuickRun =
    KN330_TR_NOOP("kn330",
                  "Programowanie odbyło się w trybie szybkim. Spróbuj ponownie\r\n"
                  "z normalną szybkością (bez opcji \"%1\") - może się powieść.");

// With an empty translation the source text comes back unchanged; translatedJournalMessage relies
// on this to get the untranslated wording.
std::string shown(std::string_view source, const Translation& translate)
{
    return translate ? translate(source) : std::string(source);
}

// `text` with %1 ... %9 replaced by args[0] ... args[8], in one pass (an
// argument that holds "%2" stays as it is).
std::string filledIn(std::string_view text, const std::vector<std::string>& args)
{
    // "%1 z %2" with {"3", "5"} gives "3 z 5". A "%3" with only two arguments, and any "%0", are
    // copied as they stand.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += args[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// For a quick run, the advice to retry at normal speed is added on a line of its own.
std::string echoMismatch(bool quick, const Translation& translate)
{
    std::string text = shown(kProgrammingFailed, translate);
    if (quick)
        text += "\r\n" + quickRunMayBeTooFast(translate);
    return text;
}

} // namespace

std::string unreadableField(std::string_view field, const Translation& translate)
{
    return filledIn(shown(kUnreadableField, translate), {std::string(field)});
}

std::string connectionLost(RunStep step, int block, int blockCount, const Translation& translate)
{
    switch (step) {
    case RunStep::VersionCheck: return shown(kLostAtVersion, translate);
    case RunStep::AccessCode: return shown(kLostAtCode, translate);
    case RunStep::Block:
        // A run of one block has no block number to give.
        if (blockCount <= 1)
            return shown(kLostAtOnlyBlock, translate);
        // Block 2 of 3 fills in 2, 3 and 1 confirmed: every block before the lost one counts as
        // confirmed.
        return filledIn(
            shown(kLostAtBlock, translate),
            {std::to_string(block), std::to_string(blockCount), std::to_string(block - 1)});
    }
    // Reached only for a step value outside the enum.
    return shown(kLost, translate);
}

std::string stoppedBetweenBlocks(int confirmed, int blockCount, const Translation& translate)
{
    return filledIn(shown(kStoppedBetweenBlocks, translate),
                    {std::to_string(confirmed), std::to_string(blockCount)});
}

std::string quickRunMayBeTooFast(const Translation& translate)
{
    return filledIn(shown(kQuickRun, translate), {shown(kQuickOptionCaption, translate)});
}

std::string outcomeMessage(const RunResult& result, const Translation& translate)
{
    switch (result.outcome) {
    case RunOutcome::Programmed: return shown(kProgrammedOk, translate);
    case RunOutcome::PortNotOpen: return shown(kChoosePort, translate);
    case RunOutcome::NoCommunication: return shown(kNoCommunication, translate);
    case RunOutcome::FaultyAnswer: return shown(kBadReply, translate);
    case RunOutcome::UnsupportedSeries: return shown(kUnsupportedSeries, translate);
    case RunOutcome::Cancelled:
        // A cancelled access code needs no word; a run stopped between its
        // blocks left the transmitter half programmed, which must be said.
        if (result.step == RunStep::Block && result.block > 1)
            return stoppedBetweenBlocks(result.confirmedBlocks(), result.blockCount, translate);
        return {};
    // Whoever stopped the program knows; it says so in its own words.
    case RunOutcome::Interrupted: return {};
    case RunOutcome::WrongCode: return shown(kWrongCode, translate);
    case RunOutcome::EchoMismatch: return echoMismatch(result.quick, translate);
    case RunOutcome::UnreadableField: return unreadableField(result.field, translate);
    case RunOutcome::ConnectionLost:
        return connectionLost(result.step, result.block, result.blockCount, translate);
    }
    // A value outside the enum gives no message.
    return {};
}

std::string translatedJournalMessage(std::string_view stored, const Translation& translate)
{
    // Every message a run can end with, by the words in it: a template's
    // %n matches any text, which the translation gets back in its place.
    struct Shape {
        // One stored-message form: the untranslated template, and how to rebuild its translation
        // from the texts its placeholders matched.
        std::string_view source;
        std::function<std::string(const std::vector<std::string>&)> render;
    };
    // The template's own translation, whatever the placeholders matched.
    const auto fixed = [&](std::string_view source) {
        return Shape{source,
                     [source, &translate](const auto&) { return shown(source, translate); }};
    };
    // Tried in this order, and the first full match wins; a message that no template matches comes
    // back unchanged.
    const std::vector<Shape> shapes = {
        fixed(kProgrammedOk),
        fixed(kChoosePort),
        fixed(kNoCommunication),
        fixed(kBadReply),
        fixed(kUnsupportedSeries),
        fixed(kWrongCode),
        fixed(kProgrammingFailed),
        {kUnreadableField, [&](const auto& a) { return unreadableField(a[0], translate); }},
        fixed(kLostAtVersion),
        fixed(kLostAtCode),
        fixed(kLostAtOnlyBlock),
        {kLostAtBlock, [&](const auto& a) { return filledIn(shown(kLostAtBlock, translate), a); }},
        fixed(kLost),
        {kStoppedBetweenBlocks,
         [&](const auto& a) { return filledIn(shown(kStoppedBetweenBlocks, translate), a); }},
    };
    // The quick echo-mismatch text joins two templates, so it is compared whole at the end rather
    // than as a pattern. The empty translation yields its source wording.
    const std::string quickSource = echoMismatch(true, {});
    for (const Shape& shape : shapes) {
        std::string pattern;
        // Templates are compared in their asLines form, so a "\r\n" in a template matches a stored
        // newline. Regex metacharacters are escaped so that the rest matches literally.
        for (const char c : asLines(shape.source)) {
            if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
                pattern += '\\';
            pattern += c;
        }
        // Each %n becomes a lazy group that also spans newlines. Groups are numbered by
        // appearance, so the arguments line up only because each template first names %1, then %2,
        // then %3. The repeated %2 in kLostAtBlock adds a fourth group, which filledIn ignores.
        pattern = std::regex_replace(pattern, std::regex("%[1-9]"), "([\\s\\S]*?)");
        std::smatch match;
        const std::string text(stored);
        // regex_match needs the whole stored text to match, so a longer message is not taken for a
        // shorter one.
        if (std::regex_match(text, match, std::regex(pattern))) {
            std::vector<std::string> args;
            for (std::size_t i = 1; i < match.size(); ++i)
                args.push_back(match[i].str());
            // The rebuilt translation is brought to the same line form as the stored text.
            return asLines(shape.render(args));
        }
    }
    if (stored == asLines(quickSource))
        return asLines(echoMismatch(true, translate));
    return std::string(stored);
}

std::string asLines(std::string_view message)
{
    std::string out;
    // "\r\n" and a lone "\r" both become "\n". A '\r' followed by another '\r' or '\n' is dropped
    // and the next byte decides, so "a\r\r\nb" gives "a\nb".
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

// A host that does not override this waits the full Delay(count) and never asks the check.
void RunHost::DelayUntil(int count, const QuickWaitCheck&) { Delay(count); }

void RunHost::ShowOutcome(const RunResult& result)
{
    // Each template goes through the host's own Translate.
    const texts::Translation translate = [this](std::string_view source) {
        return Translate(source);
    };
    // Empty outcomes, such as a cancelled access code or an interrupted run, show no message.
    if (const std::string text = texts::outcomeMessage(result, translate); !text.empty())
        ShowMessage(text);
}

} // namespace kn330
