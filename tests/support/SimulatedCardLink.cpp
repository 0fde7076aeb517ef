#include "SimulatedCardLink.h"

#include "SimulatedCard.h"

#include "link/CardReplyTarget.h"

#include <algorithm>

SimulatedCardLink::SimulatedCardLink(std::function<long long()> now) : now_(std::move(now)) {}

bool SimulatedCardLink::open(CardReplyTarget* target) {
    auto& card = SimulatedCard::instance();
    if (open_ || !card.init())
        return false;
    handle_ = card.open(SimulatedCard::kVendorId, SimulatedCard::kProductId);
    if (handle_ == 0) {
        card.exit();
        return false;
    }
    open_ = true;
    closeRequested_ = false;
    target_ = target;
    pending_.clear();
    ++opens_;
    return true;
}

std::uint64_t SimulatedCardLink::write(const CardFrame::Report& report) {
    const std::uint64_t sequence = ++writeCount_;
    Write w;
    std::copy(report.begin() + 1, report.end(), w.frame.begin());
    w.at = now_();
    writes_.push_back(w);
    if (!open_)
        return sequence;
    SimulatedCard::instance().write(handle_, report.data(), report.size());
    collectReplies();
    return sequence;
}

void SimulatedCardLink::collectReplies() {
    CardFrame::Bytes buffer{};
    for (;;) {
        const int n = SimulatedCard::instance().read(handle_, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            return;
        CardReply reply = CardReply::fromBytes(std::span(buffer).first(static_cast<std::size_t>(n)));
        reply.writesStarted = writeCount_;
        pending_.push_back(reply);
    }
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
    card.exit();
    handle_ = 0;
    open_ = false;
    closeRequested_ = false;
    ++closes_;
}

void SimulatedCardLink::deliverReplies() {
    // Replies read before a close still reach the target, as the reader thread hands them on.
    while (!pending_.empty()) {
        const CardReply reply = pending_.front();
        pending_.pop_front();
        if (target_ != nullptr)
            target_->cardReply(reply);
    }
}
