// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The port's state in a few words, for the status bar's second panel:
// "COM1: otwarty", "COM1: odłączony" ...

#include "port_problem.h"

#include <QString>

#include <optional>
#include <string>

namespace kn330 {

// `problem`: why the last attempt to open failed; none when the port is
// open or was closed on purpose.
QString portStateText(const std::string& portName, bool open, std::optional<PortProblem> problem);

} // namespace kn330
