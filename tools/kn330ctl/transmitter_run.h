// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A programming or frequency run from the command line: the shared run
// logic (kn330::Programmer) over the serial component, with the terminal in
// the window's place. Status texts and messages go to `progress` as lines;
// the run's outcome decides the exit code.

#include "access_code.h"
#include "exit_codes.h"
#include "format.h"
#include "programmer.h"
#include "run_outcome.h"
#include "serial_ports.h"
#include "series.h"

#include <QString>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kn330::cli {

// What each ending of a run tells a script.
ExitCode exitCodeOf(RunOutcome outcome);

// The ending as one word for --json: "programmed", "no-communication" ...
std::string_view outcomeWord(RunOutcome outcome);

// How a run ended, with the window's message for it.
struct RunReport {
    RunResult result;
    std::string message; // the last message box, as lines; "" when none was shown
    // An interrupted run's message as the journal keeps it: in English, as
    // written, whatever language `message` is in.
    std::string journalMessage;
    int signal = 0;      // Interrupted: the signal that stopped the run
    ExitCode exitCode() const;
};

// The port a run goes to, with the reason it cannot be used when that is
// known before the run (the device is not there, the adapter cannot run
// the line): such a run is not tried, and ends as "port-not-open".
struct PortChoice {
    PortTarget target;
    std::optional<std::string> refusal;
};

// Needs a QCoreApplication: the serial component delivers its events
// through the Qt event loop, which the waits of the run keep turning. The
// run takes the code out of `code` at its handshake (see SecretCode::release).
// A port that cannot be opened is reported on `progress` with the reason,
// then the run ends as "port-not-open". SIGINT and SIGTERM during the run
// end it as "interrupted" (RunReport::signal). Every run is written to the
// programming journal with `settingsFile` (the file the settings came from,
// "" or "-" for none); a journal that cannot be written is said on
// `progress` and changes nothing else.
RunReport programTransmitter(const PanelState& panel, const PortChoice& port, SecretCode& code,
                             std::ostream& progress, const std::string& settingsFile = {},
                             const RunPacing& pacing = {});

class InterruptionWatch;

// A unit's place in its series, as the journal keeps it.
struct SeriesPlace {
    QString id;
    int place = 0;
};

// One unit of a series: as programTransmitter, with a copy of the code the
// series holds for each handshake, SIGINT and SIGTERM noted by the series'
// own `stop` (which also covers the waits between units), and the run
// journalled with its place in the series.
RunReport programSeriesUnit(const PanelState& panel, const PortChoice& port, SeriesCode& code,
                            const InterruptionWatch& stop, std::ostream& progress,
                            const SeriesPlace& place, const std::string& settingsFile,
                            const RunPacing& pacing);

// `frequency` 0 to 3 for A to D.
RunReport setFrequency(int frequency, const PortChoice& port, SecretCode& code,
                       std::ostream& progress, const RunPacing& pacing = {});

} // namespace kn330::cli
