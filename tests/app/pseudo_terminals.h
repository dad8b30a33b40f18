// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Pseudo-terminals standing in for COM1 to COM4, so that the window can open
// "its" port in tests and tools without ever touching a real serial device.

#include <QByteArray>

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

class PseudoTerminals {
public:
    // Points KN330_COM1..4 at fresh pseudo-terminals for the object's life.
    PseudoTerminals()
    {
        for (std::size_t i = 0; i < masters_.size(); ++i) {
            const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0)
                throw std::runtime_error("no pseudo-terminal");
            masters_[i] = fd;
            qputenv(variable(i).constData(), QByteArray(::ptsname(fd)));
        }
    }
    ~PseudoTerminals()
    {
        for (int fd : masters_)
            if (fd >= 0)
                ::close(fd);
    }
    PseudoTerminals(const PseudoTerminals&) = delete;
    PseudoTerminals& operator=(const PseudoTerminals&) = delete;

    // Makes COMn (1-based) a path that cannot be opened.
    static void makeMissing(int port)
    {
        qputenv(variable(static_cast<std::size_t>(port - 1)).constData(),
                QByteArray("/nonexistent/kn330-com") + QByteArray::number(port));
    }

private:
    static QByteArray variable(std::size_t i)
    {
        return "KN330_COM" + QByteArray::number(static_cast<int>(i) + 1);
    }
    std::array<int, 4> masters_{-1, -1, -1, -1};
};
