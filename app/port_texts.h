// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The texts of the device choice in the port panel, of the port's state in
// the status bar, and of the reasons a port did not open.

#include "translatable.h"

#include <string_view>

namespace kn330::texts {

inline constexpr std::string_view kDeviceLabel = KN330_TR_NOOP("kn330", "Urządzenie:");
inline constexpr std::string_view kOtherDevice = KN330_TR_NOOP("kn330", "Inny…");
inline constexpr std::string_view kOtherDevicePlaceholder = "/dev/ttyUSB0";
// After a device that is not connected now.
inline constexpr std::string_view kDeviceMissingNote = KN330_TR_NOOP("kn330", " (brak urządzenia)");
// After the device KN330_COMn names: "(ustawione zmienną KN330_COM1)".
inline constexpr std::string_view kDeviceFromEnvironmentNote =
    KN330_TR_NOOP("kn330", " (ustawione zmienną %1)");
// After an adapter whose driver cannot run at the transmitter's speed: it is
// still listed, so that the installer sees why it will not do.
inline constexpr std::string_view kDeviceTooSlowNote =
    KN330_TR_NOOP("kn330", " – nie obsługuje %1 bd");

// The status bar's second panel: "COM1: otwarty". Short enough for its 100
// pixels; the panel's tooltip names the device as well.
inline constexpr std::string_view kPortOpen = KN330_TR_NOOP("kn330", "%1: otwarty");
inline constexpr std::string_view kPortClosed = KN330_TR_NOOP("kn330", "%1: zamknięty");
inline constexpr std::string_view kPortMissing = KN330_TR_NOOP("kn330", "%1: odłączony");
inline constexpr std::string_view kPortBusy = KN330_TR_NOOP("kn330", "%1: zajęty");
inline constexpr std::string_view kPortNoAccess = KN330_TR_NOOP("kn330", "%1: brak praw");
inline constexpr std::string_view kPortFailed = KN330_TR_NOOP("kn330", "%1: błąd");
// Short enough for the panel: the adapter cannot run at 150 baud.
inline constexpr std::string_view kPortWrongSpeed = KN330_TR_NOOP("kn330", "%1: bez 150 bd");
// Open, but a modem line is not as the cable needs it (the tooltip says more).
inline constexpr std::string_view kPortDtrOff = KN330_TR_NOOP("kn330", "%1: bez DTR");
inline constexpr std::string_view kPortRtsOn = KN330_TR_NOOP("kn330", "%1: RTS wł.");
inline constexpr std::string_view kDtrOffWarning =
    KN330_TR_NOOP("kn330", "Linia DTR jest wyłączona: kabel zasilany z DTR nie zadziała.");
inline constexpr std::string_view kRtsOnWarning =
    KN330_TR_NOOP("kn330", "Linia RTS jest włączona, choć powinna być wyłączona.");

// Under "Nie można otworzyć portu 'COM1'".
inline constexpr std::string_view kReasonMissing =
    KN330_TR_NOOP("kn330", "Urządzenie %1 nie jest podłączone.");
inline constexpr std::string_view kReasonBusyBy =
    KN330_TR_NOOP("kn330", "Port '%1' jest zajęty przez %2 (PID %3)");
inline constexpr std::string_view kReasonBusy =
    KN330_TR_NOOP("kn330", "Port '%1' jest zajęty przez inny program");
inline constexpr std::string_view kReasonNotSerial =
    KN330_TR_NOOP("kn330", "%1 nie jest portem szeregowym.");
// A line that cannot run at the transmitter's speed: what the driver is
// known to do, or the speed it holds after setting the line; then what to use.
inline constexpr std::string_view kReasonDriverTooSlow = KN330_TR_NOOP(
    "kn330", "Adapter %1 (sterownik %2) nie obsługuje prędkości %3 bodów (najmniej %4).");
inline constexpr std::string_view kReasonSpeedReadBack =
    KN330_TR_NOOP("kn330", "Sterownik portu ustawił prędkość %1 bodów zamiast %2 bodów.");
inline constexpr std::string_view kAdviceAdapter = KN330_TR_NOOP(
    "kn330",
    "Użyj adaptera z układem Prolific PL2303, WCH CH340 lub portu szeregowego w komputerze.");

} // namespace kn330::texts
