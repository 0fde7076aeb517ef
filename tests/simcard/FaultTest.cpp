/*
 * Tests the faults a simulated card can be configured with, along with its reply delay, silence,
 * vanishing and absence. Each test opens the card through the SimCardTest fixture, writes frames,
 * then checks the reply codes read back and what the card recorded. fault builds a SimulatedFault
 * from a FrameCommand, using the same defaults the fault parser gives omitted parts: block -1,
 * occurrence 0, 0 ms.
 */
#include "SimCardFixture.h"

#include "link/FrameCodes.h"

#include <thread>

namespace {

using Action = SimulatedFault::Action;

SimulatedFault fault(Action action, FrameCommand command, int blockIndex = -1, int occurrence = 0,
                     int lateMs = 0) {
    return SimulatedFault{action, code(command), blockIndex, occurrence, lateMs};
}

} // namespace

TEST_F(SimCardTest, FaultsChangeOnlyTheChosenReplies) {
    // Zero-filled program data, sent as three blocks, so block(i) is frame i of 3.
    const std::uint8_t stream[150] = {};
    const auto block = [&](std::uint16_t i) { return CardFrame::block(kAddress, stream, i, 3); };
    const auto handshake = CardFrame::handshake(kAddress);
    const auto getPara = CardFrame::bare(kAddress, FrameCommand::GetPara);
    struct Case {
        const char* name;
        SimulatedFault fault;
        std::vector<CardFrame> frames;
        std::vector<int> codes; // reply codes read, in order
        int quietMs = 150;      // the card is done once it says nothing for this long
    };
    // From the cases, replies are 0x01 for a handshake, 0x09 for a block, 0x0B for the initial
    // frame and 0x05 for GetPara. Occurrence counts matching frames from 1. A garbled code is the
    // bitwise complement of the normal one: 0x01 becomes 0xFE and 0x09 becomes 0xF6.
    const Case cases[] = {
        {"drop one block's ack",
         fault(Action::Drop, FrameCommand::ProgramBlock, 1),
         {block(0), block(1), block(2)},
         {0x09, 0x09}},
        {"drop the second handshake",
         fault(Action::Drop, FrameCommand::Handshake, -1, 2),
         {handshake, handshake, handshake},
         {0x01, 0x01}},
        {"drop only the resend of block 1",
         fault(Action::Drop, FrameCommand::ProgramBlock, 1, 2),
         {block(0), block(1), block(1), block(2)},
         {0x09, 0x09, 0x09}},
        {"garble the second handshake",
         fault(Action::Garble, FrameCommand::Handshake, -1, 2),
         {handshake, handshake, handshake},
         {0x01, 0xFE, 0x01}},
        {"garble block 0",
         fault(Action::Garble, FrameCommand::ProgramBlock, 0),
         {block(0), block(1)},
         {0xF6, 0x09}},
        {"twice", fault(Action::Twice, FrameCommand::Initial), {CardFrame::initial(kAddress)}, {0x0B, 0x0B}},
        {"lose the first sending of block 1",
         fault(Action::Lose, FrameCommand::ProgramBlock, 1, 1),
         {block(0), block(1), block(1), block(2)},
         {0x09, 0x09, 0x09}},
        // Late by more than a second, so a slow thread between the two writes cannot undo it.
        {"late handshake overtaken",
         fault(Action::Late, FrameCommand::Handshake, -1, 0, 1100),
         {handshake, getPara},
         {0x05, 0x01},
         1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = cardConfig();
        config.faults = {c.fault};
        openCard(config);
        // Every write returns 65 whether or not a fault applies to the frame.
        for (const auto& f : c.frames)
            ASSERT_EQ(send(f), 65);
        EXPECT_EQ(replyCodes(c.quietMs), c.codes);
        EXPECT_EQ(card().received().size(), c.frames.size()) << "every frame written is recorded";
        hid_close(device_);
        // Nulled after closing, so the next case and the teardown never see a closed handle.
        device_ = nullptr;
    }
}

TEST_F(SimCardTest, GarbledRepliesChangeEveryByte) {
    auto config = cardConfig();
    config.faults = {fault(Action::Garble, FrameCommand::SearchScreen)};
    openCard(config);
    send(CardFrame::bare(kAddress, FrameCommand::SearchScreen));
    // Sends the same frame to a fresh open with and without the fault, so the two replies differ
    // only by the fault.
    const auto garbled = reply();
    hid_close(device_);
    config.faults.clear();
    openCard(config);
    send(CardFrame::bare(kAddress, FrameCommand::SearchScreen));
    const auto clean = reply();
    ASSERT_TRUE(garbled && clean);
    // All 64 bytes must differ, not just the code.
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_NE((*garbled)[i], (*clean)[i]) << "byte " << i;
}

TEST_F(SimCardTest, LateReplyComesAfterItsDelay) {
    auto config = cardConfig();
    // Only block 1's reply waits 200 ms; block 0 is answered at once.
    config.faults = {fault(Action::Late, FrameCommand::ProgramBlock, 1, 0, 200)};
    openCard(config);
    const std::uint8_t stream[100] = {};
    send(CardFrame::block(kAddress, stream, 0, 2));
    EXPECT_TRUE(reply(100));
    // Not before its time, however late this thread gets to read it.
    const auto sent = std::chrono::steady_clock::now();
    send(CardFrame::block(kAddress, stream, 1, 2));
    EXPECT_TRUE(reply(5000));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(200));
}

TEST_F(SimCardTest, SlowCardAnswersAfterItsDelay) {
    auto config = cardConfig();
    // Measured from before the write, the handshake reply takes at least the configured 150 ms.
    config.replyDelayMs = 150;
    openCard(config);
    const auto sent = std::chrono::steady_clock::now();
    send(CardFrame::handshake(kAddress));
    const auto r = reply(5000);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[1], 0x01);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(150));
}

TEST_F(SimCardTest, SilentCardCarriesOutButNeverAnswers) {
    auto config = cardConfig();
    config.silent = true;
    openCard(config);
    send(CardFrame::handshake(kAddress));
    send(CardFrame::time(kAddress, CardTime{}));
    send(CardFrame::initial(kAddress));
    // No reply comes within 150 ms, yet the time frame was applied and the initial frame counted
    // once.
    EXPECT_FALSE(reply(150));
    EXPECT_TRUE(card().clockSet());
    EXPECT_EQ(card().initialCount(), 1);
}

TEST_F(SimCardTest, VanishesAfterItsLastAcceptedFrame) {
    auto config = cardConfig();
    // The card leaves the bus after two accepted frames.
    config.vanishAfterFrames = 2;
    openCard(config);
    auto badCrc = CardFrame::handshake(kAddress).bytes();
    // Flipping a bit of byte 62 makes the card ignore the frame.
    badCrc[62] ^= 1;

    EXPECT_EQ(send(CardFrame::handshake(kAddress)), 65);
    EXPECT_TRUE(reply());
    EXPECT_EQ(sendBytes(badCrc), 65) << "an ignored frame does not count";
    EXPECT_EQ(send(CardFrame::initial(kAddress)), 65);

    CardFrame::Bytes buffer{};
    // The read fails with -1 rather than timing out with 0.
    EXPECT_EQ(hid_read_timeout(device_, buffer.data(), 64, 50), -1) << "its reply is lost with the card";
    // Writes fail as well, though the initial frame was carried out before the card vanished.
    EXPECT_EQ(send(CardFrame::handshake(kAddress)), -1);
    EXPECT_EQ(card().initialCount(), 1);
    EXPECT_TRUE(card().isOpen()) << "the host still holds its handle";
    EXPECT_NE(hid_error(device_), nullptr);
    // Neither opening nor enumerating finds the card, not even with the match-any ids 0, 0.
    EXPECT_EQ(hid_open(SimulatedCard::kVendorId, SimulatedCard::kProductId, nullptr), nullptr);
    EXPECT_EQ(hid_enumerate(0, 0), nullptr);
}

TEST_F(SimCardTest, VanishingWakesAWaitingRead) {
    auto config = cardConfig();
    config.vanishAfterFrames = 1;
    openCard(config);
    hid_device* writer = openAnother();
    int result = 0;
    // Taken before the thread starts, so the loop below can tell when the thread's read has begun.
    const int readsBefore = card().readCalls();
    std::thread reader([&] {
        CardFrame::Bytes buffer{};
        // A timeout of -1 waits without limit, so only the card vanishing can end this read.
        result = hid_read_timeout(device_, buffer.data(), 64, -1);
    });
    // The read waits on the card before the frame that unplugs it is written.
    while (card().readCalls() == readsBefore)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Sent on the second handle because device_ is blocked in the read. This single accepted frame
    // makes the card vanish and must wake the read with -1.
    write(writer, CardFrame::initial(kAddress));
    reader.join();
    EXPECT_EQ(result, -1);
}

TEST_F(SimCardTest, AbsentOrBrokenCardCannotBeOpened) {
    auto absent = cardConfig();
    absent.present = false;
    card().reset(absent);
    EXPECT_EQ(hid_open(SimulatedCard::kVendorId, SimulatedCard::kProductId, nullptr), nullptr);
    EXPECT_EQ(hid_enumerate(SimulatedCard::kVendorId, SimulatedCard::kProductId), nullptr);
    // hid_error(nullptr) reports the error left by the failed open or enumeration.
    EXPECT_NE(hid_error(nullptr), nullptr);

    auto initFails = cardConfig();
    initFails.initFails = true;
    card().reset(initFails);
    // initFails makes hid_init return -1, and the card counts the one attempt.
    EXPECT_EQ(hid_init(), -1);
    EXPECT_EQ(card().initCount(), 1);
}
