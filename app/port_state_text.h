// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The port's state in a few words, for the status bar's second panel:
// "COM1: otwarty", "COM1: odłączony" ...

#include "line_readback.h"
#include "port_problem.h"

#include <QString>

#include <optional>
#include <string>

namespace kn330 {

// `problem`: why the last attempt to open failed; none when the port is
// open or was closed on purpose. `lines`: how the open port's modem lines
// differ from what the cable needs.
QString portStateText(const std::string& portName, bool open, std::optional<PortProblem> problem,
                      const serial_device::ModemLineMismatch& lines = {});
// The modem-line warning in a sentence or two, for the panel's tooltip; ""
// when the lines are as asked.
QString modemLineWarningText(const serial_device::ModemLineMismatch& lines);

} // namespace kn330
