// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Every text the programming run shows the installer, exactly as the
// installer sees it (UTF-8). The leading spaces and the odd line breaks are
// part of the texts: they centre the lines in the message box.

#include "run_outcome.h"

#include <string>
#include <string_view>

namespace kn330::texts {

// Messages.
inline constexpr std::string_view kChoosePort = "Wybierz właściwy port COM !!!";
inline constexpr std::string_view kNoCommunication =
    "                        Brak komunikacji z KN330 !!!\r\r\n"
    "Sprawdź połączenie i ustaw nadajnik w tryb programowania !";
inline constexpr std::string_view kBadReply = "              Błąd odpowiedzi z KN330 !!!\r\r\n"
                                              "    Ustaw nadajnik w tryb programowania !";
inline constexpr std::string_view kUnsupportedSeries = "Program do ustawiania nadajników\r\n"
                                                       "o numerach seryjnych od \"35XXXX\"";
inline constexpr std::string_view kWrongCode = "Podano nieprawidłowy kod !!!";
inline constexpr std::string_view kProgrammingFailed = "Wystapił błąd w trakcie programowania !!!";
inline constexpr std::string_view kProgrammedOk =
    "Parametry pracy KN330 zaprogramowane poprawnie !!!";

// The window's switch for quick programming (RunPacing::quick).
inline constexpr std::string_view kQuickOptionCaption = "Szybkie programowanie";

// Status panel 0.
inline constexpr std::string_view kCheckingVersion = "Program sprawdza numer wersji nadajnika...";
inline constexpr std::string_view kVerifyingCode = "Weryfikacja kodu...";
inline constexpr std::string_view kSettingFrequency = "Ustawianie częstotliwości...";

// A field the encoder could not read: the run stops before anything of the
// block is sent, and the installer is told which field to correct.
std::string unreadableField(std::string_view field);

// The port closed during the run: in which step, and for several blocks how
// many the transmitter had confirmed, so the installer knows what it holds.
std::string connectionLost(RunStep step, int block, int blockCount);

// Added to kProgrammingFailed after a quick run: a transmitter that needs
// more time than its answers show may take the block at normal speed.
std::string quickRunMayBeTooFast();

// The message that ends a run with `result`; empty for a cancelled access
// code, which ends without one.
std::string outcomeMessage(const RunResult& result);

// A message box's text as plain lines, for a terminal or the journal: its
// breaks ("\r\r\n", "\r\n", a lone "\r") become single line feeds.
std::string asLines(std::string_view message);

} // namespace kn330::texts
