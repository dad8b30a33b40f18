// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "programmer.h"

#include "conversions.h"
#include "delay.h"
#include "errors.h"
#include "messages.h"
#include "secret_memory.h"

#include <algorithm>

namespace kn330 {

namespace {

// The version answer is read from the first four bytes of the echo area.
inline constexpr std::size_t kVersionBytes = 4;
// A reception that leaves the accumulator at exactly this length is not
// stored: it waits for the next reception to be appended. Transmitters in the
// field have always been programmed with this rule, so it stays as it is,
// even though an 8-byte version answer on its own then fails the check.
inline constexpr std::size_t kHeldBackLength = 8;
// The echo area is cleared up to byte 21 before the command byte goes out.
inline constexpr int kClearedEchoBytes = 10;

std::string oneByte(std::uint8_t b) { return std::string(1, static_cast<char>(b)); }

// Leaves the window usable and the status bar empty however a run ends.
class RunEnding {
public:
    explicit RunEnding(RunHost& host) : host_(host) { host_.SetWindowEnabled(false); }
    ~RunEnding()
    {
        host_.SetStatus("");
        host_.SetWindowEnabled(true);
    }
    RunEnding(const RunEnding&) = delete;
    RunEnding& operator=(const RunEnding&) = delete;

private:
    RunHost& host_;
};

} // namespace

Programmer::Programmer(RunPort& port, RunHost& host, TransferBufferType& buffer)
    : port_(port), host_(host), buffer_(buffer)
{
}

void Programmer::setPacing(const RunPacing& pacing)
{
    // What arrived before is one reception under either way of receiving.
    if (pacing_.quick && !pacing.quick)
        closeReception();
    pacing_ = pacing;
    port_.HandOverAsArrived(pacing_.quick);
}

void Programmer::DataAvailable()
{
    std::string received = port_.ReadStr();
    if (pacing_.quick)
        arrived(received);
    else
        storeReception(std::string_view(received).substr(0, kEchoCapacity), received.size());
    // An echo may bring the code back: no copy outlives its use.
    wipe(received);
}

void Programmer::storeReception(std::string_view head, std::size_t length)
{
    awaitingReply_ = 1;
    if (keepingEcho_)
        keepEcho(head);
    ++receptionsInWait_;
    lastStored_ = 0;
    if (rxAccumulator_.size() + length == kHeldBackLength) {
        rxAccumulator_ += head; // waits for the next reception
    } else {
        // The accumulation is stored from the start of the echo area; what
        // has no room there is dropped rather than written past the buffer.
        // Only that much of it is ever looked at, so the held-back bytes and
        // the reception are stored as they are, never joined: a reception
        // of any size costs nothing beyond itself.
        std::size_t k = 0;
        const std::string& heldBack = rxAccumulator_;
        for (const std::string_view part : {std::string_view(heldBack), head}) {
            for (const char c : part) {
                if (k == static_cast<std::size_t>(kEchoCapacity))
                    break;
                buffer_[kEchoStart + k++] = InvertByte(static_cast<unsigned char>(c));
            }
        }
        lastStored_ = std::min(heldBack.size() + length, static_cast<std::size_t>(kEchoCapacity));
        rxAccumulator_.clear();
    }
    awaitingReply_ = 0;
}

void Programmer::arrived(const std::string& bytes)
{
    if (bytes.empty())
        return;
    closeQuietReception();
    // Only the head is ever stored; the length decides whether it is held.
    const std::size_t room = static_cast<std::size_t>(kEchoCapacity) - open_.size();
    open_.append(bytes, 0, std::min(room, bytes.size()));
    openLength_ += bytes.size();
    lastArrival_ = host_.Now();
}

void Programmer::closeQuietReception()
{
    if (openLength_ > 0 && host_.Now() - lastArrival_ >= kReceptionQuiet)
        closeReception();
}

void Programmer::closeReception()
{
    if (openLength_ == 0)
        return;
    const std::size_t length = openLength_;
    openLength_ = 0;
    storeReception(open_, length);
    wipe(open_);
}

void Programmer::dropOpenReception()
{
    wipe(open_);
    openLength_ = 0;
}

void Programmer::keepEcho(std::string_view received)
{
    BlockExchange& exchange = exchanges_.back();
    for (const char c : received) {
        const std::size_t position = exchange.echo.size();
        if (position == static_cast<std::size_t>(kEchoCapacity))
            break;
        const auto b = static_cast<std::uint8_t>(c);
        // Of a block that carries the code, only what repeats the block's
        // own byte outside the code: bytes lost on the line move the code's
        // bytes to other positions, where a mask by position would keep them.
        const bool kept = !exchange.carriesCode() ||
            (position < exchange.sent.size() && !exchange.hidden(position) &&
             b == exchange.sent[position]);
        exchange.echo.push_back(kept ? std::optional<std::uint8_t>(b) : std::nullopt);
    }
    hideCode(exchange.echo);
}

void Programmer::hideCode(std::vector<std::optional<std::uint8_t>>& bytes) const
{
    // Any other echo kept whole, unless a peer puts the code on the line
    // itself, in either form.
    if (accessCode_.empty() || bytes.size() < accessCode_.size())
        return;
    const std::size_t n = accessCode_.size();
    for (std::size_t start = 0; start + n <= bytes.size(); ++start) {
        bool lineForm = true;
        bool plainForm = true;
        for (std::size_t i = 0; i < n; ++i) {
            const std::optional<std::uint8_t>& b = bytes[start + i];
            const auto code = static_cast<std::uint8_t>(accessCode_[i]);
            lineForm = lineForm && b == code;
            plainForm = plainForm && b == InvertByte(code);
        }
        if (lineForm || plainForm)
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), n, std::nullopt);
    }
}

HandshakeResult Programmer::Init(std::uint8_t command)
{
    const std::optional<RunResult> ending = handshake(command);
    if (!ending)
        return HandshakeResult::Accepted;
    return ending->outcome == RunOutcome::WrongCode ? HandshakeResult::WrongCode
                                                    : HandshakeResult::Stop;
}

std::optional<RunResult> Programmer::handshake(std::uint8_t command)
{
    if (!port_.TryOpen()) {
        const RunResult notOpen{RunOutcome::PortNotOpen};
        host_.ShowOutcome(notOpen);
        return notOpen;
    }
    position_ = RunResult{RunOutcome::Interrupted, RunStep::VersionCheck};
    if (pacing_.quick)
        closeQuietReception(); // what came between runs
    std::fill_n(buffer_.begin() + kEchoStart, kClearedEchoBytes, std::uint8_t{0});
    port_.SendStr(oneByte(command));
    host_.SetStatus(texts::kCheckingVersion);
    awaitingReply_ = 1;
    waitFor(kVersionWaitCount, Awaited::VersionAnswer);

    std::optional<RunResult> ending;
    if (!port_.Active()) {
        // Whatever arrived before, the exchange cannot go on.
        ending = RunResult{RunOutcome::ConnectionLost, RunStep::VersionCheck};
    } else if (awaitingReply_ == 1) {
        ending = RunResult{RunOutcome::NoCommunication};
    } else if (!(ending = judgeVersion())) {
        ending = verifyAccessCode();
    }
    if (ending && ending->outcome != RunOutcome::WrongCode)
        host_.ShowOutcome(*ending);
    host_.SetStatus("");
    return ending;
}

std::optional<RunResult> Programmer::judgeVersion() const
{
    // The non-zero bytes among the first four received.
    std::string reply;
    for (std::size_t i = 0; i < kVersionBytes; ++i) {
        if (const std::uint8_t b = buffer_[kEchoStart + i]; b != 0)
            reply += static_cast<char>(b);
    }
    if (reply.size() < 2)
        reply = "**";
    if (reply.front() == '*')
        return RunResult{RunOutcome::FaultyAnswer};
    if (IsRefusedSeries(reply.front()))
        return RunResult{RunOutcome::UnsupportedSeries};
    return std::nullopt;
}

std::optional<RunResult> Programmer::verifyAccessCode()
{
    const RunResult lost{RunOutcome::ConnectionLost, RunStep::AccessCode};
    position_ = RunResult{RunOutcome::Interrupted, RunStep::AccessCode};
    host_.SetStatus("");
    // Before the code exists anywhere in this process, and until the run
    // has wiped it.
    if (!noCoreDumps_)
        noCoreDumps_.emplace();
    std::string entered = host_.AskAccessCode();
    const bool cancelled = entered == kCodeCancelled;
    // The code is kept in its line form only: the MILCOL D re-handshake and
    // the frequency block send it again as it is. The entry is wiped at once.
    accessCode_.assign(entered, 0, kAccessCodeLength);
    wipe(entered);
    if (cancelled)
        return RunResult{RunOutcome::Cancelled};
    if (!port_.Active())
        return lost; // went while the dialog was open

    host_.SetStatus(texts::kVerifyingCode);
    for (std::size_t i = 0; i < accessCode_.size(); ++i) {
        const std::uint8_t b = InvertByte(static_cast<unsigned char>(accessCode_[i]));
        buffer_[i] = b;
        accessCode_[i] = static_cast<char>(b);
    }
    codeInBlockArea_ = true;
    codeOnLine_ = true;
    port_.SendStr(accessCode_);
    // Not cleared before the wait: when nothing arrives, byte 12 still holds
    // the first byte of the version answer, which is never the acknowledgement.
    waitFor(kCodeWaitCount, Awaited::CodeAnswer);
    // A line that dropped says nothing about the code: not "wrong code".
    if (!port_.Active())
        return lost;
    if (buffer_[kEchoStart] == kCodeAccepted)
        return std::nullopt;
    return RunResult{RunOutcome::WrongCode};
}

void Programmer::SendBlock(std::string_view statusText, const std::function<Block()>& encode)
{
    host_.SetStatus(statusText);
    const Block block = encode();
    std::copy(block.begin(), block.end(), buffer_.begin());
    codeInBlockArea_ = false;
    codeInBlock_ = !accessCode_.empty() &&
        std::equal(accessCode_.begin(), accessCode_.end(), block.end() - kAccessCodeLength,
                   [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
    BlockExchange& exchange = exchanges_.emplace_back();
    exchange.sent = block;
    if (codeInBlock_) {
        exchange.hiddenFrom = kBlockSize - static_cast<int>(kAccessCodeLength);
        std::fill(exchange.sent.begin() + exchange.hiddenFrom, exchange.sent.end(), 0);
    }
    keepingEcho_ = true;
    for (const std::uint8_t b : block)
        port_.SendStr(oneByte(b));
}

bool Programmer::waitFor(int count, Awaited awaited)
{
    if (!pacing_.quick) {
        host_.Delay(count);
        return false;
    }
    receptionsInWait_ = 0;
    lastStored_ = 0;
    waitEnd_ = host_.Now() + delayDuration(count);
    bool answered = false;
    host_.DelayUntil(count, [&] {
        const QuickWaitState state = judgeQuickly(awaited);
        answered = state.answered;
        return state;
    });
    // A reception whose quiet period has passed is complete, whether or not
    // the wait was woken for it: the port would have handed it over.
    closeQuietReception();
    return answered && port_.Active();
}

// A quick wait ends early only on a verdict that is positive and that no
// byte still to come within the reception can change. A reception that comes
// later, before the fixed time would have ended, can: under the fixed waits
// it is stored over the answer. That one difference cannot be avoided
// without waiting the fixed time, which is what the run is quick to avoid.
QuickWaitState Programmer::judgeQuickly(Awaited awaited)
{
    closeQuietReception();
    // Nothing more can come over a port that closed; the port hands over
    // what it held before it closes.
    if (!port_.Active()) {
        closeReception();
        return {.answered = true, .askAgainAt = std::nullopt};
    }
    // The held-back bytes and the reception being received, as the handler
    // will see them.
    std::string head = rxAccumulator_ + open_;
    struct Wiped {
        std::string& text;
        ~Wiped() { wipe(text); } // it may hold the code, echoed
    } wiped{head};
    const std::size_t length = rxAccumulator_.size() + openLength_;
    const bool receiving = openLength_ > 0;
    // Under the fixed waits a reception counts only once the quiet period
    // after it has passed, before the wait ends: one that ends later is not
    // the answer yet, however good its bytes.
    const bool inTime = !receiving || lastArrival_ + kReceptionQuiet <= waitEnd_;
    bool answered = false;
    switch (awaited) {
    case Awaited::VersionAnswer:
        // Only once the quiet period has closed the reception: its length is
        // unknown. And only when it filled all four bytes the answer is read
        // from: a shorter one is the start of an answer the next reception,
        // after a pause, completes or replaces.
        answered = !receiving && receptionsInWait_ > 0 && lastStored_ >= kVersionBytes &&
            !judgeVersion();
        break;
    case Awaited::CodeAnswer:
        // The acknowledgement as the first byte the handler will store: the
        // rest of the reception is never looked at. (Eight bytes in a row
        // would be held back; a code's answer is one byte.)
        if (receiving)
            answered = inTime && length != kHeldBackLength &&
                InvertByte(static_cast<unsigned char>(head.front())) == kCodeAccepted;
        else
            answered = receptionsInWait_ > 0 && lastStored_ > 0 &&
                buffer_[kEchoStart] == kCodeAccepted;
        break;
    case Awaited::Echo: {
        // Ten bytes equal to the block, first in what the handler will
        // store: bytes after them in the same reception are never compared.
        if (receiving) {
            const auto block = static_cast<std::size_t>(kBlockSize);
            answered = inTime && length >= block &&
                std::equal(head.begin(), head.begin() + kBlockSize, buffer_.begin(),
                           [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
        } else {
            answered = receptionsInWait_ > 0 && lastStored_ > 0 && VerifyEcho();
        }
        break;
    }
    }
    if (answered) {
        // The reception ends here: what follows belongs to the next step.
        // Over a line that takes the block at once (a pseudo-terminal) the
        // echo would otherwise join the acknowledgement's reception.
        closeReception();
        return {.answered = true, .askAgainAt = std::nullopt};
    }
    if (receiving)
        return {.answered = false, .askAgainAt = lastArrival_ + kReceptionQuiet};
    return {};
}

bool Programmer::VerifyEcho() const
{
    for (int k = 0; k < kBlockSize; ++k) {
        if (InvertByte(buffer_[kEchoStart + k]) != buffer_[k])
            return false;
    }
    return true;
}

bool Programmer::ReHandshake()
{
    // The answers are not examined: the transmitter has just shown it is
    // there and that it takes the code.
    keepingEcho_ = false;
    const std::string command = oneByte(kCommandByte);
    struct Step {
        const std::string* text; // a pointer, so no copy of the code is left unwiped
        Awaited answer;
    };
    for (const Step step :
         {Step{&command, Awaited::VersionAnswer}, Step{&accessCode_, Awaited::CodeAnswer}}) {
        if (!port_.Active())
            return false;
        port_.SendStr(*step.text);
        if (!waitFor(kReHandshakeWaitCount, step.answer)) {
            std::string answer = port_.ReadStr();
            wipe(answer);
            dropOpenReception(); // as ReadStr takes what the port has not handed over
        }
    }
    return port_.Active();
}

RunResult Programmer::sendBlocks(std::span<const Encoder> encoders)
{
    const int count = static_cast<int>(encoders.size());
    // A block whose echo does not match ends the run: sending the next one
    // would leave the transmitter half programmed while the verdict could
    // still read as success.
    for (int i = 0; i < count; ++i) {
        const RunResult lost{RunOutcome::ConnectionLost, RunStep::Block, i + 1, count};
        position_ = RunResult{RunOutcome::Interrupted, RunStep::Block, i + 1, count};
        // Between blocks the installer may stop: the transmitter then holds
        // the blocks confirmed so far, and nothing of the next one.
        if (i > 0 && host_.StopBeforeNextBlock())
            return RunResult{RunOutcome::Cancelled, RunStep::Block, i + 1, count};
        if (count > 1)
            host_.BlockStarting(i + 1, count);
        if (i > 0 && !ReHandshake())
            return lost;
        encoders[static_cast<std::size_t>(i)]();
        waitFor(kEchoWaitCount, Awaited::Echo);
        // An echo that matched is the transmitter's word that it holds the
        // block, whatever happened to the line afterwards.
        if (!VerifyEcho())
            return port_.Active()
                ? RunResult{RunOutcome::EchoMismatch, RunStep::Block, i + 1, count}
                : lost;
    }
    return RunResult{RunOutcome::Programmed, RunStep::Block, count, count};
}

void Programmer::ForgetAccessCode() noexcept
{
    // The transfer buffer's copies: the handshake's in bytes 0 to 3 until a
    // block replaces it; the frequency block's in its last four bytes.
    if (codeInBlockArea_)
        wipeBytes(buffer_.data(), kAccessCodeLength);
    if (codeInBlock_)
        wipeBytes(buffer_.data() + kBlockSize - kAccessCodeLength, kAccessCodeLength);
    if (codeOnLine_) {
        // Whatever came back once the code had gone out may hold it, at any
        // position (an echo that lost bytes on the line): the whole echo
        // area, the bytes held back, and the port's own copies.
        wipeBytes(buffer_.data() + kEchoStart, kEchoCapacity);
        wipe(rxAccumulator_);
        dropOpenReception();
        port_.ForgetTraffic();
    }
    codeInBlockArea_ = codeInBlock_ = codeOnLine_ = false;
    wipe(accessCode_);
    noCoreDumps_.reset();
}

RunResult Programmer::Run(std::span<const Encoder> encoders)
{
    // Whatever way the run ends, the code does not outlive it.
    struct Forget {
        Programmer& run;
        ~Forget() { run.ForgetAccessCode(); }
    } forget{*this};
    RunEnding ending(host_);
    exchanges_.clear();
    keepingEcho_ = false;
    RunResult result;
    try {
        if (std::optional<RunResult> stop = handshake(kCommandByte)) {
            stop->quick = pacing_.quick;
            if (stop->outcome == RunOutcome::WrongCode)
                host_.ShowOutcome(*stop);
            return *stop;
        }
        result = sendBlocks(encoders);
    } catch (const ConversionError& e) {
        // Nothing of the block was sent; tell the installer what to correct
        // instead of leaving the progress text on screen.
        result = RunResult{RunOutcome::UnreadableField};
        result.field = e.subject().empty() ? e.text() : e.subject();
    } catch (const RunInterrupted&) {
        // The blocks before the one under way were confirmed by their echo.
        result = position_;
    }
    keepingEcho_ = false;
    result.exchanges = std::move(exchanges_);
    exchanges_.clear();
    result.quick = pacing_.quick;
    host_.SetStatus("");
    host_.ShowOutcome(result);
    return result;
}

RunResult Programmer::RunOneBlock(const Encoder& encoder) { return Run({&encoder, 1}); }

RunResult Programmer::RunThreeBlocks(const std::array<Encoder, 3>& encoders)
{
    return Run(encoders);
}

} // namespace kn330
