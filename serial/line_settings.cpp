// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "line_settings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kn330::line_settings {

namespace {

// The rate and the termios code are paired here. speedCode and baudrateOf search this table in
// opposite directions, so a rate not listed, such as 250000, has no code, and applyBaudrate leaves
// the record unchanged.
constexpr std::array<std::pair<std::int32_t, speed_t>, 25> kSpeeds{{
    {50, B50},           {75, B75},         {110, B110},         {134, B134},
    {150, B150},         {200, B200},       {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},     {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},   {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400}, {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600}, {1000000, B1000000}, {1500000, B1500000},
    {2000000, B2000000},
}};

// Indexed by the data-bit count minus 5: 7 bits picks kCharSizes[2], which is CS7.
constexpr std::array<tcflag_t, 4> kCharSizes{CS5, CS6, CS7, CS8};

} // namespace

std::optional<speed_t> speedCode(std::int32_t baudrate)
{
    const auto it = std::find_if(kSpeeds.begin(), kSpeeds.end(),
                                 [&](const auto& e) { return e.first == baudrate; });
    if (it == kSpeeds.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::int32_t> baudrateOf(speed_t code)
{
    const auto it = std::find_if(kSpeeds.begin(), kSpeeds.end(),
                                 [&](const auto& e) { return e.second == code; });
    if (it == kSpeeds.end())
        return std::nullopt;
    return it->first;
}

void makeRaw(termios& t)
{
    cfmakeraw(&t);
    // CLOCAL: the line is ours whatever the carrier does; CREAD: receive.
    t.c_cflag |= CLOCAL | CREAD;
    // With VMIN 1 and VTIME 0, a blocking read waits for at least one byte and then returns what
    // has arrived, with no timer between bytes.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

void applyBaudrate(termios& t, std::int32_t baudrate)
{
    // Input and output get the same code. An unlisted rate changes neither.
    if (const auto code = speedCode(baudrate)) {
        cfsetispeed(&t, *code);
        cfsetospeed(&t, *code);
    }
}

void applyByteSize(termios& t, std::uint8_t byteSize)
{
    // The guard keeps the index byteSize - 5 within 0 to 3.
    if (byteSize < 5 || byteSize > 8)
        return;
    // CSIZE is cleared first so the new size is not ORed into the old one. CS7 over CS8 would
    // otherwise still read as CS8.
    t.c_cflag = (t.c_cflag & ~tcflag_t(CSIZE)) | kCharSizes[byteSize - 5];
}

void applyParity(termios& t, TParity parity)
{
    struct Bits {
        tcflag_t set;
    };
    // Indexed by TParity.
    constexpr std::array<Bits, 5> kParity{{
        {0},                        // ptNone
        {PARENB | PARODD},          // ptOdd
        {PARENB},                   // ptEven
        {PARENB | PARODD | CMSPAR}, // ptMark
        {PARENB | CMSPAR},          // ptSpace
    }};
    // A value past ptSpace would index beyond the table, so the record is left as it was.
    if (parity >= kParity.size())
        return;
    // All three parity bits are cleared before the row is set, so going from mark to none also
    // drops CMSPAR.
    t.c_cflag = (t.c_cflag & ~tcflag_t(PARENB | PARODD | CMSPAR)) | kParity[parity].set;
    t.c_iflag &= ~tcflag_t(INPCK);
}

void applyStopBits(termios& t, TStopBits stopBits)
{
    // Any value other than sbOne sets CSTOPB, 1.5 stop bits included.
    if (stopBits == sbOne)
        t.c_cflag &= ~tcflag_t(CSTOPB);
    else
        t.c_cflag |= CSTOPB;
}

void applyFlags(termios& t, std::uint32_t flags)
{
    using namespace cia_flags;
    // Masking and shifting turn the RTS bit field of the flag word into a TRtsControl value.
    const auto rts = TRtsControl((flags & fRtsControl) >> rtsShift);
    // Either CTS output flow or RTS handshake alone turns CRTSCTS on, and CRTSCTS governs both
    // directions.
    if ((flags & fOutxCtsFlow) || rts == rtsHandshake)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~tcflag_t(CRTSCTS);
    // fOutX or fInX alone sets IXON and IXOFF together.
    if (flags & (fOutX | fInX))
        t.c_iflag |= IXON | IXOFF;
    else
        t.c_iflag &= ~tcflag_t(IXON | IXOFF);
}

ModemLines modemLines(std::uint32_t flags)
{
    using namespace cia_flags;
    const auto dtr = TDtrControl((flags & fDtrControl) >> dtrShift);
    const auto rts = TRtsControl((flags & fRtsControl) >> rtsShift);
    // Each line is compared with its disable value only, so any other mode, even one not named in
    // the enum, counts as raised.
    return {dtr != dtrDisable, rts != rtsDisable};
}

} // namespace kn330::line_settings
