#pragma once

#include "commands/CommandStatus.h"
#include "link/CardFrame.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CardLink;
struct CardReply;

// The acknowledged transfer of a program stream, one 54-byte block at a time, with the command's
// resends. An acknowledgement names no block, so one is counted for the block being sent only
// when every earlier sending has had its answer: then it cannot belong to anything else. After a
// resend the next block therefore waits until each sending of this one is answered, or, for at
// most kLateAnswerMs after its last sending, until an answer can be told apart no longer; the
// transfer then goes on, but can no longer end as sent: it ends as unconfirmed.
//
// Two threads drive it. The link's reader hands it the acknowledgements and it writes the next
// block at once, so the main thread is not in the loop; the main thread starts it, runs its reply
// timer and reads its progress. One lock guards everything; nothing here waits for another thread.
class BlockTransfer {
public:
    static constexpr int kLateAnswerMs = 5000;  // longest wait for an answer after a block's last sending
    static constexpr int kProgressEveryMs = 50; // how often the main thread hears of progress

    struct Progress {
        std::uint16_t blocksDone = 0; // acknowledged blocks; the block count once sent
        std::uint16_t resendsLeft = 0;
        bool running = false;
        CommandStatus end = CommandStatus::None; // ProgramSent, ProgramUnconfirmed or NoReply once ended
        long long deadline = -1;                 // when timeUp() has something to decide; -1 when ended
    };

    // Writes block 0 of `stream` (copied) to `address` at `now` (ms). The stream has at least one block.
    void start(CardLink& link, std::uint8_t address, const std::vector<std::uint8_t>& stream,
               std::uint16_t resendsLeft, long long now);
    // A block acknowledgement as the link read it. True when the main thread should hear of it:
    // the transfer ended, or progress is due to be shown.
    bool acknowledged(const CardReply& reply, long long now);
    // The reply timer: resends, gives up, or moves past a block whose answers are overdue.
    void timeUp(long long now);
    // Ends the transfer where it is. Nothing more is written, except a block the reader thread
    // is handing over right now; it still goes out before the link closes.
    void cancel();
    Progress progress() const;

private:
    static constexpr std::uint64_t kNotYetWritten = ~std::uint64_t{0};

    void prepareBlock(long long now); // the block's report and counts, not yet written
    void sendBlock(long long now);
    void nextBlock(long long now);
    void finish(CommandStatus end);
    long long deadlineLocked() const;

    mutable std::mutex mutex_;
    CardLink* link_ = nullptr;
    std::vector<std::uint8_t> stream_;
    std::uint8_t address_ = 0;
    std::uint16_t count_ = 0;
    std::uint16_t index_ = 0;
    std::uint16_t resendsLeft_ = 0;
    CardFrame::Report report_{};
    std::uint64_t firstSequence_ = 0; // the link's number of the block's first sending
    std::uint16_t sendings_ = 0;
    std::uint16_t answers_ = 0;
    std::uint64_t lastBurst_ = 0; // the read burst of the last answer counted
    long long lastSentAt_ = 0;
    long long lastShownAt_ = 0;
    bool unconfirmed_ = false; // went past a sending whose answer may still come
    bool running_ = false;
    CommandStatus end_ = CommandStatus::None;
};
