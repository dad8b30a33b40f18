// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// A series in the real window, offscreen, its serial component on a
// pseudo-terminal with a simulated transmitter (PtyTransmitter) behind it:
// "Seria…" is pressed, and its dialog, the window between units and every
// message box are answered from a timer as the installer would answer them.

#include "format.h"
#include "format_panel.h"
#include "journal_dialog.h"
#include "journal_store.h"
#include "mask_edit.h"
#include "messages.h"
#include "modal_answerer.h"
#include "pty_transmitter.h"
#include "qt_text.h"
#include "secret_memory.h"
#include "series_controller.h"
#include "series_dialog.h"
#include "test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>

using kn330::qs;
using kn330::testing::ModalAnswerer;
using kn330::testing::PtyTransmitter;

namespace {

const QByteArray kCommand = QByteArray::fromHex("E0");
const QByteArray kCodeXXXX = QByteArray::fromHex("1A1A1A1A"); // "XXXX" bit-reversed

// One okt unit's exchange at the panel's initial values but the number.
QByteArray unitBytes(const char* number)
{
    kn330::PanelState panel(kn330::larsOkt());
    panel.setText("Nr_nad_okt", number);
    const kn330::Block block = kn330::larsOkt().blocks.at(0).encode(panel);
    return kCommand + kCodeXXXX +
        QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
}

// What the window between units showed, each time it opened.
struct Step {
    QString text;
    QString status;
    bool failureButtons = false;
};

struct Rig {
    QTemporaryDir programDir;
    PtyTransmitter peer;
    std::unique_ptr<TForm1> form;
    ModalAnswerer answerer;
    // The series dialog's first number and count, and what "OK" did with
    // a series out of range first (when set).
    QString first = QStringLiteral("006");
    int count = 3;
    std::optional<std::pair<QString, int>> refusedFirst;
    QString refusal;
    // The buttons pressed between units, in order; each may first change
    // the transmitter (a fault for the next unit).
    std::deque<std::pair<SeriesStepDialog::Choice, std::function<void(PtyTransmitter&)>>> choices;
    std::vector<Step> steps;

    Rig()
    {
        qputenv("KN330_COM1", peer.devicePath().toLocal8Bit());
        form = std::make_unique<TForm1>(programDir.path());
        form->show();
        answerer.messages.clear();
        answerer.policy.otherDialog = [this](QDialog& dialog) {
            if (auto* series = qobject_cast<SeriesDialog*>(&dialog))
                answerSeries(*series);
            else if (auto* step = qobject_cast<SeriesStepDialog*>(&dialog))
                answerStep(*step);
            else
                dialog.reject();
        };
    }

    void answerSeries(SeriesDialog& d)
    {
        if (refusedFirst) {
            d.firstEdit()->setText(refusedFirst->first);
            d.countBox()->setValue(refusedFirst->second);
            d.accept();
            refusal = d.problemLabel()->text();
            if (!d.isVisible())
                return;
        }
        d.firstEdit()->setText(first);
        d.countBox()->setValue(count);
        d.quickBox()->setChecked(true);
        d.accept();
    }

    void answerStep(SeriesStepDialog& d)
    {
        steps.push_back({d.textLabel()->text(), form->statusText(),
                         d.button(SeriesStepDialog::Retry)->isVisibleTo(&d)});
        if (choices.empty()) {
            d.button(SeriesStepDialog::Stop)->click();
            return;
        }
        auto [choice, change] = choices.front();
        choices.pop_front();
        if (change)
            change(peer);
        d.button(choice)->click();
    }

    void startSeries()
    {
        form->chooseFormat("okt"), form->formatPanel("okt")->seriesButton()->click();
    }

    std::vector<kn330::journal::Entry> seriesEntries()
    {
        const auto all = kn330::journal::readEntries(form->journalFile());
        if (all.empty() || all.front().series.isEmpty())
            return {};
        kn330::journal::Filter filter;
        filter.series = all.front().series;
        return kn330::journal::readEntries(form->journalFile(), filter);
    }
};

} // namespace

class TestWindowSeries : public QObject {
    Q_OBJECT

private slots:
    void programsEachUnitWhenAskedAndRetriesAFailedOne();
    void skipLeavesTheNumberAndStopEndsTheSeries();
    void wrongCodeEndsTheSeries();
    void numbersProgrammedBeforeAreNamedFirst();
};

void TestWindowSeries::programsEachUnitWhenAskedAndRetriesAFailedOne()
{
    Rig rig;
    using C = SeriesStepDialog::Choice;
    rig.choices = {
        {C::Program, {}},
        // The second transmitter garbles its echo once.
        {C::Program, [](PtyTransmitter& t) { t.options().corruptEcho = 4; }},
        {C::Retry, [](PtyTransmitter& t) { t.options().corruptEcho.reset(); }},
        {C::Program, {}},
    };
    rig.startSeries();

    QCOMPARE(
        rig.peer.received.toHex(' '),
        (unitBytes("006") + unitBytes("007") + unitBytes("007") + unitBytes("010")).toHex(' '));
    QCOMPARE(rig.answerer.codeDialogs, 1);
    // The window between units said how each unit ended; the last one's
    // end is said with the whole.
    QCOMPARE(rig.answerer.messages,
             QStringList{QStringLiteral("010: ") + qs(kn330::texts::kProgrammedOk) +
                         QStringLiteral("\n\nSeria: zaprogramowano 3 z 3")});
    QCOMPARE(rig.steps.size(), std::size_t(4));
    QCOMPARE(rig.steps[0].text, QStringLiteral("Podłącz nadajnik 006 i naciśnij Programuj"));
    QCOMPARE(rig.steps[0].status, QStringLiteral("Seria: 0 z 3, następny 006"));
    QVERIFY(
        rig.steps[1].text.startsWith(QStringLiteral("006: ") + qs(kn330::texts::kProgrammedOk)));
    QVERIFY(
        rig.steps[1].text.endsWith(QStringLiteral("Podłącz nadajnik 007 i naciśnij Programuj")));
    QCOMPARE(rig.steps[1].status, QStringLiteral("Seria: 1 z 3, następny 007"));
    QVERIFY(!rig.steps[1].failureButtons);
    QVERIFY(rig.steps[2].text.startsWith(QStringLiteral("007: ") +
                                         qs(kn330::texts::kProgrammingFailed)));
    QVERIFY(rig.steps[2].failureButtons);
    QCOMPARE(rig.steps[2].status, QStringLiteral("Seria: 1 z 3, następny 007")); // kept its number
    QCOMPARE(rig.steps[3].status, QStringLiteral("Seria: 2 z 3, następny 010"));
    QCOMPARE(rig.form->statusText(), QStringLiteral("Seria: zaprogramowano 3 z 3"));
    // The panel's number field followed the series.
    QCOMPARE(rig.form->formatPanel("okt")->edit("Nr_nad_okt")->text(), QStringLiteral("010"));
    QVERIFY(kn330::NoCoreDumps::processDumpable()); // the code is gone
    QVERIFY(rig.form->controlsEnabled());

    const auto entries = rig.seriesEntries();
    QCOMPARE(entries.size(), std::size_t(4));
    QCOMPARE(entries[0].transmitter(), QStringLiteral("010")); // newest first
    QCOMPARE(entries[0].seriesPlace, 3);
    QCOMPARE(entries[2].seriesPlace, 2);
    QCOMPARE(entries[2].outcome, QStringLiteral("echo-mismatch"));
    QCOMPARE(entries[3].transmitter(), QStringLiteral("006"));

    // The journal dialog narrows to the series, and its export is the
    // site's handover list.
    kn330::journal::Entry single = kn330::journal::beginEntry("kn330", "COM1", "/dev/ttyUSB0");
    single.format = QStringLiteral("okt");
    kn330::journal::endEntry(single, kn330::RunResult{kn330::RunOutcome::Programmed});
    kn330::journal::appendEntry(rig.form->journalFile(), single);
    JournalDialog dialog(rig.form->journalFile(), rig.form.get());
    QCOMPARE(dialog.listed().size(), std::size_t(5));
    QCOMPARE(dialog.seriesBox()->count(), 2); // all, and the one series
    dialog.setSeriesFilter(entries[0].series);
    QCOMPARE(dialog.listed().size(), std::size_t(4));
    QVERIFY(dialog.detailsText().contains(entries[0].series + QStringLiteral(", nadajnik 3.")));
    const QString csv = rig.programDir.filePath(QStringLiteral("obiekt.csv"));
    dialog.askExportPath = [&] { return csv; };
    dialog.exportCsv();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Rows end in CR LF; a message's own line breaks are LF inside its cell.
    const QList<QByteArray> lines = file.readAll().split('\r');
    QCOMPARE(lines.size(), 6); // heading, four runs, the end
    QVERIFY(lines[0].contains("Numer nadajnika") && lines[0].contains("Nr w serii"));
    QVERIFY(lines[1].contains(";010;") && lines[4].contains(";006;"));
}

void TestWindowSeries::skipLeavesTheNumberAndStopEndsTheSeries()
{
    Rig rig;
    using C = SeriesStepDialog::Choice;
    // 776 + 3 would end beyond 777: refused in the dialog, which stays open.
    rig.refusedFirst = {QStringLiteral("776"), 3};
    rig.first = QStringLiteral("775");
    rig.count = 3;
    rig.choices = {
        {C::Program, [](PtyTransmitter& t) { t.options().dropEcho = true; }},
        {C::Skip, [](PtyTransmitter& t) { t.options().dropEcho = false; }},
        {C::Stop, {}},
    };
    rig.startSeries();

    QVERIFY2(rig.refusal.contains(QStringLiteral("000-777")), qPrintable(rig.refusal));
    QCOMPARE(rig.peer.received.toHex(' '), unitBytes("775").toHex(' '));
    QCOMPARE(rig.steps.size(), std::size_t(3));
    QCOMPARE(rig.steps[2].status, QStringLiteral("Seria: 1 z 3, następny 776"));
    QCOMPARE(rig.form->statusText(), QStringLiteral("Seria: zaprogramowano 0 z 3"));
    QCOMPARE(rig.form->formatPanel("okt")->edit("Nr_nad_okt")->text(), QStringLiteral("776"));
    QVERIFY(kn330::NoCoreDumps::processDumpable());
    QCOMPARE(rig.seriesEntries().size(), std::size_t(1));
    QCOMPARE(rig.answerer.messages, QStringList{}); // stopped by the installer

    // The next series asks for the code again.
    rig.refusedFirst.reset();
    rig.count = 1;
    rig.choices = {{C::Program, {}}};
    rig.startSeries();
    QCOMPARE(rig.answerer.codeDialogs, 2);
}

void TestWindowSeries::wrongCodeEndsTheSeries()
{
    Rig rig;
    rig.peer.options().code = "AB12";
    rig.choices = {{SeriesStepDialog::Program, {}}};
    rig.startSeries();

    QCOMPARE(rig.steps.size(), std::size_t(1)); // no second unit is offered
    QCOMPARE(rig.answerer.messages,
             QStringList{QStringLiteral("006: ") + qs(kn330::texts::kWrongCode)});
    QCOMPARE(rig.peer.received.size(), qsizetype(1 + 4));
    QVERIFY(kn330::NoCoreDumps::processDumpable());
}

void TestWindowSeries::numbersProgrammedBeforeAreNamedFirst()
{
    Rig rig;
    kn330::PanelState panel(kn330::larsOkt());
    panel.setText("Nr_nad_okt", "007");
    kn330::journal::Entry earlier = kn330::journal::beginEntry("kn330", "COM1", "/dev/ttyUSB0");
    earlier.format = QStringLiteral("okt");
    earlier.fields = kn330::journal::fieldsOf(panel);
    kn330::journal::endEntry(earlier, kn330::RunResult{kn330::RunOutcome::Programmed});
    kn330::journal::appendEntry(rig.form->journalFile(), earlier);

    rig.startSeries(); // the question is answered "Nie"
    QCOMPARE(rig.answerer.messages.size(), 1);
    QVERIFY2(rig.answerer.messages[0].contains(QStringLiteral("\n007 (")),
             qPrintable(rig.answerer.messages[0]));
    QVERIFY(rig.steps.empty());
    QVERIFY(rig.peer.received.isEmpty());
}

QTEST_MAIN(TestWindowSeries)
#include "tst_window_series.moc"
