#pragma once

#include "link/CardLink.h"
#include "link/CardReply.h"

#include <deque>
#include <functional>
#include <vector>

class CardReplyTarget;

// A link without threads to the simulated card, for tests on a manual clock: a write reaches
// the card at once; each reply is read when it falls due on the manual clock (at once, or
// later for a slow card and late replies), stamped with the reports begun by then, and waits
// until the test delivers it; replies falling due together are read as one burst, before anything
// is written in answer to them. Delivering a reply first offers it to its target as the reader
// thread would (takeOnReaderThread). A close takes effect at once unless the test holds it; a
// report handed over while the link is closed or closing is dropped, and a reply read in one
// open never reaches a later one, as with the real link.
class SimulatedCardLink : public CardLink {
public:
    // `now` tells the time of each write (the manual clock).
    explicit SimulatedCardLink(std::function<long long()> now);

    bool open(const Registration& as) override;
    bool isOpen() const override { return open_; }
    CardOpenFailure openFailure() const override { return openFailure_; }
    std::uint64_t write(const CardFrame::Report& report) override;
    void requestClose() override;

    // Reads the replies due by now and delivers every reply read, in order, including replies
    // to frames written meanwhile.
    void deliverReplies();
    // When the next reply not yet read falls due; -1 when none waits.
    long long nextDue() const;
    // Keeps the link busy after a close request until releaseClose().
    void holdClose(bool hold) { holdClose_ = hold; }
    void releaseClose();
    // Frames for which `lose` is true are written but never reach the card.
    void loseFrames(std::function<bool(const CardFrame::Bytes& frame)> lose) { lose_ = std::move(lose); }

    struct Write {
        CardFrame::Bytes frame{};
        long long at = 0;
        std::uint64_t sequence = 0; // as write() returned it
        bool lost = false;          // never reached the card
        bool dropped = false;       // handed over while the link was closed or closing: never written
    };
    const std::vector<Write>& writes() const { return writes_; }
    int opens() const { return opens_; }
    int closes() const { return closes_; }
    bool closeRequested() const { return closeRequested_; }

protected:
    void forget(CardReplyTarget& target) override;

private:
    struct Pending {
        CardReply reply;
        long long due = 0;
        bool read = false;                 // the reader has it: stamped, and kept through a close
        CardReplyTarget* target = nullptr; // whoever had the link when it was read
        int open = 0;                      // the open it was read in
    };

    void takeReplies();
    void readDue();
    void close();

    std::function<long long()> now_;
    std::function<bool(const CardFrame::Bytes&)> lose_;
    CardReplyTarget* target_ = nullptr;
    int handle_ = 0;              // the card's handle while open
    std::deque<Pending> pending_; // ordered by due time; equal times keep their order
    std::vector<Write> writes_;
    bool open_ = false;
    CardOpenFailure openFailure_ = CardOpenFailure::Unknown;
    bool closeRequested_ = false;
    bool holdClose_ = false;
    std::uint64_t writeCount_ = 0;
    std::uint64_t bursts_ = 0;
    int opens_ = 0;
    bool libraryStarted_ = false;
    int closes_ = 0;
};
