/*
 * Checks the 64-byte frames CardFrame builds for the card. In every frame byte 2 is the marker
 * 0x01, data starts at byte 4, the unused bytes up to 61 are zero, and a checksum of bytes 0–61
 * sits in bytes 62 and 63, low byte first. Each frame is checked against referenceCrc, which
 * computes that checksum here without the product's table, so a wrong table entry shows up as a
 * mismatch. Stream blocks carry their index and the block count, low byte first, in bytes 4–7 and
 * up to 54 stream bytes from byte 8. report() puts a report number in front of the frame.
 */
#include "link/CardFrame.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// The checksum written out bit by bit, independent of the table the product uses.
std::uint16_t referenceCrc(const CardFrame::Bytes& b) {
    // Starts at 0xFFFF and XORs in each of bytes 0–61; after each byte it shifts right eight
    // times, XORing in 0xA001 whenever the bit shifted out was 1.
    std::uint16_t crc = 0xFFFF;
    for (int i = 0; i < 62; ++i) {
        crc ^= b[static_cast<std::size_t>(i)];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// Checks a frame's fixed parts: the marker, zeros from the first byte the command leaves unused up
// to byte 61, and the checksum with its low byte at 62 and high byte at 63.
void expectSealedAndZeroAfter(const CardFrame& f, std::size_t firstUnusedDataByte) {
    const auto& b = f.bytes();
    EXPECT_EQ(b[2], 0x01) << "marker";
    for (std::size_t i = firstUnusedDataByte; i < 62; ++i)
        EXPECT_EQ(b[i], 0) << "byte " << i;
    const std::uint16_t crc = referenceCrc(b);
    EXPECT_EQ(b[62], crc & 0xFF);
    EXPECT_EQ(b[63], crc >> 8);
}

// Byte i is i × 7 + 1 modulo 256, so neighbouring bytes differ and a slice taken from a nearby
// wrong offset fails to match.
std::vector<std::uint8_t> countingStream(std::size_t size) {
    std::vector<std::uint8_t> s(size);
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return s;
}

} // namespace

TEST(CardFrame, HandshakeForAddressZeroIsTheKnownFrame) {
    const auto f = CardFrame::handshake(0);
    // Address 0 with handshake code 0 leaves every byte zero except the marker and the two
    // checksum bytes.
    CardFrame::Bytes expected{};
    expected[2] = 0x01;
    expected[62] = 0x00;
    expected[63] = 0x97;
    EXPECT_EQ(f.bytes(), expected);
}

TEST(CardFrame, CommandsWithoutDataCarryCodeAddressAndNothingElse) {
    const struct {
        CardFrame frame;
        std::uint8_t code;
    } cases[] = {
        {CardFrame::handshake(7), 0x00},
        {CardFrame::initial(7), 0x0A},
        {CardFrame::bare(7, FrameCommand::GetPara), 0x04},
        {CardFrame::bare(7, FrameCommand::SearchScreen), 0x0C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(c.frame.address(), 7);
        EXPECT_EQ(c.frame.command(), c.code);
        EXPECT_EQ(c.frame.length(), 0);
        expectSealedAndZeroAfter(c.frame, 4);
    }
}

TEST(CardFrame, ChecksumCoversTheAddress) {
    for (int a = 0; a < 256; ++a) {
        const auto f = CardFrame::handshake(static_cast<std::uint8_t>(a));
        expectSealedAndZeroAfter(f, 4);
        // Address 0 is the baseline; every other address must change the checksum, which shows the
        // checksum covers the address.
        if (a > 0) {
            EXPECT_NE(f.crc(), CardFrame::handshake(0).crc()) << a;
        }
    }
}

TEST(CardFrame, TimeFrameOnNewYearsEveHasLengthSevenAndEightClockBytes) {
    const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 58), QTimeZone::systemTimeZone());
    const auto f = CardFrame::time(3, CardTime::fromDateTime(moment));
    EXPECT_EQ(f.command(), 0x02);
    EXPECT_EQ(f.length(), 7);
    const std::vector<std::uint8_t> data(f.bytes().begin() + 4, f.bytes().begin() + 12);
    // Year 2026 as 0xEA, 0x07, low byte first, then month, day, hour, minute and second, and 4 for
    // Thursday when Sunday counts as 0.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0xEA, 0x07, 12, 31, 23, 59, 58, 4}));
    expectSealedAndZeroAfter(f, 12);
}

TEST(CardFrame, DayOfWeekCountsFromSunday) {
    EXPECT_EQ(CardTime::fromDateTime(QDateTime(QDate(2026, 12, 13), QTime(0, 0))).dayOfWeek, 0); // Sunday
    EXPECT_EQ(CardTime::fromDateTime(QDateTime(QDate(2026, 12, 19), QTime(0, 0))).dayOfWeek, 6); // Saturday
}

TEST(CardFrame, StreamsAreCutIntoBlocksOf54Bytes) {
    const struct {
        std::size_t size;
        std::size_t blocks;
        std::uint8_t lastLength;
    } cases[] = {
        {0, 0, 4}, {1, 1, 5}, {54, 1, 58}, {55, 2, 5}, {108, 2, 58}, {109, 3, 5}, {2088960, 38685, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const auto stream = countingStream(c.size);
        const std::size_t count = CardFrame::blockCount(c.size);
        EXPECT_EQ(count, c.blocks);
        const auto countField = static_cast<std::uint16_t>(count);
        // Every block but the last is full and carries its slice of the stream.
        for (std::size_t i = 0; i + 1 < count; i += (count > 4 ? count / 3 : 1)) {
            const auto f = CardFrame::block(9, stream, static_cast<std::uint16_t>(i), countField);
            EXPECT_EQ(f.length(), 58);
            EXPECT_TRUE(std::equal(stream.begin() + static_cast<std::ptrdiff_t>(i * 54),
                                   stream.begin() + static_cast<std::ptrdiff_t>(i * 54 + 54),
                                   f.bytes().begin() + 8));
        }
        // An empty stream has no blocks, yet block 0 is still built with count 0 and must have
        // length 4 and no payload.
        const std::size_t last = count == 0 ? 0 : count - 1;
        const auto f = CardFrame::block(9, stream, static_cast<std::uint16_t>(last), countField);
        EXPECT_EQ(f.address(), 9);
        EXPECT_EQ(f.command(), 0x08);
        EXPECT_EQ(f.length(), c.lastLength);
        // Bytes 4–5 hold the block index and bytes 6–7 the block count, each low byte first.
        EXPECT_EQ(f.bytes()[4] | (f.bytes()[5] << 8), last);
        EXPECT_EQ(f.bytes()[6] | (f.bytes()[7] << 8), count);
        // The last block carries what is left: for 2088960 bytes, 38684 full blocks take 2088936,
        // leaving 24, so the length is 24 + 4 = 28.
        const std::size_t payload = c.size - last * 54;
        EXPECT_TRUE(std::equal(stream.begin() + static_cast<std::ptrdiff_t>(last * 54), stream.end(),
                               f.bytes().begin() + 8));
        expectSealedAndZeroAfter(f, 8 + payload);
    }
}

TEST(CardFrame, ParameterBlockSplitsTheWidthIntoEightsAndRest) {
    const struct {
        std::uint16_t width;
        std::uint8_t eights, rest;
    } cases[] = {{64, 8, 0}, {36, 4, 4}, {384, 48, 0}, {42, 5, 2}};
    for (const auto& c : cases) {
        ParaBlock p{.addr = 5,
                    .height = 12,
                    .width = c.width,
                    .rgb = 2,
                    .oe = 1,
                    .polarity = 1,
                    .bright = 1,
                    .bat = 1,
                    .maxBuffer = 0x34};
        const auto f = CardFrame::parameters(255, FrameCommand::SendPara, p);
        EXPECT_EQ(f.address(), 255);
        EXPECT_EQ(f.command(), 0x06);
        EXPECT_EQ(f.length(), 10);
        const std::vector<std::uint8_t> data(f.bytes().begin() + 4, f.bytes().begin() + 14);
        // The width is split into width / 8 and width % 8: 42 gives 5 and 2, and 384 gives 48 and
        // 0.
        EXPECT_EQ(data, (std::vector<std::uint8_t>{5, 12, c.eights, c.rest, 2, 1, 1, 1, 1, 0x34}));
        expectSealedAndZeroAfter(f, 14);
    }
}

TEST(CardFrame, ReportPutsReportNumberZeroBeforeTheFrame) {
    const auto f = CardFrame::initial(200);
    const auto r = f.report();
    // One byte longer than the 64-byte frame because of the leading report number.
    static_assert(std::tuple_size_v<decltype(r)> == 65);
    EXPECT_EQ(r[0], 0);
    EXPECT_TRUE(std::equal(f.bytes().begin(), f.bytes().end(), r.begin() + 1));
}
