// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "access_code.h"

#include "cli_error.h"
#include "cli_text.h"
#include "file_error.h"
#include "file_kind.h"
#include "io_loops.h"
#include "messages.h"
#include "terminal_text.h"
#include "ui_translations.h"
#include "unique_fd.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace kn330::cli {

namespace {

// checkedCode demands exactly this length. Its message spells out "4", so the text must change
// with this value.
constexpr std::size_t kCodeLength = 4;
// readFirstLine keeps up to 256 characters. A 257th byte that is not a newline throws.
constexpr std::size_t kMaxLine = 256;
constexpr std::string_view kCancelMarker = "****";

// Echo off on the terminal while the code is typed, and back on however the
// read ends, also when the user presses Ctrl-C.
struct EchoOff {
    // These are static because restoreAndReraise gets only the signal number. The signal handler
    // can reach the terminal and its saved settings only through these fields.
    static inline int fd = -1;
    static inline termios saved{};
    static inline struct sigaction oldInt {
    }, oldTerm{}, oldHup{};

    // Puts the saved settings back, resets the signal to its default action and raises it again.
    // The process then ends as that signal would end it, but with echo on.
    static void restoreAndReraise(int sig)
    {
        tcsetattr(fd, TCSAFLUSH, &saved);
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }

    // If reading the settings fails, this throws before any handler or terminal setting changes,
    // so there is nothing to undo.
    explicit EchoOff(int terminal)
    {
        if (tcgetattr(terminal, &saved) != 0)
            throw badInput(filled(CliText::tr("cannot read the terminal's settings: %1"),
                                  {systemErrorText(errno)}));
        // Set before the handlers are installed, so a signal that comes at once finds the
        // terminal.
        fd = terminal;
        struct sigaction sa {};
        sa.sa_handler = &EchoOff::restoreAndReraise;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt);
        sigaction(SIGTERM, &sa, &oldTerm);
        sigaction(SIGHUP, &sa, &oldHup);
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // With ECHO off, ECHONL still echoes the newline, so the cursor leaves the prompt's line
        // after Enter.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH also drops input typed before echo went off.
        tcsetattr(terminal, TCSAFLUSH, &quiet);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    // Puts the terminal back first, then the earlier signal actions. This runs on every way out of
    // askOnTerminal, throws included.
    ~EchoOff()
    {
        tcsetattr(fd, TCSAFLUSH, &saved);
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGHUP, &oldHup, nullptr);
        fd = -1;
    }
};

// As ssh says of a private key: the permissions in octal, and what to do.
void warnWhenExposed(int fd, const std::string& path, std::ostream& notes)
{
    struct stat st {};
    // Stays silent when fstat fails or no group or other bit is set. A file with mode 0600 gives
    // no note; one with 0644 gives "0644".
    if (::fstat(fd, &st) != 0 || (st.st_mode & 077) == 0)
        return;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    writeMessage(notes,
                 filled(CliText::tr("warning: permissions %1 for '%2' are too open: others "
                                    "may read the access code; make the file its owner's "
                                    "only (chmod 600)"),
                        {mode, path}));
}

} // namespace

// Both the moved-from argument and, on destruction, text_ go through wipe.
SecretCode::SecretCode(std::string text) : text_(std::move(text)) { wipe(text); }

SecretCode::SecretCode(SecretCode&& other) noexcept : text_(std::move(other.text_))
{
    wipe(other.text_);
}

SecretCode::~SecretCode() { wipe(text_); }

// The SecretCode holds nothing after this; only the returned copy has the code.
std::string SecretCode::release()
{
    std::string text = text_;
    wipe(text_);
    return text;
}

// The text is wrapped first, so it goes through wipe even when a check throws. "ab1 " passes;
// "abc" fails on length. A non-ASCII letter fails as unprintable, since its bytes are 0x80 or
// above.
SecretCode checkedCode(std::string text, const std::string& source)
{
    SecretCode code(std::move(text)); // wiped on every way out
    const std::string& t = code.text();
    const bool printable =
        std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    if (t.size() != kCodeLength || !printable)
        throw badInput(
            filled(CliText::tr("access code from %1: needs exactly 4 characters, printable ASCII"),
                   {source}));
    if (t == kCancelMarker)
        throw badInput(
            filled(CliText::tr("access code from %1: \"****\" would cancel the run"), {source}));
    return code;
}

// Reads one byte at a time, so nothing past the first newline is taken from the descriptor.
// Reading stops at end of input or '\n', and a trailing '\r' is dropped, so "1234\r\n" gives
// "1234". Empty input gives "", which checkedCode rejects on length.
std::string readFirstLine(int fd, const std::string& source)
{
    std::string line;
    std::uint8_t c = 0;
    for (;;) {
        const ReadResult got = readUpTo(fd, std::span(&c, 1));
        if (got.error != 0) {
            // The partial line goes through wipe before the throw leaves it behind.
            wipe(line);
            throw badInput(filled(CliText::tr("cannot read the access code from %1: %2"),
                                  {source, systemErrorText(got.error)}));
        }
        if (got.count == 0 || c == '\n')
            break;
        if (line.size() >= kMaxLine) {
            wipe(line);
            throw badInput(
                filled(CliText::tr("access code from %1: the first line is too long"), {source}));
        }
        line.push_back(static_cast<char>(c));
    }
    // Clears the last byte read, which may hold part of the code.
    c = 0;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

SecretCode readAccessCode(const std::optional<std::string>& codeFile, bool codeStdin,
                          std::ostream& notes)
{
    const NoCoreDumps whileReading; // the SecretCode returned takes over
    // A code file takes precedence over --code-stdin, and both over asking on the terminal.
    if (codeFile) {
        // Opened without waiting, so a pipe that nobody writes cannot hang
        // the run; only a file or a terminal is read.
        OpenedFile file;
        try {
            file = openForReading(*codeFile);
        } catch (const FileError& e) {
            throw badInput(fileErrorText(e));
        }
        // A pipe, FIFO or any other kind is turned away here.
        if (file.kind != FileKind::Regular && file.kind != FileKind::Terminal)
            throw badInput(filled(CliText::tr("%1: %2, not a regular file or a terminal"),
                                  {*codeFile, translatedUtf8(describe(file.kind))}));
        if (file.kind == FileKind::Regular)
            warnWhenExposed(file.fd.get(), *codeFile, notes);
        readBlocking(file);
        return checkedCode(readFirstLine(file.fd.get(), *codeFile), *codeFile);
    }
    if (codeStdin) {
        const std::string source = filled(CliText::tr("standard input"));
        return checkedCode(readFirstLine(STDIN_FILENO, source), source);
    }

    // /dev/tty is asked rather than standard input, so the question works when input is
    // redirected. O_NOCTTY keeps the open from making it the controlling terminal.
    const UniqueFd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (tty.get() < 0)
        throw badInput(filled(CliText::tr(
            "no terminal to ask for the access code; use --code-file or --code-stdin")));
    return askOnTerminal(tty.get());
}

// Echo stays off until the code is read or the read throws. EchoOff's destructor turns it back on
// in both cases.
SecretCode askOnTerminal(int terminal)
{
    // Echo goes off before the prompt shows, so nothing typed after the
    // prompt can appear on the screen.
    const EchoOff quiet(terminal);
    // The question of the window's access-code dialog.
    const std::string prompt = translatedUtf8(texts::kAccessCodePrompt) + ' ';
    if (::write(terminal, prompt.data(), prompt.size()) < 0)
        throw badInput(
            filled(CliText::tr("cannot write to the terminal: %1"), {systemErrorText(errno)}));
    const std::string source = filled(CliText::tr("the terminal"));
    return checkedCode(readFirstLine(terminal, source), source);
}

} // namespace kn330::cli
