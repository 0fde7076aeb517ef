#pragma once

#include "commands/CommandStatus.h"
#include "link/CardFrame.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CardLink;
struct CardReply;

// The acknowledged transfer of a program stream, one 54-byte block at a time, with the command's
// resends. An acknowledgement names no block, so the transfer keeps each sending of the block
// being sent until it is answered or can no longer be: a card answers a frame within
// kLongestAnswerMs or not at all. An answer is matched to the oldest sending that could have
// caused it (begun before the answer was read, not yet answered, not older than that time), so
// two answers read together for two sendings count as two. The next block goes out only when no
// sending of this one can still be answered: every answer that comes then belongs to the next
// block. A block sent once goes on at its answer. After a resend it waits for the other answers,
// or until its last unanswered sending is kLongestAnswerMs old, when the missing ones are lost and
// the count is certain again. An answer read together with one already counted for the block may
// be that one's repeat: the sending it is taken for may still be answered, so it, too, is waited
// for until its time is over. An answer that no sending can explain (a repeat, or one later than
// that time) shows that the count cannot be trusted: the transfer goes on, but ends unconfirmed.
//
// Two threads drive it. The link's reader hands it the acknowledgements and it writes the next
// block at once, so the main thread is not in the loop; the main thread starts it, runs its reply
// timer and reads its progress. One lock guards everything; nothing here waits for another thread.
class BlockTransfer {
public:
    static constexpr int kProgressEveryMs = 50; // how often the main thread hears of progress

    struct Progress {
        std::uint16_t blocksDone = 0; // blocks the card has answered; the block count once sent
        std::uint16_t resendsLeft = 0;
        std::uint16_t resentBlocks = 0; // blocks that went out more than once
        bool running = false;
        CommandStatus end = CommandStatus::None; // ProgramSent, ProgramUnconfirmed or NoReply once ended
        long long deadline = -1;                 // when timeUp() has something to decide; -1 when ended
    };

    // Writes block 0 of `stream` (copied) to `address` at `now` (ms). The stream has at least one block.
    void start(CardLink& link, std::uint8_t address, const std::vector<std::uint8_t>& stream,
               std::uint16_t resendsLeft, long long now);
    // A block acknowledgement as the link read it, at `now`. True when the main thread should
    // hear of it: the transfer ended, or progress is due to be shown.
    bool acknowledged(const CardReply& reply, long long now);
    // The reply timer: resends, gives up, or moves past sendings whose answers can no longer come.
    void timeUp(long long now);
    // Ends the transfer where it is. Nothing more is written; a block the reader thread is
    // handing over right now comes after the close request and is dropped by the link.
    void cancel();
    Progress progress() const;

private:
    static constexpr std::uint64_t kNotYetWritten = ~std::uint64_t{0};

    struct Sending {
        std::uint64_t sequence = kNotYetWritten; // the link's number for it
        long long at = 0;
        bool answered = false;
        bool doubtful = false; // answered by what may have been a repeat: its own answer may still come
    };

    void prepareBlock(long long now); // the block's report and its first sending, not yet written
    void sendBlock(long long now);
    void nextBlock(long long now);
    bool waitingSending() const; // a sending of this block may still be answered
    void finish(CommandStatus end);
    long long deadlineLocked() const;

    mutable std::mutex mutex_;
    CardLink* link_ = nullptr;
    std::vector<std::uint8_t> stream_;
    std::uint8_t address_ = 0;
    std::uint16_t count_ = 0;
    std::uint16_t index_ = 0;
    std::uint16_t resendsLeft_ = 0;
    std::uint16_t resentBlocks_ = 0;
    CardFrame::Report report_{};
    std::vector<Sending> sendings_; // of the block being sent, oldest first
    bool answered_ = false;         // some sending of the block being sent was answered
    std::uint64_t lastBurst_ = 0;   // the read of the last answer counted for this block
    long long lastShownAt_ = 0;
    bool unexplained_ = false; // an answer came that no sending could have caused
    bool running_ = false;
    CommandStatus end_ = CommandStatus::None;
};
