// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// kn330ctl series: one settings file programmed into a row of transmitters,
// the transmitter number stepping from unit to unit (series.h). The access
// code is read once; between units the installer connects the next
// transmitter and presses Enter on the terminal (or, with --no-wait, the
// next run starts at once). Every run is journalled with the series' id.

#include "access_code.h"
#include "exit_codes.h"
#include "programmer.h"
#include "series.h"
#include "transmitter_run.h"
#include "unique_fd.h"

#include <optional>
#include <ostream>
#include <string>

namespace kn330::cli {

struct SeriesRequest {
    PanelState panel;         // the settings, as `program` would send them
    std::string settingsFile; // FILE as given
    int first = 0;
    int count = 0;
    FailurePolicy onFailure = FailurePolicy::Stop;
    bool json = false;
    RunPacing pacing;
};

// --first in the number field's own digits (octal for okt and vis).
int seriesFirst(const FormatDef& format, const std::string& text);
// --count: a whole number from 1 on.
int seriesCount(const std::string& text);
// --on-failure stop|retry|skip; stop when not given.
FailurePolicy failurePolicy(const std::optional<std::string>& word);

// Refuses a series that cannot start: a count below one, a first or last
// number outside the field's range, a number the field's check refuses.
// Throws CliError (BadInput) before anything is sent.
void checkSeries(const FormatDef& format, int first, int count);

// The terminal to wait on between units (/dev/tty). Throws CliError
// (BadInput) when there is none: a series that cannot wait does not start.
UniqueFd waitingTerminal();

// Says on `err` which numbers of the series were programmed before for the
// same site, by the journal, and returns how many; a journal that cannot be
// read is said too.
int noteLikelyDuplicates(const PanelState& panel, int first, int count, std::ostream& err);

// With such numbers and a terminal, the installer decides: Enter goes on,
// anything else typed first ends the command (CliError, BadInput) before
// anything is sent.
void confirmOnTerminal(const UniqueFd& terminal, std::ostream& err);

// Runs the series: every unit, each after Enter on `terminal` (none: at
// once), the code taken from `code` once. The answer (--json) goes to `out`.
ExitCode runSeries(const SeriesRequest& request, const PortChoice& port, SecretCode code,
                   const UniqueFd& terminal, const std::string& portName, std::ostream& out,
                   std::ostream& err);

} // namespace kn330::cli
