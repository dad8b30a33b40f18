// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The one way a command fails: a one-line message for standard error and
// the exit code that goes with it. main() prints it; nothing else prints
// errors, so every failure looks the same.

#include "exit_codes.h"
#include "kn330_error.h"

#include <string>

namespace kn330::cli {

class CliError : public Kn330Error {
public:
    CliError(ExitCode code, const std::string& message) : Kn330Error(message), code_(code)
    {
    }
    ExitCode code() const noexcept { return code_; }

private:
    ExitCode code_;
};

inline CliError badInput(const std::string& message)
{
    return CliError(ExitCode::BadInput, message);
}

} // namespace kn330::cli
