// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The window's own texts: everything the user reads that is not part of a
// format table (those live with their formats in the core). One place each,
// so tests compare against the same strings the window shows.

#include <array>
#include <string_view>

namespace kn330::texts {

inline constexpr std::string_view kApplicationTitle = "QUORVA - KN330";
inline constexpr std::string_view kMainCaption =
    "QUORVA - Program ustawienia nadajnika radiowego KN330";

inline constexpr std::string_view kLabel3 = "Program ustawienia nadajnika KN330";
inline constexpr std::string_view kLabel4 =
    "Przed programowaniem ustaw nadajnik w tryb programowania.";

// Menu, top level in this order.
inline constexpr std::string_view kMenuSystems = "Wybór systemu";
inline constexpr std::string_view kMenuFrequency = "Częstotliwość";
inline constexpr std::string_view kMenuOptions = "Opcje";
inline constexpr std::string_view kMenuInfo = "Informacje";
inline constexpr std::string_view kMenuExtras = "Dodatki";
inline constexpr std::string_view kMenuRunDos = "Uruchom wersję DOS-ową";
inline constexpr std::string_view kMenuRunFrequencyTool = "Częstotliwość";

// The about box: each line break is line feed, carriage return, carriage
// return, exactly as the installers have always seen it.
inline constexpr std::string_view kAboutText = "   Radiowy Nadajnik Alarmowy\n\r\r"
                                               " Program nadzorczy instalatora\n\r\r"
                                               "                 Wersja 3.1\n\r\r"
                                               "(od numeru seryjnego 35XXXX)";

// The programming journal (journal_dialog.h), under "Informacje".
inline constexpr std::string_view kMenuAbout = "O programie…";
inline constexpr std::string_view kMenuJournal = "Dziennik programowania…";
inline constexpr std::string_view kJournalNotWritten =
    "Dziennik programowania nie został zapisany: ";

// The maker's two separate tools behind the hidden "Dodatki" menu.
inline constexpr std::string_view kRunDosCommand = "cmd /c d:&&cd KN330&&CD Operator&&Kn330ins.exe";
inline constexpr std::string_view kRunFrequencyToolCommand =
    "cmd /c d:&&cd KN330&&CD Producent&&Velmora.exe";

// Format panels: the headings around the fields the tables describe.
inline constexpr std::string_view kInputsHeading = "Konwencja wejść";
inline constexpr std::string_view kNcNoHeading = "NC / NO";
inline constexpr std::string_view kBPHeading = "B    P";
inline constexpr std::string_view kAlarmHeading = "Alarm";
inline constexpr std::string_view kRestoreHeading = "Powrót";
inline constexpr std::string_view kCodeHeading = "Kod";
inline constexpr std::string_view kActiveHeading = "Aktywny";

// Port panel.
inline constexpr std::string_view kPortPanelCaption = "Wybór numeru portu szeregowego";
inline constexpr std::array<std::string_view, 4> kPortCaptions = {"COM1", "COM2", "COM3", "COM4"};
inline constexpr std::string_view kChooseCaption = "Wybierz";
inline constexpr std::string_view kCancelCaption = "Anuluj";

// Frequency panel.
inline constexpr std::string_view kFrequencyPanelCaption =
    "Wybór częstotliwości pracy nadajnika KN330";
inline constexpr std::array<std::string_view, 4> kFrequencyCaptions = {
    "Częstotliwość A:", "Częstotliwość B:", "Częstotliwość C:", "Częstotliwość D:"};
inline constexpr std::string_view kSetCaption = "Ustaw";

} // namespace kn330::texts
