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
// for an answer to each of its sendings, up to 5 s after the last; one still missing then could
// come later and be taken for another block's, so the send can only end unconfirmed.
TEST_F(AcknowledgedSendTest, AResentBlockWaitsForEveryAnswerOrTheSendEndsUnconfirmed) {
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
        // The resend is lost, or the first sending, or its answer: the block got there, but an
        // answer is missing until 5 s after the last sending.
        {"late:block:2@1=700", {{2, 2}}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5500}, S::ProgramUnconfirmed},
        {"", {{2, 1}}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5500}, S::ProgramUnconfirmed},
        {"drop:block:2@1", {}, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {3, 5500}, S::ProgramUnconfirmed},
        {"late:block:2@1=1200",
         {{2, 2}, {2, 3}},
         {0, 1, 2, 2, 2, 3, 4, 5, 6, 7},
         {3, 6000},
         S::ProgramUnconfirmed},
        // Block 2 is done at its late answer; block 3's first sending is lost.
        {"late:block:2@1=700", {{3, 1}}, {0, 1, 2, 2, 3, 3, 4, 5, 6, 7}, {4, 6200}, S::ProgramUnconfirmed},
        // A repeat read with its original counts once, also for a resent block.
        {"twice:09", {}, {0, 1, 2, 3, 4, 5, 6, 7}, {7, 0}, S::ProgramSent},
        {"twice:09", {{4, 1}}, {0, 1, 2, 3, 4, 4, 5, 6, 7}, {5, 5500}, S::ProgramUnconfirmed},
        {"twice:block:2@1,late:block:2@1=700,late:block:2@2=1000",
         {},
         {0, 1, 2, 2, 3, 4, 5, 6, 7},
         {3, 1500},
         S::ProgramSent},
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
        commands.sendFromToolbar();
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
        EXPECT_EQ(commands.state().status, c.status);
        if (c.status != S::NoReply) {
            EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        }
        EXPECT_FALSE(link.isOpen());
    }
}

// The case that once ended in a false success: block 5's first answer comes late, its resend is
// answered at once, and the first sending of a later block is lost, so the late answer arrives
// while that block waits. 28 time records make 72 blocks.
TEST_F(AcknowledgedSendTest, ALateAnswerIsNeverCountedForALaterLostBlock) {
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
            commands.sendFromToolbar();
            runFor(20000);
            ASSERT_FALSE(commands.isRunning());
            ASSERT_EQ(commands.state().blockIndex, 72);
            // Block 6 waits for block 5's late answer.
            const auto blocks = blocksFrom(from);
            const auto six = std::find_if(blocks.begin(), blocks.end(),
                                          [](const auto& w) { return blockIndexOf(w.frame) == 6; });
            ASSERT_NE(six, blocks.end());
            EXPECT_EQ(six->at - start, lateMs);
            // The lost block was resent and got there, but its first sending stays unanswered.
            EXPECT_EQ(commands.state().status,
                      lostBlock < 0 ? CommandStatus::ProgramSent : CommandStatus::ProgramUnconfirmed);
            EXPECT_EQ(lastStatus(), message(lostBlock < 0 ? 4 : 25));
            EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        }
    }
}

// Random fault plans: every sending of a block may be lost on the way; its answer may be dropped,
// repeated, late by up to 8 s (beyond the reply time, the resends and the longest wait), or late
// and repeated.
// Answers to two sendings never fall due together (their delays differ modulo the 500 ms between
// sendings), as two answers read in one burst would count once.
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
        bool answerMayBeMissed = false; // never comes, or may come after the longest wait
        for (int block = 0; block < blocks; ++block) {
            for (int n = 1; n <= 3; ++n) {
                if (below(6) == 0) {
                    lost.insert({block, n});
                    answerMayBeMissed = true;
                }
                // n counts the sendings of the block that reach the card.
                const int kind = below(8);
                if (kind == 0) {
                    config.faults.push_back({A::Drop, kBlock, block, n, 0});
                    answerMayBeMissed = true;
                }
                if (kind == 1 || kind == 3) {
                    const int lateMs = 500 * below(16) + 101 * n;
                    config.faults.push_back({A::Late, kBlock, block, n, lateMs});
                    answerMayBeMissed |= lateMs > BlockTransfer::kLateAnswerMs;
                }
                if (kind == 2 || kind == 3)
                    config.faults.push_back({A::Twice, kBlock, block, n, 0});
            }
        }
        setCard(config);
        loseSendings(lost);
        commands.sendFromToolbar();
        runFor(60000);
        ASSERT_FALSE(commands.isRunning());
        ASSERT_FALSE(link.isOpen());
        const CommandStatus status = commands.state().status;
        if (status == CommandStatus::ProgramSent) {
            ASSERT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
            ++outcomes[0];
        } else if (status == CommandStatus::ProgramUnconfirmed) {
            // Answers up to 5 s late are waited for: only one that is missed leaves a send unconfirmed.
            ASSERT_TRUE(answerMayBeMissed);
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
