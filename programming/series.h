// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A series: one settings panel programmed into many transmitters, one after
// the other, only the transmitter number changing from unit to unit. This is
// the series' bookkeeping, shared by the window and kn330ctl: the numbers
// and their checks, where the series stands, what each unit's runs ended
// as, and the access code held for the whole series. Each front end runs
// the units itself (the window when the installer asks, kn330ctl in a loop)
// and tells the series how each run ended.

#include "format.h"
#include "run_interfaces.h"
#include "run_outcome.h"
#include "secret_memory.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kn330 {

// How a format numbers its transmitters: the one field a series steps.
struct SeriesNumbering {
    std::string_view field; // "Nr_nad_okt"
    int base = 10;          // 8: the field is octal, 007 is followed by 010
    int width = 3;          // digits the field shows
    int last = 0;           // the highest number (the lowest is 0)
    // The fields that tell one site's transmitters from another's (system,
    // group): a number programmed before with the same values is a likely
    // duplicate.
    std::vector<std::string_view> siteFields;

    // "010" for 8 in an octal field.
    std::string text(int number) const;
    // The number `text` stands for in this field (digits of the field's
    // base, at most `width`, leading and trailing blanks ignored), whether
    // in range or not; nothing for a text that is no number.
    std::optional<int> parse(std::string_view text) const;
};

// The numbering of `format`'s transmitter-number field. Every format has one.
const SeriesNumbering& seriesNumbering(const FormatDef& format);

// Why a series cannot start.
struct SeriesProblem {
    enum class Kind {
        CountBelowOne,   // fewer than one unit
        FirstOutOfRange, // the first number lies outside 0 .. last
        LastOutOfRange,  // the last number (first + count - 1) does
        RefusedByCheck,  // the field's own check would put another value in
    };
    Kind kind = Kind::CountBelowOne;
    int number = 0;           // the number concerned (FirstOutOfRange ...)
    std::string_view message; // RefusedByCheck: the check's message
};

// Checks a series before anything is sent: the count, both ends of the
// range, and every number through the field's own check, which would
// otherwise put a default such as "0001" in and program a duplicate.
std::optional<SeriesProblem> seriesProblem(const FormatDef& format, int first, int count);

// What a front end does with a unit whose run failed.
enum class FailurePolicy {
    Stop,  // end the series
    Retry, // run the same number again (at most kSeriesAttempts runs in all)
    Skip,  // leave the number unprogrammed and go on with the next one
};

// How many runs Retry gives one unit before the series stops: a unit that
// fails three times in a row needs the installer, not a fourth run.
inline constexpr int kSeriesAttempts = 3;

// One number of the series and every run it had.
struct SeriesUnit {
    int number = 0;
    int place = 0; // 1 for the first unit
    std::vector<RunResult> runs;
    bool skipped = false;

    bool programmed() const noexcept
    {
        return !runs.empty() && runs.back().outcome == RunOutcome::Programmed;
    }
};

// Whether a run ending so ends the whole series, whatever the policy: the
// code was refused (it would be refused by every unit, and a transmitter
// locks out after wrong codes), the installer backed out, the program was
// told to stop, or the panel cannot be encoded (nor can any unit).
bool endsSeries(RunOutcome outcome) noexcept;

// The access code of a series: asked for once, kept while the series runs,
// wiped when it ends. While it is held the process stays undumpable, also
// between units, when no run holds its own copy.
class SeriesCode {
public:
    SeriesCode() = default;
    ~SeriesCode() { forget(); }
    SeriesCode(const SeriesCode&) = delete;
    SeriesCode& operator=(const SeriesCode&) = delete;

    bool held() const noexcept { return code_.has_value(); }
    // Takes the code (taken over, the argument is left empty).
    void hold(std::string& code);
    // A copy for one run's handshake (the run wipes its copy at its end).
    std::string copy() const { return code_.value_or(std::string()); }
    // Wipes the code; the process may be dumped again.
    void forget() noexcept;

private:
    std::optional<NoCoreDumps> noCoreDumps_; // before code_, so it outlives it
    std::optional<std::string> code_;
};

// The code for one unit's handshake: the one `code` holds, or else what
// `ask` returns, kept in `code` unless it is the cancel marker.
std::string seriesAccessCode(SeriesCode& code, const std::function<std::string()>& ask);

// A run host for the units of a series: as `inner` in everything, except that
// the access code is asked of `inner` only while `code` holds none, and then
// kept in `code` for the following units. A cancelled dialog is not kept.
class SeriesRunHost : public RunHost {
public:
    SeriesRunHost(RunHost& inner, SeriesCode& code) : inner_(inner), code_(code) {}

    std::string AskAccessCode() override;
    void ShowMessage(std::string_view text) override { inner_.ShowMessage(text); }
    void ShowOutcome(const RunResult& result) override { inner_.ShowOutcome(result); }
    void SetStatus(std::string_view text) override { inner_.SetStatus(text); }
    void Delay(int count) override { inner_.Delay(count); }
    void DelayUntil(int count, const QuickWaitCheck& check) override
    {
        inner_.DelayUntil(count, check);
    }
    std::chrono::steady_clock::time_point Now() const override { return inner_.Now(); }
    void SetWindowEnabled(bool enabled) override { inner_.SetWindowEnabled(enabled); }

private:
    RunHost& inner_;
    SeriesCode& code_;
};

// Where a series stands. Runs go to the current unit; a programmed unit
// moves the series on; a failed one holds it until the front end decides
// (retry, skip, stop), unless the failure ends the series. The code is
// wiped as soon as the series ends in any way.
class Series {
public:
    // The panel as every unit gets it, but for the number. Throws
    // std::invalid_argument when seriesProblem() finds a problem.
    Series(const PanelState& panel, int first, int count);

    const SeriesNumbering& numbering() const noexcept { return *numbering_; }
    const PanelState& panel() const noexcept { return panel_; }
    int first() const noexcept { return first_; }
    int count() const noexcept { return count_; }

    bool ended() const noexcept { return ended_; }
    // The last run failed and the front end must decide.
    bool awaitingDecision() const noexcept { return awaitingDecision_; }
    // The unit the next run is for (also while awaiting a decision: the
    // failed one); nothing once the series has ended.
    const SeriesUnit* current() const noexcept;
    // Units finished so far (programmed or skipped).
    int finished() const noexcept;
    // The panel for the current unit: the series' panel with its number.
    PanelState unitPanel() const;
    std::string numberText(int number) const { return numbering_->text(number); }

    // How the current unit's run ended.
    void record(const RunResult& result);
    // After a failure: run the same number again / leave it and go on / end.
    void retry();
    void skip();
    void stop() noexcept;
    // The decision `policy` makes for a failed unit.
    void decide(FailurePolicy policy);

    SeriesCode& code() noexcept { return code_; }
    const std::vector<SeriesUnit>& units() const noexcept { return units_; }
    bool allProgrammed() const noexcept;
    // The last run of the first unit that stayed unprogrammed (and had a
    // run); nothing when none did.
    std::optional<RunResult> firstFailure() const;

private:
    void advance();
    void end() noexcept;

    const SeriesNumbering* numbering_;
    PanelState panel_;
    int first_;
    int count_;
    std::vector<SeriesUnit> units_;
    std::size_t current_ = 0;
    bool awaitingDecision_ = false;
    bool ended_ = false;
    SeriesCode code_;
};

} // namespace kn330
