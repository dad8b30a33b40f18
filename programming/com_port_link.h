// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The serial component as the run's port, and the component's settings for
// talking to a KN330.

#include <cstdint>

#include "run_interfaces.h"

namespace kn330 {

class TCiaComPort;

// The speed a KN330 talks at; every adapter is judged against it.
inline constexpr std::int32_t kTransmitterBaudrate = 150;

// 150 baud, 8 data bits, no parity, one stop bit, DTR on, RTS off; replies
// are handed over once the line has been quiet for 200 ms (the run relies
// on a reply arriving as one event). The port number is left alone.
void configureForTransmitter(TCiaComPort& com);

class ComPortLink : public RunPort {
public:
    explicit ComPortLink(TCiaComPort& com) : com_(com) {}

    bool TryOpen() override;
    bool Active() const override;
    void SendStr(const std::string& text) override;
    std::string ReadStr() override;
    void ForgetTraffic() noexcept override;
    // As they arrive: the component's threshold mode with no threshold;
    // receptions: its time-out mode, as configureForTransmitter sets it.
    void HandOverAsArrived(bool asArrived) override;

private:
    TCiaComPort& com_;
};

} // namespace kn330
