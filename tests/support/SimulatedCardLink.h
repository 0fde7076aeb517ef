#pragma once

#include "link/CardLink.h"
#include "link/CardReply.h"

#include <deque>
#include <functional>
#include <vector>

class CardReplyTarget;

// A link without threads to the simulated card, for tests on a manual clock: a write reaches
// the card at once, its replies wait until the test delivers them, and a close takes effect
// at once unless the test holds it.
class SimulatedCardLink : public CardLink {
public:
    // `now` tells the time of each write (the manual clock).
    explicit SimulatedCardLink(std::function<long long()> now);

    bool open(CardReplyTarget* target) override;
    bool isOpen() const override { return open_; }
    std::uint64_t write(const CardFrame::Report& report) override;
    void requestClose() override;

    // Delivers the card's replies in order, including replies to frames written meanwhile.
    void deliverReplies();
    // Keeps the link busy after a close request until releaseClose().
    void holdClose(bool hold) { holdClose_ = hold; }
    void releaseClose();

    struct Write {
        CardFrame::Bytes frame{};
        long long at = 0;
    };
    const std::vector<Write>& writes() const { return writes_; }
    int opens() const { return opens_; }
    int closes() const { return closes_; }
    bool closeRequested() const { return closeRequested_; }

private:
    void collectReplies();
    void close();

    std::function<long long()> now_;
    CardReplyTarget* target_ = nullptr;
    int handle_ = 0; // the card's handle while open
    std::deque<CardReply> pending_;
    std::vector<Write> writes_;
    bool open_ = false;
    bool closeRequested_ = false;
    bool holdClose_ = false;
    std::uint64_t writeCount_ = 0;
    int opens_ = 0;
    int closes_ = 0;
};
