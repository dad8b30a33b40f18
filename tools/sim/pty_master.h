// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The simulator's end of the line: a pseudo-terminal master. The tool opens
// the slave device as if it were a serial port.

#include <string>

namespace kn330::sim {

class PtyMaster {
public:
    // Opens a master, unlocks its slave and puts the line into raw 8N1 at
    // 150 baud. Throws std::system_error.
    PtyMaster();
    ~PtyMaster();
    PtyMaster(const PtyMaster&) = delete;
    PtyMaster& operator=(const PtyMaster&) = delete;

    int master() const noexcept { return master_; }
    const std::string& device() const noexcept { return device_; }
    bool isOpen() const noexcept { return master_ >= 0; }

    // Becomes readable when someone closes the slave device.
    int closeWatch() const noexcept { return closeWatch_; }
    // Call when closeWatch() is readable. A port that was opened with
    // TIOCEXCL keeps the line exclusive after its close for as long as the
    // pseudo-terminal lives (we hold it open), so nobody but root could open
    // it again: lift that once the tool has closed its port.
    void peerClosed() noexcept;

    // Bytes written by us that the tool has not read yet.
    int unreadByPeer() const noexcept;
    // After the slave side reported a hang-up: open our own slave descriptor
    // afresh. Returns false when that is no longer possible.
    bool reopenSlave() noexcept;
    // Hangs the line up for the tool.
    void close() noexcept;

private:
    int master_ = -1;
    // Our own descriptor of the slave. While it is open the master never
    // reports a hang-up when the tool closes its port, so the tool can close
    // and reopen COM1 any number of times, and the line settings persist.
    int slave_ = -1;
    std::string device_;
    int closeWatch_ = -1; // inotify on the slave device, or -1
};

} // namespace kn330::sim
