#include "com_port_link.h"

#include "uCiaComport.h"

namespace kn330 {

void configureForTransmitter(TCiaComPort& com)
{
    com.setBaudrate(150);
    com.setByteSize(8);
    com.setParity(ptNone);
    com.setStopBits(sbOne);
    com.FlowCtrl().setRxDtrControl(dtrEnable);
    com.FlowCtrl().setRxRtsControl(rtsDisable);
    com.setLineEnd("\r");
    com.setLineMode(false);
    com.setRxThresholdUse(false);
    com.setRxTimeout(200);
}

bool ComPortLink::TryOpen()
{
    return com_.TryOpen();
}

void ComPortLink::SendStr(const std::string& text)
{
    com_.SendStr(text);
}

std::string ComPortLink::ReadStr()
{
    std::string text;
    com_.ReadStr(text);
    return text;
}

} // namespace kn330
