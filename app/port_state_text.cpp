// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_state_text.h"

#include "port_texts.h"
#include "qt_text.h"

namespace kn330 {

QString portStateText(const std::string& portName, bool open, std::optional<PortProblem> problem)
{
    std::string_view text = texts::kPortClosed;
    if (open)
        text = texts::kPortOpen;
    else if (problem) {
        switch (*problem) {
        case PortProblem::Missing: text = texts::kPortMissing; break;
        case PortProblem::Busy: text = texts::kPortBusy; break;
        case PortProblem::NoAccess: text = texts::kPortNoAccess; break;
        case PortProblem::NotSerial:
        case PortProblem::Other: text = texts::kPortFailed; break;
        }
    }
    return qs(text).arg(QString::fromStdString(portName));
}

} // namespace kn330
