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

// The status bar's second panel: "COM1: otwarty". Short enough for its 100
// pixels; the panel's tooltip names the device as well.
inline constexpr std::string_view kPortOpen = "%1: otwarty";
inline constexpr std::string_view kPortClosed = "%1: zamknięty";
inline constexpr std::string_view kPortMissing = "%1: odłączony";
inline constexpr std::string_view kPortBusy = "%1: zajęty";
inline constexpr std::string_view kPortNoAccess = "%1: brak praw";
inline constexpr std::string_view kPortFailed = "%1: błąd";

// Under "Nie można otworzyć portu 'COM1'".
inline constexpr std::string_view kReasonMissing = "Urządzenie %1 nie jest podłączone.";
inline constexpr std::string_view kReasonBusyBy = "Port '%1' jest zajęty przez %2 (PID %3)";
inline constexpr std::string_view kReasonBusy = "Port '%1' jest zajęty przez inny program";
inline constexpr std::string_view kReasonNotSerial = "%1 nie jest portem szeregowym.";

} // namespace kn330::texts
