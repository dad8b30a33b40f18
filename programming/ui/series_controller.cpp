// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "series_controller.h"

#include "test.h"

#include "format_panel.h"
#include "journal_store.h"
#include "mask_edit.h"
#include "message_box.h"
#include "mnemonics.h"
#include "qt_text.h"
#include "run_controller.h"
#include "series_dialog.h"
#include "series_journal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using kn330::qs;

// Each button ends exec() with its Choice as the result code; because Stop is 0, the same value as
// QDialog::Rejected, closing the window or pressing Escape also reads as Stop.
SeriesStepDialog::SeriesStepDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SeriesStepDialog"));
    setWindowTitle(tr("Seria nadajników"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("SeriesStepText"));
    text_->setWordWrap(true);
    text_->setMinimumWidth(320);
    const auto button = [this](const QString& caption, const char* name, Choice choice) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, choice] { done(choice); });
        return b;
    };
    program_ = button(kn330::withMnemonic("Programuj"), "SeriesProgram", Program);
    retry_ = button(kn330::withMnemonic("Powtórz"), "SeriesRetry", Retry);
    skip_ = button(kn330::withMnemonic("Pomiń"), "SeriesSkip", Skip);
    stop_ = button(kn330::withMnemonic("Zakończ"), "SeriesStop", Stop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {program_, retry_, skip_, stop_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
}

// Stop, and any value outside the enum, falls through to the stop button.
QPushButton* SeriesStepDialog::button(Choice choice) const
{
    switch (choice) {
    case Program: return program_;
    case Retry: return retry_;
    case Skip: return skip_;
    case Stop: break;
    }
    return stop_;
}

// present() is split out so the same layout can be shown without blocking; ask() then waits in
// exec() and casts its int result back to a Choice.
SeriesStepDialog::Choice SeriesStepDialog::ask(const QString& text, bool afterFailure)
{
    present(text, afterFailure);
    return static_cast<Choice>(exec());
}

// "Zakończ" is always visible; a failure swaps "Programuj" for "Powtórz" and "Pomiń". The first
// action gets the default and the focus, so Enter programs the next unit or retries the failed
// one. adjustSize() refits the window to the new text and buttons.
void SeriesStepDialog::present(const QString& text, bool afterFailure)
{
    text_->setText(text);
    program_->setVisible(!afterFailure);
    retry_->setVisible(afterFailure);
    skip_->setVisible(afterFailure);
    (afterFailure ? retry_ : program_)->setDefault(true);
    (afterFailure ? retry_ : program_)->setFocus();
    adjustSize();
}

void SeriesController::start(FormatPanel& panel, const QString& settingsFile)
{
    const kn330::PanelState state = panel.state();
    const kn330::SeriesNumbering& numbering = kn330::seriesNumbering(state.format());
    // The window may have no quick option box, and then the series dialog starts unchecked.
    const QCheckBox* quickOption = window_.quickOption();
    SeriesDialog dialog(state.format(), qs(state.text(numbering.field)),
                        quickOption != nullptr && quickOption->isChecked(), &window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Refusing the duplicates ends the series before any pacing change or run.
    if (!acceptDuplicates(state, dialog.first(), dialog.count()))
        return;
    kn330::Series series(state, dialog.first(), dialog.count());
    // The series' quick choice replaces the pacing only while run() goes on; the earlier pacing is
    // put back afterwards, so single runs keep the port panel's setting.
    const kn330::RunPacing before = runs_.pacing();
    runs_.setPacing({.quick = dialog.quick()});
    run(panel, settingsFile, series);
    runs_.setPacing(before);
}

bool SeriesController::acceptDuplicates(const kn330::PanelState& state, int first, int count)
{
    std::vector<kn330::journal::Entry> earlier;
    try {
        // Looks up journal entries for the same panel state whose numbers fall in first .. first +
        // count - 1.
        earlier = kn330::journal::likelyDuplicates(window_.journalFile(), state, first, count);
    } catch (const kn330::journal::JournalError&) {
        return true; // no journal to ask: nothing is known against the series
    }
    if (earlier.empty())
        return true;
    QStringList lines;
    // Each line names the transmitter and when its run ended, in local time.
    for (const kn330::journal::Entry& e : earlier)
        lines << QStringLiteral("%1 (%2)").arg(e.transmitter(),
                                               kn330::journal::localTimeText(e.ended));
    return kn330::askYesNo(
        &window_,
        QCoreApplication::translate(
            "SeriesController",
            "Te numery nadajników zaprogramowano już dla tego systemu:\n%1\n\n"
            "Powtórzony numer to błąd na stacji monitorowania. Kontynuować serię?")
            .arg(lines.join(QLatin1Char('\n'))));
}

// No current unit means every unit has been dealt with, so the text reports the series as
// finished.
QString SeriesController::stateText(const kn330::Series& series) const
{
    const kn330::SeriesUnit* unit = series.current();
    if (unit == nullptr)
        return QCoreApplication::translate("SeriesController", "Seria: %1 z %2 zakończona")
            .arg(series.finished())
            .arg(series.count());
    return QCoreApplication::translate("SeriesController", "Seria: %1 z %2, następny %3")
        .arg(series.finished())
        .arg(series.count())
        .arg(qs(series.numberText(unit->number)));
}

void SeriesController::run(FormatPanel& panel, const QString& settingsFile, kn330::Series& series)
{
    const kn330::SeriesNumbering& numbering = series.numbering();
    // One id for all runs of this series, so the journal ties its entries together.
    const QString id = kn330::journal::newSeriesId();
    SeriesStepDialog step(&window_);
    QString last; // how the last unit ended, for the next step's text
    bool stopped = false;
    while (!series.ended()) {
        const kn330::SeriesUnit& unit = *series.current();
        const QString number = qs(series.numberText(unit.number));
        // The panel shows the number the next run sends.
        panel.edit(numbering.field)->setText(number);
        window_.setStatusText(stateText(series));
        // A unit that failed and waits for a decision gets the retry and skip buttons instead of
        // "Programuj".
        const bool failed = series.awaitingDecision();
        const QString todo = failed
            ? QCoreApplication::translate("SeriesController",
                                          "Nadajnik %1 nie został zaprogramowany.")
                  .arg(number)
            : QCoreApplication::translate("SeriesController",
                                          "Podłącz nadajnik %1 i naciśnij Programuj")
                  .arg(number);
        // The previous unit's outcome, when there was one, is shown above the next instruction.
        const auto choice =
            step.ask(last.isEmpty() ? todo : last + QStringLiteral("\n\n") + todo, failed);
        if (choice == SeriesStepDialog::Stop) {
            series.stop();
            stopped = true;
            break;
        }
        if (choice == SeriesStepDialog::Skip) {
            series.skip();
            last.clear();
            continue;
        }
        // Retry clears the failure in the series and then runs exactly as "Programuj" does.
        if (choice == SeriesStepDialog::Retry)
            series.retry();
        kn330::RunResult result;
        QString message;
        // The outcome callback captures the local `message` by reference; the series run is
        // cleared right after program() returns, so the controller never keeps a reference to it
        // past this iteration.
        runs_.setSeriesRun(RunController::SeriesRun{
            &series.code(), id, unit.place,
            [&](const kn330::RunResult&, const QString& text) { message = text; }});
        result = runs_.program(panel, settingsFile);
        runs_.setSeriesRun(std::nullopt);
        series.record(result);
        last = message.isEmpty() ? QString() : number + QStringLiteral(": ") + message;
        // A code refused by the transmitter ends the series here, so the step window will not show
        // this unit's message; `stopped` then suppresses the closing summary box.
        if (series.ended() && kn330::endsSeries(result.outcome) && !message.isEmpty()) {
            // The series ends on this unit (a refused code): the step window
            // will not show it.
            window_.showMessage(last, kn330::MessageIcon::Warning);
            stopped = true;
        }
    }
    // Ended in every way: the code is gone (Series::stop wipes it too).
    series.stop();
    // Counts units that ended programmed; skipped and failed ones do not count.
    int programmed = 0;
    for (const kn330::SeriesUnit& u : series.units())
        programmed += u.programmed() ? 1 : 0;
    const QString summary =
        QCoreApplication::translate("SeriesController", "Seria: zaprogramowano %1 z %2")
            .arg(programmed)
            .arg(series.count());
    window_.setStatusText(summary);
    // Every unit had its turn: the last one's outcome and the whole.
    if (!stopped)
        window_.showMessage(last.isEmpty() ? summary : last + QStringLiteral("\n\n") + summary,
                            series.allProgrammed() ? kn330::MessageIcon::Information
                                                   : kn330::MessageIcon::Warning);
}
