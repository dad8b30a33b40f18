// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The commands of kn330ctl. Each writes its result to `out`, progress to
// `progress`, and reports failure by throwing CliError.

#include "command_line.h"
#include "exit_codes.h"

#include <ostream>

namespace kn330::cli {

ExitCode runCommand(const Invocation& invocation, std::ostream& out, std::ostream& progress);

} // namespace kn330::cli
