/*
 * Checks the replies the simulated card gives to each command, the byte layout and CRC of those
 * replies, and the effects of commands on its state: clock, parameters, address, program and
 * counters. Bad frames, foreign addresses and broadcasts are checked through the card's record of
 * received frames. Each test starts from openCard, which resets the card to the fixture's
 * configuration.
 */
#include "SimCardFixture.h"

#include "link/FrameCodes.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// One command to send, the reply code it must get, and whether the reply carries the parameter
// bytes.
struct ReplyCase {
    const char* name;
    CardFrame frame;
    std::uint8_t code;
    bool parameters; // bytes 4..12 carry the card's parameters
};

} // namespace

TEST_F(SimCardTest, EveryCommandGetsItsReplyWithTheCardsBytes) {
    ParaBlock newPara = cardConfig().para; // same address, so later frames still reach the card
    // The configuration has rgb 2, so rgb 0 at the end shows that send para took effect.
    newPara.rgb = 0;
    const std::uint8_t stream[] = {1, 2, 3};
    const ReplyCase cases[] = {
        {"handshake", CardFrame::handshake(kAddress), 0x01, true},
        {"time", CardFrame::time(kAddress, CardTime{}), 0x03, false},
        {"get para", CardFrame::bare(kAddress, FrameCommand::GetPara), 0x05, true},
        {"send para", CardFrame::parameters(kAddress, FrameCommand::SendPara, newPara), 0x07, false},
        {"block", CardFrame::block(kAddress, stream, 0, 1), 0x09, false},
        {"initial", CardFrame::initial(kAddress), 0x0B, false},
        {"search", CardFrame::bare(kAddress, FrameCommand::SearchScreen), 0x0D, true},
    };
    openCard();
    // Every reply must be laid out as: address, reply code, 0x01, a length of 9 or 0, the nine
    // parameter bytes or zeros, zeros up to byte 61, then the CRC of bytes 0..61 with its low byte
    // first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(send(c.frame), 65);
        const auto r = reply();
        ASSERT_TRUE(r);
        const auto& b = *r;
        EXPECT_EQ(b[0], kAddress);
        EXPECT_EQ(b[1], c.code);
        EXPECT_EQ(b[2], 0x01);
        EXPECT_EQ(b[3], c.parameters ? 9 : 0);
        // The parameters are read again for each case because send para changes them before the
        // search case.
        const auto para = card().para();
        // Width goes out as eights and a remainder: 70 gives 8 and 6.
        const std::vector<int> expected =
            c.parameters
                ? std::vector<int>{para.addr, para.height,   para.width / 8, para.width % 8, para.rgb,
                                   para.oe,   para.polarity, para.bright,    para.bat}
                : std::vector<int>(9, 0);
        EXPECT_EQ(std::vector<int>(b.begin() + 4, b.begin() + 13), expected);
        for (std::size_t i = 13; i < 62; ++i)
            EXPECT_EQ(b[i], 0) << "byte " << i;
        const auto crc = cardCrc16(std::span(b).first(62));
        EXPECT_EQ(b[62] | (b[63] << 8), crc);
        // The 50 ms read must time out, proving that a frame gets only one reply.
        EXPECT_FALSE(reply(50)) << "one reply per frame";
    }
    EXPECT_EQ(card().initialCount(), 1);
    EXPECT_EQ(card().para().rgb, 0);
}

TEST_F(SimCardTest, HandshakeReportsTheConfiguredGeometry) {
    openCard();
    send(CardFrame::handshake(kAddress));
    const auto r = reply();
    ASSERT_TRUE(r);
    // 14 rows, 70 columns as 8 * 8 + 6, colour mode 2
    EXPECT_EQ((*r)[5], 14);
    EXPECT_EQ((*r)[6], 8);
    EXPECT_EQ((*r)[7], 6);
    EXPECT_EQ((*r)[8], 2);
}

TEST_F(SimCardTest, KeepsTheClockItIsGiven) {
    openCard();
    // 31 December 2026, 23:59:58, a Thursday
    const auto moment = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58));
    send(CardFrame::time(kAddress, CardTime::fromDateTime(moment)));
    ASSERT_TRUE(reply());
    const auto clock = card().clockSet();
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->year, 2026);
    EXPECT_EQ(clock->month, 12);
    EXPECT_EQ(clock->day, 31);
    EXPECT_EQ(clock->hour, 23);
    EXPECT_EQ(clock->minute, 59);
    EXPECT_EQ(clock->second, 58);
    EXPECT_EQ(clock->dayOfWeek, 4);
}

// p.width 64 comes back in the handshake as 8 and 0; maxBuffer 0x2C is checked to show that fields
// outside the reply bytes are kept too.
TEST_F(SimCardTest, SendParaAnswersFromTheOldAddressThenMovesToTheNew) {
    openCard();
    ParaBlock p;
    p.addr = 9;
    p.height = 16;
    p.width = 64;
    p.maxBuffer = 0x2C;
    send(CardFrame::parameters(kAddress, FrameCommand::SendPara, p));
    const auto ack = reply();
    ASSERT_TRUE(ack);
    // The acknowledgement still carries the old address 3; only after it does the card answer to
    // 9.
    EXPECT_EQ((*ack)[0], kAddress);
    EXPECT_EQ((*ack)[1], 0x07);
    EXPECT_EQ(card().para().maxBuffer, 0x2C);

    send(CardFrame::handshake(kAddress));
    EXPECT_FALSE(reply(100)) << "the old address is no longer the card's";
    send(CardFrame::handshake(9));
    const auto r = reply();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[0], 9);
    EXPECT_EQ((*r)[4], 9);
    EXPECT_EQ((*r)[5], 16);
    EXPECT_EQ((*r)[6], 8);
    EXPECT_EQ((*r)[7], 0);
}

TEST_F(SimCardTest, IgnoresBadFramesAndCarriesOutBroadcastsSilently) {
    openCard();
    // Flipping a payload bit leaves the CRC stale, and flipping the top bit of the high CRC byte
    // spoils the CRC itself; the card must drop both.
    auto corrupt = CardFrame::initial(kAddress).bytes();
    corrupt[20] ^= 0x01;
    auto badCrc = CardFrame::initial(kAddress).bytes();
    badCrc[63] ^= 0x80;
    struct Case {
        const char* name;
        CardFrame::Bytes bytes;
        bool crcOk;
        bool accepted;
        int initials; // Initial commands carried out
    };
    const Case cases[] = {
        {"corrupted data", corrupt, false, false, 0},
        {"corrupted crc", badCrc, false, false, 0},
        {"another card's address", CardFrame::initial(kAddress + 1).bytes(), true, false, 0},
        {"broadcast", CardFrame::initial(CardFrame::kBroadcastAddress).bytes(), true, true, 1},
        {"unknown command", sealed(kAddress, 0x0E), true, true, 0},
        {"a reply code sent as command", sealed(kAddress, 0x01), true, true, 0},
    };
    // Every case must get no reply yet show up as exactly one received frame; only the broadcast
    // carries out its command, and unknown command codes are accepted but answered with nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Observations are cleared so that received() holds only this case's frame.
        card().clearObservations();
        ASSERT_EQ(sendBytes(c.bytes), 65);
        EXPECT_FALSE(reply(100));
        const auto frames = card().received();
        ASSERT_EQ(frames.size(), 1U);
        EXPECT_EQ(frames[0].bytes, c.bytes);
        EXPECT_EQ(frames[0].crcOk, c.crcOk);
        EXPECT_EQ(frames[0].accepted, c.accepted);
        EXPECT_EQ(card().initialCount(), c.initials);
    }
}

TEST_F(SimCardTest, BroadcastParametersTakeEffectWithoutReply) {
    openCard();
    ParaBlock p = cardConfig().para;
    p.addr = 20;
    send(CardFrame::parameters(CardFrame::kBroadcastAddress, FrameCommand::SendPara, p));
    EXPECT_FALSE(reply(100));
    EXPECT_EQ(card().para().addr, 20);
}

// Only vendor 0x8888 with product 0x0006 opens, whatever serial is passed; the card counts each
// init, open, close and exit.
TEST_F(SimCardTest, OpensOnlyTheSignsIdsAndCountsTheHostsCalls) {
    card().reset(cardConfig());
    EXPECT_EQ(hid_open(0x8888, 0x0007, nullptr), nullptr);
    EXPECT_EQ(hid_open(0x1234, 0x0006, nullptr), nullptr);
    EXPECT_EQ(hid_init(), 0);
    hid_device* d = hid_open(0x8888, 0x0006, L"any serial");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(card().isOpen());
    hid_close(d);
    hid_exit();
    EXPECT_FALSE(card().isOpen());
    EXPECT_EQ(card().openCount(), 1);
    EXPECT_EQ(card().closeCount(), 1);
    EXPECT_EQ(card().initCount(), 1);
    EXPECT_EQ(card().exitCount(), 1);

    // Enumeration lists exactly one device, and its path opens it too.
    hid_device_info* list = hid_enumerate(0x8888, 0x0006);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, nullptr);
    hid_device* byPath = hid_open_path(list->path);
    EXPECT_NE(byPath, nullptr);
    hid_close(byPath);
    hid_free_enumeration(list);
}

TEST_F(SimCardTest, ResetForgetsEverything) {
    openCard();
    send(CardFrame::initial(kAddress));
    send(CardFrame::time(kAddress, CardTime{}));
    card().reset(cardConfig());
    EXPECT_FALSE(card().isOpen());
    EXPECT_TRUE(card().received().empty());
    EXPECT_EQ(card().initialCount(), 0);
    EXPECT_FALSE(card().clockSet());
    // A handle opened before the reset is closed by it, so writing through it returns -1.
    EXPECT_EQ(hid_write(device_, CardFrame::initial(kAddress).report().data(), 65), -1)
        << "a handle from before the reset is closed";
}
