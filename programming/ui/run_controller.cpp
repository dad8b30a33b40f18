// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "run_controller.h"

#include "test.h"
#include "texts.h"

#include "field_names.h"
#include "fit_to_text.h"
#include "format_panel.h"
#include "frequency.h"
#include "journal_store.h"
#include "series_journal.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "message_box.h"
#include "messages.h"
#include "port_failure_message.h"
#include "port_names.h"
#include "preferences.h"
#include "qt_text.h"
#include "run_summary.h"
#include "uCiaComport.h"
#include "ui_translations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>

using kn330::qs;

namespace {

// Quick programming, in the "programming" group of the preferences file.
const QString kQuickKey = QStringLiteral("programming/quick");

// How often panel 2 of the status bar shows the run's time anew.
constexpr int kRunClockTickMs = 100;

// The icon of each ending's message: done, nothing changed (correct and try
// again), or the transmitter may hold only part of what was sent.
kn330::MessageIcon outcomeIcon(kn330::RunOutcome outcome)
{
    using kn330::MessageIcon;
    using kn330::RunOutcome;
    switch (outcome) {
    case RunOutcome::Programmed: return MessageIcon::Information;
    case RunOutcome::EchoMismatch:
    case RunOutcome::ConnectionLost: return MessageIcon::Critical;
    case RunOutcome::PortNotOpen:
    case RunOutcome::NoCommunication:
    case RunOutcome::FaultyAnswer:
    case RunOutcome::UnsupportedSeries:
    case RunOutcome::Cancelled:
    case RunOutcome::WrongCode:
    case RunOutcome::UnreadableField:
    case RunOutcome::Interrupted: break;
    }
    return MessageIcon::Warning;
}

} // namespace

RunController::RunController(TForm1& window)
    : window_(window), session_(window.CiaComPort1(), *this)
{
    runClockTick_.setInterval(kRunClockTickMs);
    QObject::connect(&runClockTick_, &QTimer::timeout, [this] { showRunTime(); });
}

// --- whole runs ---------------------------------------------------------------------

kn330::RunResult RunController::program(const FormatPanel& panel, const QString& settingsFile)
{
    const kn330::PanelState state = panel.state();
    kn330::journal::Entry entry = kn330::journal::beginEntry("kn330", {}, {});
    entry.format = qs(state.format().suffix);
    entry.fields = kn330::journal::fieldsOf(state);
    entry.settingsFile =
        kn330::journal::fileNameText(QFile::encodeName(settingsFile).toStdString());
    // Every field the encoders read is checked before the port is opened:
    // a field found unreadable only after the handshake would have sent the
    // access code for nothing. The installer is taken to the field.
    if (const auto field = kn330::TransmitterSession::UnreadableField(state)) {
        return journaled(std::move(entry), [&] {
            kn330::RunResult refused{kn330::RunOutcome::UnreadableField};
            refused.field = kn330::fieldForMessage(state.format(), *field);
            ShowOutcome(refused);
            focusField(panel, *field);
            return refused;
        });
    }
    return journaled(std::move(entry), [&] { return session_.Program(state); });
}

void RunController::focusField(const FormatPanel& panel, const std::string& field)
{
    try {
        panel.edit(field)->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception&) {
        // Only masked edits hold text an encoder can fail to read.
    }
}

kn330::RunResult RunController::setFrequency(std::optional<int> frequency)
{
    kn330::journal::Entry entry = kn330::journal::beginEntry("kn330", {}, {});
    entry.format = qs(kn330::journal::kFrequencyFormat);
    entry.fields = kn330::journal::frequencyFields(frequency.value_or(-1));
    return journaled(std::move(entry), [&] { return session_.SetFrequency(frequency); });
}

template <class Run>
kn330::RunResult RunController::journaled(kn330::journal::Entry entry, Run&& run)
{
    entry.program = QStringLiteral("kn330");
    entry.port = qs(kn330::comPortName(window_.CiaComPort1().Port()));
    entry.device = QString::fromStdString(window_.CiaComPort1().DevicePath());
    if (seriesRun_)
        kn330::journal::markSeriesRun(entry, seriesRun_->id, seriesRun_->place);
    outcomeAt_ = {};
    transmitter_ = entry.transmitter();
    const kn330::RunResult result = run();
    kn330::journal::endEntry(entry, result,
                             outcomeAt_.isValid() ? outcomeAt_ : QDateTime::currentDateTimeUtc());
    writeJournal(entry);
    return result;
}

// A journal that cannot be written never stands in the way of a run: the
// status bar says so once, until it works again.
void RunController::writeJournal(const kn330::journal::Entry& entry)
{
    try {
        kn330::journal::appendEntry(window_.journalFile(), entry);
        journalFailureSaid_ = false;
    } catch (const kn330::journal::JournalError& e) {
        if (!journalFailureSaid_)
            window_.setStatusText(kn330::translated(kn330::texts::kJournalNotWritten) +
                                  QString::fromUtf8(e.what()));
        journalFailureSaid_ = true;
    }
}

// --- the pieces -----------------------------------------------------------------------

int RunController::init(int command)
{
    return static_cast<int>(session_.programmer().Init(static_cast<std::uint8_t>(command)));
}

void RunController::dataAvailable() { session_.programmer().DataAvailable(); }

void RunController::sendBlock(const FormatPanel& panel, std::size_t block)
{
    session_.SendFormatBlock(panel.state(), block);
}

void RunController::sendFrequencyBlock(std::optional<int> frequency)
{
    session_.SendFrequencyBlock(frequency);
}

// --- "Szybkie programowanie" -----------------------------------------------------------

void RunController::setUpQuickOption(QCheckBox& option, const QString& programDir)
{
    option.setToolTip(QCoreApplication::translate(
        "kn330", "Kończy każde oczekiwanie na nadajnik, gdy tylko jego odpowiedź nadeszła, "
                 "zamiast czekać pełny czas: programowanie trwa krócej. Działa po „Wybierz”."));
    quickOption_ = &option;
    programDir_ = programDir;
    option.setChecked(kn330::openPreferences(programDir)->value(kQuickKey, false).toBool());
    applyQuickOption();
}

void RunController::applyQuickOption()
{
    session_.programmer().setPacing({.quick = quickOption_->isChecked()});
}

void RunController::storeQuickOption()
{
    kn330::openPreferences(programDir_)->setValue(kQuickKey, quickOption_->isChecked());
}

// --- the status bar's part in a run ------------------------------------------------

void RunController::addStatusControls(QStatusBar& bar)
{
    const auto room = [](const QLabel* panel, const QStringList& texts) {
        int needed = 0;
        for (const QString& text : texts)
            needed = std::max(needed, panel->fontMetrics().horizontalAdvance(text));
        return needed + panel->frameWidth() * 2 + panel->margin() * 2 + 2 * kn330::kControlGap;
    };
    // Panel 2 shows the block under way beside the run's time, and the
    // result after the run: drawn for the time alone, it grows to those
    // texts in room panel 0 gives up, but never so much that panel 0's
    // progress texts would be cut. Where that leaves too little, the result
    // goes without its time (ShowOutcome).
    QLabel* panel0 = window_.progressPanel();
    QLabel* panel2 = window_.runTimePanel();
    QStringList progress{qs(kn330::texts::kCheckingVersion), qs(kn330::texts::kVerifyingCode),
                         qs(kn330::texts::kSettingFrequency)};
    for (const kn330::FormatDef* format : kn330::allFormats())
        for (const kn330::BlockCodec& block : format->blocks)
            progress << qs(block.statusText);
    const int shared = panel0->width() + panel2->width();
    const int width2 = std::clamp(room(panel2, kn330::longestRunTexts()), panel2->width(),
                                  std::max(panel2->width(), shared - room(panel0, progress)));
    panel2->setFixedWidth(width2);
    panel0->setFixedWidth(shared - width2);

    // "Przerwij" stands in panel 1's place while a run of several blocks
    // can be stopped: the port is open then (a port lost ends the run), and
    // the status bar keeps its width.
    stopButton_ = new QPushButton(QCoreApplication::translate("RunController", "&Przerwij"), &bar);
    stopButton_->setObjectName(QStringLiteral("ButtonStop"));
    stopButton_->setToolTip(QCoreApplication::translate(
        "RunController", "Kończy programowanie po bloku, który nadajnik właśnie przyjmuje (Esc)"));
    stopButton_->setMaximumHeight(bar.height());
    stopButton_->setFixedWidth(window_.portStatePanel()->width());
    stopButton_->hide();
    bar.insertWidget(2, stopButton_);
    // Esc as well, while the button is there to press: the window is the
    // active one while the run waits, and the button is all that takes keys.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), stopButton_);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, stopButton_, &QPushButton::click);
    QObject::connect(stopButton_, &QPushButton::clicked, [this] {
        stopRequested_ = true;
        stopButton_->setEnabled(false);
    });
}

// --- the installer's side of the run ----------------------------------------------------

std::string RunController::AskAccessCode()
{
    // The time the installer spends on the code is not the run's.
    pauseClock();
    std::string code;
    if (!seriesRun_ || seriesRun_->code == nullptr)
        code = TForm2::Ask(&window_);
    else // a series asks once and keeps the code until it ends
        code = kn330::seriesAccessCode(*seriesRun_->code, [this] { return TForm2::Ask(&window_); });
    resumeClock();
    return code;
}

void RunController::ShowMessage(std::string_view text) { window_.showMessage(qs(text)); }

void RunController::SetStatus(std::string_view text)
{
    window_.setStatusText(kn330::translated(text));
}

std::string RunController::Translate(std::string_view source) const
{
    return kn330::translatedUtf8(source);
}

// The controls are disabled for exactly the run: panel 2 of the status bar
// counts its time meanwhile, stops when the result is shown, and keeps the
// result until the next run.
void RunController::SetWindowEnabled(bool enabled)
{
    if (!enabled) {
        block_ = blockCount_ = 0;
        stopRequested_ = false;
        clockBefore_ = 0;
        resumeClock();
        showRunTime();
    } else {
        if (runClock_.isValid()) // ended without an outcome (an exception)
            window_.runTimePanel()->clear();
        pauseClock();
        offerStop(false);
    }
    // The window was disabled whole, which greyed the progress in the status
    // bar: now the status bar stays enabled and readable, and holds
    // "Przerwij" for a run of several blocks.
    window_.setControlsEnabled(enabled);
}

void RunController::BlockStarting(int block, int count)
{
    block_ = block;
    blockCount_ = count;
    showRunTime();
    // Offered while a block is still to follow; during the last one there
    // is nothing left to stop before.
    if (block == count)
        offerStop(false);
    else if (stopButton_ && !stopButton_->isVisible()) {
        stopButton_->setEnabled(true);
        offerStop(true);
    }
}

bool RunController::StopBeforeNextBlock() { return stopRequested_; }

void RunController::ShowOutcome(const kn330::RunResult& result)
{
    // The run ends here; the message box may stay open a while.
    outcomeAt_ = QDateTime::currentDateTimeUtc();
    const bool timed = runClock_.isValid();
    pauseClock();
    offerStop(false);
    // The summary whole where it fits, else without its time.
    QLabel* panel2 = window_.runTimePanel();
    QString summary = kn330::runSummaryText(
        result, transmitter_, timed ? std::optional<qint64>(clockBefore_) : std::nullopt);
    if (panel2->fontMetrics().horizontalAdvance(summary) > panel2->contentsRect().width())
        summary = kn330::runSummaryText(result, transmitter_, std::nullopt);
    panel2->setText(summary);
    QString text = qs(kn330::texts::outcomeMessage(result));
    if (seriesRun_ && seriesRun_->outcome) {
        seriesRun_->outcome(result, text);
        return;
    }
    if (text.isEmpty())
        return;
    // The port the installer chose may be right and its cable out: the
    // reason the port did not open goes under the advice, as when the port
    // is opened at start or in "Opcje".
    if (result.outcome == kn330::RunOutcome::PortNotOpen) {
        kn330::TCiaComPort& com = window_.CiaComPort1();
        if (const auto& failure = com.LastOpenFailure()) {
            const QString reason = kn330::portFailureReason(
                *failure, kn330::comPortName(com.Port()), com.DevicePath());
            if (!reason.isEmpty())
                text += QStringLiteral("\n\n") + reason;
        }
    }
    window_.showMessage(text, outcomeIcon(result.outcome));
}

void RunController::offerStop(bool offered)
{
    if (!stopButton_)
        return;
    stopButton_->setVisible(offered);
    window_.portStatePanel()->setVisible(!offered);
}

void RunController::pauseClock()
{
    runClockTick_.stop();
    if (runClock_.isValid())
        clockBefore_ += runClock_.elapsed();
    runClock_.invalidate();
}

void RunController::resumeClock()
{
    runClock_.start();
    runClockTick_.start();
}

void RunController::showRunTime()
{
    const qint64 ms = clockBefore_ + (runClock_.isValid() ? runClock_.elapsed() : 0);
    window_.runTimePanel()->setText(kn330::runProgressText(ms, block_, blockCount_));
}
