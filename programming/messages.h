// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Every text the programming run shows the installer, exactly as the
// installer sees it (UTF-8). The leading spaces and the odd line breaks are
// part of the texts: they centre the lines in the message box.

#include "run_outcome.h"
#include "translatable.h"

#include <functional>
#include <string>
#include <string_view>

namespace kn330::texts {

// Messages.
inline constexpr std::string_view kChoosePort =
    KN330_TR_NOOP("kn330", "Wybierz właściwy port COM !!!");
inline constexpr std::string_view kNoCommunication =
    KN330_TR_NOOP("kn330",
                  "                        Brak komunikacji z KN330 !!!\r\r\n"
                  "Sprawdź połączenie i ustaw nadajnik w tryb programowania !");
inline constexpr std::string_view kBadReply =
    KN330_TR_NOOP("kn330",
                  "              Błąd odpowiedzi z KN330 !!!\r\r\n"
                  "    Ustaw nadajnik w tryb programowania !");
inline constexpr std::string_view kUnsupportedSeries =
    KN330_TR_NOOP("kn330",
                  "Program do ustawiania nadajników\r\n"
                  "o numerach seryjnych od \"35XXXX\"");
inline constexpr std::string_view kWrongCode =
    KN330_TR_NOOP("kn330", "Podano nieprawidłowy kod !!!");
inline constexpr std::string_view kProgrammingFailed =
    KN330_TR_NOOP("kn330", "Wystapił błąd w trakcie programowania !!!");
inline constexpr std::string_view kProgrammedOk =
    KN330_TR_NOOP("kn330", "Parametry pracy KN330 zaprogramowane poprawnie !!!");

// The window's switch for quick programming (RunPacing::quick).
inline constexpr std::string_view kQuickOptionCaption =
    KN330_TR_NOOP("kn330", "Szybkie programowanie");

// Status panel 0.
inline constexpr std::string_view kCheckingVersion =
    KN330_TR_NOOP("kn330", "Program sprawdza numer wersji nadajnika...");
inline constexpr std::string_view kVerifyingCode = KN330_TR_NOOP("kn330", "Weryfikacja kodu...");
inline constexpr std::string_view kSettingFrequency =
    KN330_TR_NOOP("kn330", "Ustawianie częstotliwości...");

// The access-code question, in the window's dialog and in kn330ctl.
inline constexpr std::string_view kAccessCodePrompt =
    KN330_TR_NOOP("kn330", "Wprowadź kod dostępu dla nadajnika KN330:");

// Puts a source text (one of the above, or a template of the messages
// below) into the language the user reads; the journal keeps the source,
// so an empty translation leaves the text as it is.
using Translation = std::function<std::string(std::string_view)>;

// A field the encoder could not read: the run stops before anything of the
// block is sent, and the installer is told which field to correct.
std::string unreadableField(std::string_view field, const Translation& translate = {});

// The port closed during the run: in which step, and for several blocks how
// many the transmitter had confirmed, so the installer knows what it holds.
std::string connectionLost(RunStep step, int block, int blockCount,
                           const Translation& translate = {});

// The installer stopped a run of several blocks after `confirmed` of
// `blockCount`: the transmitter holds only those.
std::string stoppedBetweenBlocks(int confirmed, int blockCount,
                                 const Translation& translate = {});

// Added to kProgrammingFailed after a quick run: a transmitter that needs
// more time than its answers show may take the block at normal speed.
std::string quickRunMayBeTooFast(const Translation& translate = {});

// The message that ends a run with `result`; empty for a cancelled access
// code, which ends without one.
std::string outcomeMessage(const RunResult& result, const Translation& translate = {});

// A message box's text as plain lines, for a terminal or the journal: its
// breaks ("\r\r\n", "\r\n", a lone "\r") become single line feeds.
std::string asLines(std::string_view message);

// A message as the journal keeps it (source text, asLines) in the language
// of `translate`: found among the run's messages, their numbers and field
// names carried over; a text that is none of them comes back unchanged.
std::string translatedJournalMessage(std::string_view stored, const Translation& translate);

} // namespace kn330::texts
