#include "commands/BlockTransfer.h"

#include "commands/CommandTimer.h"
#include "link/CardLink.h"
#include "link/CardReply.h"

void BlockTransfer::start(CardLink& link, std::uint8_t address, const std::vector<std::uint8_t>& stream,
                          std::uint16_t resendsLeft, long long now) {
    std::lock_guard lock(mutex_);
    link_ = &link;
    // A copy: the main thread may encode again while the reader still sends from it.
    stream_ = stream;
    address_ = address;
    count_ = static_cast<std::uint16_t>(CardFrame::blockCount(stream.size()));
    index_ = 0;
    resendsLeft_ = resendsLeft;
    resentBlocks_ = 0;
    lastShownAt_ = now;
    unexplained_ = false;
    running_ = true;
    end_ = CommandStatus::None;
    sendBlock(now);
}

void BlockTransfer::prepareBlock(long long now) {
    report_ = CardFrame::block(address_, stream_, index_, count_).report();
    sendings_.assign(1, Sending{kNotYetWritten, now, false, false});
    answered_ = false;
    lastBurst_ = 0;
}

void BlockTransfer::sendBlock(long long now) {
    prepareBlock(now);
    sendings_.front().sequence = link_->write(report_);
}

bool BlockTransfer::waitingSending() const {
    for (const Sending& s : sendings_)
        if (!s.answered || s.doubtful)
            return true;
    return false;
}

bool BlockTransfer::acknowledged(const CardReply& reply, long long now) {
    std::unique_lock lock(mutex_);
    if (!running_)
        return false;
    // The oldest sending that could have caused it: the one whose time runs out first.
    Sending* cause = nullptr;
    for (Sending& s : sendings_) {
        if (!s.answered && s.sequence <= reply.writesStarted && now - s.at <= kLongestAnswerMs) {
            cause = &s;
            break;
        }
    }
    if (cause == nullptr) {
        // More answers than sendings that could have caused them: the count is in doubt.
        unexplained_ = true;
        return false;
    }
    cause->answered = true;
    cause->doubtful = reply.burst != 0 && reply.burst == lastBurst_;
    lastBurst_ = reply.burst;
    answered_ = true;
    // Another sending of this block may still be answered; that answer must not meet the next
    // block. The last block has no next one.
    if (!waitingSending() || index_ + 1 == count_) {
        ++index_;
        if (index_ < count_) {
            // Written without the lock: on this thread the link may write it at once, and the main
            // thread must not wait for a slow write to show progress or run the timer. Only this
            // thread counts answers, so none can meet the block before its number is known.
            prepareBlock(now);
            const CardFrame::Report report = report_;
            const std::uint16_t block = index_;
            lock.unlock();
            const std::uint64_t sequence = link_->write(report);
            lock.lock();
            if (index_ == block && sendings_.front().sequence == kNotYetWritten)
                sendings_.front().sequence = sequence;
        } else {
            finish(unexplained_ ? CommandStatus::ProgramUnconfirmed : CommandStatus::ProgramSent);
        }
    }
    if (!running_)
        return true;
    if (now - lastShownAt_ < kProgressEveryMs)
        return false;
    lastShownAt_ = now;
    return true;
}

void BlockTransfer::timeUp(long long now) {
    std::lock_guard lock(mutex_);
    if (!running_ || now < deadlineLocked())
        return;
    if (answered_) {
        // The block got there; the answers still missing can no longer come.
        nextBlock(now);
    } else if (resendsLeft_ > 0) {
        const std::uint64_t sequence = link_->write(report_);
        --resendsLeft_;
        if (sendings_.size() == 1)
            ++resentBlocks_;
        sendings_.push_back({sequence, now, false, false});
    } else {
        finish(CommandStatus::NoReply);
    }
}

void BlockTransfer::nextBlock(long long now) {
    ++index_;
    if (index_ < count_)
        sendBlock(now);
    else
        finish(unexplained_ ? CommandStatus::ProgramUnconfirmed : CommandStatus::ProgramSent);
}

void BlockTransfer::finish(CommandStatus end) {
    running_ = false;
    end_ = end;
}

void BlockTransfer::cancel() {
    std::lock_guard lock(mutex_);
    running_ = false;
}

// Unanswered, a block waits its reply time from its last sending; answered, until its sendings
// that may still be answered are too old to be.
long long BlockTransfer::deadlineLocked() const {
    if (!running_ || sendings_.empty())
        return -1;
    if (!answered_)
        return sendings_.back().at + kReplyTimeoutMs;
    long long last = sendings_.front().at;
    for (const Sending& s : sendings_)
        if (!s.answered || s.doubtful)
            last = s.at;
    return last + kLongestAnswerMs;
}

BlockTransfer::Progress BlockTransfer::progress() const {
    std::lock_guard lock(mutex_);
    Progress p;
    p.blocksDone = static_cast<std::uint16_t>(index_ + (running_ && answered_ ? 1 : 0));
    p.resendsLeft = resendsLeft_;
    p.resentBlocks = resentBlocks_;
    p.running = running_;
    p.end = end_;
    p.deadline = deadlineLocked();
    return p;
}
