// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A pseudo-terminal standing in for a serial line, so no test ever touches a
// real serial device: the tool opens the device (the slave side) as "COMn";
// the test is the other end of the line on the master side.

#include <array>
#include <chrono>
#include <string>

namespace kn330::testing {

class PseudoTerminal {
public:
    enum class Mode {
        // Only the master is open; the line is as the system made it.
        Plain,
        // The test holds the slave open too, in raw mode, so no byte is
        // translated or echoed before the tool sets the line up and the line
        // stays up between the tool's opens; the master does not block.
        HeldRaw,
    };

    // Throws std::runtime_error when the system has no pseudo-terminal to
    // give.
    explicit PseudoTerminal(Mode mode = Mode::Plain);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The device the tool opens.
    const std::string& device() const { return device_; }
    int master() const { return master_; }
    bool closed() const { return master_ < 0; }

    // Points KN330_COM<port> at the device.
    void bindTo(int port) const;
    // Makes KN330_COM<port> a path that cannot be opened.
    static void makeMissing(int port);

    // Writes all of `bytes` to the tool.
    void write(const std::string& bytes) const;
    // Reads until `count` bytes have come or the deadline passes.
    std::string read(std::size_t count,
                     std::chrono::milliseconds deadline = std::chrono::milliseconds(10000)) const;

    // The other end goes away, as an unplugged adapter or a transmitter that
    // loses power does: closes both ends, which hangs up every descriptor
    // the tool holds on the device.
    void close();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string device_;
};

// COM1 to COM4 on fresh pseudo-terminals for the object's life.
class PseudoTerminals {
public:
    PseudoTerminals();

private:
    std::array<PseudoTerminal, 4> ports_;
};

} // namespace kn330::testing
