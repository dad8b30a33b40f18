// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// bench_journal [--check] [ENTRIES=100000]: `kn330ctl journal --json` and
// `--csv` over a journal of ENTRIES runs and of a tenth as many, against the
// sqlite3 shell's SELECT of the same rows in the same order, each a fresh
// process with its output to /dev/null, median of three. Peak memory is the
// kernel's maximum resident size of the finished process.
//
// Targets (--check: exit status 1 when one is missed): each listing takes at
// most twice the sqlite3 shell's time; its peak memory is at most 30 MiB and
// grows by at most 2 MiB from a tenth of the entries to all of them (flat in
// the number of rows).

#include "journal_entry.h"
#include "journal_location.h"
#include "journal_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace kn330;

// The query `kn330ctl journal` runs, as the shell is given it.
constexpr const char* kSelect =
    "SELECT id, started, ended, program, version, port, device, format, transmitter, fields, "
    "blocks, settings_file, outcome, message FROM runs ORDER BY started DESC, id DESC;";

// A journal of `count` runs like the window's: a LARS Oktalny panel's fields
// and one block each, start times a minute apart.
void fillJournal(const QString& path, int count)
{
    journal::Entry e =
        journal::beginEntry("kn330", QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0"));
    e.format = QStringLiteral("okt");
    PanelState panel(larsOkt());
    e.fields = journal::fieldsOf(panel);
    e.settingsFile = QStringLiteral("/home/instalator/obiekty/Łódź.okt");
    RunResult result{RunOutcome::Programmed, RunStep::Block, 1, 1};
    BlockExchange exchange;
    exchange.sent = larsOkt().blocks.at(0).encode(panel);
    exchange.echo.assign(exchange.sent.begin(), exchange.sent.end());
    result.exchanges.push_back(exchange);
    journal::endEntry(e, result, e.started.addSecs(6));
    journal::appendEntry(path, e);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error("cannot open the journal");
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral(
            "INSERT INTO runs (started, ended, program, version, port, device, format, "
            "transmitter, fields, blocks, settings_file, outcome, message) SELECT "
            "strftime('%Y-%m-%dT%H:%M:%fZ', '2020-01-01', '+' || ? || ' minutes'), ended, program, "
            "version, port, device, format, printf('%03d', ? % 1000), fields, blocks, "
            "settings_file, outcome, message FROM runs WHERE id = 1"));
        for (int i = 1; i < count; ++i) {
            q.addBindValue(i);
            q.addBindValue(i);
            if (!q.exec())
                throw std::runtime_error("cannot fill the journal");
        }
        q.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase("fill");
}

struct Sample {
    double ms;
    double peakMiB;
};

Sample runOnce(const std::vector<std::string>& argv, const char* folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string cwd = folder;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::chdir(cwd.c_str()) != 0 ||
        posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            usage.ru_maxrss / 1024.0};
}

// Median time and highest peak of three runs.
Sample measure(const std::vector<std::string>& argv, const char* folder)
{
    std::vector<double> times;
    double peak = 0;
    for (int i = 0; i < 3; ++i) {
        const Sample s = runOnce(argv, folder);
        times.push_back(s.ms);
        peak = std::max(peak, s.peakMiB);
    }
    std::sort(times.begin(), times.end());
    return {times[1], peak};
}

std::string sqliteShell()
{
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (const std::string p = std::string(dir) + "/sqlite3"; ::access(p.c_str(), X_OK) == 0)
            return p;
    throw std::runtime_error("the sqlite3 shell is not installed (Debian: sqlite3)");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool check = false;
    int entries = 100000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else
            entries = std::max(10, std::atoi(argv[i]));
    }
    // No port is opened; none may be a real one.
    for (const char* com : {"KN330_COM1", "KN330_COM2", "KN330_COM3", "KN330_COM4"})
        ::setenv(com, "/nonexistent/kn330-bench", 1);

    try {
        const std::string shell = sqliteShell();
        bool met = true;
        std::vector<double> peaks[2];
        for (const int count : {entries / 10, entries}) {
            // A copy of kn330ctl in a folder of its own keeps its journal there.
            QTemporaryDir dir;
            const QString ctl = dir.filePath(QStringLiteral("kn330ctl"));
            if (!QFile::copy(QStringLiteral(KN330CTL_PATH), ctl))
                throw std::runtime_error("cannot copy kn330ctl");
            QFile::setPermissions(ctl, QFile::permissions(QStringLiteral(KN330CTL_PATH)));
            const QString path = journal::journalPath(dir.path());
            fillJournal(path, count);
            const std::string folder = dir.path().toStdString();

            const Sample base =
                measure({shell, "-readonly", path.toStdString(), kSelect}, folder.c_str());
            std::printf("%d entries (%.1f MiB on disk)\n", count,
                        QFileInfo(path).size() / 1048576.0);
            std::printf("  %-26s %8.1f ms   peak RSS %6.1f MiB\n", "sqlite3 shell SELECT", base.ms,
                        base.peakMiB);
            const char* listings[] = {"--json", "--csv"};
            for (std::size_t l = 0; l < 2; ++l) {
                const Sample s =
                    measure({ctl.toStdString(), "journal", listings[l]}, folder.c_str());
                const double ratio = s.ms / base.ms;
                const bool timeMet = ratio <= 2.0;
                std::printf("  kn330ctl journal %-9s %8.1f ms   peak RSS %6.1f MiB   time %.2fx "
                            "(target <= 2.00): %s\n",
                            listings[l], s.ms, s.peakMiB, ratio, timeMet ? "met" : "MISSED");
                met = met && timeMet;
                peaks[l].push_back(s.peakMiB);
            }
        }
        for (std::size_t l = 0; l < 2; ++l) {
            const double growth = peaks[l][1] - peaks[l][0];
            const bool memoryMet = peaks[l][1] <= 30.0 && growth <= 2.0;
            std::printf("%s peak RSS %.1f MiB at %d entries, %+.1f MiB from %d (target <= 30 MiB, "
                        "growth <= 2 MiB): %s\n",
                        l == 0 ? "--json" : "--csv", peaks[l][1], entries, growth, entries / 10,
                        memoryMet ? "met" : "MISSED");
            met = met && memoryMet;
        }
        return check && !met ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_journal: %s\n", e.what());
        return 2;
    }
}
