// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The texts of the device choice in the port panel, of the port's state in
// the status bar, and of the reasons a port did not open.

#include <string_view>

namespace kn330::texts {

inline constexpr std::string_view kDeviceLabel = "Urządzenie:";
inline constexpr std::string_view kOtherDevice = "Inny…";
inline constexpr std::string_view kOtherDevicePlaceholder = "/dev/ttyUSB0";
// After a device that is not connected now.
inline constexpr std::string_view kDeviceMissingNote = " (brak urządzenia)";
// After the device KN330_COMn names: "(ustawione zmienną KN330_COM1)".
inline constexpr std::string_view kDeviceFromEnvironmentNote = " (ustawione zmienną %1)";
// After an adapter whose driver cannot run at the transmitter's speed: it is
// still listed, so that the installer sees why it will not do.
inline constexpr std::string_view kDeviceTooSlowNote = " – nie obsługuje %1 bd";

// The status bar's second panel: "COM1: otwarty". Short enough for its 100
// pixels; the panel's tooltip names the device as well.
inline constexpr std::string_view kPortOpen = "%1: otwarty";
inline constexpr std::string_view kPortClosed = "%1: zamknięty";
inline constexpr std::string_view kPortMissing = "%1: odłączony";
inline constexpr std::string_view kPortBusy = "%1: zajęty";
inline constexpr std::string_view kPortNoAccess = "%1: brak praw";
inline constexpr std::string_view kPortFailed = "%1: błąd";
// Short enough for the panel: the adapter cannot run at 150 baud.
inline constexpr std::string_view kPortWrongSpeed = "%1: bez 150 bd";
// Open, but a modem line is not as the cable needs it (the tooltip says more).
inline constexpr std::string_view kPortDtrOff = "%1: bez DTR";
inline constexpr std::string_view kPortRtsOn = "%1: RTS wł.";
inline constexpr std::string_view kDtrOffWarning =
    "Linia DTR jest wyłączona: kabel zasilany z DTR nie zadziała.";
inline constexpr std::string_view kRtsOnWarning =
    "Linia RTS jest włączona, choć powinna być wyłączona.";

// Under "Nie można otworzyć portu 'COM1'".
inline constexpr std::string_view kReasonMissing = "Urządzenie %1 nie jest podłączone.";
inline constexpr std::string_view kReasonBusyBy = "Port '%1' jest zajęty przez %2 (PID %3)";
inline constexpr std::string_view kReasonBusy = "Port '%1' jest zajęty przez inny program";
inline constexpr std::string_view kReasonNotSerial = "%1 nie jest portem szeregowym.";
// A line that cannot run at the transmitter's speed: what the driver is
// known to do, or the speed it holds after setting the line; then what to use.
inline constexpr std::string_view kReasonDriverTooSlow =
    "Adapter %1 (sterownik %2) nie obsługuje prędkości %3 bodów (najmniej %4).";
inline constexpr std::string_view kReasonSpeedReadBack =
    "Sterownik portu ustawił prędkość %1 bodów zamiast %2 bodów.";
inline constexpr std::string_view kAdviceAdapter =
    "Użyj adaptera z układem Prolific PL2303, WCH CH340 lub portu szeregowego w komputerze.";

} // namespace kn330::texts
