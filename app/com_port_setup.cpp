#include "com_port_setup.h"

#include "uCiaComport.h"

namespace kn330 {

void configureCiaComPort1(TCiaComPort& port) {
    port.setBaudrate(150);
    port.setByteSize(8);
    port.FlowCtrl().setRxRtsControl(rtsDisable); // the other flow settings keep their defaults
    port.setLineEnd("\r");
    port.setParity(ptNone);
    port.setPort(1); // overwritten from config.dat before the port opens
    port.setRxBuffer(8192);
    port.setRxThresholdAmount(0);
    port.setStopBits(sbOne);
    port.setTxBuffer(8192);
    // The receive modes exclude each other; timeout mode is set last so the
    // other switches cannot reset it.
    port.setLineMode(false);
    port.setRxThresholdUse(false);
    port.setRxTimeout(200);
}

} // namespace kn330
