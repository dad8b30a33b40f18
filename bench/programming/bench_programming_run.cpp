// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Wall time of whole programming runs against kn330-sim on a line timed as a
// real 150-baud one (--line): each byte takes 10 bits / 150 baud, about
// 66.7 ms, in either direction. A byte from the tool counts as arrived at the
// transmitter one byte time after the line was free (the pseudo-terminal
// itself takes a whole write at once), and every answer byte, the first one
// too, reaches the tool a full byte time after the line was free. Both ways
// a run can wait:
//
// - fixed waits (the default): next to the least they can take, the sum of
//   the waits (1.5 s + 1.5 s + 2.5 s for one block; plus 2 x (1.26 s +
//   1.26 s + 2.5 s) for MILCOL D). Whatever the run adds is overhead;
//   target: within 1 %.
// - quick: next to the line time of the bytes actually exchanged, both
//   ways, as the simulator logged them (bytes x 10 bits / 150 baud): the
//   least any run over that line can take. What a quick run adds is every
//   quiet period it waits for and every delay of its own; target: within
//   1.25x.
//
//   bench_programming_run [--check]
//
// Prints one line per run. Exit status 1 when a run did not end in success,
// and with --check 2 when a run missed its target.

#include "delay.h"
#include "event_run_host.h"
#include "format.h"
#include "programmer.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace kn330;

constexpr double kFixedTarget = 1.01;
constexpr double kQuickTarget = 1.25;
constexpr double kBitsPerByte = 10.0; // start, 8 data, stop
constexpr double kBaud = 150.0;

// The installer, as a bench needs it: the code typed at once, every message
// box closed at once, the waits real. The run's result is the verdict.
class BenchHost : public EventWaitRunHost {
public:
    std::string AskAccessCode() override { return "XXXX"; }
    void ShowMessage(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void SetWindowEnabled(bool) override {}
};

// Starts the simulator (on its timed line, logging JSON lines) and returns its
// pseudo-terminal, or "" on failure.
QString startSimulator(QProcess& sim)
{
    sim.setProgram(QStringLiteral(KN330_SIM_PATH));
    sim.setArguments({QStringLiteral("--json"), QStringLiteral("--line")});
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    if (!sim.waitForStarted(10000))
        return {};
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (!sim.canReadLine() && !sim.waitForReadyRead(1000))
            continue;
        const QJsonObject ready = QJsonDocument::fromJson(sim.readLine()).object();
        if (ready.value("event").toString() == QLatin1String("ready"))
            return ready.value("KN330_COM1").toString();
    }
    return {};
}

// Bytes the simulator logged as received and answered since the last call.
int bytesLogged(QProcess& sim)
{
    sim.waitForReadyRead(200); // the last event may still be in the pipe
    int bytes = 0;
    while (sim.canReadLine()) {
        const QJsonObject event = QJsonDocument::fromJson(sim.readLine()).object();
        for (const char* key : {"rx", "tx"}) {
            const QString hex = event.value(QLatin1String(key)).toString();
            bytes += static_cast<int>(hex.split(' ', Qt::SkipEmptyParts).size());
        }
    }
    return bytes;
}

double fixedMinimum(std::initializer_list<int> counts)
{
    std::chrono::milliseconds total{0};
    for (const int c : counts)
        total += delayDuration(c);
    return static_cast<double>(total.count()) / 1000.0;
}

struct Measured {
    std::string name;
    double seconds = 0;
    double reference = 0; // the fixed minimum, or the line time
    int bytes = 0;        // exchanged, both ways
    double target = 0;
    bool quick = false;
    bool succeeded = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool check = app.arguments().contains(QStringLiteral("--check"));

    QProcess sim;
    const QString pty = startSimulator(sim);
    if (pty.isEmpty()) {
        std::fprintf(stderr, "bench: kn330-sim did not start\n");
        return 1;
    }
    // COM1 is the simulator's pseudo-terminal and nothing else.
    qputenv("KN330_COM1", pty.toLocal8Bit());

    TCiaComPort com;
    com.setPort(1);
    BenchHost host;
    TransmitterSession session(com, host);
    const PanelState okt(larsOkt());
    const PanelState vis(milcolVis());
    const double oneBlockMinimum =
        fixedMinimum({kVersionWaitCount, kCodeWaitCount, kEchoWaitCount});
    const double milcolMinimum =
        fixedMinimum({kVersionWaitCount, kCodeWaitCount, kEchoWaitCount, kReHandshakeWaitCount,
                      kReHandshakeWaitCount, kEchoWaitCount, kReHandshakeWaitCount,
                      kReHandshakeWaitCount, kEchoWaitCount});

    auto measure = [&](std::string name, bool quick, const PanelState& panel, double minimum) {
        session.programmer().setPacing({.quick = quick});
        (void)bytesLogged(sim); // whatever came before
        QElapsedTimer clock;
        clock.start();
        const RunResult result = session.Program(panel);
        Measured m;
        m.name = std::move(name);
        m.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        m.bytes = bytesLogged(sim);
        m.reference = quick ? m.bytes * kBitsPerByte / kBaud : minimum;
        m.target = quick ? kQuickTarget : kFixedTarget;
        m.quick = quick;
        m.succeeded = result.outcome == RunOutcome::Programmed;
        return m;
    };

    const std::vector<Measured> results{
        measure("fixed, one block (LARS octal)", false, okt, oneBlockMinimum),
        measure("fixed, MILCOL D (three blocks)", false, vis, milcolMinimum),
        measure("quick, one block (LARS octal)", true, okt, 0),
        measure("quick, MILCOL D (three blocks)", true, vis, 0),
    };

    com.setActive(false);
    sim.terminate();
    sim.waitForFinished(5000);

    int status = 0;
    for (const Measured& m : results) {
        const double ratio = m.seconds / m.reference;
        const bool withinTarget = ratio <= m.target;
        const std::string against =
            m.quick ? "line time " + std::to_string(m.bytes) + " bytes" : "fixed minimum";
        std::printf("%-32s %7.3f s   %-22s %7.3f s   %5.3fx   %s %.2fx%s\n", m.name.c_str(),
                    m.seconds, against.c_str(), m.reference, ratio,
                    withinTarget ? "within" : "OVER", m.target, m.succeeded ? "" : "   RUN FAILED");
        if (!m.succeeded)
            status = 1;
        else if (check && !withinTarget && status == 0)
            status = 2;
    }
    return status;
}
