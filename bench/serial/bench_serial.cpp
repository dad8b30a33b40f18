// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// bench_serial: what the serial component costs, measured on pseudo-terminals.
//
//   throughput  bytes/s received at full speed: a raw poll()/read() loop,
//               the component in direct and in timeout mode, and QSerialPort
//   idle        wake-ups and CPU time of the port's threads with an open,
//               silent port
//   allocs      heap allocations per received byte in steady streaming
//   latency     timeout mode: last byte to OnDataAvailable, minus RxTimeout
//
// Usage: bench_serial [megabytes=32] [idle seconds=10] [latency rounds=30]
// Never touches a real serial device: every port is a fresh pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#ifdef KN330_BENCH_QSERIALPORT
#include <QSerialPort>
#endif

#include "alloc_counter.h"
#include "uCiaComport.h"

using Clock = std::chrono::steady_clock;
using kn330::TCiaComPort;

namespace {

// Each Pty overwrites KN330_COM1 with its own slave path, so it has to be constructed before the
// port that is meant to open that slave.
struct Pty {
    int master = -1;
    std::string slave;
    Pty()
    {
        // O_NOCTTY keeps the master from becoming the controlling terminal; grantpt and unlockpt
        // must come before the slave can be opened.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::grantpt(master);
        ::unlockpt(master);
        slave = ::ptsname(master);
        ::setenv("KN330_COM1", slave.c_str(), 1);
    }
    // Closing the master ends the pseudo-terminal, so an owner must outlive any port still open on
    // the slave.
    ~Pty() { ::close(master); }
};

// Writes `total` bytes into the master at full speed from its own thread.
class Writer {
public:
    // The thread starts in the constructor, so writing begins the moment a Writer exists; the
    // destructor joins, so the Writer's scope bounds the whole write.
    Writer(int fd, std::size_t total)
        : thread_([fd, total] {
              std::vector<char> block(65536);
              // The pattern is only filler: char(i * 7) wraps, and nothing checks the content that
              // is received.
              for (std::size_t i = 0; i < block.size(); ++i)
                  block[i] = char(i * 7);
              std::size_t done = 0;
              while (done < total) {
                  const std::size_t n = std::min(block.size(), total - done);
                  // A short write only adds its count to done; the next round writes from the
                  // start of the block again, because only the number of bytes matters here.
                  const ssize_t w = ::write(fd, block.data(), n);
                  if (w <= 0)
                      return;
                  done += std::size_t(w);
              }
          })
    {
    }
    ~Writer() { thread_.join(); }

private:
    std::thread thread_;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The baseline: no component, just poll() and read() on the slave, returning bytes per second.
double rawLoop(std::size_t total)
{
    Pty pty;
    const int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // cfmakeraw turns off canonical mode, echo and translation, so every byte reaches read()
    // unchanged and nothing is echoed back into the master.
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    std::vector<char> buf(65536);
    const auto start = Clock::now();
    std::size_t got = 0;
    {
        // The scope closes only after every byte has been read, and the destructor joins the
        // writer, so the clock stops once both sides are done.
        Writer w(pty.master, total);
        pollfd p{fd, POLLIN, 0};
        while (got < total) {
            ::poll(&p, 1, -1);
            const ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n > 0)
                got += std::size_t(n);
        }
    }
    const double s = seconds(Clock::now() - start);
    ::close(fd);
    return double(total) / s;
}

// The component on its own pseudo-terminal, kept open across streams so
// that later streams show the steady state (buffers grown and reused).
// `rxTimeout` 0 is direct mode.
class ComponentStream {
public:
    // `rxBuffer`: what the component may hold unread; the stream's size, so
    // that a timeout-mode stream arrives whole in one delivery.
    ComponentStream(int rxTimeout, std::size_t rxBuffer) : rxTimeout_(rxTimeout)
    {
        // Port 1 opens whatever KN330_COM1 names; pty_ is constructed before port_, so this is the
        // stream's own slave.
        port_.setPort(1);
        // An rxBuffer as large as the stream lets a timeout-mode stream wait whole in the
        // component and arrive in one delivery.
        port_.setRxBuffer(std::uint32_t(rxBuffer));
        port_.setBaudrate(150);
        port_.FlowCtrl().setRxRtsControl(kn330::rtsDisable);
        port_.setRxTimeout(rxTimeout);
        // Every delivery goes to Delivered, which counts the bytes and quits loop_ once the stream
        // is complete.
        port_.OnDataAvailable = [this](TCiaComPort* p) { Delivered(p); };
        port_.setActive(true);
    }

    // Streams `total` bytes; bytes/s with the timeout mode's own quiet
    // period subtracted. `allocsPerByte`: allocations per byte while the
    // stream flowed (from its first quarter on, the delivery at the end of
    // a timeout-mode stream not counted).
    double Stream(std::size_t total, double* allocsPerByte = nullptr)
    {
        total_ = total;
        got_ = 0;
        // Timeout mode reserves room for the whole stream, so that the single large read can land
        // in capacity text_ already holds.
        text_.reserve(rxTimeout_ > 0 ? total : 0);
        allocsAtMark_ = allocsAtEnd_ = 0;
        gotAtMark_ = 0;
        const auto start = Clock::now();
        {
            Writer w(pty_.master, total);
            if (rxTimeout_ > 0)
                QTimer::singleShot(20, [this] { allocsAtMark_ = bench::allocationCount(); });
            // Returns when Delivered calls quit; the Writer is then destroyed and joined before
            // the timing is read.
            loop_.exec();
        }
        double elapsed = seconds(lastByte_ - start);
        // A timeout-mode delivery comes only after RxTimeout of silence, so that quiet period is
        // taken off; with rxTimeout_ 20 that is 0.020 s.
        if (rxTimeout_ > 0)
            elapsed -= rxTimeout_ / 1000.0;
        if (allocsPerByte) {
            // Timeout mode divides by the whole stream; direct mode divides only by the bytes
            // received after the quarter mark.
            const double bytes = double(rxTimeout_ > 0 ? total : got_ - gotAtMark_);
            *allocsPerByte = double(allocsAtEnd_ - allocsAtMark_) / bytes;
        }
        return double(total) / elapsed;
    }

private:
    void Delivered(TCiaComPort* p)
    {
        // Read before this delivery is handled, so allocations made while reading the final
        // delivery fall outside allocsAtEnd_.
        const std::uint64_t allocs = bench::allocationCount();
        if (rxTimeout_ > 0) {
            p->ReadStr(text_);
            got_ += text_.size();
        } else {
            // Drains everything available in one call, in reads of up to 64 KiB.
            while (p->RxCount() > 0)
                got_ += std::size_t(p->ReadBuf(buf_.data(), std::int32_t(buf_.size())));
            // Set once per stream: the first delivery that brings got_ to a quarter of the total,
            // for example 8 MiB of 32 MiB, records the byte and allocation counts; Stream resets
            // gotAtMark_ to zero.
            if (!gotAtMark_ && got_ >= total_ / 4) {
                gotAtMark_ = got_;
                allocsAtMark_ = allocs;
            }
        }
        // Stores the end marks and the time of the last byte, then ends the event loop that Stream
        // is waiting in.
        if (got_ >= total_) {
            allocsAtEnd_ = allocs;
            lastByte_ = Clock::now();
            loop_.quit();
        }
    }

    // Declared before port_, so it is built first and destroyed last, and the port closes before
    // its master does.
    Pty pty_;
    TCiaComPort port_;
    const int rxTimeout_;
    QEventLoop loop_;
    std::vector<char> buf_ = std::vector<char>(65536);
    std::string text_;
    std::size_t total_ = 0, got_ = 0, gotAtMark_ = 0;
    std::uint64_t allocsAtMark_ = 0, allocsAtEnd_ = 0;
    Clock::time_point lastByte_;
};

#ifdef KN330_BENCH_QSERIALPORT
// The same measurement as direct mode, done with QSerialPort on a fresh pseudo-terminal; returns 0
// when the port cannot be opened.
double qserialport(std::size_t total)
{
    Pty pty;
    QSerialPort port(QString::fromStdString(pty.slave));
    if (!port.open(QIODevice::ReadWrite))
        return 0;
    std::size_t got = 0;
    std::vector<char> buf(65536);
    QEventLoop loop;
    Clock::time_point lastByte;
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        while (port.bytesAvailable() > 0)
            got += std::size_t(port.read(buf.data(), qint64(buf.size())));
        if (got >= total) {
            lastByte = Clock::now();
            loop.quit();
        }
    });
    const auto start = Clock::now();
    {
        Writer w(pty.master, total);
        loop.exec();
    }
    return double(total) / seconds(lastByte - start);
}
#endif

struct TaskCost {
    long wakeups = 0;
    double cpu = 0;
};

// Wake-ups are the voluntary and involuntary context switches from /proc status; CPU time is utime
// plus stime from /proc stat.
TaskCost taskCost(pid_t tid)
{
    TaskCost c;
    const std::string dir = "/proc/self/task/" + std::to_string(tid);
    std::ifstream status(dir + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            c.wakeups += std::stol(line.substr(line.find(':') + 1));
    }
    std::ifstream stat(dir + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    // The command name in parentheses may contain spaces, so parsing starts after the last ')' and
    // the space after it; the first field there is field 3.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    // Clock ticks to seconds: for example, 250 ticks at 100 ticks per second give 2.5 s.
    c.cpu = double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    return c;
}

// Thread ids of the process, taken from the directory names under /proc/self/task.
std::vector<pid_t> tasks()
{
    std::vector<pid_t> ids;
    for (const QString& name : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.push_back(pid_t(name.toInt()));
    return ids;
}

// Measures the port's own threads while an open port receives nothing, for secondsIdle seconds.
void idle(int secondsIdle)
{
    Pty pty;
    const std::vector<pid_t> before = tasks();
    TCiaComPort port;
    port.setPort(1);
    port.setRxTimeout(200);
    port.OnDataAvailable = [](TCiaComPort* p) {
        std::string s;
        p->ReadStr(s);
    };
    port.setActive(true);
    // The port's threads: those that appeared with the open.
    std::vector<pid_t> portThreads;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // Waits up to 5 s, processing events, until at least two threads have appeared that were not
    // there before the port opened.
    while (portThreads.size() < 2 && Clock::now() < deadline) {
        portThreads.clear();
        for (pid_t t : tasks())
            if (std::find(before.begin(), before.end(), t) == before.end())
                portThreads.push_back(t);
        QCoreApplication::processEvents();
    }
    // Waits 200 ms before taking the start figures, so that work done while opening is not counted
    // as idle cost.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    std::vector<TaskCost> start;
    for (pid_t t : portThreads)
        start.push_back(taskCost(t));
    QEventLoop loop;
    QTimer::singleShot(secondsIdle * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    long wakeups = 0;
    double cpu = 0;
    for (std::size_t i = 0; i < portThreads.size(); ++i) {
        const TaskCost end = taskCost(portThreads[i]);
        wakeups += end.wakeups - start[i].wakeups;
        cpu += end.cpu - start[i].cpu;
    }
    std::printf("idle, %d s, open silent port (%zu threads, receive thread %d):\n"
                "  wake-ups %ld, CPU %.3f s\n",
                secondsIdle, portThreads.size(), int(port.CommThreadId()), wakeups, cpu);
}

void latency(int rounds)
{
    Pty pty;
    TCiaComPort port;
    port.setPort(1);
    port.setBaudrate(150);
    port.FlowCtrl().setRxRtsControl(kn330::rtsDisable);
    const int timeout = 200;
    port.setRxTimeout(timeout);
    QEventLoop loop;
    Clock::time_point delivered;
    std::string text;
    port.OnDataAvailable = [&](TCiaComPort* p) {
        delivered = Clock::now();
        p->ReadStr(text);
        loop.quit();
    };
    port.setActive(true);
    std::vector<double> lateMs;
    for (int i = 0; i < rounds; ++i) {
        const char bytes[4] = {'K', 'N', '3', '0'};
        const auto sent = Clock::now();
        // A short write ends the benchmark early, without printing anything.
        if (::write(pty.master, bytes, sizeof bytes) != sizeof bytes)
            return;
        loop.exec();
        lateMs.push_back(std::chrono::duration<double, std::milli>(delivered - sent).count() -
                         timeout);
    }
    // Sorted so that the median, maximum and minimum can be read by position; with 30 rounds the
    // median is element 15.
    std::sort(lateMs.begin(), lateMs.end());
    std::printf(
        "latency, timeout mode %d ms, %d rounds (last byte to OnDataAvailable minus RxTimeout):\n"
        "  median %.2f ms, max %.2f ms, min %.2f ms\n",
        timeout, rounds, lateMs[lateMs.size() / 2], lateMs.back(), lateMs.front());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::size_t(std::atol(argv[1])) : 32;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 30;
    // Megabytes to bytes: the default 32 gives 33554432.
    const std::size_t total = megabytes << 20;
    const int repeats = 5;

    // Both ports stay open for the whole run; the timeout port uses a 20 ms RxTimeout, the value
    // that the printed label says is subtracted.
    ComponentStream directPort(0, total), timeoutPort(20, total);
    double directAllocs = 0, timedAllocs = 0;
    // Warm-up round, not reported: buffers grow here, and later rounds reuse them.
    directPort.Stream(total, &directAllocs); // warm-up: buffers grow once
    timeoutPort.Stream(total, &timedAllocs);
    rawLoop(total);

    // The candidates take turns within each round, so a machine whose load
    // changes affects them alike; the ratios are taken per round.
    struct Round {
        double raw, direct, timed, qsp;
    };
    std::vector<Round> runs;
    for (int i = 0; i < repeats; ++i) {
        // Zero-initialised, so qsp stays 0 when QSerialPort is not built.
        Round r{};
        r.raw = rawLoop(total);
        r.direct = directPort.Stream(total, &directAllocs);
        r.timed = timeoutPort.Stream(total, &timedAllocs);
#ifdef KN330_BENCH_QSERIALPORT
        r.qsp = qserialport(total);
#endif
        runs.push_back(r);
    }
    // The middle value after sorting the per-round figures: index 2 of 5 rounds.
    auto median = [&](auto value) {
        std::vector<double> v;
        for (const Round& r : runs)
            v.push_back(value(r));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf(
        "throughput, %zu MiB through a pseudo-terminal, median of %d rounds after a warm-up:\n",
        megabytes, repeats);
    std::printf("  raw read() loop        %8.1f MB/s\n",
                median([](const Round& r) { return r.raw; }) / 1e6);
    std::printf("  TCiaComPort direct     %8.1f MB/s  %.2f of raw\n",
                median([](const Round& r) { return r.direct; }) / 1e6,
                median([](const Round& r) { return r.direct / r.raw; }));
    std::printf("  TCiaComPort timeout    %8.1f MB/s  %.2f of raw (RxTimeout 20 ms subtracted)\n",
                median([](const Round& r) { return r.timed; }) / 1e6,
                median([](const Round& r) { return r.timed / r.raw; }));
#ifdef KN330_BENCH_QSERIALPORT
    std::printf("  QSerialPort            %8.1f MB/s  %.2f of raw\n",
                median([](const Round& r) { return r.qsp; }) / 1e6,
                median([](const Round& r) { return r.qsp / r.raw; }));
    std::printf("  direct / QSerialPort   %.2f, timeout / QSerialPort %.2f\n",
                median([](const Round& r) { return r.direct / r.qsp; }),
                median([](const Round& r) { return r.timed / r.qsp; }));
#endif

    // Each Stream call overwrites its figure, so these come from the last round.
    std::printf("allocations per received byte, steady streaming (last stream):\n"
                "  direct %.6f, timeout %.6f\n",
                directAllocs, timedAllocs);

    // Idle and latency run after the throughput rounds, each on its own pseudo-terminal.
    idle(idleSeconds);
    latency(rounds);
    return 0;
}
