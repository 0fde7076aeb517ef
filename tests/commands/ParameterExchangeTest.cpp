/*
 * Runs the screen window's parameter exchange against the simulated card through CommandFixture,
 * on its manual clock: what a send-para frame carries, what a get-para reply changes, what the
 * broadcast address allows, how often and when an unanswered frame is repeated, and how a link
 * taken by the main window's session, or still closing, refuses a command. runFor advances the
 * manual clocks, so every time checked is exact.
 */
#include "CommandFixture.h"

using ParameterExchangeTest = CommandFixture;

namespace {
// Command codes as found in the written frames by writesOf.
constexpr std::uint8_t kGetPara = 0x04, kSendPara = 0x06;
}

// Frame bytes 5 to 7 carry the height, then the width split in two: 64 columns give 8 and 0, 36
// give 4 and 4, which is 36 / 8 and 36 % 8.
TEST_F(ParameterExchangeTest, SendParaWritesTheListsAsTheyStandWhenTheFrameIsBuilt) {
    const struct {
        std::uint8_t height;
        std::uint16_t width;
        std::uint8_t eights, rest;
    } cases[] = {{16, 64, 8, 0}, {12, 36, 4, 4}};
    for (const auto& c : cases) {
        lists = ParaBlock{.addr = 1, .height = c.height, .width = c.width, .maxBuffer = 0x40};
        exchange.sendPara(lists);
        // message 15 is the first status recorded as the exchange starts, and the panel's controls
        // are off while it runs.
        EXPECT_EQ(panel.statuses.front().text, message(15));
        EXPECT_FALSE(panel.controlsEnabled);
        runFor(10);
        const auto frames = writesOf(kSendPara);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().frame[5], c.height);
        EXPECT_EQ(frames.back().frame[6], c.eights);
        EXPECT_EQ(frames.back().frame[7], c.rest);
        EXPECT_EQ(lastPanelStatus(), message(17));
        EXPECT_TRUE(panel.controlsEnabled);
        // The simulated card keeps the width it was sent, so the whole frame was taken, not just
        // written.
        EXPECT_EQ(SimulatedCard::instance().para().width, c.width);
    }
}

// A 14 x 70 card is shown as the list indices 1 and 2; the settings compare equal to the copy
// taken before, and the link is closed again afterwards.
TEST_F(ParameterExchangeTest, GetParaShowsAMeaningfulReplyAndLeavesTheSettingsAlone) {
    setCard(cardWith(14, 70));
    const ScreenPara before = screen;
    exchange.getPara();
    runFor(10);
    ASSERT_EQ(panel.shown.size(), 1u);
    EXPECT_EQ(panel.shown[0].heightIndex(), 1);
    EXPECT_EQ(panel.shown[0].widthIndex(), 2);
    EXPECT_EQ(lastPanelStatus(), message(16));
    EXPECT_EQ(screen, before);
    EXPECT_FALSE(link.isOpen());
}

// With host address 255 a get-para is refused with message 18 before anything is written, while a
// send-para writes one frame addressed to 255 and ends done with no reply; both commands opened
// the link, so opens() counts 2.
TEST_F(ParameterExchangeTest, TheBroadcastAddressCanBeWrittenButNotRead) {
    screen.hostAddr = 255;
    exchange.getPara();
    EXPECT_EQ(lastPanelStatus(), message(18));
    EXPECT_TRUE(link.writes().empty());
    exchange.sendPara(lists);
    EXPECT_EQ(lastPanelStatus(), message(17));
    ASSERT_EQ(link.writes().size(), 1u);
    EXPECT_EQ(link.writes()[0].frame[0], 255);
    EXPECT_EQ(link.writes()[0].frame[1], kSendPara);
    EXPECT_EQ(link.opens(), 2);
    EXPECT_FALSE(link.isOpen());
}

// Every send-para is dropped: three sendings span 1000 ms, and the exchange ends 500 ms after the
// third, 1500 ms after the first; at 1499 it still runs.
TEST_F(ParameterExchangeTest, ACardThatNeverAcceptsTheParametersGetsThemThreeTimes) {
    auto config = cardWith(16, 64);
    config.faults.push_back({SimulatedFault::Action::Drop, kSendPara, -1, 0, 0});
    setCard(config);
    exchange.sendPara(lists);
    runFor(1499);
    EXPECT_TRUE(exchange.isRunning());
    runFor(1);
    const auto frames = writesOf(kSendPara);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].at - frames[0].at, 1000);
    EXPECT_EQ(panelTimers.now() - frames[0].at, 1500);
    EXPECT_EQ(lastPanelStatus(), message(6));
    EXPECT_FALSE(link.isOpen());
}

// A reply claiming 400 columns counts as no answer: nothing is shown, get-para is written three
// times and the end is message 6, as for silence.
TEST_F(ParameterExchangeTest, AMeaninglessParameterReplySetsNoList) {
    setCard(cardWith(16, 400));
    exchange.getPara();
    runFor(1500);
    EXPECT_TRUE(panel.shown.empty());
    EXPECT_EQ(writesOf(kGetPara).size(), 3u);
    EXPECT_EQ(lastPanelStatus(), message(6));
}

// A delayed answer keeps the main window's send running past 100 ms; the panel's get-para
// meanwhile fails at once as busy, writes no frame and leaves its controls on, and the send still
// ends as sent.
TEST_F(ParameterExchangeTest, GetParaDuringATransferOfTheMainWindowEndsAtOnce) {
    auto config = cardWith(16, 64);
    config.faults.push_back({SimulatedFault::Action::Late, 0x08, 1, 1, 700});
    setCard(config);
    addTimeItems(3);
    sendFromToolbar();
    runFor(100);
    ASSERT_TRUE(commands.isRunning());
    exchange.getPara();
    EXPECT_EQ(lastPanelStatus(), busy());
    EXPECT_EQ(panel.statuses.back().kind, StatusKind::Failed);
    EXPECT_TRUE(panel.controlsEnabled);
    EXPECT_TRUE(writesOf(kGetPara).empty());
    runFor(1000);
    EXPECT_EQ(state().status, CommandStatus::ProgramSent);
}

// With a get-para answer dropped the exchange is still waiting at 100 ms; further starts on it add
// no status and keep its controls off, while the main window, idle, is told busy and ends
// LinkFailed. The exchange then finishes with one reply shown and no send-para written.
TEST_F(ParameterExchangeTest, ARefusedStartLeavesTheRunningExchangeAndItsPanelAlone) {
    auto config = cardWith(16, 64);
    config.faults.push_back({SimulatedFault::Action::Drop, kGetPara, -1, 1, 0});
    setCard(config);
    exchange.getPara();
    runFor(100); // waiting for the parameters
    ASSERT_TRUE(exchange.isRunning());
    const std::size_t shown = panel.statuses.size();
    exchange.sendPara(lists);
    exchange.getPara();
    EXPECT_EQ(panel.statuses.size(), shown);
    EXPECT_FALSE(panel.controlsEnabled);
    // The main window has nothing running: it tells why it cannot start.
    commands.checkTime();
    EXPECT_EQ(lastStatus(), busy());
    EXPECT_EQ(state().status, CommandStatus::LinkFailed);
    EXPECT_TRUE(host.controlsEnabled);
    runFor(1000);
    EXPECT_EQ(lastPanelStatus(), message(16));
    EXPECT_EQ(panel.shown.size(), 1u);
    EXPECT_TRUE(writesOf(kSendPara).empty());
}

// While the link is held closing after the send-para, it still counts as open and a new command is
// busy; once released the next one runs to message 3.
TEST_F(ParameterExchangeTest, ALinkStillClosingIsBusy) {
    link.holdClose(true);
    exchange.sendPara(lists);
    runFor(10);
    EXPECT_TRUE(link.isOpen());
    commands.checkTime();
    EXPECT_EQ(lastStatus(), busy());
    link.releaseClose();
    commands.checkTime();
    runFor(10);
    EXPECT_EQ(lastStatus(), message(3));
}
