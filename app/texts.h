// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The window's own texts: everything the user reads that is not part of a
// format table (those live with their formats in the core). One place each,
// so tests compare against the same strings the window shows.

#include "translatable.h"

#include <array>
#include <string_view>

namespace kn330::texts {

inline constexpr std::string_view kApplicationTitle = "QUORVA - KN330";
inline constexpr std::string_view kMainCaption =
    KN330_TR_NOOP("kn330", "QUORVA - Program ustawienia nadajnika radiowego KN330");

inline constexpr std::string_view kLabel3 =
    KN330_TR_NOOP("kn330", "Program ustawienia nadajnika KN330");
inline constexpr std::string_view kLabel4 =
    KN330_TR_NOOP("kn330", "Przed programowaniem ustaw nadajnik w tryb programowania.");

// Menu, top level in this order.
inline constexpr std::string_view kMenuSystems = KN330_TR_NOOP("kn330", "Wybór systemu");
inline constexpr std::string_view kMenuFrequency = KN330_TR_NOOP("kn330", "Częstotliwość");
inline constexpr std::string_view kMenuOptions = KN330_TR_NOOP("kn330", "Opcje");
inline constexpr std::string_view kMenuInfo = KN330_TR_NOOP("kn330", "Informacje");
inline constexpr std::string_view kMenuExtras = KN330_TR_NOOP("kn330", "Dodatki");
inline constexpr std::string_view kMenuRunDos = KN330_TR_NOOP("kn330", "Uruchom wersję DOS-ową");
inline constexpr std::string_view kMenuRunFrequencyTool = KN330_TR_NOOP("kn330", "Częstotliwość");

// The about box: each line break is line feed, carriage return, carriage
// return, exactly as the installers have always seen it.
inline constexpr std::string_view kAboutText = KN330_TR_NOOP("kn330",
                                                             "   Radiowy Nadajnik Alarmowy\n\r\r"
                                                             " Program nadzorczy instalatora\n\r\r"
                                                             "                 Wersja 3.1\n\r\r"
                                                             "(od numeru seryjnego 35XXXX)");

// The programming journal (journal_dialog.h), under "Informacje".
inline constexpr std::string_view kMenuAbout = KN330_TR_NOOP("kn330", "O programie…");
inline constexpr std::string_view kMenuJournal = KN330_TR_NOOP("kn330", "Dziennik programowania…");
inline constexpr std::string_view kJournalNotWritten =
    KN330_TR_NOOP("kn330", "Dziennik programowania nie został zapisany: ");

// The maker's two separate tools behind the hidden "Dodatki" menu.
inline constexpr std::string_view kRunDosCommand = "cmd /c d:&&cd KN330&&CD Operator&&Kn330ins.exe";
inline constexpr std::string_view kRunFrequencyToolCommand =
    "cmd /c d:&&cd KN330&&CD Producent&&Velmora.exe";

// Format panels: the headings around the fields the tables describe.
inline constexpr std::string_view kInputsHeading = KN330_TR_NOOP("kn330", "Konwencja wejść");
inline constexpr std::string_view kNcNoHeading = "NC / NO";
inline constexpr std::string_view kBPHeading = "B    P";
inline constexpr std::string_view kAlarmHeading = KN330_TR_NOOP("kn330", "Alarm");
inline constexpr std::string_view kRestoreHeading = KN330_TR_NOOP("kn330", "Powrót");
inline constexpr std::string_view kCodeHeading = KN330_TR_NOOP("kn330", "Kod");
inline constexpr std::string_view kActiveHeading = KN330_TR_NOOP("kn330", "Aktywny");

// Port panel.
inline constexpr std::string_view kPortPanelCaption =
    KN330_TR_NOOP("kn330", "Wybór numeru portu szeregowego");
inline constexpr std::array<std::string_view, 4> kPortCaptions = {"COM1", "COM2", "COM3", "COM4"};
inline constexpr std::string_view kChooseCaption = KN330_TR_NOOP("kn330", "Wybierz");
inline constexpr std::string_view kCancelCaption = KN330_TR_NOOP("kn330", "Anuluj");

// Frequency panel.
inline constexpr std::string_view kFrequencyPanelCaption =
    KN330_TR_NOOP("kn330", "Wybór częstotliwości pracy nadajnika KN330");
inline constexpr std::array<std::string_view, 4> kFrequencyCaptions = {
    KN330_TR_NOOP("kn330", "Częstotliwość A:"), KN330_TR_NOOP("kn330", "Częstotliwość B:"),
    KN330_TR_NOOP("kn330", "Częstotliwość C:"), KN330_TR_NOOP("kn330", "Częstotliwość D:")};
inline constexpr std::string_view kSetCaption = KN330_TR_NOOP("kn330", "Ustaw");

} // namespace kn330::texts
