// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace kn330::testing {

namespace {

// Port 3 gives "KN330_COM3".
std::string variable(int port) { return "KN330_COM" + std::to_string(port); }

} // namespace

PseudoTerminal::PseudoTerminal(Mode mode)
{
    // The destructor does not run when a constructor throws, so fail closes what is already open
    // before throwing.
    auto fail = [this](const std::string& what) {
        close();
        throw std::runtime_error("pseudo-terminal: " + what);
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        fail("none to give");
    std::array<char, 128> name{};
    if (::ptsname_r(master_, name.data(), name.size()) != 0)
        fail("ptsname_r");
    device_ = name.data();
    // Plain mode keeps only the master and the device name; the slave side stays unopened.
    if (mode == Mode::Plain)
        return;
    // The other modes hold the slave open in raw mode, so bytes pass through unchanged, and make
    // the master non-blocking.
    slave_ = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        fail("cannot open " + device_);
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() { close(); }

void PseudoTerminal::bindTo(int port) const
{
    ::setenv(variable(port).c_str(), device_.c_str(), 1);
}

// Port 2 points at "/nonexistent/kn330-com2", a path that cannot be opened.
void PseudoTerminal::makeMissing(int port)
{
    ::setenv(variable(port).c_str(), ("/nonexistent/kn330-com" + std::to_string(port)).c_str(), 1);
}

void PseudoTerminal::write(const std::string& bytes) const
{
    // Loops until every byte has been taken, and throws when a write returns nothing or fails.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw std::runtime_error("write to pseudo-terminal failed");
        done += std::size_t(n);
    }
}

// Collects bytes until it has `count` or the deadline passes. One read takes up to 256 bytes, so
// the result can be longer than `count`, and it can be shorter or empty after a timeout, end of
// file or error.
std::string PseudoTerminal::read(std::size_t count, std::chrono::milliseconds deadline) const
{
    std::string got;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        // A poll timeout or interruption loops back, and the deadline check ends the wait.
        if (::poll(&p, 1, int(left.count())) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, std::size_t(n));
    }
    return got;
}

void PseudoTerminal::close()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    // After -1 is set, a second close, such as the destructor's after fail, closes nothing.
    slave_ = master_ = -1;
}

// ports_[0] is bound to KN330_COM1, ports_[1] to KN330_COM2, and so on, one variable per terminal.
PseudoTerminals::PseudoTerminals()
{
    for (std::size_t i = 0; i < ports_.size(); ++i)
        ports_[i].bindTo(static_cast<int>(i) + 1);
}

} // namespace kn330::testing
