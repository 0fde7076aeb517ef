// Acknowledgements carry no block number: a send must still never call a block sent that the
// card did not get, whatever comes late, twice, or not at all.
#include "CommandFixture.h"
#include "SimulatedCardConfig.h"

#include <map>
#include <random>
#include <set>
#include <utility>

namespace {

constexpr std::uint8_t kBlock = 0x08;

int blockIndexOf(const CardFrame::Bytes& frame) {
    return frame[4] | (frame[5] << 8);
}

class AcknowledgedSendTest : public CommandFixture {
protected:
    // Loses the n-th sending (1-based) of the given blocks on the way to the card.
    void loseSendings(std::set<std::pair<int, int>> lost) {
        link.loseFrames(
            [lost = std::move(lost), sendings = std::map<int, int>()](const CardFrame::Bytes& frame) mutable {
                if (frame[1] != kBlock)
                    return false;
                const int block = blockIndexOf(frame);
                return lost.count({block, ++sendings[block]}) != 0;
            });
    }
    void useFaults(const char* faults) {
        auto config = cardWith(16, 64);
        const auto parsed = parseSimulatedFaults(faults);
        ASSERT_TRUE(parsed) << faults;
        config.faults = *parsed;
        setCard(config);
    }
    // The blocks written from the `from`-th write on, in order.
    std::vector<SimulatedCardLink::Write> blocksFrom(std::size_t from) const {
        std::vector<SimulatedCardLink::Write> out;
        for (std::size_t i = from; i < link.writes().size(); ++i)
            if (link.writes()[i].frame[1] == kBlock)
                out.push_back(link.writes()[i]);
        return out;
    }
};

// Three time records: 8 blocks, all sent at time 0 while nothing goes wrong.
TEST_F(AcknowledgedSendTest, EveryBlockIsResentOrAcknowledgedBeforeTheSendCountsAsDone) {
    using S = CommandStatus;
    const struct {
        const char* faults;
        std::set<std::pair<int, int>> lost; // (block, sending)
        std::vector<int> order;
        std::pair<int, long long> next; // a block after the trouble, and when it first goes out
        CommandStatus status;
    } cases[] = {
        // Both acknowledgements of a resent block are awaited.
        {"late:block:2@1=700", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 700}, S::ProgramSent},
        // The resend is lost: the late acknowledgement carries the block when the resend's time is out.
        {"late:block:2@1=700", {{2, 2}}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 1000}, S::ProgramSent},
        // Counted for block 3, the late acknowledgement of block 2 called a lost block 3 sent.
        {"late:block:2@1=700", {{3, 1}}, {0, 1, 2, 2, 3, 3, 4, 5, 6, 7}, {4, 1700}, S::ProgramSent},
        // Both acknowledgements late, in time.
        {"late:block:2@1=700,late:block:2@2=300", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 800}, S::ProgramSent},
        // A late acknowledgement saves a block whose resends were lost.
        {"late:block:2@1=1200", {{2, 2}, {2, 3}}, {0, 1, 2, 2, 2, 3, 4, 5, 6, 7}, {3, 1500}, S::ProgramSent},
        // A dropped acknowledgement might still have come late: the resend's time is waited out.
        {"drop:block:2@1", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 1000}, S::ProgramSent},
        {"", {{2, 1}}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 1000}, S::ProgramSent},
        // A repeat read before the next block goes out is no acknowledgement of it.
        {"twice:09", {}, {0, 1, 2, 3, 4, 5, 6, 7}, {7, 0}, S::ProgramSent},
        {"twice:09", {{4, 1}}, {0, 1, 2, 3, 4, 4, 5, 6, 7}, {5, 500}, S::ProgramSent},
        // Both resends are spent on blocks 1 and 2; block 3's acknowledgement comes after its time.
        {"drop:block:1@1,drop:block:2@1,late:block:3@1=700", {}, {0, 1, 1, 2, 2, 3}, {3, 2000}, S::NoReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << ": " << c.faults);
        program.clear();
        addTimeItems(3);
        useFaults(c.faults);
        loseSendings(c.lost);
        const std::size_t from = link.writes().size();
        const long long start = timers.now();
        commands.sendFromToolbar();
        runFor(5000);
        ASSERT_FALSE(commands.isRunning());
        std::vector<int> order;
        long long nextAt = -1;
        for (const auto& w : blocksFrom(from)) {
            order.push_back(blockIndexOf(w.frame));
            if (order.back() == c.next.first && nextAt < 0)
                nextAt = w.at - start;
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(nextAt, c.next.second);
        EXPECT_EQ(commands.state().status, c.status);
        if (c.status == CommandStatus::ProgramSent) {
            EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        }
        EXPECT_FALSE(link.isOpen());
    }
}

// Random fault plans within what the card is assumed to do: each frame it gets acknowledged at
// most once (a repeat only when read together with the original), within the reply time of the
// block's last sending, or never. Frames are lost at random.
TEST_F(AcknowledgedSendTest, ASendCalledDoneLeavesTheWholeStreamOnTheCard) {
    using A = SimulatedFault::Action;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        program.clear();
        const int items = 1 + below(3);
        addTimeItems(items);
        const int blocks = (items * 138 + 53) / 54; // 3, 6 or 8
        auto config = cardWith(16, 64);
        std::set<std::pair<int, int>> lost;
        for (int block = 0; block < blocks; ++block) {
            for (int n = 1; n <= 3; ++n) {
                if (below(6) == 0)
                    lost.insert({block, n});
                // n counts the frames of the block the card gets. The answer to the first may come
                // up to 999 ms late: nothing else is in hand when its resend goes out, whose reply
                // time covers it. Later ones answer within their own reply time, and only the
                // first is repeated, read with its original.
                const int kind = below(n == 1 ? 7 : 6);
                if (kind == 0)
                    config.faults.push_back({A::Drop, kBlock, block, n, 0});
                else if (kind == 1)
                    config.faults.push_back({A::Late, kBlock, block, n, 1 + below(n == 1 ? 999 : 499)});
                else if (kind == 2 && n == 1)
                    config.faults.push_back({A::Twice, kBlock, block, n, 0});
            }
        }
        setCard(config);
        loseSendings(lost);
        commands.sendFromToolbar();
        runFor(60000);
        ASSERT_FALSE(commands.isRunning());
        ASSERT_FALSE(link.isOpen());
        if (commands.state().status == CommandStatus::ProgramSent) {
            ASSERT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        } else {
            ASSERT_EQ(commands.state().status, CommandStatus::NoReply);
        }
    }
}

} // namespace
