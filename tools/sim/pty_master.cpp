// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "pty_master.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace kn330::sim {

namespace {

[[noreturn]] void fail(const char* what)
{
    // errno is read when the exception is built, so call this right after the failing call, before
    // anything else can change errno.
    throw std::system_error(errno, std::generic_category(), what);
}

int openSlave(const std::string& device)
{
    // O_NOCTTY keeps the slave from becoming this process's controlling terminal; on failure this
    // returns -1 and callers check it.
    return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

// Raw 8N1 at 150 baud, no flow control: no byte is translated or echoed by
// the line discipline, whatever its value.
void makeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        fail("tcgetattr");
    ::cfmakeraw(&t);
    // cfmakeraw leaves the stop bits and hardware flow control alone, so this clears them: one
    // stop bit, no parity, no RTS/CTS, and CSIZE emptied before CS8 is set.
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B150);
    ::cfsetospeed(&t, B150);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        fail("tcsetattr");
}

} // namespace

PtyMaster::PtyMaster()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        fail("posix_openpt");
    // A constructor that throws runs no destructor, so the catch below closes whatever was opened
    // so far.
    try {
        if (::grantpt(master_) != 0)
            fail("grantpt");
        if (::unlockpt(master_) != 0)
            fail("unlockpt");
        std::array<char, 128> name{};
        if (::ptsname_r(master_, name.data(), name.size()) != 0)
            fail("ptsname_r");
        device_ = name.data();
        slave_ = openSlave(device_);
        if (slave_ < 0)
            fail("open slave");
        makeRaw(slave_);
        // Without the watch everything works except reopening an exclusive
        // port as a normal user, so a failure here is not fatal.
        closeWatch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (closeWatch_ >= 0 && ::inotify_add_watch(closeWatch_, device_.c_str(), IN_CLOSE) < 0) {
            ::close(closeWatch_);
            closeWatch_ = -1;
        }
        // The flags are read first so the other status flags survive; once non-blocking, the
        // master's reads and writes return EAGAIN instead of stalling the poll loop.
        const int flags = ::fcntl(master_, F_GETFL);
        if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
            fail("fcntl");
    } catch (...) {
        close();
        throw;
    }
}

PtyMaster::~PtyMaster() { close(); }

int PtyMaster::unreadByPeer() const noexcept
{
    int n = 0;
    // Returns 0 both without a slave descriptor and when the ioctl fails, so a caller cannot tell
    // those apart from an empty queue.
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &n) != 0)
        return 0;
    return n;
}

bool PtyMaster::reopenSlave() noexcept
{
    if (slave_ >= 0)
        ::close(slave_);
    slave_ = openSlave(device_);
    return slave_ >= 0;
}

void PtyMaster::peerClosed() noexcept
{
    alignas(inotify_event) char events[4096];
    // Reads until the non-blocking read stops returning data, so the same closes do not make the
    // descriptor readable again.
    while (::read(closeWatch_, events, sizeof events) > 0) {}
    if (slave_ >= 0)
        ::ioctl(slave_, TIOCNXCL);
}

void PtyMaster::close() noexcept
{
    // Each descriptor is reset to -1, so a later call, such as the destructor's after an explicit
    // close(), closes nothing twice.
    if (closeWatch_ >= 0)
        ::close(closeWatch_);
    closeWatch_ = -1;
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
}

} // namespace kn330::sim
