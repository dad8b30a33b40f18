// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The pure parts of the serial component: the COM name mapping, the
// termios mapping of the line settings, the flag word and the buffers.

#include <stdlib.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cia_buffers.h"
#include "line_settings.h"
#include "port_names.h"
#include "uCiaComport.h"

using namespace kn330;

namespace {

// Every test starts from this all-zero termios, so any flag seen afterwards was set by the
// function under test and not left over from the caller.
termios blank()
{
    termios t{};
    std::memset(&t, 0, sizeof t);
    return t;
}

} // namespace

// The name is just "COM" followed by the number, with no range check, so 0 gives "COM0" and 12
// gives "COM12".
TEST(PortNames, NameIsComAndNumber)
{
    EXPECT_EQ(comPortName(1), "COM1");
    EXPECT_EQ(comPortName(0), "COM0");
    EXPECT_EQ(comPortName(12), "COM12");
}

// A non-empty KN330_COMn value is taken as the device path. Otherwise COM3 maps to /dev/ttyS2, one
// below its number. The variable is unset at the end so later tests see the plain mapping.
TEST(PortNames, EnvironmentWinsOverTtyS)
{
    ::setenv("KN330_COM3", "/dev/ttyUSB0", 1);
    EXPECT_EQ(comDevicePath(3), "/dev/ttyUSB0");
    ::unsetenv("KN330_COM3");
    EXPECT_EQ(comDevicePath(3), "/dev/ttyS2");
    ::setenv("KN330_COM3", "", 1); // empty counts as unset
    EXPECT_EQ(comDevicePath(3), "/dev/ttyS2");
    ::unsetenv("KN330_COM3");
}

// KN330_COM0 is cleared first so the result comes from the mapping alone. For 0 and -1 the path
// only has to avoid naming any ttyS device.
TEST(PortNames, NumbersBelowOneHaveNoDevice)
{
    ::unsetenv("KN330_COM0");
    for (int port : {0, -1}) {
        const std::string path = comDevicePath(port);
        EXPECT_EQ(path.find("/dev/ttyS"), std::string::npos) << path;
    }
}

// Each supported rate sets both the input and output speed, and baudrateOf maps the speed code
// back to the same number.
TEST(LineSettings, BaudRates)
{
    struct Case {
        std::int32_t baud;
        speed_t code;
    };
    for (const Case c :
         {Case{150, B150}, Case{9600, B9600}, Case{115200, B115200}, Case{50, B50}}) {
        termios t = blank();
        line_settings::applyBaudrate(t, c.baud);
        EXPECT_EQ(cfgetospeed(&t), c.code) << c.baud;
        EXPECT_EQ(cfgetispeed(&t), c.code) << c.baud;
        EXPECT_EQ(line_settings::baudrateOf(c.code), c.baud);
    }
    // An unsupported rate leaves the earlier speed in place: 150 followed by 151 still reads back
    // B150.
    for (std::int32_t unsupported : {0, -9600, 151, 12345}) {
        termios t = blank();
        line_settings::applyBaudrate(t, 150);
        line_settings::applyBaudrate(t, unsupported);
        EXPECT_EQ(cfgetospeed(&t), speed_t(B150)) << unsupported;
    }
}

// sizes[bits - 5] picks the expected field; 7 bits gives index 2, which is CS7. Only the CSIZE
// field changes, and CREAD must survive.
TEST(LineSettings, ByteSizes)
{
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    for (std::uint8_t bits = 5; bits <= 8; ++bits) {
        termios t = blank();
        t.c_cflag = CS8 | CREAD;
        line_settings::applyByteSize(t, bits);
        EXPECT_EQ(t.c_cflag & CSIZE, sizes[bits - 5]);
        EXPECT_TRUE(t.c_cflag & CREAD); // other bits untouched
    }
    // Sizes outside 5..8 are ignored, so both 9 and 4 leave CS7 set.
    termios t = blank();
    t.c_cflag = CS7;
    line_settings::applyByteSize(t, 9);
    line_settings::applyByteSize(t, 4);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS7));
}

TEST(LineSettings, ParityGeneratedNotChecked)
{
    struct Case {
        TParity parity;
        tcflag_t bits;
    };
    // Mark and space both need CMSPAR, and PARODD chooses mark.
    const Case cases[] = {
        {ptNone, 0},
        {ptOdd, PARENB | PARODD},
        {ptEven, PARENB},
        {ptMark, PARENB | PARODD | CMSPAR},
        {ptSpace, PARENB | CMSPAR},
    };
    // Each case starts with all three parity bits and INPCK set. The parity is then generated on
    // output while INPCK is always cleared, so incoming parity is never checked.
    for (const Case& c : cases) {
        termios t = blank();
        t.c_cflag = PARENB | PARODD | CMSPAR; // leftovers of an earlier setting
        t.c_iflag = INPCK;
        line_settings::applyParity(t, c.parity);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.bits) << int(c.parity);
        EXPECT_EQ(t.c_iflag & INPCK, tcflag_t(0));
    }
}

// termios has no one-and-a-half setting, so it maps to CSTOPB, the same as two stop bits.
TEST(LineSettings, StopBitsOneAndAHalfBecomeTwo)
{
    termios t = blank();
    line_settings::applyStopBits(t, sbOne_5);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    line_settings::applyStopBits(t, sbOne);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    line_settings::applyStopBits(t, sbTwo);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
}

// VMIN 1 with VTIME 0 makes a read return as soon as one byte is there. CLOCAL and CREAD must end
// up set.
TEST(LineSettings, RawModeReadsWhatArrives)
{
    termios t = blank();
    t.c_iflag = ICRNL | IXON | ISTRIP;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    line_settings::makeRaw(t);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | ISTRIP), tcflag_t(0));
    EXPECT_EQ(t.c_oflag & OPOST, tcflag_t(0));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST(LineSettings, HandshakeFromFlagWord)
{
    using namespace cia_flags;
    struct Case {
        std::uint32_t flags;
        bool crtscts;
        bool xonxoff;
        bool dtr;
        bool rts;
    };
    const Case cases[] = {
        {0x0011, false, false, true, false},  // CiaComPort1
        {0x1011, false, false, true, true},   // defaults
        {0x0001, false, false, false, false}, // both lines low
        {0x2011, true, false, true, true},    // RTS handshake
        {0x0015, true, false, true, false},   // CTS output flow
        {0x0311, false, true, true, false},   // XON/XOFF
        {0x3021, false, false, true, true},   // DTR handshake, RTS toggle
    };
    // Each case starts with CRTSCTS, IXON and IXOFF all set, so an expected false proves
    // applyFlags clears them. For example, 0x0015 has no RTS bits, yet its 0x0004 turns on
    // CRTSCTS; 0x0011 leaves DTR high and RTS low.
    for (const Case& c : cases) {
        termios t = blank();
        t.c_cflag = CRTSCTS;
        t.c_iflag = IXON | IXOFF;
        line_settings::applyFlags(t, c.flags);
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.crtscts) << std::hex << c.flags;
        EXPECT_EQ((t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.xonxoff) << std::hex << c.flags;
        const auto lines = line_settings::modemLines(c.flags);
        EXPECT_EQ(lines.dtr, c.dtr) << std::hex << c.flags;
        EXPECT_EQ(lines.rts, c.rts) << std::hex << c.flags;
    }
}

// A closed port only stores the flag word, which starts at 0x1011. Each setter replaces only its
// own field. RTS control uses 0x3000: disable is 0, handshake 0x2000, toggle 0x3000. DTR handshake
// turns 0x2011 into 0x2021.
TEST(FlowCtrl, EachPropertyOwnsItsBits)
{
    TCiaComPort port; // closed: the flag word is only kept
    TFlowCtrl& f = port.FlowCtrl();
    EXPECT_EQ(f.Flags(), 0x1011u);
    EXPECT_EQ(f.RxDtrControl(), dtrEnable);
    EXPECT_EQ(f.RxRtsControl(), rtsEnable);

    f.setRxRtsControl(rtsDisable);
    EXPECT_EQ(f.Flags(), 0x0011u);
    f.setRxRtsControl(rtsToggle);
    EXPECT_EQ(f.Flags(), 0x3011u);
    f.setRxRtsControl(rtsHandshake);
    EXPECT_EQ(f.Flags(), 0x2011u);
    f.setRxDtrControl(dtrHandshake);
    EXPECT_EQ(f.Flags(), 0x2021u);
    f.setRxDtrControl(dtrDisable);
    EXPECT_EQ(f.Flags(), 0x2001u);
    // Traced from 0x2001: adding 0x0004, 0x0080, 0x0008, 0x0040 and the two XON/XOFF bits 0x0300
    // gives 0x23CD. Removing 0x0300, 0x0008 and 0x0040 leaves 0x2085.
    f.setRxDsrSensivity(true);
    f.setTxContinueXoff(true);
    f.setTxCtsFlow(true);
    f.setTxDsrFlow(true);
    f.setXonXoff(true);
    EXPECT_EQ(f.Flags(), 0x23CDu);
    f.setXonXoff(false);
    f.setTxDsrFlow(false);
    f.setRxDsrSensivity(false);
    EXPECT_EQ(f.Flags(), 0x2085u);
    EXPECT_EQ(f.Flags() & cia_flags::fParity, 0u); // never asked for
    EXPECT_EQ(f.Flags() & cia_flags::fBinary, 1u);
}

// Take advances through the queue in order, and an empty Append adds nothing.
TEST(Buffers, TransmitQueueTakesInOrderAndRewinds)
{
    TCiaTxBuffer q;
    q.Append("abc", 3);
    q.Append("", 0);
    q.Append("defg", 4);
    EXPECT_EQ(q.Pending(), 7);
    EXPECT_EQ(std::string(q.Take(2), 2), "ab");
    EXPECT_EQ(q.Pending(), 5);
    EXPECT_EQ(std::string(q.Take(5), 5), "cdefg");
    EXPECT_EQ(q.Pending(), 0);
    // Emptied: the next bytes start at the front again, nothing grows.
    const int capacity = q.Capacity();
    // Once Pending reaches 0 the next bytes start at the front again, so the capacity stays the
    // same.
    q.Append("xyz", 3);
    EXPECT_EQ(std::string(q.Take(3), 3), "xyz");
    EXPECT_EQ(q.Capacity(), capacity);
}

// Fewer than 40 capacity changes over 100000 one-byte writes rules out growth by a fixed step,
// since doubling needs only about 17. Reading every byte back proves that each move copied the
// contents.
TEST(Buffers, GrowthKeepsContentsAndIsGeometric)
{
    TCiaCommBuffer b;
    int moves = 0;
    int lastCapacity = 0;
    for (int i = 0; i < 100000; ++i) {
        b.EnsureRoom(b.WritePos, 1);
        b.Data()[b.WritePos++] = char('a' + i % 26);
        if (b.Capacity() != lastCapacity) {
            ++moves;
            lastCapacity = b.Capacity();
        }
    }
    EXPECT_LT(moves, 40);
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(b.Data()[i], char('a' + i % 26)) << i;
}
