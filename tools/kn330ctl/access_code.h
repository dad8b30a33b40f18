// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The transmitter's access code: read from the terminal without echo, from
// a file, or from standard input, never from an argument (arguments show in
// every user's process list). The text is never printed, logged or written,
// and is wiped from memory when it is no longer needed. While it is in
// memory the process cannot be dumped or read by another process.

#include "secret_memory.h"

#include <optional>
#include <ostream>
#include <string>

namespace kn330::cli {

class SecretCode {
public:
    explicit SecretCode(std::string text);
    SecretCode(const SecretCode&) = delete;
    SecretCode& operator=(const SecretCode&) = delete;
    SecretCode(SecretCode&& other) noexcept;
    SecretCode& operator=(SecretCode&&) = delete;
    ~SecretCode();

    const std::string& text() const noexcept { return text_; }
    // Hands the text over and keeps nothing of it: the run takes the code
    // once, at its handshake, and keeps only the form it sends.
    std::string release();

private:
    NoCoreDumps noCoreDumps_; // before text_, so it outlives it
    std::string text_;
};

// What the transmitter takes: four characters, printable ASCII (the window's
// dialog holds single-byte characters only). "****" is refused: the run
// would take it for a cancelled dialog. Errors name where the code came
// from, never the code.
SecretCode checkedCode(std::string text, const std::string& source);

// The first line of `fd`, without its line end; at most a short line is
// read, so a wrong file does not pull megabytes into memory.
std::string readFirstLine(int fd, const std::string& source);

// From --code-file PATH, --code-stdin, or else the controlling terminal
// (prompted on the terminal itself, echo off). A code file that others than
// its owner may read or write is used, with a warning on `notes`, as ssh
// gives for a private key. Throws CliError (BadInput).
SecretCode readAccessCode(const std::optional<std::string>& codeFile, bool codeStdin,
                          std::ostream& notes);

// Prompts on `terminal` with the dialog's caption and reads one line with
// echo off; the terminal's settings are restored afterwards.
SecretCode askOnTerminal(int terminal);

} // namespace kn330::cli
