/*
 * Models the sign's controller card behind the hidapi entry points, with one lazily created card
 * per bus slot. A write checks the frame's CRC and address, records it, applies any Lose fault,
 * carries out the command and queues a reply on every open handle. A read hands each handle its
 * replies in due order, waiting on replyReady_ until one falls due. Configured faults drop,
 * garble, double, delay or lose frames by command, block and occurrence, counted in faultHits_.
 * Members touching card state take mutex_, the Locked helpers expect it held, and state changes
 * are written to the state file when one is set.
 */
#include "SimulatedCard.h"

#include "SimulatedCardConfig.h"
#include "link/CardCrc.h"
#include "link/FrameCodes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <span>

namespace {

constexpr std::size_t kParameterReplyLength = 9; // addr, height, width / 8, width % 8, rgb .. bat

// Low byte first: 0x34 at `at` and 0x12 after it give 0x1234.
std::uint16_t little16(const CardFrame::Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// The CRC covers every byte before kCrcOffset and is stored there low byte first, as seal writes
// it.
bool crcMatches(const CardFrame::Bytes& b) {
    return cardCrc16(std::span(b).first(CardFrame::kCrcOffset)) == little16(b, CardFrame::kCrcOffset);
}

void seal(CardFrame::Bytes& b) {
    const std::uint16_t crc = cardCrc16(std::span(b).first(CardFrame::kCrcOffset));
    b[CardFrame::kCrcOffset] = static_cast<std::uint8_t>(crc & 0xFFU);
    b[CardFrame::kCrcOffset + 1] = static_cast<std::uint8_t>(crc >> 8);
}

// Width arrives as width / 8 and width % 8: d[2] 12 and d[3] 4 give 100. Ten data bytes are read,
// one more than a parameter reply carries.
ParaBlock paraFrom(const CardFrame::Bytes& b) {
    const std::uint8_t* d = b.data() + CardFrame::kDataOffset;
    ParaBlock p;
    p.addr = d[0];
    p.height = d[1];
    p.width = static_cast<std::uint16_t>(d[2] * 8 + d[3]);
    p.rgb = d[4];
    p.oe = d[5];
    p.polarity = d[6];
    p.bright = d[7];
    p.bat = d[8];
    p.maxBuffer = d[9];
    return p;
}

// The year is the first two data bytes, low byte first; the other fields follow one byte each.
CardTime clockFrom(const CardFrame::Bytes& b) {
    const std::uint8_t* d = b.data() + CardFrame::kDataOffset;
    CardTime t;
    t.year = little16(b, CardFrame::kDataOffset);
    t.month = d[2];
    t.day = d[3];
    t.hour = d[4];
    t.minute = d[5];
    t.second = d[6];
    t.dayOfWeek = d[7];
    return t;
}

} // namespace

namespace {

// Starts at 1 so card 1 is on the bus until plug or the environment says otherwise; atomic because
// present() reads it without a card's lock.
std::atomic<int> pluggedCards{1};

} // namespace

// The cards are created once, on the first call from any thread, and never deleted; a number
// outside 1..kMaxCards is clamped, so 0 gives card 1 and 9 gives card 8.
SimulatedCard& SimulatedCard::card(int number) {
    static const std::array<SimulatedCard*, kMaxCards> cards = [] {
        std::array<SimulatedCard*, kMaxCards> all{};
        for (int n = 1; n <= kMaxCards; ++n)
            all[static_cast<std::size_t>(n - 1)] = new SimulatedCard(n);
#if defined(DRAVIK_SIMCARD_FROM_ENVIRONMENT) && DRAVIK_SIMCARD_FROM_ENVIRONMENT
        // Only the first bus.cards.size() cards take a configuration from the environment, and
        // that size becomes the plugged count.
        const SimulatedBusConfig bus = simulatedBusConfigFromEnvironment(systemEnvironment, std::cerr);
        pluggedCards.store(static_cast<int>(bus.cards.size()));
        for (std::size_t i = 0; i < bus.cards.size(); ++i)
            all[i]->reset(bus.cards[i]);
#else
        for (SimulatedCard* c : all)
            c->reset();
#endif
        return all;
    }();
    return *cards.at(static_cast<std::size_t>(std::clamp(number, 1, kMaxCards) - 1));
}

void SimulatedCard::plug(int count) {
    card(1); // the cards from the environment first, so they do not override this
    // Clamped: plug(0) hides every card, plug(20) leaves all kMaxCards plugged.
    pluggedCards.store(std::clamp(count, 0, kMaxCards));
}

int SimulatedCard::pluggedCount() {
    card(1);
    return pluggedCards.load();
}

std::string SimulatedCard::path() const {
    return number_ == 1 ? std::string("simulated-card") : "simulated-card-" + std::to_string(number_);
}

std::string SimulatedCard::serial() const {
    std::lock_guard lock(mutex_);
    return config_.serial;
}

// Queued replies, handles, counters, the program stream and fault counts all start over, while
// lastHandle_ keeps counting.
void SimulatedCard::reset(const SimulatedCardConfig& config) {
    std::lock_guard lock(mutex_);
    config_ = config;
    para_ = config.para;
    received_.clear();
    // One hit counter per configured fault, all zero, so occurrence counts restart.
    faultHits_.assign(config.faults.size(), 0);
    stream_ = Stream{};
    lastProgram_.clear();
    clock_.reset();
    acceptedFrames_ = 0;
    openCount_ = closeCount_ = initCount_ = exitCount_ = initialCount_ = 0;
    readCalls_ = repliesRead_ = concurrentCalls_ = 0;
    handles_.clear(); // handles from before the reset are closed; their numbers are not reused
    // A vanishAfterFrames of 0 unplugs the card before any frame; -1 never does.
    vanished_ = config.vanishAfterFrames == 0;
    holdArmed_ = false;
    // Saved parameters, clock and program override the configuration; keys missing from the file
    // keep config.para.
    if (!config.statePath.empty())
        if (auto state = loadSimulatedCardState(config.statePath, para_)) {
            para_ = state->para;
            clock_ = state->clock;
            lastProgram_ = std::move(state->program);
        }
    // Wakes reads blocked on handles that no longer exist so they return -1, and releases a held
    // reply because holdArmed_ is now false.
    replyReady_.notify_all();
    holdChanged_.notify_all();
}

SimulatedCardConfig SimulatedCard::config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

bool SimulatedCard::init() {
    std::lock_guard lock(mutex_);
    ++initCount_;
    return !config_.initFails;
}

bool SimulatedCard::present() const {
    // Checked before the lock: cards numbered past the plugged count are not found, whatever their
    // configuration.
    if (number_ > pluggedCards.load())
        return false;
    std::lock_guard lock(mutex_);
    return config_.present && !vanished_;
}

int SimulatedCard::open(unsigned short vendorId, unsigned short productId) {
    std::lock_guard lock(mutex_);
    if (vendorId != kVendorId || productId != kProductId || !config_.present || vanished_ ||
        number_ > pluggedCards.load())
        return 0;
    // The card is listed but opening fails: errno carries the configured error, and no handle or
    // openCount is added.
    if (config_.openError != 0) {
        errno = config_.openError;
        return 0;
    }
    ++openCount_;
    // The counter is raised before use, so the first handle is 1 and 0 stays free to mean failure.
    handles_[++lastHandle_] = Handle{};
    return lastHandle_;
}

void SimulatedCard::close(int handle) {
    std::lock_guard lock(mutex_);
    ++closeCount_;
    // Replies the handle did not read are gone with it, as with a real device.
    handles_.erase(handle);
    // Wakes any read waiting on this handle so it finds the handle gone and returns -1.
    replyReady_.notify_all();
}

bool SimulatedCard::isOpen(int handle) const {
    std::lock_guard lock(mutex_);
    return handles_.contains(handle);
}

void SimulatedCard::exit() {
    std::lock_guard lock(mutex_);
    ++exitCount_;
}

int SimulatedCard::write(int handle, const unsigned char* report, std::size_t length) {
    std::unique_lock lock(mutex_);
    const int written = writeLocked(handle, report, length);
    // Woken after the unlock, a waiting reader does not block again on the lock at once.
    lock.unlock();
    replyReady_.notify_all();
    return written;
}

int SimulatedCard::writeLocked(int handle, const unsigned char* report, std::size_t length) {
    if (!handles_.contains(handle) || vanished_)
        return -1;
    // The card has no numbered reports: report number 0 and at most one frame.
    if (report == nullptr || length == 0 || length > CardFrame::kReportSize || report[0] != 0)
        return -1;
    // length counts the report number, so length - 1 frame bytes are copied; a shorter report
    // leaves the rest of the frame zero.
    ReceivedFrame frame;
    std::copy_n(report + 1, length - 1, frame.bytes.begin());
    frame.at = Clock::now();
    frame.crcOk = crcMatches(frame.bytes);
    const std::uint8_t address = frame.bytes[CardFrame::kAddressOffset];
    // Compared with para_.addr at this moment, so after a SendPara the card answers only to its
    // new address.
    frame.accepted = frame.crcOk && (address == para_.addr || address == CardFrame::kBroadcastAddress);
    // Every written frame is recorded, and logged when a log path is set, whether or not the card
    // takes it.
    received_.push_back(frame);
    if (!config_.logPath.empty())
        appendSimulatedCardLog(config_.logPath, frame);
    // Recorded as the host wrote it; the host cannot tell that it went no further.
    if (frame.accepted && lostOnTheWayLocked(frame.bytes))
        return static_cast<int>(length);
    // Lost frames returned above, so they neither run nor count toward vanishAfterFrames.
    if (frame.accepted) {
        handleFrameLocked(frame);
        ++acceptedFrames_;
        // On reaching the count the card unplugs and every handle's queued replies are discarded,
        // the reply to this last frame included.
        if (config_.vanishAfterFrames >= 0 && acceptedFrames_ >= config_.vanishAfterFrames) {
            vanished_ = true;
            for (auto& [id, h] : handles_)
                h.replies.clear();
        }
    }
    return static_cast<int>(length);
}

int SimulatedCard::read(int handle, unsigned char* buffer, std::size_t length, int timeoutMs) {
    std::unique_lock lock(mutex_);
    ++readCalls_;
    // A negative timeout means no deadline; it is clamped here only so a deadline can be computed.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // Each pass re-checks the handle, since a close or reset during a wait must turn the read into
    // -1.
    for (;;) {
        const auto it = handles_.find(handle);
        if (it == handles_.end() || vanished_)
            return -1;
        auto& replies = it->second.replies;
        const auto now = Clock::now();
        if (!replies.empty() && replies.front().due <= now) {
            // A length of 0 still takes the reply off the queue.
            const std::size_t n = std::min(length, CardFrame::kSize);
            if (n > 0)
                std::copy_n(replies.front().bytes.begin(), n, buffer);
            replies.pop_front();
            ++repliesRead_;
            // The reply is already taken and counted; the read then waits, releasing mutex_, until
            // releaseReply or reset clears holdArmed_, while waitUntilReplyHeld sees holding_.
            if (holdArmed_) {
                holding_ = true;
                holdChanged_.notify_all();
                holdChanged_.wait(lock, [this] { return !holdArmed_; });
                holding_ = false;
            }
            return static_cast<int>(n);
        }
        const bool forever = timeoutMs < 0;
        if (!forever && now >= deadline)
            return 0;
        // With no reply, wait for a write or close; with one not yet due, wake at its due time or
        // the deadline, whichever comes first. Spurious wakeups just loop.
        if (replies.empty() && forever)
            replyReady_.wait(lock);
        else if (replies.empty())
            replyReady_.wait_until(lock, deadline);
        else
            replyReady_.wait_until(lock,
                                   forever ? replies.front().due : std::min(deadline, replies.front().due));
    }
}

void SimulatedCard::holdNextReply() {
    std::lock_guard lock(mutex_);
    holdArmed_ = true;
}

bool SimulatedCard::waitUntilReplyHeld(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return holdChanged_.wait_for(lock, timeout, [this] { return holding_; });
}

void SimulatedCard::releaseReply() {
    std::lock_guard lock(mutex_);
    holdArmed_ = false;
    holdChanged_.notify_all();
}

void SimulatedCard::concurrentCall(const char* fn) {
    bool fatal = false;
    {
        std::lock_guard lock(mutex_);
        ++concurrentCalls_;
        fatal = config_.concurrentCallsFatal;
    }
    std::cerr << "simulated card: " << fn << ": two threads inside hidapi where it allows one\n";
    if (fatal)
        std::abort();
}

void SimulatedCard::handleFrameLocked(const ReceivedFrame& frame) {
    const auto& b = frame.bytes;
    const std::uint8_t command = b[CardFrame::kCommandOffset];
    // Broadcast frames and a silent card still carry out the command; only the reply is withheld.
    const bool answered = b[CardFrame::kAddressOffset] != CardFrame::kBroadcastAddress && !config_.silent;
    int blockIndex = -1;
    CardFrame::Bytes reply{};
    switch (static_cast<FrameCommand>(command)) {
    case FrameCommand::Handshake:
        reply = parameterReply(code(FrameReply::HandshakeReply));
        break;
    case FrameCommand::SetTime:
        clock_ = clockFrom(b);
        persistStateLocked();
        reply = ackReply(code(FrameReply::TimeAck));
        break;
    case FrameCommand::GetPara:
        reply = parameterReply(code(FrameReply::ParaReply));
        break;
    case FrameCommand::SendPara:
        // The acknowledgement still comes from the old address; the new one counts from then on.
        reply = ackReply(code(FrameReply::ParaAck));
        para_ = paraFrom(b);
        persistStateLocked();
        break;
    case FrameCommand::ProgramBlock:
        blockIndex = little16(b, CardFrame::kDataOffset);
        storeBlockLocked(b);
        reply = ackReply(code(FrameReply::BlockAck));
        break;
    case FrameCommand::Initial:
        ++initialCount_;
        reply = ackReply(code(FrameReply::InitialAck));
        break;
    case FrameCommand::SearchScreen:
        reply = parameterReply(code(FrameReply::SearchReply));
        break;
    default:
        return; // unknown commands go unanswered
    }
    if (answered)
        queueReplyLocked(command, blockIndex, reply);
}

void SimulatedCard::storeBlockLocked(const CardFrame::Bytes& b) {
    // Block data begins with the index and the block count, each two bytes low first, with the
    // payload after kBlockHeader bytes.
    const int index = little16(b, CardFrame::kDataOffset);
    const int count = little16(b, CardFrame::kDataOffset + 2);
    // Block 0 or a different block count starts a new stream and drops the partial one; the first
    // block after reset always starts one, as count begins at -1.
    if (index == 0 || count != stream_.count) {
        stream_ = Stream{};
        stream_.count = count;
        stream_.bytes.assign(std::size_t(count) * CardFrame::kBlockPayload, 0);
        stream_.seen.assign(std::size_t(count), false);
    }
    // An index at or beyond the count stores nothing but still reaches the completion check.
    if (index < count) {
        const bool last = index + 1 == count;
        const std::size_t length = b[CardFrame::kLengthOffset];
        // Only the last block may be short: its length byte minus kBlockHeader, clamped to
        // 0..kBlockPayload; earlier blocks always give a full payload.
        const std::size_t payload =
            last ? std::min(length - std::min(length, CardFrame::kBlockHeader), CardFrame::kBlockPayload)
                 : CardFrame::kBlockPayload;
        std::copy_n(b.begin() + CardFrame::kDataOffset + CardFrame::kBlockHeader, payload,
                    stream_.bytes.begin() + std::ptrdiff_t(index) * std::ptrdiff_t(CardFrame::kBlockPayload));
        if (last)
            stream_.lastPayload = payload;
        if (!stream_.seen[std::size_t(index)]) {
            stream_.seen[std::size_t(index)] = true;
            ++stream_.seenCount;
        }
    }
    // A resend after completion completes the same stream again, which changes nothing.
    if (stream_.seenCount == stream_.count) {
        // For count 3 the program is two full payloads plus the last block's payload; a stream
        // declaring count 0 completes at once with an empty program.
        const std::size_t size =
            count == 0 ? 0 : std::size_t(count - 1) * CardFrame::kBlockPayload + stream_.lastPayload;
        lastProgram_.assign(stream_.bytes.begin(), stream_.bytes.begin() + std::ptrdiff_t(size));
        persistProgramLocked();
    }
}

bool SimulatedCard::lostOnTheWayLocked(const CardFrame::Bytes& frame) {
    const std::uint8_t command = frame[CardFrame::kCommandOffset];
    // blockIndex stays -1 for other commands, so only faults with blockIndex -1 match them.
    const int blockIndex =
        command == code(FrameCommand::ProgramBlock) ? little16(frame, CardFrame::kDataOffset) : -1;
    bool lost = false;
    // The loop does not stop at the first match, so every matching Lose fault advances its own
    // count.
    for (std::size_t i = 0; i < config_.faults.size(); ++i) {
        const SimulatedFault& fault = config_.faults[i];
        if (fault.action != SimulatedFault::Action::Lose || fault.command != command ||
            (fault.blockIndex >= 0 && fault.blockIndex != blockIndex))
            continue;
        ++faultHits_[i];
        // occurrence 0 loses every match; occurrence 2 loses only the second matching frame.
        lost |= fault.occurrence == 0 || faultHits_[i] == fault.occurrence;
    }
    return lost;
}

void SimulatedCard::queueReplyLocked(std::uint8_t command, int blockIndex, CardFrame::Bytes reply) {
    bool drop = false;
    bool twice = false;
    int delayMs = config_.replyDelayMs;
    // Only answered frames reach here, so non-Lose faults count just those; broadcast frames and a
    // silent card leave their counts unchanged.
    for (std::size_t i = 0; i < config_.faults.size(); ++i) {
        const SimulatedFault& fault = config_.faults[i];
        if (fault.action == SimulatedFault::Action::Lose || fault.command != command ||
            (fault.blockIndex >= 0 && fault.blockIndex != blockIndex))
            continue;
        ++faultHits_[i];
        // Faults for other occurrences are counted but not applied; several faults may shape one
        // reply, and the last Late one sets the delay.
        if (fault.occurrence > 0 && faultHits_[i] != fault.occurrence)
            continue;
        switch (fault.action) {
        case SimulatedFault::Action::Drop:
            drop = true;
            break;
        case SimulatedFault::Action::Garble:
            for (auto& byte : reply)
                byte = static_cast<std::uint8_t>(~byte);
            break;
        case SimulatedFault::Action::Twice:
            twice = true;
            break;
        case SimulatedFault::Action::Late:
            delayMs = fault.lateMs;
            break;
        case SimulatedFault::Action::Lose:
            break; // taken on the way in
        }
    }
    if (drop)
        return;
    // The due time is taken once, so every handle's copy and both copies of a Twice reply fall due
    // together.
    const auto due = Clock::now() + std::chrono::milliseconds(delayMs);
    // Every open handle gets its own copy. Replies leave in the order they fall due; equal times
    // keep the order of their frames.
    for (auto& [id, handle] : handles_) {
        auto& replies = handle.replies;
        // upper_bound puts the reply after all replies due at or before it, so a prompt reply
        // queued after a Late one still leaves first.
        const auto at =
            std::upper_bound(replies.begin(), replies.end(), due,
                             [](Clock::time_point t, const PendingReply& r) { return t < r.due; });
        replies.insert(at, twice ? 2 : 1, PendingReply{reply, due, delayMs});
    }
}

// Built on an acknowledgement, then given the first nine bytes of para_.toBytes() and resealed,
// because the length and data changed after ackReply computed its CRC.
CardFrame::Bytes SimulatedCard::parameterReply(std::uint8_t replyCode) const {
    CardFrame::Bytes b = ackReply(replyCode);
    const auto para = para_.toBytes();
    b[CardFrame::kLengthOffset] = kParameterReplyLength;
    std::copy_n(para.begin(), kParameterReplyLength, b.begin() + CardFrame::kDataOffset);
    seal(b);
    return b;
}

CardFrame::Bytes SimulatedCard::ackReply(std::uint8_t replyCode) const {
    CardFrame::Bytes b{};
    // Carries the card's address at this moment; SendPara builds its acknowledgement before para_
    // changes for this reason.
    b[CardFrame::kAddressOffset] = para_.addr;
    b[CardFrame::kCommandOffset] = replyCode;
    b[CardFrame::kMarkerOffset] = CardFrame::kMarker;
    b[CardFrame::kLengthOffset] = 0;
    seal(b);
    return b;
}

void SimulatedCard::persistStateLocked() const {
    // Without a state path nothing is written; with one, parameters and clock are rewritten whole.
    if (!config_.statePath.empty())
        saveSimulatedCardState(config_.statePath, para_, clock_);
}

void SimulatedCard::persistProgramLocked() const {
    if (!config_.statePath.empty())
        saveSimulatedProgram(config_.statePath, lastProgram_);
}

std::vector<ReceivedFrame> SimulatedCard::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::uint8_t> SimulatedCard::lastProgram() const {
    std::lock_guard lock(mutex_);
    return lastProgram_;
}

std::optional<CardTime> SimulatedCard::clockSet() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

ParaBlock SimulatedCard::para() const {
    std::lock_guard lock(mutex_);
    return para_;
}

int SimulatedCard::openCount() const {
    std::lock_guard lock(mutex_);
    return openCount_;
}

int SimulatedCard::closeCount() const {
    std::lock_guard lock(mutex_);
    return closeCount_;
}

int SimulatedCard::initCount() const {
    std::lock_guard lock(mutex_);
    return initCount_;
}

int SimulatedCard::exitCount() const {
    std::lock_guard lock(mutex_);
    return exitCount_;
}

bool SimulatedCard::isOpen() const {
    std::lock_guard lock(mutex_);
    return !handles_.empty();
}

int SimulatedCard::initialCount() const {
    std::lock_guard lock(mutex_);
    return initialCount_;
}

int SimulatedCard::readCalls() const {
    std::lock_guard lock(mutex_);
    return readCalls_;
}

int SimulatedCard::repliesRead() const {
    std::lock_guard lock(mutex_);
    return repliesRead_;
}

int SimulatedCard::concurrentCalls() const {
    std::lock_guard lock(mutex_);
    return concurrentCalls_;
}

// Takes the front reply even when not yet due, without the wait, the hold or the repliesRead_
// count that read applies.
std::optional<SimulatedCard::QueuedReply> SimulatedCard::takeQueuedReply(int handle) {
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(handle);
    if (it == handles_.end() || it->second.replies.empty())
        return std::nullopt;
    auto& replies = it->second.replies;
    QueuedReply next{replies.front().bytes, replies.front().delayMs};
    replies.pop_front();
    return next;
}

// Clears only what tests observe; configuration, parameters, handles, queued replies and the last
// program stay.
void SimulatedCard::clearObservations() {
    std::lock_guard lock(mutex_);
    received_.clear();
    openCount_ = closeCount_ = initCount_ = exitCount_ = initialCount_ = 0;
    readCalls_ = repliesRead_ = concurrentCalls_ = 0;
}
