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
    void useFaults(const std::string& faults) {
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

// Three time records: 8 blocks, all sent at time 0 while nothing goes wrong. A resent block waits
// for an answer to each of its sendings; one that has not come 5 s after the last sending never
// comes, and the send goes on as before. Only an answer no sending can explain leaves the count in
// doubt: the send then ends unconfirmed.
TEST_F(AcknowledgedSendTest, AResentBlockWaitsForEveryAnswerThatCanStillCome) {
    using S = CommandStatus;
    const struct {
        const char* faults;
        std::set<std::pair<int, int>> lost; // (block, sending)
        std::vector<int> order;
        std::pair<int, long long> next; // a block after the trouble, and when it first goes out
        CommandStatus status;
    } cases[] = {
        // Both answers of a resent block are awaited.
        {"late:block:2@1=700", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 700}, S::ProgramSent},
        {"late:block:2@1=700,late:block:2@2=300", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 800}, S::ProgramSent},
        // An answer 5 s late is still told apart.
        {"late:block:2@1=5000", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5000}, S::ProgramSent},
        // The resend is lost, or the first sending, or its answer: the block got there, and the
        // answer still missing 5 s after the last sending is lost too.
        {"late:block:2@1=700", {{2, 2}}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5500}, S::ProgramSent},
        {"", {{2, 1}}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5500}, S::ProgramSent},
        {"drop:block:2@1", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5500}, S::ProgramSent},
        {"late:block:2@1=1200", {{2, 2}, {2, 3}}, {0, 1, 2, 2, 2, 3, 4, 5, 6, 7}, {3, 6000}, S::ProgramSent},
        // Block 2 is done at its late answer; block 3's first sending is lost.
        {"late:block:2@1=700", {{3, 1}}, {0, 1, 2, 2, 3, 3, 4, 5, 6, 7}, {4, 6200}, S::ProgramSent},
        // Two answers read together for two sendings count as two (the reader was late, and the
        // resend's answer came with the first one's). One could be the other's repeat, so the
        // answer that may still come is awaited too.
        {"late:block:2@1=600,late:block:2@2=100", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5500}, S::ProgramSent},
        // A repeat is more answers than sendings: it is not counted, and the count is in doubt.
        {"twice:09", {}, {0, 1, 2, 3, 4, 5, 6, 7}, {7, 0}, S::ProgramUnconfirmed},
        {"twice:block:5@1", {}, {0, 1, 2, 3, 4, 5, 6, 7}, {7, 0}, S::ProgramUnconfirmed},
        {"twice:09", {{4, 1}}, {0, 1, 2, 3, 4, 4, 5, 6, 7}, {5, 5500}, S::ProgramUnconfirmed},
        // An answer later than any card takes, read with block 3's, is one no sending can have caused.
        {"late:block:2@1=5600,late:block:3@1=100",
         {},
         {0, 1, 2, 2, 3, 4, 5, 6, 7},
         {4, 5600},
         S::ProgramUnconfirmed},
        // Both resends are spent on blocks 1 and 2; block 3's answer comes after its time.
        {"drop:block:1@1,drop:block:2@1,late:block:3@1=700", {}, {0, 1, 1, 2, 2, 3}, {3, 11000}, S::NoReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << ": " << c.faults);
        program.clear();
        addTimeItems(3);
        useFaults(c.faults);
        loseSendings(c.lost);
        const std::size_t from = link.writes().size();
        const long long start = timers.now();
        sendFromToolbar();
        runFor(20000);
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
        EXPECT_EQ(state().status, c.status);
        if (c.status != S::NoReply) {
            EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        }
        EXPECT_FALSE(link.isOpen());
    }
}

// The case that once ended in a false success, and then in doubt: block 5's first answer comes
// late, its resend is answered at once, and the first sending of a later block is lost. The late
// answer is awaited before block 6; the lost frame is resent, and its missing answer given up 5 s
// after the resend. Every block got there and is answered: sent. 28 time records make 72 blocks.
TEST_F(AcknowledgedSendTest, ALateAnswerAndALostFrameEndSentWithTheCardHoldingEverything) {
    for (const int lateMs : {700, 1100, 2000}) {
        for (const int lostBlock : {-1, 8, 15, 20, 30, 45, 70}) {
            SCOPED_TRACE(testing::Message() << lateMs << " ms late, lost block " << lostBlock);
            program.clear();
            addTimeItems(28);
            std::string faults = "late:block:5@1=" + std::to_string(lateMs);
            if (lostBlock >= 0)
                faults += ",lose:block:" + std::to_string(lostBlock) + "@1";
            useFaults(faults);
            const std::size_t from = link.writes().size();
            const long long start = timers.now();
            sendFromToolbar();
            runFor(20000);
            ASSERT_FALSE(commands.isRunning());
            ASSERT_EQ(state().blockIndex, 72);
            // Block 6 waits for block 5's late answer.
            const auto blocks = blocksFrom(from);
            const auto six = std::find_if(blocks.begin(), blocks.end(),
                                          [](const auto& w) { return blockIndexOf(w.frame) == 6; });
            ASSERT_NE(six, blocks.end());
            EXPECT_EQ(six->at - start, lateMs);
            // The lost block was resent and got there; the next one waited 5 s after the resend.
            if (lostBlock >= 0) {
                const auto next = std::find_if(blocks.begin(), blocks.end(), [&](const auto& w) {
                    return blockIndexOf(w.frame) == lostBlock + 1;
                });
                ASSERT_NE(next, blocks.end());
                EXPECT_EQ(next->at - std::prev(next)->at, kLongestAnswerMs);
            }
            EXPECT_EQ(state().status, CommandStatus::ProgramSent);
            EXPECT_EQ(lastStatus(), message(4) + (lostBlock < 0 ? QStringLiteral(" (1 block sent again)")
                                                                : QStringLiteral(" (2 blocks sent again)")));
            EXPECT_EQ(host.ends.back().resentBlocks, lostBlock < 0 ? 1 : 2);
            EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        }
    }
}

// Random fault plans: every sending of a block may be lost on the way; its answer may be dropped,
// repeated, late by up to 8 s (beyond the reply time, the resends and the longest a card takes),
// or late and repeated. Whatever the plan, a send called done has put the whole stream on the card,
// unless an answer came later than a card ever takes: such an answer may be counted for a later
// block whose frame was lost, and nothing can tell. A send ends in doubt only when an answer came
// that late or twice.
TEST_F(AcknowledgedSendTest, ASendCalledDoneLeavesTheWholeStreamOnTheCard) {
    using A = SimulatedFault::Action;
    int outcomes[3] = {};
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        program.clear();
        const int items = 1 + below(4);
        addTimeItems(items);
        const int blocks = (items * 138 + 53) / 54; // 3, 6, 8 or 11
        auto config = cardWith(16, 64);
        std::set<std::pair<int, int>> lost;
        bool tooLate = false;  // an answer comes after the longest a card takes
        bool repeated = false; // an answer comes twice
        for (int block = 0; block < blocks; ++block) {
            for (int n = 1; n <= 3; ++n) {
                if (below(6) == 0)
                    lost.insert({block, n});
                // n counts the sendings of the block that reach the card.
                const int kind = below(8);
                if (kind == 0)
                    config.faults.push_back({A::Drop, kBlock, block, n, 0});
                if (kind == 1 || kind == 3) {
                    // Now and then exactly the longest a card takes, and now and then beyond it.
                    const int lateMs = below(4) == 0 ? kLongestAnswerMs : 100 * below(80);
                    config.faults.push_back({A::Late, kBlock, block, n, lateMs});
                    tooLate |= lateMs > kLongestAnswerMs;
                }
                if (kind == 2 || kind == 3) {
                    config.faults.push_back({A::Twice, kBlock, block, n, 0});
                    repeated = true;
                }
            }
        }
        setCard(config);
        loseSendings(lost);
        sendFromToolbar();
        runFor(90000);
        ASSERT_FALSE(commands.isRunning());
        ASSERT_FALSE(link.isOpen());
        const CommandStatus status = state().status;
        if (status == CommandStatus::ProgramSent) {
            if (!tooLate) {
                ASSERT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
            }
            ++outcomes[0];
        } else if (status == CommandStatus::ProgramUnconfirmed) {
            ASSERT_TRUE(tooLate || repeated);
            ++outcomes[1];
        } else {
            ASSERT_EQ(status, CommandStatus::NoReply);
            ++outcomes[2];
        }
    }
    // Each end is reached, so the plans really test something.
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
    EXPECT_GT(outcomes[2], 0);
}

} // namespace
