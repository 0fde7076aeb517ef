// Ending a running command from outside, as a closing window or an interrupt does.
#include "CommandFixture.h"
#include "SimulatedCardConfig.h"

namespace {

constexpr std::uint8_t kSearch = 0x0C;

class CommandStopTest : public CommandFixture {
protected:
    void useCard(const char* faults, int replyDelayMs = 0) {
        auto config = cardWith(16, 64);
        const auto parsed = parseSimulatedFaults(faults);
        ASSERT_TRUE(parsed) << faults;
        config.faults = *parsed;
        config.replyDelayMs = replyDelayMs;
        setCard(config);
    }
};

TEST_F(CommandStopTest, AStoppedCommandSendsNothingMoreAndANewOneRunsOnceTheLinkIsClosed) {
    const struct {
        const char* name;
        std::uint8_t hostAddr;
        const char* faults;
        int replyDelayMs;
    } cases[] = {
        // The handshake reply comes at 300 ms.
        {"mid-handshake", 1, "", 300},
        // Block 2's acknowledgement comes at 300 ms; without it, a resend would follow at 500.
        {"mid-transfer", 1, "late:block:2@1=300", 0},
        // Blocks to every card at 10 and 160 ms.
        {"mid-paced-transfer", 255, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.hostAddr = c.hostAddr;
        useCard(c.faults, c.replyDelayMs);
        program.clear();
        addTimeItems(3);
        sendFromToolbar();
        runFor(100);
        ASSERT_TRUE(commands.isRunning());
        const int position = host.progressPosition;
        link.holdClose(true); // replies still on their way reach the stopped command

        commands.stop();
        EXPECT_FALSE(commands.isRunning());
        EXPECT_EQ(state().status, CommandStatus::Stopped);
        EXPECT_TRUE(host.controlsEnabled);
        EXPECT_EQ(lastStatus(), QString());
        EXPECT_FALSE(host.statuses.back().timed);
        EXPECT_EQ(host.progressPosition, position);
        EXPECT_TRUE(link.closeRequested());
        EXPECT_EQ(timers.nextDue(), -1);

        const std::size_t written = link.writes().size();
        const std::size_t shown = host.statuses.size();
        runFor(2000);
        EXPECT_EQ(link.writes().size(), written);
        EXPECT_EQ(host.statuses.size(), shown);
        EXPECT_TRUE(host.controlsEnabled);

        // Still closing: busy for every command.
        commands.checkTime();
        EXPECT_EQ(lastStatus(), busy());
        link.releaseClose();
        useCard("");
        commands.checkTime();
        runFor(10);
        EXPECT_EQ(lastStatus(), message(3));
        EXPECT_FALSE(link.isOpen());
    }
}

TEST_F(CommandStopTest, AReplyToAStoppedCommandIsNoAnswerToTheNextOne) {
    commands.checkTime(); // the card answers the handshake at once ...
    commands.stop();      // ... and the reply is read, but not yet handed on, when the command stops
    EXPECT_FALSE(link.isOpen());
    useCard("", 300);
    commands.searchScreen();
    runFor(1000);
    // The search goes out after this card's own handshake reply, not on the stopped command's.
    const auto searches = writesOf(kSearch);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].at, 300);
    EXPECT_EQ(lastStatus(), message(24));
}

TEST_F(CommandStopTest, StopWhenNothingRunsChangesNothing) {
    commands.stop();
    exchange.stop();
    EXPECT_TRUE(host.statuses.empty());
    EXPECT_TRUE(panel.statuses.empty());
    EXPECT_EQ(state().status, CommandStatus::None);
    EXPECT_EQ(link.opens(), 0);
}

TEST_F(CommandStopTest, AStoppedExchangeSendsNothingMoreAndANewOneRunsOnceTheLinkIsClosed) {
    const struct {
        const char* name;
        const char* faults;
        int replyDelayMs;
    } cases[] = {
        {"mid-handshake", "", 300},
        {"awaiting the parameters", "late:getpara@1=300", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useCard(c.faults, c.replyDelayMs);
        exchange.getPara();
        runFor(100);
        ASSERT_TRUE(exchange.isRunning());
        link.holdClose(true);

        exchange.stop();
        EXPECT_FALSE(exchange.isRunning());
        EXPECT_EQ(panelState().status, CommandStatus::Stopped);
        EXPECT_TRUE(panel.controlsEnabled);
        EXPECT_EQ(lastPanelStatus(), QString());
        EXPECT_TRUE(link.closeRequested());
        EXPECT_EQ(panelTimers.nextDue(), -1);

        const std::size_t written = link.writes().size();
        const std::size_t shown = panel.statuses.size();
        runFor(2000);
        EXPECT_EQ(link.writes().size(), written);
        EXPECT_EQ(panel.statuses.size(), shown);
        EXPECT_TRUE(panel.shown.empty());

        link.releaseClose();
        useCard("");
        exchange.getPara();
        runFor(10);
        EXPECT_EQ(lastPanelStatus(), message(16));
        EXPECT_EQ(panel.shown.size(), 1u);
        panel.shown.clear();
    }
}

} // namespace
