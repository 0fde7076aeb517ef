#include "SimulatedCardLink.h"

#include "SimulatedCard.h"

#include "link/CardReplyTarget.h"

#include <algorithm>
#include <cerrno>

SimulatedCardLink::SimulatedCardLink(std::function<long long()> now) : now_(std::move(now)) {}

bool SimulatedCardLink::open(const Registration& as) {
    auto& card = SimulatedCard::instance();
    if (open_ || as.target() == nullptr)
        return false;
    openFailure_ = CardOpenFailure::Unknown;
    // The library is started once, as the real link does, and never ended in between.
    if (!libraryStarted_ && !(libraryStarted_ = card.init()))
        return false;
    errno = 0;
    handle_ = card.open(SimulatedCard::kVendorId, SimulatedCard::kProductId);
    if (handle_ == 0) {
        openFailure_ = card.present() ? cardOpenFailureOf(errno) : CardOpenFailure::NotFound;
        return false;
    }
    open_ = true;
    closeRequested_ = false;
    target_ = as.target();
    ++opens_;
    return true;
}

std::uint64_t SimulatedCardLink::write(const CardFrame::Report& report) {
    Write w;
    std::copy(report.begin() + 1, report.end(), w.frame.begin());
    w.at = now_();
    w.dropped = !open_ || closeRequested_;
    if (w.dropped) {
        writes_.push_back(w);
        return 0;
    }
    w.sequence = ++writeCount_;
    w.lost = lose_ && lose_(w.frame);
    writes_.push_back(w);
    if (!w.lost) {
        SimulatedCard::instance().write(handle_, report.data(), report.size());
        takeReplies();
        // A reply due at once is read before anything else happens, so it carries this write.
        readDue();
    }
    return w.sequence;
}

// The card keeps time on the real clock; here its replies wait for the manual one.
void SimulatedCardLink::takeReplies() {
    const long long now = now_();
    while (const auto queued = SimulatedCard::instance().takeQueuedReply(handle_)) {
        Pending p;
        p.reply = CardReply::fromBytes(queued->bytes);
        p.due = now + queued->delayMs;
        const auto at = std::upper_bound(pending_.begin(), pending_.end(), p.due,
                                         [](long long due, const Pending& q) { return due < q.due; });
        pending_.insert(at, p);
    }
}

void SimulatedCardLink::readDue() {
    const long long now = now_();
    long long burstDue = -1;
    for (Pending& p : pending_) {
        if (p.due > now)
            break;
        if (!p.read) {
            if (p.due != burstDue) {
                burstDue = p.due;
                ++bursts_;
            }
            p.reply.burst = bursts_;
            p.read = true;
            p.reply.writesStarted = writeCount_;
            p.target = target_;
            p.open = opens_;
        }
    }
}

long long SimulatedCardLink::nextDue() const {
    for (const Pending& p : pending_)
        if (!p.read)
            return p.due;
    return -1;
}

void SimulatedCardLink::requestClose() {
    if (!open_)
        return;
    closeRequested_ = true;
    if (!holdClose_)
        close();
}

void SimulatedCardLink::releaseClose() {
    holdClose_ = false;
    if (closeRequested_)
        close();
}

void SimulatedCardLink::close() {
    auto& card = SimulatedCard::instance();
    card.close(handle_);
    handle_ = 0;
    open_ = false;
    closeRequested_ = false;
    ++closes_;
    // Replies not read yet are gone with the device.
    std::erase_if(pending_, [](const Pending& p) { return !p.read; });
}

void SimulatedCardLink::deliverReplies() {
    readDue();
    // Replies read before a close still reach their target, as the reader thread hands them on,
    // unless another open has begun since.
    while (!pending_.empty() && pending_.front().read) {
        const Pending next = pending_.front();
        pending_.pop_front();
        if (next.target != nullptr && !next.target->takeOnReaderThread(next.reply) && next.open == opens_)
            next.target->cardReply(next.reply);
    }
}

void SimulatedCardLink::forget(CardReplyTarget& target) {
    if (target_ == &target)
        target_ = nullptr;
    for (Pending& p : pending_)
        if (p.target == &target)
            p.target = nullptr;
}
