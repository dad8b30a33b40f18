// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Wall time of whole programming runs against kn330-sim --fast, next to the
// least they can take: the run's waits are fixed (1.5 s + 1.5 s + 2.5 s for
// one block; plus 2 x (1.26 s + 1.26 s + 2.5 s) for MILCOL D), so whatever
// the run adds on top of them is overhead. Target: within 3 %.
//
//   bench_programming_run [--check]
//
// Prints one line per run. Exit status 1 when a run did not end in success,
// and with --check 2 when a run took more than 3 % over its minimum.

#include "delay.h"
#include "event_wait.h"
#include "format.h"
#include "messages.h"
#include "programmer.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace kn330;

constexpr double kTargetOverhead = 0.03;

// The installer, as a bench needs it: the code typed at once, the messages
// kept for the verdict, the waits real.
class BenchHost : public RunHost {
public:
    std::vector<std::string> messages;

    std::string AskAccessCode() override { return "XXXX"; }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void SetStatus(std::string_view) override {}
    void Delay(int count) override { waitHandlingEvents(count); }
    void SetWindowEnabled(bool) override {}
};

// Starts the simulator and returns its pseudo-terminal, or "" on failure.
QString startSimulator(QProcess& sim)
{
    sim.setProgram(QStringLiteral(KN330_SIM_PATH));
    sim.setArguments({QStringLiteral("--fast")});
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    if (!sim.waitForStarted(10000))
        return {};
    const QByteArray prefix("KN330_COM1=");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (!sim.canReadLine() && !sim.waitForReadyRead(1000))
            continue;
        const QByteArray line = sim.readLine().trimmed();
        if (line.startsWith(prefix))
            return QString::fromLocal8Bit(line.mid(prefix.size()));
    }
    return {};
}

std::chrono::milliseconds minimumOf(std::initializer_list<int> counts)
{
    std::chrono::milliseconds total{0};
    for (const int c : counts)
        total += delayDuration(c);
    return total;
}

struct Measured {
    const char* name;
    double seconds;
    double minimum;
    bool succeeded;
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

    auto measure = [&](const char* name, std::chrono::milliseconds minimum, auto&& body) {
        host.messages.clear();
        QElapsedTimer clock;
        clock.start();
        body();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const bool ok =
            host.messages == std::vector<std::string>{std::string(texts::kProgrammedOk)};
        return Measured{name, seconds, static_cast<double>(minimum.count()) / 1000.0, ok};
    };

    const std::array<Measured, 2> results{
        measure("one block (LARS octal)",
                minimumOf({kVersionWaitCount, kCodeWaitCount, kEchoWaitCount}),
                [&] { session.Program(okt); }),
        measure("MILCOL D (three blocks)",
                minimumOf({kVersionWaitCount, kCodeWaitCount, kEchoWaitCount, kReHandshakeWaitCount,
                           kReHandshakeWaitCount, kEchoWaitCount, kReHandshakeWaitCount,
                           kReHandshakeWaitCount, kEchoWaitCount}),
                [&] { session.Program(vis); }),
    };

    com.setActive(false);
    sim.terminate();
    sim.waitForFinished(5000);

    int status = 0;
    for (const Measured& m : results) {
        const double overhead = m.seconds / m.minimum - 1.0;
        const bool withinTarget = overhead <= kTargetOverhead;
        std::printf("%-26s %7.3f s   minimum %7.3f s   overhead %+6.2f %%   %s%s\n", m.name,
                    m.seconds, m.minimum, overhead * 100.0,
                    withinTarget ? "within 3 %" : "OVER 3 %", m.succeeded ? "" : "   RUN FAILED");
        if (!m.succeeded)
            status = 1;
        else if (check && !withinTarget && status == 0)
            status = 2;
    }
    return status;
}
