/*
 * Drives the editor's card commands (check time, search, initial and send) against the simulated
 * card, moving simulated time forward with runFor and then checking the frames written, the status
 * lines and the host's controls and progress. Written frames are told apart by byte 1, the
 * command, and byte 0, the address; block frames also carry their index in bytes 4 and 5 and a
 * length in byte 3. Each case sets the screen or card first, because the commands read the screen
 * settings and the card's parameters when they start.
 */
#include "CommandFixture.h"

#include <QFile>
#include <QTemporaryDir>

using CardCommandsTest = CommandFixture;

namespace {
// Command codes as they appear in byte 1 of a written frame.
constexpr std::uint8_t kHandshake = 0x00, kSetTime = 0x02, kBlock = 0x08, kInitial = 0x0A, kSearch = 0x0C;

// The index is little-endian: bytes 4 and 5 of 0x2C and 0x01 give 300.
int blockIndexOf(const SimulatedCardLink::Write& w) {
    return w.frame[4] | (w.frame[5] << 8);
}
} // namespace

TEST_F(CardCommandsTest, APortOtherThanUsbEndsEveryCommandAtOnce) {
    // Any port but the fixture's 21 is refused before the link is touched, so each command ends
    // inside its own call.
    screen.port = 20;
    addTimeItems(1);
    const std::function<void()> starts[] = {[&] { commands.checkTime(); }, [&] { commands.searchScreen(); },
                                            [&] { sendFromToolbar(); }, [&] { commands.initial(); }};
    for (const auto& start : starts) {
        start();
        EXPECT_EQ(lastStatus(), message(5));
        EXPECT_TRUE(host.statuses.back().timed);
        EXPECT_TRUE(host.controlsEnabled);
        EXPECT_EQ(state().status, CommandStatus::LinkFailed);
    }
    EXPECT_EQ(link.opens(), 0);
    EXPECT_TRUE(link.writes().empty());
}

TEST_F(CardCommandsTest, CheckTimeSetsTheCardsClockAfterTheHandshake) {
    commands.checkTime();
    EXPECT_EQ(host.statuses.front().text, message(1));
    EXPECT_FALSE(host.statuses.front().timed);
    EXPECT_FALSE(host.controlsEnabled);
    runFor(10);
    ASSERT_EQ(link.writes().size(), 2u);
    EXPECT_EQ(link.writes()[0].frame[1], kHandshake);
    EXPECT_EQ(link.writes()[1].frame[1], kSetTime);
    EXPECT_EQ(link.writes()[1].frame[0], kCardAddress);
    EXPECT_TRUE(SimulatedCard::instance().clockSet().has_value());
    EXPECT_EQ(lastStatus(), message(3));
    EXPECT_TRUE(host.controlsEnabled);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CardCommandsTest, TheBroadcastAddressGetsNoHandshakeAndNoReplyIsAwaited) {
    // At address 255 each command writes only the listed frames and finishes without waiting, so
    // the handshake timer never starts.
    screen.hostAddr = 255;
    const struct {
        std::function<void()> start;
        std::vector<std::uint8_t> frames;
        int message;
    } cases[] = {
        {[&] { commands.checkTime(); }, {kSetTime}, 3},
        {[&] { commands.initial(); }, {kInitial}, 21},
        // A search is answered by the card's parameters, which 255 never brings.
        {[&] { commands.searchScreen(); }, {}, 18},
    };
    for (const auto& c : cases) {
        const std::size_t before = link.writes().size();
        c.start();
        std::vector<std::uint8_t> written;
        for (std::size_t i = before; i < link.writes().size(); ++i) {
            written.push_back(link.writes()[i].frame[1]);
            EXPECT_EQ(link.writes()[i].frame[0], 255);
        }
        EXPECT_EQ(written, c.frames);
        EXPECT_EQ(lastStatus(), message(c.message));
        EXPECT_TRUE(host.controlsEnabled);
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(timers.isRunning(CommandTimer::Handshake));
    }
    // One open and one close per case: each command ends and closes the link before the next
    // starts.
    EXPECT_EQ(link.opens(), 3);
    EXPECT_EQ(link.closes(), 3);
}

TEST_F(CardCommandsTest, ASilentCardEndsTheCommandHalfASecondAfterTheHandshakeWithoutResending) {
    auto config = cardWith(16, 64);
    config.silent = true;
    setCard(config);
    commands.initial();
    // The handshake reply never comes. The command is still running at 499 ms and ends at 500 ms
    // with only the handshake frame ever written.
    runFor(499);
    EXPECT_TRUE(commands.isRunning());
    runFor(1);
    EXPECT_FALSE(commands.isRunning());
    EXPECT_EQ(state().status, CommandStatus::LinkFailed);
    EXPECT_EQ(host.ends.back().trouble, LinkTrouble::NoHandshake);
    EXPECT_EQ(link.writes().size(), 1u);
    EXPECT_FALSE(link.isOpen());
}

// Byte 3 of a block frame reads 4 more than the block's data. 108 bytes go out as 54 + 54 and show
// as 58, 58; the 109th byte alone makes a third block that shows as 5. Progress ends with its
// maximum and position both equal to the block count.
TEST_F(CardCommandsTest, StreamsOf108And109BytesGoOutAsAcknowledgedBlocks) {
    // A time record on a 14 x 56 (108 bytes) and an 11 x 72 (109 bytes) red screen.
    const struct {
        std::uint8_t height;
        std::uint16_t width;
        std::vector<std::uint8_t> lengths;
    } cases[] = {{14, 56, {58, 58}}, {11, 72, {58, 58, 5}}};
    addTimeItems(1);
    for (const auto& c : cases) {
        setCard(cardWith(c.height, c.width));
        const std::size_t before = link.writes().size();
        sendFromToolbar();
        runFor(10);
        std::vector<std::uint8_t> lengths;
        for (std::size_t i = before; i < link.writes().size(); ++i)
            if (link.writes()[i].frame[1] == kBlock)
                lengths.push_back(link.writes()[i].frame[3]);
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(lastStatus(), message(4));
        EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        EXPECT_EQ(host.progressMaximum, static_cast<int>(c.lengths.size()));
        EXPECT_EQ(host.progressPosition, static_cast<int>(c.lengths.size()));
    }
}

// At 255 no acknowledgement is awaited, so blocks follow a timer: the first goes at 10 ms and the
// second 150 ms later. The end fires at the same 160 ms as the last block.
TEST_F(CardCommandsTest, APacedTransferOf108BytesWaits10ThenThe150MsOfANewPage) {
    screen.hostAddr = 255;
    screen.yIndex = 1; // 14 rows
    screen.xIndex = 1; // 56 columns
    screen.rgb = 0;
    addTimeItems(1);
    sendFromToolbar();
    runFor(1000);
    const auto blocks = writesOf(kBlock);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].at, 10);
    EXPECT_EQ(blocks[1].at, 160);
    EXPECT_EQ(blocks[1].frame[0], 255);
    EXPECT_EQ(lastStatus(), message(4));
    // The end follows the last block at once.
    EXPECT_EQ(timers.firings().back().at, 160);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CardCommandsTest, APacedTransferPausesLongerWhereTheNextBlockStartsANewPage) {
    // 1082 time records and 70 empty texts on 16 x 320 RGB: exactly 2,088,960 bytes.
    screen.hostAddr = 255;
    screen.yIndex = 2;
    screen.xIndex = 17;
    screen.rgb = 2;
    addTimeItems(1082);
    // Texts of nothing: an empty record each.
    QTemporaryDir data;
    QFile empty(data.filePath(QStringLiteral("empty.rtf")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("{\\rtf1 }");
    empty.close();
    encoder.setDataFolder(data.path() + u'/');
    for (int i = 0; i < 70; ++i)
        program.createItem(ItemType::Text).textDetail()->fileName = QStringLiteral("empty.rtf");
    sendFromToolbar();
    // This allows 40 ms for each block and 150 ms for each of up to 600 long pauses, which is
    // enough for the whole paced transfer to finish.
    runFor(40LL * 38685 + 150LL * 600);
    // 38,685 blocks of 54 bytes: 38,684 full blocks carry 2,088,936 bytes, and the last carries
    // the remaining 24.
    EXPECT_EQ(encoder.stream().size(), 2'088'960u);
    const auto blocks = writesOf(kBlock);
    ASSERT_EQ(blocks.size(), 38685u);
    EXPECT_EQ(lastStatus(), message(4));
    std::vector<int> longPauses;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        const long long pause = blocks[i + 1].at - blocks[i].at;
        // Every gap between paced blocks is either the short 40 ms or the 150 ms long pause. The
        // first five long pauses come after blocks 0, 75, 151, 227 and 303.
        ASSERT_TRUE(pause == 40 || pause == 150) << i;
        if (pause == 150 && longPauses.size() < 5)
            longPauses.push_back(blockIndexOf(blocks[i]));
    }
    EXPECT_EQ(longPauses, (std::vector<int>{0, 75, 151, 227, 303}));
    EXPECT_EQ(blocks.front().at, 10);
}

// 74 x 440 / 8 = 4070 bytes per page, so 512 x 4080 = 2,088,960 bytes, which is sent. 79 x 1976 /
// 8 = 19,513 bytes per page, so 107 x 19,523 = 2,088,961 bytes, which is refused with message 22
// and no blocks at all.
TEST_F(CardCommandsTest, TheLargestStreamIsSentAndOneByteMoreIsRefused) {
    // 512 time records of 10 + 4070 bytes (74 x 440 red) make exactly 2,088,960 bytes;
    // 107 of 10 + 19,513 (79 x 1976) make one byte more.
    const struct {
        std::uint8_t height;
        std::uint16_t width;
        int items;
        int message;
        std::size_t blocks;
    } cases[] = {{74, 440, 512, 4, 38685}, {79, 1976, 107, 22, 0}};
    for (const auto& c : cases) {
        program.clear();
        addTimeItems(c.items);
        setCard(cardWith(c.height, c.width));
        const std::size_t before = writesOf(kBlock).size();
        sendFromToolbar();
        runFor(10);
        EXPECT_EQ(lastStatus(), message(c.message));
        EXPECT_EQ(writesOf(kBlock).size() - before, c.blocks);
        EXPECT_FALSE(link.isOpen());
    }
    // setCard reset the card, and the refused stream never wrote a block, so the card's program is
    // still empty.
    EXPECT_EQ(SimulatedCard::instance().lastProgram().size(), 0u); // the card was reset for the second case
}

TEST_F(CardCommandsTest, ABlockTheCardNeverAcknowledgesGoesOutThreeTimesThenTheCommandEnds) {
    auto config = cardWith(16, 64);
    // A zero sending number drops block 3's acknowledgement on every sending.
    config.faults.push_back({SimulatedFault::Action::Drop, kBlock, 3, 0, 0});
    setCard(config);
    addTimeItems(3); // 3 x 138 bytes: 8 blocks
    sendFromToolbar();
    // Blocks 0 to 3 all go out at time 0, because each one's answer is read at once; block 3 then
    // gets no answer.
    runFor(0);
    auto third = writesOf(kBlock);
    ASSERT_EQ(third.size(), 4u);
    const long long first = third.back().at;
    runFor(1499);
    EXPECT_TRUE(commands.isRunning());
    runFor(1);
    third.clear();
    for (const auto& w : writesOf(kBlock))
        if (blockIndexOf(w) == 3)
            third.push_back(w);
    ASSERT_EQ(third.size(), 3u);
    // Block 3 goes out three times, 500 ms apart, and the command ends 500 ms after the third
    // sending with message 6.
    EXPECT_EQ(third[1].at - first, 500);
    EXPECT_EQ(third[2].at - first, 1000);
    EXPECT_FALSE(commands.isRunning());
    EXPECT_EQ(lastStatus(), message(6));
    EXPECT_EQ(timers.now() - first, 1500);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CardCommandsTest, SendGuardsDifferBetweenToolbarAndMenu) {
    // The list has an item, but it is unchecked. The toolbar needs a checked item, so it refuses
    // with message 0 before opening the link.
    program.createItem(ItemType::Time).check = false;
    sendFromToolbar();
    EXPECT_EQ(lastStatus(), message(0));
    EXPECT_EQ(link.opens(), 0);
    // The menu only needs a non-empty list: it sends what no checked item makes, an empty stream.
    sendFromMenu();
    runFor(10);
    const auto blocks = writesOf(kBlock);
    ASSERT_EQ(blocks.size(), 1u);
    // An empty stream still goes out as one block, whose length byte is 4 with no data.
    EXPECT_EQ(blocks[0].frame[3], 4);
    EXPECT_EQ(lastStatus(), message(4));
    program.clear();
    sendFromMenu();
    EXPECT_EQ(lastStatus(), message(0));
}

TEST_F(CardCommandsTest, AScreenTheEncoderCannotServeEndsTheSendWithNothingSent) {
    // A width of 0 is refused by the encoder: GeometryRefused, message 5 and no block written.
    setCard(cardWith(16, 0));
    addTimeItems(1);
    sendFromToolbar();
    runFor(10);
    EXPECT_TRUE(writesOf(kBlock).empty());
    EXPECT_EQ(state().status, CommandStatus::GeometryRefused);
    EXPECT_EQ(lastStatus(), message(5));
    EXPECT_TRUE(host.controlsEnabled);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CardCommandsTest, SearchTakesOverOnlyAMeaningfulScreen) {
    setCard(cardWith(16, 64, 2));
    commands.searchScreen();
    runFor(10);
    ASSERT_EQ(host.takenOver.size(), 1u);
    // A 16 x 64 card with rgb 2 becomes height index 2 and width index 1 in what the host takes
    // over.
    EXPECT_EQ(host.takenOver[0].heightIndex(), 2);
    EXPECT_EQ(host.takenOver[0].widthIndex(), 1);
    EXPECT_EQ(lastStatus(), message(24));

    // A card reporting 13 rows is no answer: the search is resent, then ends without a reply.
    setCard(cardWith(13, 65));
    commands.searchScreen();
    runFor(1500);
    EXPECT_EQ(host.takenOver.size(), 1u);
    // The first search frame plus three resends, all inside the 1500 ms.
    EXPECT_EQ(writesOf(kSearch).size(), 1u + 3u);
    EXPECT_EQ(lastStatus(), message(6));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CardCommandsTest, StrayAndRepeatedRepliesNeitherRestartNorRepeatABlock) {
    auto config = cardWith(16, 64);
    // Two faults: every handshake reply comes twice, and only block 2's first reply is garbled.
    config.faults.push_back({SimulatedFault::Action::Twice, 0x00, -1, 0, 0});   // two handshake replies
    config.faults.push_back({SimulatedFault::Action::Garble, kBlock, 2, 1, 0}); // only the first time
    setCard(config);
    addTimeItems(3);
    sendFromToolbar();
    runFor(7000);
    std::vector<int> indexes;
    for (const auto& w : writesOf(kBlock))
        indexes.push_back(blockIndexOf(w));
    // Block 2's reply is garbled: it is resent after 500 ms, and every other block goes out once.
    // A garbled reply is no answer: the sending it answered counts as lost once its time is over.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(lastStatus(), message(4) + QStringLiteral(" (1 block sent again)"));
}

TEST_F(CardCommandsTest, AMenuCommandDuringATransferIsRefusedAloudAndLeavesTheTransferAlone) {
    auto config = cardWith(16, 64);
    // Block 1's first answer arrives 700 ms late, which keeps the send busy for the menu commands
    // below.
    config.faults.push_back({SimulatedFault::Action::Late, kBlock, 1, 1, 700});
    setCard(config);
    addTimeItems(3);
    sendFromToolbar();
    runFor(100); // waiting for block 1's acknowledgement
    ASSERT_TRUE(commands.isRunning());
    const std::size_t shown = host.statuses.size();
    const int position = host.progressPosition;
    const std::function<void()> menu[] = {[&] { commands.initial(); }, [&] { commands.checkTime(); },
                                          [&] { commands.searchScreen(); }, [&] { sendFromMenu(); }};
    for (const auto& command : menu) {
        command();
        // Each refusal adds exactly one failed status and leaves controls and progress as they
        // were. Popping it lets the next command be checked against the same count.
        ASSERT_EQ(host.statuses.size(), shown + 1);
        EXPECT_EQ(lastStatus(), busy());
        EXPECT_EQ(host.statuses.back().kind, StatusKind::Failed);
        host.statuses.pop_back();
        EXPECT_FALSE(host.controlsEnabled);
        EXPECT_EQ(host.progressPosition, position);
    }
    EXPECT_EQ(state().job, CardJob::Send);
    // The send carries on unharmed once the late answer arrives.
    runFor(1000);
    EXPECT_EQ(state().status, CommandStatus::ProgramSent);
    EXPECT_TRUE(host.controlsEnabled);
    EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
}
