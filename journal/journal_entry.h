// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// One programming or frequency run as the programming journal keeps it: when,
// by which program, on which port, what was sent and what came back, and how
// it ended. The window and kn330ctl fill one after every run (beginEntry
// before it, endEntry after it); the store, the dialog, `kn330ctl journal` and
// the CSV export read it. The access code is never part of an entry: the run
// hands over its blocks with the code's bytes already hidden (BlockExchange).

#include "format.h"
#include "record_codec.h"
#include "run_outcome.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kn330::journal {

// The format of a frequency run, beside the five settings formats' suffixes.
inline constexpr std::string_view kFrequencyFormat = "frequency";

// Every format an entry may have: the five suffixes in menu order, then
// kFrequencyFormat.
std::vector<QString> entryFormats();

// A control of the panel and its value as the run sent it: text (a masked
// edit's text), bool (a check box or a radio button) or an integer (a radio
// group's item).
struct Field {
    QString name;
    QJsonValue value;

    bool operator==(const Field&) const = default;
};

// A block and its echo in hex ("0C 1A ..."), a byte that carried the access
// code shown as "--".
struct Exchange {
    QString sent;
    QString echo;

    bool operator==(const Exchange&) const = default;
};

struct Entry {
    qint64 id = 0;     // given by the store, rising
    QDateTime started; // UTC
    QDateTime ended;   // UTC: when the run's outcome was known
    QString program;   // "kn330" or "kn330ctl"
    QString version;
    QString port;   // "COM1"
    QString device; // the device COMn stood for
    QString format; // a settings format's suffix, or kFrequencyFormat
    std::vector<Field> fields;
    std::vector<Exchange> blocks;
    QString settingsFile; // the file last loaded or saved for the panel; empty: none
    QString outcome;      // outcomeName()
    QString message;      // what the installer was told, line breaks as "\n"
    // A run of a series (series.h): the series' id (newSeriesId) and the
    // unit's place in it, from 1; empty and 0 for a run of its own.
    QString series;
    int seriesPlace = 0;

    // The transmitter's number (the field Nr_nad_<format>); empty when the
    // format has none.
    QString transmitter() const;
    // The value of field `name`, or nothing.
    std::optional<QJsonValue> field(const QString& name) const;

    bool operator==(const Entry&) const = default;
};

// An entry whose run starts now: start time, program and version, the port
// ("COM1") and the device it stands for.
Entry beginEntry(std::string_view program, const QString& port, const QString& device);

// Completes `entry` with how the run ended, at `ended` (UTC).
void endEntry(Entry& entry, const RunResult& result,
              const QDateTime& ended = QDateTime::currentDateTimeUtc());

// The panel's values as the run reads them, in panel order.
std::vector<Field> fieldsOf(const PanelState& panel);

// The frequency panel's radio buttons with `frequency` (0 to 3 for A to D)
// chosen.
std::vector<Field> frequencyFields(int frequency);

// The values of `entry` for the panel of its format, as a settings file's
// load gives them: the fields a file stores in the file's order, then the
// others in panel order. Nothing for a frequency entry or an unknown format;
// a value of the wrong kind for its field is left out.
struct PanelValues {
    const FormatDef* format = nullptr;
    std::vector<LoadedValue> values;
};
std::optional<PanelValues> panelValuesOf(const Entry& entry);

// The entry as a JSON object (the shape of `kn330ctl journal --json`).
QJsonObject toJson(const Entry& entry);

// A file name as an entry keeps it (Entry::settingsFile): its bytes exactly,
// as text that can be read back whatever they are. A byte that is no UTF-8
// or a control character is \xHH and a backslash \\ (escapeForTerminal);
// Polish letters and every other printable UTF-8 stay as they are.
QString fileNameText(const std::filesystem::path& file);

// An id for a new series: when it started (UTC) and four random hex digits,
// "20260301-140509-3fa2": short enough to type after --series, and two
// series started in the same second on two machines still differ.
QString newSeriesId(const QDateTime& started = QDateTime::currentDateTimeUtc());

// A date and time for people: local time, "2026-03-01 14:05:09".
QString localTimeText(const QDateTime& utc);

} // namespace kn330::journal
