// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The window's programming and frequency runs, in one place: it asks for the
// access code (kodpin), runs a kn330::TransmitterSession on the window's
// serial component, shows the progress in the status bar and the run's time
// beside it, shows the outcome, and writes every run to the journal. The
// window's handlers only say which panel or frequency; kn330ctl hands the
// session the same panel state, so both send the same blocks.

#include "event_run_host.h"
#include "series.h"
#include "transmitter_session.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class FormatPanel;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QStatusBar;
class TForm1;

namespace kn330::journal {
struct Entry;
}

class RunController final : public kn330::EventWaitRunHost {
public:
    // Sets the window's serial component up for the transmitter and binds
    // its receptions to the run; `window` outlives the controller.
    explicit RunController(TForm1& window);

    // "Programuj": every block of the panel's format from the panel's
    // values now (the window is disabled for the run, so they stay so).
    // `settingsFile` is the file the values last came from or went to, for
    // the journal; empty when there was none.
    kn330::RunResult program(const FormatPanel& panel, const QString& settingsFile);
    // "Ustaw": the frequency run for 0 to 3 (A to D), or for none checked.
    kn330::RunResult setFrequency(std::optional<int> frequency);

    // The pieces of a run, for the window's handlers that name them.
    int init(int command);
    void dataAvailable();
    void sendBlock(const FormatPanel& panel, std::size_t block);
    void sendFrequencyBlock(std::optional<int> frequency);

    // "Szybkie programowanie", the port panel's check box: off unless the
    // installer turned it on, and kept in the preferences from then on.
    // Like the port's radio buttons it takes effect on "Wybierz"
    // (applyQuickOption); "Anuluj" leaves it as set, and the window's close
    // stores it (storeQuickOption).
    void setUpQuickOption(QCheckBox& option, const QString& programDir);
    void applyQuickOption();
    void storeQuickOption();

    // The runs of a series (series_controller.h) until reset: the access
    // code asked for once and kept in `code`, each run journalled with its
    // place in the series, its outcome handed to `outcome` instead of a
    // message box (the series' window shows it).
    struct SeriesRun {
        kn330::SeriesCode* code = nullptr;
        QString id;
        int place = 0;
        std::function<void(const kn330::RunResult&, const QString& message)> outcome;
    };
    void setSeriesRun(std::optional<SeriesRun> run) { seriesRun_ = std::move(run); }
    kn330::RunPacing pacing() { return session_.programmer().pacing(); }
    void setPacing(const kn330::RunPacing& pacing) { session_.programmer().setPacing(pacing); }
    // Panel 2 of the status bar sized for what a run shows there, and the
    // "Przerwij" of a run of several blocks at the status bar's end.
    void addStatusControls(QStatusBar& bar);
    QPushButton* stopButton() const noexcept { return stopButton_; }

    // kn330::RunHost
    std::string AskAccessCode() override;
    void ShowMessage(std::string_view text) override;
    void SetStatus(std::string_view text) override;
    std::string Translate(std::string_view source) const override;
    void SetWindowEnabled(bool enabled) override;
    void ShowOutcome(const kn330::RunResult& result) override;
    void BlockStarting(int block, int count) override;
    bool StopBeforeNextBlock() override;

private:
    // Runs `run` and appends it to the journal: `entry` holds the format,
    // and the fields as they are sent.
    template <class Run>
    kn330::RunResult journaled(kn330::journal::Entry entry, Run&& run);
    void writeJournal(const kn330::journal::Entry& entry);
    // Puts the focus into the panel's field of that control name.
    static void focusField(const FormatPanel& panel, const std::string& field);
    // Panel 2 while the run goes on: its time, and the block under way.
    void showRunTime();
    // The run's clock stands still while the access-code dialog is open.
    void pauseClock();
    void resumeClock();
    // "Przerwij" in panel 1's place, or panel 1 back.
    void offerStop(bool offered);

    TForm1& window_;
    kn330::TransmitterSession session_;
    std::optional<SeriesRun> seriesRun_;
    QDateTime outcomeAt_;
    bool journalFailureSaid_ = false;
    QElapsedTimer runClock_; // valid while the run's time runs
    qint64 clockBefore_ = 0; // the run's time before the clock last started
    QTimer runClockTick_;
    QCheckBox* quickOption_ = nullptr;
    QString programDir_;
    QString transmitter_;    // of the run under way, for its summary
    int block_ = 0;          // the block under way (from 1) of blockCount_
    int blockCount_ = 0;
    QPushButton* stopButton_ = nullptr;
    bool stopRequested_ = false;
};
