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
    lastBurst_ = 0;
    lastShownAt_ = now;
    unconfirmed_ = false;
    running_ = true;
    end_ = CommandStatus::None;
    sendBlock(now);
}

void BlockTransfer::prepareBlock(long long now) {
    report_ = CardFrame::block(address_, stream_, index_, count_).report();
    firstSequence_ = kNotYetWritten;
    sendings_ = 1;
    answers_ = 0;
    lastSentAt_ = now;
}

void BlockTransfer::sendBlock(long long now) {
    prepareBlock(now);
    firstSequence_ = link_->write(report_);
}

bool BlockTransfer::acknowledged(const CardReply& reply, long long now) {
    std::unique_lock lock(mutex_);
    // Read before the block first went out: it answers something earlier.
    if (!running_ || reply.writesStarted < firstSequence_)
        return false;
    // A repeat read together with an answer already counted is that answer once more.
    if (reply.burst != 0 && reply.burst == lastBurst_)
        return false;
    lastBurst_ = reply.burst;
    ++answers_;
    if (answers_ >= sendings_) {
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
            if (index_ == block && firstSequence_ == kNotYetWritten)
                firstSequence_ = sequence;
        } else {
            finish(unconfirmed_ ? CommandStatus::ProgramUnconfirmed : CommandStatus::ProgramSent);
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
    if (answers_ > 0) {
        // The block got there, but an answer to one of its sendings is still out and, should it
        // come, could no longer be told from the next block's.
        unconfirmed_ = true;
        nextBlock(now);
    } else if (resendsLeft_ > 0) {
        link_->write(report_);
        --resendsLeft_;
        ++sendings_;
        lastSentAt_ = now;
    } else {
        finish(CommandStatus::NoReply);
    }
}

void BlockTransfer::nextBlock(long long now) {
    ++index_;
    if (index_ < count_)
        sendBlock(now);
    else
        finish(unconfirmed_ ? CommandStatus::ProgramUnconfirmed : CommandStatus::ProgramSent);
}

void BlockTransfer::finish(CommandStatus end) {
    running_ = false;
    end_ = end;
}

void BlockTransfer::cancel() {
    std::lock_guard lock(mutex_);
    running_ = false;
}

// Unanswered, a sending waits its reply time; with an answer in hand, the others get longer.
long long BlockTransfer::deadlineLocked() const {
    if (!running_)
        return -1;
    return lastSentAt_ + (answers_ == 0 ? kReplyTimeoutMs : kLateAnswerMs);
}

BlockTransfer::Progress BlockTransfer::progress() const {
    std::lock_guard lock(mutex_);
    Progress p;
    p.blocksDone = index_;
    p.resendsLeft = resendsLeft_;
    p.running = running_;
    p.end = end_;
    p.deadline = deadlineLocked();
    return p;
}
