// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "series.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <stdexcept>

namespace kn330 {

namespace {

// One row per format: the number field, its base, digits and highest value,
// and the fields that name the site.
const std::array<std::pair<std::string_view, SeriesNumbering>, 5>& numberings()
{
    // Built on first use and kept for the program's life, so seriesNumbering() can hand out
    // references that Series keeps as a pointer; 0777 is octal, so the octal rows end at 511.
    static const std::array<std::pair<std::string_view, SeriesNumbering>, 5> table{{
        {"okt", {"Nr_nad_okt", 8, 3, 0777, {"Nr_sys_okt", "Nr_grup_okt"}}},
        {"dec", {"Nr_nad_dec", 10, 4, 8191, {"MaskEdit1"}}},
        {"vis", {"Nr_nad_vis", 8, 3, 0777, {"Nr_sys_vis"}}},
        {"nok", {"Nr_nad_nok", 10, 3, 255, {"Nr_sieci_nok"}}},
        {"mul", {"Nr_nad_mul", 10, 3, 255, {"Nr_sieci_mul"}}},
    }};
    return table;
}

} // namespace

std::string SeriesNumbering::text(int number) const
{
    // Sixteen characters hold any int in base 8 or 10. For example, 8 in base 8 gives "10", padded
    // to width 3 as "010"; a number wider than the width is neither padded nor cut.
    std::array<char, 16> digits{};
    const auto [end, ec] =
        std::to_chars(digits.data(), digits.data() + digits.size(), number, base);
    std::string out(digits.data(), end);
    if (out.size() < static_cast<std::size_t>(width))
        out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    return out;
}

std::optional<int> SeriesNumbering::parse(std::string_view text) const
{
    // An empty or all-blank text gives nothing; blanks at both ends are trimmed before the width
    // is counted.
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    // Digits only: from_chars would take a sign.
    if (text.size() > static_cast<std::size_t>(width) || text.front() == '-')
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be digits of the base: "18" in an octal field stops at the 8 and is
    // refused.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

const SeriesNumbering& seriesNumbering(const FormatDef& format)
{
    // A linear search by the format's suffix; a suffix missing from the table throws.
    for (const auto& [suffix, numbering] : numberings())
        if (suffix == format.suffix)
            return numbering;
    throw std::out_of_range("format " + std::string(format.suffix) + " has no transmitter number");
}

std::optional<SeriesProblem> seriesProblem(const FormatDef& format, int first, int count)
{
    using Kind = SeriesProblem::Kind;
    const SeriesNumbering& numbering = seriesNumbering(format);
    // The checks run in this order, and only the first problem found is reported.
    if (count < 1)
        return SeriesProblem{Kind::CountBelowOne, count, {}};
    if (first < 0 || first > numbering.last)
        return SeriesProblem{Kind::FirstOutOfRange, first, {}};
    // In 64 bits: a count near INT_MAX must not wrap into the range.
    const long long last = static_cast<long long>(first) + count - 1;
    if (last > numbering.last)
        return SeriesProblem{
            // The number reported is the last one, capped at INT_MAX for the cast. For example,
            // first 500 and count 20 in an octal field give 519 > 511.
            Kind::LastOutOfRange, static_cast<int>(std::min<long long>(last, INT_MAX)), {}};
    const FieldDef* field = format.find(numbering.field);
    if (field == nullptr)
        throw std::logic_error("format " + std::string(format.suffix) + " has no field " +
                               std::string(numbering.field));
    // Each number is checked as the field would show it, and the loop stops at the first refusal.
    // The cast is exact because last is at most numbering.last here.
    if (field->check.when != CheckWhen::Never)
        for (int n = first; n <= static_cast<int>(last); ++n)
            if (const auto refusal = runCheck(field->check, numbering.text(n)))
                return SeriesProblem{Kind::RefusedByCheck, n, refusal->message};
    return std::nullopt;
}

bool endsSeries(RunOutcome outcome) noexcept
{
    switch (outcome) {
    case RunOutcome::WrongCode:
    case RunOutcome::Cancelled:
    case RunOutcome::Interrupted:
    case RunOutcome::UnreadableField: return true;
    case RunOutcome::Programmed:
    case RunOutcome::PortNotOpen:
    case RunOutcome::NoCommunication:
    case RunOutcome::FaultyAnswer:
    case RunOutcome::UnsupportedSeries:
    case RunOutcome::EchoMismatch:
    case RunOutcome::ConnectionLost: return false;
    }
    // A value outside the enumerators is treated as ending the series.
    return true;
}

void SeriesCode::hold(std::string& code)
{
    // Any earlier code is wiped first. The new guard exists before the code moves in, so the
    // process is never dumpable while a code is held.
    forget();
    noCoreDumps_.emplace();
    code_.emplace();
    code_->swap(code);
    // After the swap, the argument holds only the empty string it got from code_, and it is wiped
    // too.
    wipe(code);
}

void SeriesCode::forget() noexcept
{
    if (code_) {
        // The code is wiped before the guard is released.
        wipe(*code_);
        code_.reset();
    }
    noCoreDumps_.reset();
}

std::string seriesAccessCode(SeriesCode& code, const std::function<std::string()>& ask)
{
    if (!code.held()) {
        std::string entered = ask();
        // The cancel marker goes back to the caller unheld, so the next unit asks again.
        if (entered == kCodeCancelled)
            return entered;
        code.hold(entered);
    }
    return code.copy();
}

std::string SeriesRunHost::AskAccessCode()
{
    return seriesAccessCode(code_, [this] { return inner_.AskAccessCode(); });
}

Series::Series(const PanelState& panel, int first, int count)
    : numbering_(&seriesNumbering(panel.format())), panel_(panel), first_(first), count_(count)
{
    if (const auto problem = seriesProblem(panel.format(), first, count))
        throw std::invalid_argument("series from " + std::to_string(first) + ", " +
                                    std::to_string(count) + " units: out of the field's range");
    // seriesProblem() has passed, so count is at least 1 and units_ is never empty. current() and
    // unitPanel() rely on that.
    units_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        units_.push_back(
            SeriesUnit{.number = first + i, .place = i + 1, .runs = {}, .skipped = false});
}

const SeriesUnit* Series::current() const noexcept { return ended_ ? nullptr : &units_[current_]; }

PanelState Series::unitPanel() const
{
    PanelState unit = panel_;
    // Once ended, the panel carries the last unit's number.
    const int number = ended_ ? units_.back().number : units_[current_].number;
    unit.setText(numbering_->field, numbering_->text(number));
    return unit;
}

void Series::record(const RunResult& result)
{
    if (ended_)
        throw std::logic_error("a run recorded for a series that has ended");
    units_[current_].runs.push_back(result);
    awaitingDecision_ = false;
    // Any other failure keeps the current unit and waits for decide(), retry(), skip() or stop().
    if (result.outcome == RunOutcome::Programmed)
        advance();
    else if (endsSeries(result.outcome))
        end();
    else
        awaitingDecision_ = true;
}

void Series::retry() { awaitingDecision_ = false; }

void Series::skip()
{
    if (ended_)
        return;
    units_[current_].skipped = true;
    awaitingDecision_ = false;
    advance();
}

void Series::stop() noexcept { end(); }

void Series::decide(FailurePolicy policy)
{
    if (!awaitingDecision_)
        return;
    switch (policy) {
    case FailurePolicy::Stop: stop(); return;
    case FailurePolicy::Skip: skip(); return;
    case FailurePolicy::Retry:
        // All of the unit's runs are counted: after its third failed run, Retry stops the series.
        if (units_[current_].runs.size() >= static_cast<std::size_t>(kSeriesAttempts))
            stop();
        else
            retry();
        return;
    }
}

int Series::finished() const noexcept
{
    int n = 0;
    for (const SeriesUnit& unit : units_)
        n += unit.programmed() || unit.skipped ? 1 : 0;
    return n;
}

bool Series::allProgrammed() const noexcept
{
    for (const SeriesUnit& unit : units_)
        if (!unit.programmed())
            return false;
    return true;
}

std::optional<RunResult> Series::firstFailure() const
{
    for (const SeriesUnit& unit : units_)
        if (!unit.programmed() && !unit.runs.empty())
            return unit.runs.back();
    return std::nullopt;
}

void Series::advance()
{
    if (++current_ >= units_.size()) {
        // Stepping past the last unit leaves the index on it, so current_ stays valid after the
        // end.
        current_ = units_.size() - 1;
        end();
    }
}

void Series::end() noexcept
{
    ended_ = true;
    awaitingDecision_ = false;
    // Every way of ending (stop, an ending outcome, the last unit programmed) wipes the code here.
    code_.forget();
}

} // namespace kn330
