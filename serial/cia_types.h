// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Enumerations, bit words and exceptions of the serial component. Their
// numeric values are the ones the port's line settings and its event and
// error words have always used; the owner may store or compare them.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "kn330_error.h"
#include "speed_refusal.h"
#include "translatable.h"

namespace kn330 {

// Raised by TCiaComPort: a port that cannot be opened, "Port not open",
// a negative RxTimeout. A failed open also carries the system's errno, so
// the window can tell a refused permission from a missing device; a port
// refused because its line cannot run at the speed asked for carries that
// reason instead. The message stays the component's own.
// What an ECiaComPort of a port that did not open says, %1 the port
// ("COM1"): the message the installer reads first, in the window and in
// kn330ctl.
inline constexpr const char* kCannotOpenPort =
    KN330_TR_NOOP("kn330", "Nie można otworzyć portu '%1'");

class ECiaComPort : public Kn330Error {
public:
    using Kn330Error::Kn330Error;
    ECiaComPort(const std::string& message, int systemError)
        : Kn330Error(message), systemError_(systemError)
    {
    }
    ECiaComPort(const std::string& message, SpeedRefusal refusal)
        : Kn330Error(message), refusal_(std::move(refusal))
    {
    }
    // The errno behind the failure; 0 when the system reported none.
    int systemError() const noexcept { return systemError_; }
    // Why the line was refused; none for the other failures.
    const std::optional<SpeedRefusal>& speedRefusal() const noexcept { return refusal_; }

private:
    int systemError_ = 0;
    std::optional<SpeedRefusal> refusal_;
};

// The receive timer could not be armed ("TCiaTimer: No timers available").
class EOutOfResources : public Kn330Error {
public:
    using Kn330Error::Kn330Error;
};

enum TStopBits : std::uint8_t { sbOne, sbOne_5, sbTwo };
enum TParity : std::uint8_t { ptNone, ptOdd, ptEven, ptMark, ptSpace };
enum TDtrControl : std::uint8_t { dtrDisable, dtrEnable, dtrHandshake };
enum TRtsControl : std::uint8_t { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum TCiaPortOptions : std::uint8_t { EventCtsDsr, EventError };

// A set of TCiaPortOptions; option n is bit n.
class TPortOptions {
public:
    constexpr TPortOptions() = default;
    constexpr TPortOptions(std::initializer_list<TCiaPortOptions> options)
    {
        for (TCiaPortOptions o : options)
            bits_ |= bit(o);
    }
    constexpr bool contains(TCiaPortOptions o) const { return (bits_ & bit(o)) != 0; }
    constexpr std::uint8_t bits() const { return bits_; }
    constexpr bool operator==(const TPortOptions&) const = default;

private:
    static constexpr std::uint8_t bit(TCiaPortOptions o) { return std::uint8_t(1u << o); }
    std::uint8_t bits_ = 0;
};

// The flag word of the line settings (TFlowCtrl::Flags), bit for bit.
namespace cia_flags {
inline constexpr std::uint32_t fBinary = 0x0001;
inline constexpr std::uint32_t fParity = 0x0002;
inline constexpr std::uint32_t fOutxCtsFlow = 0x0004;
inline constexpr std::uint32_t fOutxDsrFlow = 0x0008;
inline constexpr std::uint32_t fDtrControl = 0x0030; // 2 bits, TDtrControl << 4
inline constexpr std::uint32_t fDsrSensitivity = 0x0040;
inline constexpr std::uint32_t fTXContinueOnXoff = 0x0080;
inline constexpr std::uint32_t fOutX = 0x0100;
inline constexpr std::uint32_t fInX = 0x0200;
inline constexpr std::uint32_t fRtsControl = 0x3000; // 2 bits, TRtsControl << 12
inline constexpr int dtrShift = 4;
inline constexpr int rtsShift = 12;
} // namespace cia_flags

// The events an open port reports (TCiaComPort::EventMask).
namespace cia_events {
inline constexpr std::uint32_t EV_RXCHAR = 0x01;
inline constexpr std::uint32_t EV_TXEMPTY = 0x04;
inline constexpr std::uint32_t EV_CTS = 0x08;
inline constexpr std::uint32_t EV_DSR = 0x10;
inline constexpr std::uint32_t EV_ERR = 0x80;
} // namespace cia_events

// Modem status bits carried by the CTS and DSR notifications.
namespace cia_modem {
inline constexpr std::uint32_t MS_CTS_ON = 0x10;
inline constexpr std::uint32_t MS_DSR_ON = 0x20;
} // namespace cia_modem

// The Error argument of OnError.
namespace cia_errors {
inline constexpr std::uint32_t CE_RXOVER = 0x0001;  // input buffer overflow
inline constexpr std::uint32_t CE_OVERRUN = 0x0002; // character lost by the hardware
inline constexpr std::uint32_t CE_RXPARITY = 0x0004;
inline constexpr std::uint32_t CE_FRAME = 0x0008;
inline constexpr std::uint32_t CE_BREAK = 0x0010;
// The device went away (adapter unplugged, other side of a pseudo-terminal
// closed); the component has closed the port.
inline constexpr std::uint32_t CE_IOE = 0x0400;
} // namespace cia_errors

} // namespace kn330
