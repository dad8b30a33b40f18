// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "com_port_link.h"

#include "uCiaComport.h"

namespace kn330 {

void configureForTransmitter(TCiaComPort& com)
{
    com.setBaudrate(kTransmitterBaudrate);
    com.setByteSize(8);
    com.FlowCtrl().setRxDtrControl(dtrEnable);
    com.FlowCtrl().setRxRtsControl(rtsDisable); // the other flow settings keep their defaults
    com.setLineEnd("\r");
    com.setParity(ptNone);
    com.setRxBuffer(8192);
    com.setRxThresholdAmount(0);
    com.setStopBits(sbOne);
    com.setTxBuffer(8192);
    // The receive modes exclude each other; timeout mode is set last so the
    // other switches cannot reset it.
    com.setLineMode(false);
    com.setRxThresholdUse(false);
    com.setRxTimeout(static_cast<std::int32_t>(kReceptionQuiet.count()));
}

bool ComPortLink::TryOpen() { return com_.TryOpen(); }

bool ComPortLink::Active() const { return com_.Active(); }

void ComPortLink::SendStr(const std::string& text) { com_.SendStr(text); }

std::string ComPortLink::ReadStr()
{
    std::string text;
    com_.ReadStr(text);
    return text;
}

void ComPortLink::ForgetTraffic() noexcept
{
    try {
        com_.ForgetTraffic();
    } catch (...) {
        // Taking the receive lock cannot fail in practice; a wipe that could
        // not be done must not end the program while the run cleans up.
    }
}

void ComPortLink::HandOverAsArrived(bool asArrived)
{
    if (!asArrived) {
        com_.setRxTimeout(static_cast<std::int32_t>(kReceptionQuiet.count()));
        return;
    }
    // The time-out first: switching it off also stops its timer, which
    // would otherwise hand over bytes a second time.
    com_.setRxTimeout(0);
    com_.setRxThresholdAmount(0); // whatever has arrived
    com_.setRxThresholdUse(true);
}

} // namespace kn330
