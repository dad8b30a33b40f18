// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "simulator.h"

#include "event_log.h"
#include "pacer.h"
#include "pty_master.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace kn330::sim {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a finished run keeps the line open for the tool to read the last
// answer: at least the minimum (written bytes take a moment to reach the
// slave side, where they could be lost with the line), then until the tool
// has read everything, but never longer than the limit.
constexpr milliseconds kDrainMinimum{500};
constexpr milliseconds kDrainLimit{5000};
constexpr milliseconds kDrainCheck{20};
// After an unexpected hang-up on the slave side, how long the master is left
// alone before it is polled again, so a lasting fault cannot spin the loop.
constexpr milliseconds kHangupBackoff{100};

void printLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout); // one event at a time, also into a pipe
}

class SymlinkGuard {
public:
    SymlinkGuard(std::optional<std::string> path, const std::string& target)
        : path_(std::move(path))
    {
        if (path_ && ::symlink(target.c_str(), path_->c_str()) != 0) {
            const int err = errno;
            path_.reset();
            throw std::system_error(err, std::generic_category(), "symlink");
        }
    }
    ~SymlinkGuard()
    {
        if (path_)
            ::unlink(path_->c_str());
    }
    SymlinkGuard(const SymlinkGuard&) = delete;
    SymlinkGuard& operator=(const SymlinkGuard&) = delete;

private:
    std::optional<std::string> path_;
};

// SIGINT, SIGTERM and SIGHUP arrive as readable data on a descriptor that
// poll() watches along with the line.
class StopSignals {
public:
    StopSignals()
    {
        sigemptyset(&set_);
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&set_, s);
        ::sigprocmask(SIG_BLOCK, &set_, &previous_);
        fd_ = ::signalfd(-1, &set_, SFD_CLOEXEC | SFD_NONBLOCK);
        if (fd_ < 0)
            throw std::system_error(errno, std::generic_category(), "signalfd");
    }
    ~StopSignals()
    {
        ::close(fd_);
        ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    int fd() const { return fd_; }
    // Takes the pending signal, so it is not delivered once unblocked.
    bool take()
    {
        signalfd_siginfo info{};
        return ::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
    }

private:
    sigset_t set_{};
    sigset_t previous_{};
    int fd_ = -1;
};

int toPollTimeout(std::optional<Clock::time_point> deadline, Clock::time_point now)
{
    if (!deadline)
        return -1;
    const auto left = std::chrono::ceil<milliseconds>(*deadline - now).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

class Loop {
public:
    explicit Loop(const SimOptions& options)
        : options_(options), transmitter_(options.transmitter), log_(options.json, options.format),
          pacer_(options.fast ? std::chrono::microseconds{0} : kByteTimeAt150Baud,
                 options.line ? LineTiming::End : LineTiming::Start),
          inbound_(kByteTimeAt150Baud)
    {
    }

    int run()
    {
        StopSignals signals;
        PtyMaster line;
        SymlinkGuard link(options_.link, line.device());
        printLine(log_.ready(line.device(), options_.link));

        std::string reason;
        while (reason.empty()) {
            const Clock::time_point now = Clock::now();
            std::array<pollfd, 3> fds{
                {{signals.fd(), POLLIN, 0}, {line.master(), 0, 0}, {line.closeWatch(), POLLIN, 0}}};
            const bool wantInput = !finishing() && now >= hupQuietUntil_;
            if (wantInput)
                fds[1].events |= POLLIN;
            if (!outbox_.empty())
                fds[1].events |= POLLOUT;
            if (!fds[1].events)
                fds[1].fd = -1; // poll() would report a hang-up even unasked
            if (::poll(fds.data(), fds.size(), toPollTimeout(nextDeadline(now), now)) < 0) {
                if (errno == EINTR)
                    continue;
                throw std::system_error(errno, std::generic_category(), "poll");
            }
            if ((fds[0].revents & POLLIN) && signals.take()) {
                reason = "signal";
                break;
            }
            if (fds[2].revents & POLLIN)
                line.peerClosed();
            if (wantInput && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
                reason = readLine(line);
            if (reason.empty())
                reason = tick(line);
        }
        line.close();
        printLine(log_.stopped(reason, transmitter_.exchangesEnded()));
        return 0;
    }

private:
    bool finishing() const
    {
        return options_.exitAfter && transmitter_.exchangesEnded() >= *options_.exitAfter;
    }

    std::optional<Clock::time_point> nextDeadline(Clock::time_point now) const
    {
        std::optional<Clock::time_point> next;
        auto consider = [&](Clock::time_point t) { next = next ? std::min(*next, t) : t; };
        if (outbox_.empty())
            if (auto due = pacer_.nextDue())
                consider(*due);
        if (const auto arrival = inbound_.nextArrival())
            consider(*arrival);
        if (const auto limit = transmitter_.quietLimit(); limit && !finishing())
            consider(lastReceived_ + *limit);
        if (hupQuietUntil_ > now)
            consider(hupQuietUntil_);
        if (finishing() && pacer_.empty() && inbound_.empty() && outbox_.empty())
            consider(now + kDrainCheck);
        return next;
    }

    // Returns a stop reason, or "" to go on.
    std::string readLine(PtyMaster& line)
    {
        std::array<std::uint8_t, 256> buffer{};
        const ssize_t n = ::read(line.master(), buffer.data(), buffer.size());
        if (n > 0) {
            const Bytes bytes(buffer.begin(), buffer.begin() + n);
            if (options_.line) {
                inbound_.take(bytes, Clock::now()); // they arrive in tick()
                return {};
            }
            lastReceived_ = Clock::now();
            return react(feed(bytes), line);
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return {};
        // The slave side hung up although we hold it open (someone forced a
        // hang-up on the device): take a fresh hold and rest a moment.
        if (!line.reopenSlave())
            return "line lost";
        hupQuietUntil_ = Clock::now() + kHangupBackoff;
        return {};
    }

    // With --faults-in, the faults only in their exchange: the one a byte
    // arriving now belongs to is the one after those ended.
    void useFaultsOfExchange()
    {
        if (!options_.faultsIn)
            return;
        const bool faulty = transmitter_.exchangesEnded() + 1 == *options_.faultsIn;
        transmitter_.options() =
            faulty ? options_.transmitter : withoutFaults(options_.transmitter);
    }

    Reaction feed(const Bytes& bytes)
    {
        useFaultsOfExchange();
        return transmitter_.receive(bytes);
    }

    std::string react(const Reaction& r, PtyMaster& line)
    {
        for (const Event& e : r.events)
            printLine(log_.event(e));
        if (r.hangUp) {
            // Whatever was still to be sent is lost with the line.
            pacer_.clear();
            inbound_.clear();
            outbox_.clear();
            line.close();
            return "hangup";
        }
        const Clock::time_point now = Clock::now();
        for (const Transmission& t : r.send)
            pacer_.queue(t, now);
        return {};
    }

    std::string tick(PtyMaster& line)
    {
        const Clock::time_point now = Clock::now();
        if (const Bytes arrived = inbound_.arrived(now); !arrived.empty()) {
            lastReceived_ = now;
            if (std::string reason = react(feed(arrived), line); !reason.empty())
                return reason;
        }
        if (const auto limit = transmitter_.quietLimit(); limit && now - lastReceived_ >= *limit)
            if (std::string reason = react((useFaultsOfExchange(), transmitter_.quiet()), line);
                !reason.empty())
                return reason;
        if (outbox_.empty())
            outbox_ = pacer_.due(now);
        if (!outbox_.empty()) {
            const ssize_t n = ::write(line.master(), outbox_.data(), outbox_.size());
            if (n > 0)
                outbox_.erase(outbox_.begin(), outbox_.begin() + n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return "line lost";
        }
        if (finishing() && pacer_.empty() && inbound_.empty() && outbox_.empty()) {
            if (drainSince_ == Clock::time_point{})
                drainSince_ = now;
            const auto lingered = now - drainSince_;
            if ((lingered >= kDrainMinimum && line.unreadByPeer() == 0) || lingered >= kDrainLimit)
                return "exit-after";
        }
        return {};
    }

    const SimOptions& options_;
    Transmitter transmitter_;
    EventLog log_;
    Pacer pacer_;
    InboundLine inbound_; // the tool's bytes on their way (--line only)
    Bytes outbox_; // due, not yet taken by the line
    Clock::time_point lastReceived_{};
    Clock::time_point hupQuietUntil_{};
    Clock::time_point drainSince_{};
};

} // namespace

int runSimulator(const SimOptions& options)
{
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return Loop(options).run();
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "kn330-sim: %s\n", e.what());
        return 1;
    }
}

} // namespace kn330::sim
