#include "link/HidLink.h"
#include "link/CardReplyTarget.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

struct RecordingTarget : CardReplyTarget {
    std::vector<CardReply> replies;
    bool offMainThread = false;
    void cardReply(const CardReply& reply) override {
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        replies.push_back(reply);
    }
};

class HidLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimulatedCardConfig config;
        config.para.addr = 1;
        config.para.height = 16;
        config.para.width = 64;
        card().reset(config);
    }
    static SimulatedCard& card() { return SimulatedCard::instance(); }
    static void send(HidLink& link, const CardFrame& frame) { link.write(frame.report()); }
    static bool waitClosed(HidLink& link) {
        return runEventsUntil([&] { return !link.isOpen(); });
    }
};

} // namespace

TEST_F(HidLinkTest, RepliesReachTheTargetOnTheMainThreadInOrder) {
    HidLink link;
    RecordingTarget target;
    ASSERT_TRUE(link.open(&target));
    send(link, CardFrame::handshake(1));
    send(link, CardFrame::bare(1, CardCommand::GetPara));
    send(link, CardFrame::initial(1));
    ASSERT_TRUE(runEventsUntil([&] { return target.replies.size() == 3; }));
    EXPECT_EQ(target.replies[0].code(), 0x01);
    EXPECT_EQ(target.replies[1].code(), 0x05);
    EXPECT_EQ(target.replies[2].code(), 0x0B);
    EXPECT_EQ(target.replies[0].count, 64);
    EXPECT_FALSE(target.offMainThread);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

TEST_F(HidLinkTest, NoCardMeansOpenFailsAndTheLinkStaysClosed) {
    SimulatedCardConfig absent;
    absent.present = false;
    card().reset(absent);
    HidLink link;
    RecordingTarget target;
    EXPECT_FALSE(link.open(&target));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(card().initCount(), card().exitCount());
}

TEST_F(HidLinkTest, LinkStaysBusyUntilTheReaderHasClosedIt) {
    HidLink link;
    RecordingTarget first, second;
    ASSERT_TRUE(link.open(&first));
    link.requestClose();
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.open(&second));
    ASSERT_TRUE(waitClosed(link));
    EXPECT_EQ(card().closeCount(), 1);
    EXPECT_EQ(card().exitCount(), card().initCount());
    EXPECT_FALSE(card().isOpen());
}

TEST_F(HidLinkTest, FramesHandedOverBeforeTheCloseRequestAreAllWrittenFirst) {
    HidLink link;
    RecordingTarget target;
    ASSERT_TRUE(link.open(&target));
    constexpr int kFrames = 300;
    const std::vector<std::uint8_t> stream(kFrames * 54, 0x5A);
    for (int i = 0; i < kFrames; ++i)
        send(link, CardFrame::block(1, stream, static_cast<std::uint16_t>(i), kFrames));
    link.requestClose();
    ASSERT_TRUE(waitClosed(link));
    const auto frames = card().received();
    ASSERT_EQ(frames.size(), std::size_t{kFrames});
    EXPECT_EQ(frames.back().bytes[4] | (frames.back().bytes[5] << 8), kFrames - 1);
    EXPECT_EQ(card().lastProgram(), stream);
}

TEST_F(HidLinkTest, FailedAndTimedOutReadsDeliverNothing) {
    for (const bool unplugged : {false, true}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "silent");
        SimulatedCardConfig config;
        config.para.addr = 1;
        config.silent = !unplugged;
        config.vanishAfterFrames = unplugged ? 1 : -1;
        card().reset(config);
        HidLink link;
        RecordingTarget target;
        ASSERT_TRUE(link.open(&target));
        send(link, CardFrame::handshake(1)); // an unplugged card takes this one and then vanishes
        send(link, CardFrame::initial(1));
        runEventsFor(80ms);
        EXPECT_TRUE(target.replies.empty() || (unplugged && target.replies.size() == 1));
        link.requestClose();
        EXPECT_TRUE(waitClosed(link));
    }
}

TEST_F(HidLinkTest, RepliesInQuickSuccessionKeepTheirOwnBytes) {
    HidLink link;
    RecordingTarget target;
    ASSERT_TRUE(link.open(&target));
    const std::uint8_t heights[] = {12, 14, 16, 12, 14, 16};
    for (std::uint8_t h : heights) {
        send(link,
             CardFrame::parameters(1, CardCommand::SendPara, ParaBlock{.addr = 1, .height = h, .width = 96}));
        send(link, CardFrame::bare(1, CardCommand::GetPara));
    }
    ASSERT_TRUE(runEventsUntil([&] { return target.replies.size() == 12; }));
    std::vector<std::uint8_t> reported;
    for (const auto& r : target.replies)
        if (r.code() == 0x05)
            reported.push_back(r.bytes[5]);
    EXPECT_EQ(reported, std::vector<std::uint8_t>(std::begin(heights), std::end(heights)));
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

TEST_F(HidLinkTest, AnOpenDuringTheRestAfterACloseSucceedsAndRepliesGoToTheNewTarget) {
    HidLink link;
    RecordingTarget mainWindow, panel;
    ASSERT_TRUE(link.open(&mainWindow));
    send(link, CardFrame::handshake(1));
    ASSERT_TRUE(runEventsUntil([&] { return mainWindow.replies.size() == 1; }));
    link.requestClose();
    ASSERT_TRUE(waitClosed(link));
    const auto closedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.open(&panel));
    EXPECT_LT(std::chrono::steady_clock::now() - closedAt, 100ms);
    send(link, CardFrame::bare(1, CardCommand::GetPara));
    ASSERT_TRUE(runEventsUntil([&] { return panel.replies.size() == 1; }));
    EXPECT_EQ(panel.replies[0].code(), 0x05);
    EXPECT_EQ(mainWindow.replies.size(), 1u);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

TEST_F(HidLinkTest, AForgottenTargetReceivesNoPendingReply) {
    HidLink link;
    auto target = std::make_unique<RecordingTarget>();
    ASSERT_TRUE(link.open(target.get()));
    send(link, CardFrame::handshake(1));
    // Wait until the card has answered and the reader has had time to queue the reply.
    ASSERT_TRUE(runEventsUntil([&] { return !card().received().empty(); }));
    QThread::msleep(30);
    link.forget(target.get());
    target.reset(); // a stale delivery would now touch freed memory
    runEventsFor(30ms);
    link.requestClose();
    EXPECT_TRUE(waitClosed(link));
}

TEST_F(HidLinkTest, DestroyingAnOpenLinkClosesTheCard) {
    {
        HidLink link;
        RecordingTarget target;
        ASSERT_TRUE(link.open(&target));
        send(link, CardFrame::handshake(1));
    }
    EXPECT_FALSE(card().isOpen());
    EXPECT_EQ(card().initCount(), card().exitCount());
}
