// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// kn330ctl's standard streams. A reader that goes away (`| head`) or a file
// size limit (`ulimit -f`) must not kill the process in the middle of a
// programming run: the transmitter would be left half programmed and the run
// not journalled. So SIGPIPE and SIGXFSZ are ignored and their write errors
// are reported instead. A command's answer is collected and written at the
// end, so that every write of it and the close of standard output are
// checked, with the system's own reason; only an answer too long to hold
// (a long journal) is written as it grows, each write checked as well.

#include "exit_codes.h"

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace kn330::cli {

// Ignores SIGPIPE and SIGXFSZ. A standard descriptor (0, 1, 2) that is
// closed gets /dev/null, opened read-only, in its place: no file opened
// later takes its number (the journal, a settings file would otherwise
// receive what is meant for standard output), and a write to it fails as a
// write to a closed descriptor does.
void prepareStandardStreams();

// Writes `output` whole to standard output and closes it. 0, or the errno
// of the first write, flush or close that failed.
int writeStandardOutput(std::string_view output);

// Standard output as a stream buffer: what is put in is held, and written
// only once more than kHeld bytes wait. After a failed write it takes
// nothing more (the stream reports failure, so a long listing stops).
class StandardOutputBuffer : public std::streambuf {
public:
    static constexpr std::size_t kHeld = 256 * 1024;

    // Writes what is held and closes standard output: 0, or the errno of the
    // first write or close that failed.
    int finish();

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;

private:
    bool writeHeld();

    std::string held_;
    int error_ = 0;
};

// The exit code once the answer is written, given the command's own `code`
// and `writeError` (writeStandardOutput). A reader that stopped early
// (EPIPE) ends the command quietly with its own code. Any other error is
// said on `err`; it becomes the exit code (Internal: 1) unless `runEnded`:
// after a programming or frequency run the run's code stands, since it tells
// the transmitter's state.
ExitCode afterOutput(ExitCode code, int writeError, bool runEnded, std::ostream& err);

} // namespace kn330::cli
